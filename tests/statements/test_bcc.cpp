/*
 * Checks the cost-centre summary at two levels over one small book of distributions. ResumCentres
 * calls CalcularResum directly and reads back the rows written to Temporal and the totals, while
 * FinestraBCC works the BCC window and reads the printed report. Distributions in AssCC are
 * gathered into one Temporal row per centre, and formulesResum turns the totals into report
 * formulas. The expected figures are sums of the rows inserted in ResumCentres::SetUp, so changing
 * one of those rows changes the results of several tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <memory>

#include "data/BaseDades.h"
#include "platform/reports/Informe.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "statements/BCC.h"
#include "statements/BCCLogica.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

using namespace statements;

namespace {

// One row of AssCC. The tests fill it by position, so the order of the fields matters. esp marks
// the special series, and a tipus of "D" is summed as debit.
struct Repartiment {
  int empresa;
  QDate data;
  bool esp;
  const char* centre;
  const char* subcompte;
  const char* tipus;
  double import;
};

// Two named centres moving in both series, lower-case and "d" codes, a
// centre without a name, one that only moved before the period and one whose
// period balance is zero; and distributions every criterion must leave out.
class ResumCentres : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().DecimalsTreball = 2;
    // XYZ is named only for company 2, so a distribution of company 1 to XYZ has no name to find
    // and is listed as "*Inexistent* ".
    for (const auto& [empresa, codi, nom] :
         {std::tuple{1, "ADM", "Administració"}, std::tuple{1, "PROD", "Producció"},
          std::tuple{1, "ZERO", "Centre zero"}, std::tuple{1, "VELL", "Centre vell"},
          std::tuple{2, "XYZ", "D'una altra empresa"}})
      ASSERT_TRUE(data::executar(comptabilitat(),
                                 QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", "
                                                "\"CentreCost\", \"Nom\") VALUES (?, ?, ?)"),
                                 {empresa, QString::fromUtf8(codi), QString::fromUtf8(nom)}));
    // For the second quarter, "adm" joins ADM, giving 250,35 + 49,65 = 300,00 debit, while PROD's
    // lower-case "d" counts as credit. The rows of 1 July, of 2025, of account 572 and of company
    // 2 must not be counted. VELL moved only in February, so it gets no row and its 55,00 stays
    // out of the year-to-date totals as well.
    afegir({
        {1, QDate(2026, 1, 15), false, "ADM", "6290001", "D", 100.10},
        {1, QDate(2026, 4, 10), false, "ADM", "6290001", "D", 250.35},
        {1, QDate(2026, 5, 5), true, "adm", "6290001", "D", 49.65},
        {1, QDate(2026, 6, 30), false, "ADM", "7000001", "H", 80.20},
        {1, QDate(2026, 4, 1), false, "PROD", "6000001", "D", 1000.00},
        {1, QDate(2026, 6, 15), true, "PROD", "6000001", "d", 300.33},
        {1, QDate(2026, 7, 1), false, "PROD", "6000001", "D", 999.00},
        {1, QDate(2026, 2, 1), false, "VELL", "6000001", "D", 55.00},
        {1, QDate(2026, 5, 1), false, "ZERO", "6000001", "D", 10.50},
        {1, QDate(2026, 5, 2), false, "ZERO", "6000001", "H", 10.50},
        {1, QDate(2026, 5, 3), true, "XYZ", "6000001", "D", 12.34},
        {1, QDate(2025, 12, 31), false, "ADM", "6290001", "D", 777.00},
        {1, QDate(2026, 5, 1), false, "ADM", "5720001", "D", 3000.00},
        {2, QDate(2026, 5, 1), false, "ADM", "6290001", "D", 5000.00},
    });
  }

  // The values are bound by position to the eight placeholders, with the percentage fixed at 100
  // in the SQL, so the column list and the value list must change together. The counter gives each
  // row its own NumeroCC.
  void afegir(std::initializer_list<Repartiment> repartiments) {
    for (const Repartiment& r : repartiments)
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                         "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, 100, ?)"),
          {r.empresa, ++numero_, data::dataSql(r.data), r.esp ? 1 : 0,
           QString::fromLatin1(r.centre), QString::fromLatin1(r.subcompte),
           QString::fromLatin1(r.tipus), r.import}));
  }

  // The second quarter, both series, every option on.
  CriterisBCC criteris() const {
    // Returned by value, so a test can alter one field and start again from a fresh copy. Zeros
    // and Acumulats keep the defaults of the type, which the first test shows to be on.
    CriterisBCC c;
    c.Empresa = 1;
    c.AnyTreball = 2026;
    c.Decimals = 2;
    c.DataI = QDate(2026, 4, 1);
    c.DataF = QDate(2026, 6, 30);
    c.SubcI = QStringLiteral("6");
    c.SubcF = QStringLiteral("7999999");
    c.CCI = QStringLiteral("");
    c.CCF = QStringLiteral("ZZZ");
    c.Oficial = true;
    c.Especial = true;
    return c;
  }

  // Runs a calculation that must succeed and leaves its result in totals. It returns void because
  // ASSERT_TRUE needs that, and a fatal failure leaves only this helper, not the test that called
  // it.
  void calcular(const CriterisBCC& c) {
    QString error;
    ASSERT_TRUE(CalcularResum(c, comptabilitat(), temporal(), &totals, {}, &error))
        << error.toStdString();
    EXPECT_FALSE(estat().Ocupat);
  }

  // Temporal as written, one "|"-joined line per row: Empresa, Camp1 to Camp9.
  QStringList files() const {
    // Ordering by rowid returns the rows as they were written, so the comparisons also check that
    // the centres come out in code order. COALESCE makes a Null Camp9 readable as "null"; in the
    // other columns Null and an empty text look the same.
    QSqlQuery q(temporal());
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT \"Empresa\", \"Camp1\", \"Camp2\", \"Camp3\", \"Camp4\", \"Camp5\", \"Camp6\", "
        "\"Camp7\", \"Camp8\", COALESCE(\"Camp9\", 'null') FROM \"Temporal\" ORDER BY rowid")));
    QStringList l;
    while (q.next()) {
      QStringList camps;
      for (int i = 0; i < 10; ++i) camps << q.value(i).toString();
      l << camps.join(QLatin1Char('|'));
    }
    return l;
  }

  TotalsBCC totals;

 private:
  // Last NumeroCC handed out by afegir; it goes on counting when a test adds more rows.
  int numero_ = 0;
};

TEST_F(ResumCentres, BothSeriesGroupByCentreExactToTheCent) {
  calcular(criteris());
  EXPECT_EQ(files(), (QStringList{
                         "1|ADM|Administració|300,00|80,20|219,80|400,10|80,20|319,90|null",
                         "1|PROD|Producció|1.000,00|300,33|699,67|1.000,00|300,33|699,67|null",
                         "1|XYZ|*Inexistent* |12,34|0,00|12,34|12,34|0,00|12,34|null",
                         "1|ZERO|Centre zero|10,50|10,50|0,00|10,50|10,50|0,00|null",
                     }));
  // The totals are the sums of the listed rows: 300,00 + 1.000,00 + 12,34 + 10,50 = 1.322,84.
  // EXPECT_DOUBLE_EQ allows only a few units in the last binary place, so rounding errors may not
  // build up.
  EXPECT_DOUBLE_EQ(totals.SumaDP, 1322.84);
  EXPECT_DOUBLE_EQ(totals.SumaHP, 391.03);
  EXPECT_DOUBLE_EQ(totals.SumaDA, 1422.94);
  EXPECT_DOUBLE_EQ(totals.SumaHA, 391.03);
  // The whole map is compared, so an extra formula would fail as well as a wrong one. The balances
  // are debit less credit: 1.322,84 - 391,03 = 931,81.
  EXPECT_EQ(formulesResum(criteris(), QStringLiteral("2N TRIMESTRE D'ARA"), totals),
            (QMap<int, QString>{{0, "Empresa= 1"},
                                {1, "Titol='2N TRIMESTRE D''ARA'"},
                                {2, "Pagina=1"},
                                {3, "SumaDP='1.322,84'"},
                                {4, "SumaHP='391,03'"},
                                {5, "SaldoP='931,81'"},
                                {6, "SumaDA='1.422,94'"},
                                {7, "SumaHA='391,03'"},
                                {8, "SaldoA='1.031,91'"}}));
}

TEST_F(ResumCentres, SeriesAndOptionsChooseRowsAndColumns) {
  CriterisBCC c = criteris();
  // Without the special series ADM loses 49,65 and XYZ disappears. With zero balances off, ZERO
  // loses its row and its 10,50 also leaves the totals: 250,35 + 1.000,00 = 1.250,35.
  c.Especial = false;
  c.Zeros = false;
  calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|ADM|Administració|250,35|80,20|170,15|350,45|80,20|270,25|null",
                         "1|PROD|Producció|1.000,00|0,00|1.000,00|1.000,00|0,00|1.000,00|null",
                     }));
  EXPECT_DOUBLE_EQ(totals.SumaDP, 1250.35);
  EXPECT_DOUBLE_EQ(totals.SumaDA, 1350.45);

  // Starting from fresh criteria turns the special series and the zero balances back on. ZERO is
  // still missing because it has no special distribution, not because of its balance.
  c = criteris();
  c.Oficial = false;
  c.Acumulats = false;
  calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|ADM|Administració|49,65|0,00|49,65||||null",
                         "1|PROD|Producció|0,00|300,33|-300,33||||null",
                         "1|XYZ|*Inexistent* |12,34|0,00|12,34||||null",
                     }));
  // The year-to-date totals are summed even with their columns hidden.
  EXPECT_DOUBLE_EQ(totals.SumaDA, 61.99);
  const QMap<int, QString> f = formulesResum(c, QString(), totals);
  EXPECT_EQ(f.value(1), QStringLiteral("Titol=''"));
  // The balance may be negative: 49,65 + 12,34 - 300,33 = -238,34.
  EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='-238,34'"));
  EXPECT_EQ(f.value(6), QStringLiteral("SumaDA=''"));
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA=''"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA=''"));
}

TEST_F(ResumCentres, RangesAndDatesSelectTheDistributions) {
  // A year-to-date sum always starts on 1 January: January's 100,10 counts.
  CriterisBCC c = criteris();
  // The range ignores case, so "adm" selects the rows stored as "ADM" and as "adm". In June only
  // the credit of 80,20 on the 30th falls in the period, which shows that the end date is
  // included.
  c.CCI = QStringLiteral("adm");
  c.CCF = QStringLiteral("adm");
  c.DataI = QDate(2026, 6, 1);
  calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|ADM|Administració|0,00|80,20|-80,20|400,10|80,20|319,90|null",
                     }));

  // Only the bank's subaccount.
  c = criteris();
  c.SubcI = QStringLiteral("5");
  c.SubcF = QStringLiteral("5999999");
  calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|ADM|Administració|3.000,00|0,00|3.000,00|3.000,00|0,00|3.000,00|null",
                     }));

  // Each case must give neither rows nor totals. In the last one the year-to-date span does hold
  // distributions, but a centre without movement in the period is not listed and adds nothing.
  struct Cas {
    const char* nom;
    QDate inici, fi;
    QString subcI, subcF;
  } casos[] = {
      {"end before start", QDate(2026, 6, 30), QDate(2026, 4, 1), "6", "7999999"},
      {"reversed subaccounts", QDate(2026, 4, 1), QDate(2026, 6, 30), "7999999", "6"},
      {"only before the period", QDate(2026, 12, 1), QDate(2026, 12, 31), "6", "7999999"},
  };
  for (const Cas& cas : casos) {
    c = criteris();
    c.DataI = cas.inici;
    c.DataF = cas.fi;
    c.SubcI = cas.subcI;
    c.SubcF = cas.subcF;
    calcular(c);
    EXPECT_TRUE(files().isEmpty()) << cas.nom;
    // The amounts in the book are all positive, so the four sums cannot cancel out and one
    // comparison covers them.
    EXPECT_EQ(totals.SumaDP + totals.SumaHP + totals.SumaDA + totals.SumaHA, 0.0) << cas.nom;
  }
}

TEST_F(ResumCentres, AMissingCentreIsTheBlankOneInsideTheDefaultRange) {
  // One writer left the code Null, another "": one centre, taken by the range
  // from "" and by the totals, left out by a range that starts later.
  afegir({{1, QDate(2026, 5, 7), false, "", "6000001", "D", 4.00}});
  // Leaving CentreCost out of the column list is what stores Null, which afegir cannot do. Number
  // 99 keeps clear of those handed out by the counter.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                     "\"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") VALUES (1, 99, "
                     "'2026-05-08', 0, '6000001', 'D', 100, 3)")));
  calcular(criteris());
  const QStringList totes = files();
  // The size is checked fatally so that first() has a row to return. The blank code sorts before
  // the others, and its row joins 4,00 and 3,00 into 7,00.
  ASSERT_EQ(totes.size(), 5);
  EXPECT_EQ(totes.first(), QStringLiteral("1||*Inexistent* |7,00|0,00|7,00|7,00|0,00|7,00|null"));
  EXPECT_DOUBLE_EQ(totals.SumaDP, 1322.84 + 7);
  CriterisBCC c = criteris();
  c.CCI = QStringLiteral("A");
  calcular(c);
  EXPECT_EQ(files().size(), 4);
  EXPECT_DOUBLE_EQ(totals.SumaDP, 1322.84);
}

TEST_F(ResumCentres, AFailedRunLeavesTemporalAsItWas) {
  calcular(criteris());
  ASSERT_EQ(files().size(), 4);
  CriterisBCC c = criteris();
  // A default QDate is invalid, so the run is refused. The four rows of the earlier run must
  // survive, while totals must go back to zero and not keep the earlier 1.322,84.
  c.DataF = QDate();
  QString error;
  EXPECT_FALSE(CalcularResum(c, comptabilitat(), temporal(), &totals, {}, &error));
  EXPECT_EQ(error, QStringLiteral("Data incorrecte."));
  EXPECT_EQ(totals.SumaDP, 0.0);
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_EQ(files().size(), 4);

  // Progress is reported once per distribution walked, from 0.
  QList<int> posicions;
  int total = 0;
  ASSERT_TRUE(
      CalcularResum(criteris(), comptabilitat(), temporal(), &totals, [&](int posicio, int n) {
        posicions << posicio;
        total = n;
      }));
  // Of the 14 distributions in the book, four are never walked: those of 1 July, of 2025, of
  // account 572 and of company 2. VELL's is walked, since it lies within the year to date,
  // although it yields no row.
  EXPECT_EQ(total, 10);
  EXPECT_EQ(posicions.size(), 10);
  EXPECT_EQ(posicions.first(), 0);
}

// Adds the window, report and message set-up to the same book, so the printed figures can be
// compared with those of the direct calculation.
class FinestraBCC : public ResumCentres {
 protected:
  void SetUp() override {
    ResumCentres::SetUp();
    informes::setSortida(informes::Sortida::Cap);
    // The failure test reads an empty file name as proof that nothing was printed, so a report
    // from an earlier test must not remain.
    informes::oblidarDarreraImpressio();
    tessimor::test::anotarMissatges(missatges_);
  }
  void TearDown() override {
    setRespostesMissatge({});
    ResumCentres::TearDown();
  }

  // The lookup matches the object name exactly, including case: the end date is "TeDataF" while
  // the start date is "teDataI". A miss is reported by name and null is returned.
  template <typename T>
  static T* fill(QWidget& w, const char* nom) {
    T* c = w.findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
  }

  // Sends the focus-out event straight to the control, which works even if it never had the focus.
  // sendEvent delivers it before returning, so the event can live on the stack and its effect can
  // be checked at once.
  static void deixar(QWidget* w) {
    QFocusEvent e(QEvent::FocusOut);
    QApplication::sendEvent(w, &e);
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

TEST_F(FinestraBCC, OpensByNameWithTheDesignValues) {
  // Set before the window is created: in this mode the two series boxes are hidden, and criteris()
  // gives the official series alone.
  estat().ModeOficial = true;
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("BCC")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Balanç per centres de costos"));
  EXPECT_EQ(fill<QLineEdit>(*w, "teSubcI")->text(), QStringLiteral("6"));
  EXPECT_EQ(fill<QLineEdit>(*w, "teSubcF")->text(), QStringLiteral("7999999"));
  EXPECT_EQ(fill<QLineEdit>(*w, "teSubcF")->maxLength(), 7);
  EXPECT_EQ(fill<QLineEdit>(*w, "teCCI")->text(), QString());
  EXPECT_EQ(fill<QLineEdit>(*w, "teCCF")->text(), QStringLiteral("ZZZ"));
  EXPECT_EQ(fill<QLineEdit>(*w, "teDataI")->text(), QStringLiteral("01/01/26"));
  EXPECT_EQ(fill<QLineEdit>(*w, "TeDataF")->text(), QStringLiteral("31/12/26"));
  EXPECT_TRUE(fill<QRadioButton>(*w, "obData(3)")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(*w, "ckZeros")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(*w, "ckAcumulats")->isChecked());
  EXPECT_TRUE(fill<QCheckBox>(*w, "ckOficial")->isHidden());
  EXPECT_TRUE(fill<QCheckBox>(*w, "ckEspecial")->isHidden());
  EXPECT_TRUE(fill<QProgressBar>(*w, "Barra")->isHidden());
  EXPECT_EQ(fill<QLineEdit>(*w, "teTitol")->text(), QStringLiteral("EXERCICI 2026"));
  // Outside the special mode only official distributions are summed.
  const CriterisBCC c = static_cast<BCC*>(w.get())->criteris();
  EXPECT_TRUE(c.Oficial);
  EXPECT_FALSE(c.Especial);

  // A single centre, typed in either case, names itself in the subtitle.
  fill<QLineEdit>(*w, "teCCI")->setText(QStringLiteral("adm"));
  fill<QLineEdit>(*w, "teCCF")->setText(QStringLiteral("ADM"));
  // setText does not move the focus, so the event is sent by hand to have the subtitle worked out
  // from the new range.
  deixar(fill<QLineEdit>(*w, "teCCF"));
  EXPECT_EQ(fill<QLineEdit>(*w, "teTitol")->text(),
            QStringLiteral("EXERCICI 2026 (Administració)"));
}

TEST_F(FinestraBCC, AcceptPrintsTheSummaryWithItsTotals) {
  estat().ModeOficial = false;
  BCC w;
  // The special box is offered only outside the official mode. It must be ticked here, or ADM
  // would print 250,35 in place of 300,00.
  ASSERT_FALSE(fill<QCheckBox>(w, "ckEspecial")->isHidden());
  fill<QCheckBox>(w, "ckEspecial")->setChecked(true);
  // The button for a free range is clicked before the dates are typed, and the title then follows
  // them. These dates match criteris(), so the report must show the figures of the direct
  // calculation.
  fill<QRadioButton>(w, "obData(2)")->click();
  fill<QLineEdit>(w, "teDataI")->setText(QStringLiteral("01/04/26"));
  fill<QLineEdit>(w, "TeDataF")->setText(QStringLiteral("30/06/26"));
  EXPECT_EQ(fill<QLineEdit>(w, "teTitol")->text(),
            QStringLiteral("ENTRE EL 01/04/26 I EL 30/06/26"));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(QLatin1Char('\n')).toStdString();

  const informes::Impressio& imp = informes::darreraImpressio();
  EXPECT_EQ(imp.fitxer, QStringLiteral("bcc.rpt"));
  EXPECT_EQ(imp.fonts.value(1), camiTemporal());
  EXPECT_EQ(imp.formules.value(0), QStringLiteral("Empresa= 1"));
  EXPECT_EQ(imp.formules.value(1), QStringLiteral("Titol='ENTRE EL 01/04/26 I EL 30/06/26'"));
  EXPECT_EQ(imp.formules.value(2), QStringLiteral("Pagina=1"));
  EXPECT_EQ(imp.formules.value(8), QStringLiteral("SaldoA='1.031,91'"));
  // The default "x" tells an absent formula from an empty one: formulas 9 to 30 must be present
  // and blank.
  for (int i = 9; i <= 30; ++i)
    EXPECT_EQ(imp.formules.value(i, QStringLiteral("x")), QString()) << i;
  const QStringList linies = impres();
  const QStringList esperades{
      "ADM|Administració|300,00|80,20|219,80|400,10|80,20|319,90",
      "PROD|Producció|1.000,00|300,33|699,67|1.000,00|300,33|699,67",
      "XYZ|*Inexistent* |12,34|0,00|12,34|12,34|0,00|12,34",
      "ZERO|Centre zero|10,50|10,50|0,00|10,50|10,50|0,00",
      "TOTALS|1.322,84|391,03|931,81|1.422,94|391,03|1.031,91",
  };
  // The centre lines and TOTALS must be consecutive and in this order. The fatal check stops the
  // test if the first is missing, because mid() would otherwise start from -1.
  const qsizetype primera = linies.indexOf(esperades.first());
  ASSERT_GE(primera, 0) << linies.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(linies.mid(primera, esperades.size()), esperades)
      << linies.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(linies.contains(QStringLiteral("PROVA|Pàgina 1")));
  EXPECT_TRUE(fill<QPushButton>(w, "btAceptar")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btTancar")->isEnabled());
  EXPECT_TRUE(fill<QProgressBar>(w, "Barra")->isHidden());
  EXPECT_FALSE(estat().Ocupat);
}

TEST_F(FinestraBCC, FailedComputationIsReportedAndLeavesTheWindowUsable) {
  BCC w;
  // Dropped once the window exists, so it is the calculation that fails and not the opening.
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TABLE \"AssCC\"")));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  // One failure must give exactly one message; only its beginning is compared, which leaves room
  // for error details after it.
  ASSERT_EQ(missatges_.size(), 1);
  EXPECT_TRUE(missatges_.first().startsWith(QStringLiteral("Tessimor|No s'ha pogut calcular")));
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
  EXPECT_TRUE(fill<QPushButton>(w, "btAceptar")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btTancar")->isEnabled());
  EXPECT_TRUE(fill<QProgressBar>(w, "Barra")->isHidden());
  EXPECT_FALSE(estat().Ocupat);
  // No override cursor may be left after the failure, or the application would go on showing it.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FinestraBCC, WithoutAccumulatedAmountsTheirColumnsAndHeadingGo) {
  estat().ModeOficial = false;
  BCC w;
  fill<QCheckBox>(w, "ckEspecial")->setChecked(true);
  // Switching the box off removes the year-to-date amounts from the centre lines, from the column
  // headings and from TOTALS, while the period figures stay as in the full report.
  fill<QCheckBox>(w, "ckAcumulats")->setChecked(false);
  fill<QRadioButton>(w, "obData(2)")->click();
  fill<QLineEdit>(w, "teDataI")->setText(QStringLiteral("01/04/26"));
  fill<QLineEdit>(w, "TeDataF")->setText(QStringLiteral("30/06/26"));
  QTest::mouseClick(fill<QPushButton>(w, "btAceptar"), Qt::LeftButton);
  const QStringList linies = impres();
  EXPECT_TRUE(linies.contains(QStringLiteral("Període"))) << linies.join(u'\n').toStdString();
  EXPECT_TRUE(linies.contains(QStringLiteral("Centre|Nom|Deure|Haver|Saldo")));
  EXPECT_TRUE(linies.contains(QStringLiteral("ADM|Administració|300,00|80,20|219,80")));
  EXPECT_TRUE(linies.contains(QStringLiteral("TOTALS|1.322,84|391,03|931,81")));
  // filter() keeps any line containing the word, so this also catches it inside a longer heading.
  EXPECT_TRUE(linies.filter(QStringLiteral("Acumulat")).isEmpty());
}

}  // namespace
