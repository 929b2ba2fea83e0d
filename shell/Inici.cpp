#include "shell/Inici.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "shell/Configuracio.h"
#include "shell/Estil.h"
#include "shell/MDIPrincipal.h"
#include "shell/Presentacio.h"

int iniciarPrograma(QApplication& app) {
  InstallarEstil(app);
  // The standard dialogs (files, colours, printing) in Catalan too.
  QTranslator traduccio;
  if (traduccio.load(QLocale(QLocale::Catalan), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&traduccio);

  llegirRegistreConfig();
  aplicarRegistreAlEstat();

  auto* presentacio = new Presentacio;
  presentacio->setAttribute(Qt::WA_DeleteOnClose);
  std::unique_ptr<MDIPrincipal> principal;
  QObject::connect(presentacio, &Presentacio::carregarPrincipal, &app, [&principal, presentacio] {
    if (principal) return;
    principal = std::make_unique<MDIPrincipal>();
    principal->Carregar([presentacio] { presentacio->close(); });
  });
  presentacio->show();
  const int resultat = app.exec();
  // Ending writes nothing and runs no window's closing handling.
  principal.reset();
  return resultat;
}
