// The keyboard of the report windows opened inside the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/BaseDades.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "tests/statements/LlibreBalanc.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"

namespace {

struct CasInforme {
  const char* titol;
  const char* finestra;
  const char* mode;
  const char* primer;  // the control that has the focus on opening
  const char* fitxer;  // what Acceptar prints
};

const CasInforme kCasos[] = {
    {"Llibre Diari", "Diari", "Diari", "obData(3)", "diari.rpt"},
    {"Llibre Major", "Diari", "Major", "obData(3)", "major.rpt"},
    {"Balanç de Sumes i Saldos", "BSS", "BSS", "teSubcI", "bss.rpt"},
    {"Balanç de Situació (Actiu/Passiu)", "BAP", "BAP", "ckProjecte", "bap.rpt"},
    {"Balanç d'Explotació (Pèrdues i Guanys)", "BAP", "BPG", "ckProjecte", "bpg.rpt"},
    {"Llibre Ingressos", "InformesFactures", "Ingressos", "obData(3)", "ingressos.rpt"},
    {"Llibre Despeses", "InformesFactures", "Despeses", "obData(3)", "despeses.rpt"},
};

class TeclatInformes : public tessimor::test::Balanc,
                       public ::testing::WithParamInterface<CasInforme> {
 protected:
  void SetUp() override {
    Balanc::SetUp();
    estat().DadesEmpresa = 1;
    estat().MonedaTreball = QStringLiteral("EUR");
    estat().CamiFacturacio = ::data::kConnFacturacio;
    tessimor::test::anotarMissatges(missatges_);
    informes::setSortida(informes::Sortida::Cap);
    informes::oblidarDarreraImpressio();
    principal_ = std::make_unique<MDIPrincipal>();
    principal_->show();
    principal_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal_.get()));
  }
  void TearDown() override {
    delete finestra_;
    principal_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setRespostesMissatge({});
    informes::oblidarDarreraImpressio();
    Balanc::TearDown();
  }

  static void enter() {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  QPointer<QWidget> finestra_;
  std::unique_ptr<MDIPrincipal> principal_;
  QStringList missatges_;
  tessimor::test::AvisosQt avisos_;
};

}  // namespace

TEST_P(TeclatInformes, StartsOnTheCheckedPeriodAndEnterPrints) {
  const CasInforme& c = GetParam();
  // As the menu opens it.
  finestra_ = ActivarFinestra(QString::fromUtf8(c.titol), QString::fromLatin1(c.finestra),
                              QString::fromLatin1(c.mode));
  ASSERT_TRUE(finestra_);
  QCoreApplication::processEvents();

  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->objectName().toStdString(), c.primer);
  // Of the period's options, the one checked.
  auto* anual = finestra_->findChild<QRadioButton*>(QStringLiteral("obData(3)"));
  ASSERT_TRUE(anual);
  ASSERT_TRUE(anual->isChecked());
  if (qobject_cast<QRadioButton*>(focus)) {
    EXPECT_EQ(focus, anual);
  }

  // From there Enter goes on box by box and prints at the first control
  // that does not take it.
  for (int i = 0; i < 40 && informes::darreraImpressio().fitxer.isEmpty(); ++i) {
    ASSERT_TRUE(finestra_ && finestra_->isAncestorOf(QApplication::focusWidget()));
    enter();
  }
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(informes::darreraImpressio().fitxer.toLower().toStdString(), c.fitxer);
  informes::oblidarDarreraImpressio();

  // A box keeps Enter as Tab: nothing is printed.
  auto* titol = finestra_->findChild<QLineEdit*>(QStringLiteral("teTitol"));
  ASSERT_TRUE(titol);
  titol->setFocus();
  enter();
  EXPECT_NE(QApplication::focusWidget(), titol);
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());

  // Enter where no box takes it presses Acceptar.
  anual->setFocus();
  enter();
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(informes::darreraImpressio().fitxer.toLower().toStdString(), c.fitxer);
  EXPECT_TRUE(finestra_);
}

INSTANTIATE_TEST_SUITE_P(Finestres, TeclatInformes, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasInforme>& i) {
                           return std::string(i.param.finestra) + i.param.mode;
                         });
