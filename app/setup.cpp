// Prepares the data folder of a first start ($TESSIMOR_DIR, else the
// per-user data folder). TESSIMOR_LLETRA_ESPECIAL, when set, becomes the
// special-mode letter of the installation.
#include <QCoreApplication>
#include <QTextStream>

#include "app/Installacio.h"
#include "shell/Configuracio.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  // Named, not made: the set-up makes it and sets its rights.
  const QString carpeta = camiCarpetaDades();
  QString error;
  if (!prepararCarpetaDades(carpeta, &error)) {
    err << "tessimor-setup: " << error << '\n';
    return 1;
  }
  const QString lletra = qEnvironmentVariable("TESSIMOR_LLETRA_ESPECIAL").trimmed();
  if (!lletra.isEmpty()) {
    if (lletra.size() != 1 || !desarLletraModeEspecial(lletra.at(0))) {
      err << "tessimor-setup: la lletra del mode especial ha de ser una sola lletra\n";
      return 1;
    }
  }
  QTextStream(stdout) << "Carpeta de dades: " << carpeta << '\n';
  return 0;
}
