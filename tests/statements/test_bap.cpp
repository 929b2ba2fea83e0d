/*
 * Drives the BAP window through its own controls, as a balance sheet ("BAP") or as profit and loss
 * ("BPG"). A test prepares shell state, stored options or journal entries, starts the window and,
 * where a report is wanted, clicks btAceptar. It then checks the widgets, the amounts returned by
 * import() or the text of the last report. The calculation and the printing both finish inside the
 * click, so the checks can follow it directly. The last report and the message answers live
 * outside the fixture object, which is why they are reset around the tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/reports/Informe.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Opcions.h"
#include "statements/BAP.h"
#include "tests/statements/LlibreBalanc.h"
#include "tests/support/Finestres.h"

using tessimor::test::Balanc;

namespace {

class FinestraBAP : public Balanc {
 protected:
  void SetUp() override {
    Balanc::SetUp();
    informes::setSortida(informes::Sortida::Cap);
    // A report left by an earlier test would otherwise still be the last one, and the check that a
    // failed run prints nothing relies on starting with none.
    informes::oblidarDarreraImpressio();
    tessimor::test::anotarMissatges(missatges_);
  }
  void TearDown() override {
    // The answers are held by the shell and not by this object, so they are emptied before the
    // base fixture is taken down.
    setRespostesMissatge({});
    Balanc::TearDown();
  }

  // Finds a control by type and object name. The name goes through UTF-8 because some names carry
  // a "ç". ASSERT macros cannot be used in a function that returns a value, so a wrong name is
  // reported by EXPECT_NE and the caller still receives null.
  template <typename T>
  static T* fill(QWidget& w, const char* nom) {
    T* c = w.findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
  }

  // The printed lines of the last report, each as its texts joined by "|".
  static QStringList impres() {
    QStringList linies;
    for (const informes::Pagina& p : informes::darreraImpressio().pagines)
      for (const QStringList& f : p.files()) linies << f.join(QLatin1Char('|'));
    return linies;
  }

  QStringList missatges_;
};

TEST_F(FinestraBAP, OpensByNameInEitherModeWithTheDesignValues) {
  estat().AmbCentresCost = true;
  std::unique_ptr<QWidget> bap(crearFinestra(QStringLiteral("BAP"), QStringLiteral("BAP")));
  ASSERT_NE(bap, nullptr);
  EXPECT_EQ(bap->windowTitle(), QStringLiteral("Balanç de Situació (Actiu/Passiu)"));
  // isHidden() reports a control hidden on its own account, so it gives the right answer even when
  // the window itself is not on screen. With cost centres switched on in the shell, the balance
  // sheet still hides these controls, while profit and loss below shows ckCC.
  EXPECT_TRUE(fill<QCheckBox>(*bap, "ckCC")->isHidden());
  EXPECT_TRUE(fill<QLineEdit>(*bap, "teCCI")->isHidden());
  // No Opcions row: codes shown, zero balances hidden, full structure.
  EXPECT_TRUE(fill<QCheckBox>(*bap, "ckCodis")->isChecked());
  EXPECT_FALSE(fill<QCheckBox>(*bap, "ckZeros")->isChecked());
  EXPECT_FALSE(fill<QCheckBox>(*bap, "ckBalançAbreviat")->isChecked());
  EXPECT_EQ(fill<QLineEdit>(*bap, "teTitol")->text(), QStringLiteral("EXERCICI 2026"));
  EXPECT_EQ(fill<QLineEdit>(*bap, "teDataI")->text(), QStringLiteral("01/01/26"));
  EXPECT_EQ(fill<QLineEdit>(*bap, "teProjectF")->text(), QStringLiteral("ZZZ"));
  EXPECT_FALSE(fill<QLineEdit>(*bap, "teProjectI")->isEnabled());
  EXPECT_TRUE(fill<QLabel>(*bap, "lbEstat")->isHidden());

  std::unique_ptr<QWidget> bpg(crearFinestra(QStringLiteral("BAP"), QStringLiteral("BPG")));
  ASSERT_NE(bpg, nullptr);
  EXPECT_EQ(bpg->windowTitle(), QStringLiteral("Balanç d'Explotació (Pèrdues i Guanys)"));
  EXPECT_FALSE(fill<QCheckBox>(*bpg, "ckCC")->isHidden());
}

TEST_F(FinestraBAP, CompanyOptionsSetTheBoxes) {
  FilaOpcions o;
  // Each value is the opposite of the default checked in the test above, so a box that ignored the
  // stored row would fail here. The row is saved before the window is created.
  o.SaldosZeroBAP = true;
  o.BalancosAmbCodis = false;
  o.BalancosAbreujats = true;
  ASSERT_TRUE(desarOpcions(comptabilitat(), 1, o));
  BAP w;
  w.Engegar(QStringLiteral("BAP"));
  EXPECT_TRUE(fill<QCheckBox>(w, "ckZeros")->isChecked());
  EXPECT_FALSE(fill<QCheckBox>(w, "ckCodis")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(w, "ckBalançAbreviat")->isChecked());
}

TEST_F(FinestraBAP, AcceptPrintsTheBalanceSheetWithItsFormulas) {
  BAP w;
  w.Engegar(QStringLiteral("BAP"));
  fill<QLineEdit>(w, "teTitol")->setText(QStringLiteral("L'EXERCICI"));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();
  const informes::Impressio& imp = informes::darreraImpressio();
  EXPECT_EQ(imp.fitxer, QStringLiteral("bap.rpt"));
  EXPECT_EQ(imp.formules.value(0), QStringLiteral("Empresa=1"));
  // The apostrophe in the title is doubled because the formula text is itself delimited by
  // apostrophes.
  EXPECT_EQ(imp.formules.value(1), QStringLiteral("Titol='L''EXERCICI'"));
  EXPECT_EQ(imp.formules.value(2), QStringLiteral("Negreta='S'"));
  // value() gives an empty string for an absent key too, so this accepts a formula that is either
  // missing or blank.
  EXPECT_EQ(imp.formules.value(3), QString());
  const QStringList linies = impres();
  EXPECT_TRUE(linies.contains(QStringLiteral("TOTAL GENERAL (A+B+C+D)|16.599,80")))
      << linies.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(linies.contains(QStringLiteral("TOTAL GENERAL (A+B+C+D+E+F)|16.599,80")));
  EXPECT_TRUE(linies.contains(QStringLiteral("129. PERDUES I GUANYS|499,62")));
  EXPECT_TRUE(linies.contains(QStringLiteral("ACTIU")));
  // indexOf() gives -1 for a missing line, which would satisfy this comparison for ACTIU, so its
  // presence is checked first.
  EXPECT_LT(linies.indexOf(QStringLiteral("ACTIU")), linies.indexOf(QStringLiteral("PASSIU")));
  EXPECT_TRUE(w.isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btAceptar")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btTancar")->isEnabled());
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_FALSE(fill<QCheckBox>(w, "ckProjecte")->isChecked());
}

// Both runs use the same window, so the second proves that the abridged structure is not carried
// over. The 4.840,12 of account 400 is found at PE in the abridged run and at PE42 in the full
// one.
TEST_F(FinestraBAP, AbridgedForOnePrintingFullForTheNext) {
  BAP w;
  w.Engegar(QStringLiteral("BAP"));
  auto* abreujat = fill<QCheckBox>(w, "ckBalançAbreviat");
  abreujat->setChecked(true);
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_EQ(import("PE", "400"), QStringLiteral("4.840,12"));
  EXPECT_EQ(import("PE42", "400"), QStringLiteral("-"));
  abreujat->setChecked(false);
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_EQ(import("PE42", "400"), QStringLiteral("4.840,12"));
  EXPECT_EQ(import("PG"), QStringLiteral("16.599,80"));
}

TEST_F(FinestraBAP, ClosedYearComputesFromTheJournalWithTheProjectRange) {
  // Each line gives the account, then debit, then credit. The credits clear the asset balances:
  // 11.499,45 + 4.260,33 + 840,02 = 16.599,80, the total the sheet must still show after the year
  // is closed.
  posar(7, QDate(2026, 12, 31), "T",
        {{"1000001", 10000, 0},
         {"4000001", 4840.12, 0},
         {"4770001", 1260.06, 0},
         {"5720001", 0, 11499.45},
         {"4300001", 0, 4260.33},
         {"4720001", 0, 840.02},
         {"1290000", 0, 0}});
  BAP w;
  w.Engegar(QStringLiteral("BAP"));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  // Accepting ticks the box by itself once the year has a closing entry; in the open year tested
  // above it stays clear.
  EXPECT_TRUE(fill<QCheckBox>(w, "ckProjecte")->isChecked());
  EXPECT_TRUE(fill<QLineEdit>(w, "teProjectI")->isEnabled());
  // No journal line of the book has a project: the default range takes them
  // all, and without the closing entry they give the stored totals' figure.
  EXPECT_EQ(import("AE"), QStringLiteral("16.599,80"));
  EXPECT_EQ(import("PG"), QStringLiteral("16.599,80"));
  // A range that leaves the blank project out takes none.
  fill<QLineEdit>(w, "teProjectI")->setText(QStringLiteral("P"));
  // Zero balances are hidden by default, so the box is ticked to have AE give "0,00".
  fill<QCheckBox>(w, "ckZeros")->setChecked(true);
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_EQ(import("AE"), QStringLiteral("0,00"));
}

TEST_F(FinestraBAP, ProfitAndLossPerCostCentreAndAbridgedToggle) {
  estat().AmbCentresCost = true;
  BAP w;
  w.Engegar(QStringLiteral("BPG"));
  fill<QCheckBox>(w, "ckBalançAbreviat")->setChecked(true);
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  // BalancAbreujat() follows the box as it stood at the last accept: true after this run, false
  // after the next.
  EXPECT_TRUE(w.BalancAbreujat());
  EXPECT_EQ(informes::darreraImpressio().fitxer, QStringLiteral("bpg.rpt"));
  EXPECT_TRUE(impres().contains(QStringLiteral("B) INGRESSOS|6.000,27")))
      << impres().join(QLatin1Char('\n')).toStdString();
  fill<QCheckBox>(w, "ckBalançAbreviat")->setChecked(false);
  fill<QCheckBox>(w, "ckCC")->setChecked(true);
  EXPECT_FALSE(fill<QCheckBox>(w, "ckProjecte")->isEnabled());
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_FALSE(w.BalancAbreujat());
  EXPECT_EQ(informes::darreraImpressio().formules.value(3),
            QStringLiteral("Llistat='BALANÇ EXPLOTACIÓ PER CENTRES DE COST'"));
  EXPECT_TRUE(impres().contains(QStringLiteral("BALANÇ EXPLOTACIÓ PER CENTRES DE COST")));
  EXPECT_EQ(files(), 0);  // no distributions in this book
}

TEST_F(FinestraBAP, RegularisedYearTicksTheProjectBox) {
  // The entry balances: income of 6.000,27 less expenses of 4.000,10 and 1.500,55 leaves the
  // 499,62 carried to account 129.
  posar(6, QDate(2026, 12, 31), "R",
        {{"7000001", 6000.27, 0},
         {"6000001", 0, 4000.10},
         {"6400001", 0, 1500.55},
         {"1290000", 0, 499.62}});
  BAP w;
  w.Engegar(QStringLiteral("BPG"));
  fill<QLineEdit>(w, "teProjectI")->setText(QString());
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_TRUE(fill<QCheckBox>(w, "ckProjecte")->isChecked());
}

}  // namespace

namespace {

TEST_F(FinestraBAP, FailedComputationIsReportedAndLeavesTheWindowUsable) {
  BAP w;
  w.Engegar(QStringLiteral("BAP"));
  // The table goes only after the window has started, so the opening succeeds and the failure
  // falls in the calculation.
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TABLE \"MP\"")));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  // This must be a fatal check, because first() on an empty list is not allowed.
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_.first().startsWith(QStringLiteral("Tessimor|No s'ha pogut calcular")));
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());  // nothing printed
  EXPECT_TRUE(w.isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btAceptar")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btTancar")->isEnabled());
  EXPECT_TRUE(fill<QProgressBar>(w, "Barra")->isHidden());
  EXPECT_FALSE(estat().Ocupat);
  // A null override cursor means that any busy cursor set during the run was also restored on the
  // failing path.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
