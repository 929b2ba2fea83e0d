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
#include "shell/Comu.h"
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

// The books of the statements' tests, with the main window open.
class InformesPrincipal : public tessimor::test::Balanc {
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

class TeclatInformes : public InformesPrincipal,
                       public ::testing::WithParamInterface<CasInforme> {};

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

namespace {

// Every report window of the books with date boxes.
struct CasDates {
  const char* finestra;
  const char* mode;
  const char* missatge;  // the window's word for a box without a date
};

const CasDates kCasosDates[] = {
    {"Diari", "Diari", "La data ha de ser de la forma 'dd/mm/yy'."},
    {"Diari", "Major", "La data ha de ser de la forma 'dd/mm/yy'."},
    {"BSS", "BSS", "Data incorrecte."},
    {"BAP", "BAP", "Data incorrecte."},
    {"BAP", "BPG", "Data incorrecte."},
    {"BAnuals", "BAP", "Data incorrecte."},
    {"BAnuals", "BPG", "Data incorrecte."},
    {"BCC", "", "Data incorrecte."},
};

class DatesInformes : public InformesPrincipal, public ::testing::WithParamInterface<CasDates> {};

// An emptied or invalid date box is refused by Acceptar: the window says so,
// the box takes the focus, and nothing is computed or printed.
TEST_P(DatesInformes, AcceptarRefusesABoxWithoutADateAndPrintsNothing) {
  const CasDates& c = GetParam();
  finestra_ = crearFinestra(QString::fromLatin1(c.finestra), QString::fromLatin1(c.mode));
  ASSERT_TRUE(finestra_);
  if (!finestra_->isVisible()) MostrarFilla(finestra_);
  QCoreApplication::processEvents();
  auto* dates = finestra_->findChild<QRadioButton*>(QStringLiteral("obData(2)"));
  auto* inici = finestra_->findChild<QLineEdit*>(QStringLiteral("teDataI"));
  auto* fi = finestra_->findChild<QLineEdit*>(QStringLiteral("TeDataF"));
  auto* acceptar = finestra_->findChild<QPushButton*>(QStringLiteral("btAceptar"));
  ASSERT_TRUE(dates && inici && fi && acceptar);
  dates->click();
  ASSERT_TRUE(data::executar(temporal(), QStringLiteral("DELETE FROM \"Temporal\"")));
  ASSERT_TRUE(data::executar(temporal(), QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", "
                                                        "\"Camp1\") VALUES (9, 'ABANS')")));
  struct Caixes {
    const char *inici, *fi;
    QLineEdit* refusada;
  } casos[] = {{"01/01/26", "", fi},
               {"01/01/26", "31/02/26", fi},
               {"", "31/12/26", inici},
               {"32/01/26", "", inici}};
  for (const Caixes& k : casos) {
    SCOPED_TRACE(testing::Message() << k.inici << " - " << k.fi);
    inici->setText(QString::fromLatin1(k.inici));
    fi->setText(QString::fromLatin1(k.fi));
    missatges_.clear();
    acceptar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(missatges_, QStringList{QStringLiteral("Tessimor|") + QString::fromUtf8(c.missatge)});
    EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
    EXPECT_EQ(data::valor(temporal(), QStringLiteral("SELECT COUNT(*) FROM \"Temporal\"")).toInt(),
              1);
    EXPECT_EQ(QApplication::focusWidget(), k.refusada);
    EXPECT_TRUE(acceptar->isEnabled());
  }
}

INSTANTIATE_TEST_SUITE_P(Finestres, DatesInformes, ::testing::ValuesIn(kCasosDates),
                         [](const ::testing::TestParamInfo<CasDates>& i) {
                           return std::string(i.param.finestra) + i.param.mode;
                         });

}  // namespace
