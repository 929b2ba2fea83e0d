// Every window of the program opens inside the real main window without Qt
// refusing a connection or a layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "journal/EntradaCC.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "shell/Sembra.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

// Closes any modal window the command leaves open, whatever opened it.
class Tancador : public QObject {
 public:
  Tancador() {
    connect(&t_, &QTimer::timeout, this, [] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        d->done(QDialog::Rejected);
    });
    t_.start(20);
  }

 private:
  QTimer t_;
};

class Obertura : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVES"));
    estat().Historic = u'N';
    setPasClau([] { return true; });
    setRespostesMissatge([](const QString&, const QString&) { return int(QMessageBox::No); });
    setFinalitzador([] {});
  }
  void TearDown() override {
    principal_.reset();
    setRespostesMissatge({});
    setPasClau({});
    setFinalitzador({});
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BaseDadesTest::TearDown();
  }

  void tancarTot() {
    principal_->area()->closeAllSubWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != principal_.get() && w->isVisible() &&
          (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
        w->close();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<MDIPrincipal> principal_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(Obertura, NoWindowHasAConnectionOrALayoutRefused) {
  principal_ = std::make_unique<MDIPrincipal>();
  principal_->Carregar();
  Tancador tancador;
  QStringList ordres = ordresMenu();
  ordres.removeAll(QStringLiteral("&Sortir"));
  for (const QString& o : ordres) {
    SCOPED_TRACE(o.toStdString());
    executarMenu(o);
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    // Active again once shown: the re-activation hooks run too.
    for (QMdiSubWindow* s : principal_->area()->subWindowList()) {
      principal_->area()->setActiveSubWindow(s);
      QCoreApplication::processEvents();
    }
    tancarTot();
  }
  executarBoto(QStringLiteral("Conversio"));
  QCoreApplication::processEvents();
  tancarTot();
  // Windows that other windows open.
  for (const char* nom : {"SaldosMensuals", "MajorSubcompte", "Vista"}) {
    SCOPED_TRACE(nom);
    if (QWidget* w = crearFinestra(QString::fromLatin1(nom), QStringLiteral("4300000")))
      MostrarFilla(w);
    QCoreApplication::processEvents();
    tancarTot();
  }
  for (const char* nom : {"Subcomptes", "Conceptes", "Departaments", "Projectes", "CentresCost",
                          "Patrons", "Empreses"}) {
    SCOPED_TRACE(nom);
    if (auto r = crearFinestraRegistre(QString::fromLatin1(nom), principal_.get()))
      r->Engegar(true, QString());
    tancarTot();
  }
  RepartimentsAssentament repartiments;
  EntradaCC::Obrir(repartiments, 1, QStringLiteral("6000001"), QString(), 100, QDate(2026, 1, 1),
                   principal_.get());
  tancarTot();
}

// Opened from the menu inside the main window, a window keeps the size it set:
// the chart shows all its columns and the balance structure whole lines.
TEST_F(Obertura, WindowsKeepTheSizeTheySetInsideTheMainWindow) {
  ASSERT_EQ(
      sembrarEstructura(comptabilitat(), 1, QStringLiteral("MP"), QStringLiteral("MPInicial")),
      ResultatSembra::Sembrat);
  principal_ = std::make_unique<MDIPrincipal>();
  principal_->Carregar();
  principal_->resize(1400, 1000);
  principal_->show();

  executarMenu(QStringLiteral("Manteniment &Pla Comptable"));
  QCoreApplication::processEvents();
  auto* pla = principal_->findChild<QTableWidget*>(QStringLiteral("gdlPla"));
  ASSERT_NE(pla, nullptr);
  EXPECT_EQ(pla->horizontalScrollBar()->maximum(), 0);
  tancarTot();

  executarMenu(QStringLiteral("&Masses Patrimonials"));
  QCoreApplication::processEvents();
  auto* arbre = principal_->findChild<QTreeWidget*>(QStringLiteral("Arbre"));
  ASSERT_NE(arbre, nullptr);
  arbre->expandAll();
  QCoreApplication::processEvents();
  const QFontMetrics fm = arbre->fontMetrics();
  int vistes = 0;
  for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
    const QRect r = arbre->visualItemRect(*it);
    if (!r.isValid()) continue;
    ++vistes;
    EXPECT_GE(r.width(), fm.horizontalAdvance((*it)->text(0))) << (*it)->text(0).toStdString();
  }
  EXPECT_GT(vistes, 10);
  // The viewport shows more than the start of its lines.
  EXPECT_GE(arbre->viewport()->width(), fm.horizontalAdvance(QString(40, u'M')) / 2);
  tancarTot();
}

}  // namespace
