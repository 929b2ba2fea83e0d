#include <gtest/gtest.h>

#include <QSqlQuery>

#include "journal/AssentamentLogica.h"
#include "journal/EntradaCCLogica.h"
#include "statements/BCCLogica.h"
#include "tests/statements/LlibreBalanc.h"

using namespace statements;
using tessimor::test::Balanc;

namespace {

TEST_F(Balanc, BalanceSheetSidesAgreeOnBothShippedStructures) {
  for (bool abreujat : {false, true}) {
    CriterisBalanc c = criteris();
    c.Abreujat = abreujat;
    calcular(Calcul::BalancPla, c);
    EXPECT_EQ(import("AE"), QStringLiteral("16.599,80")) << abreujat;
    EXPECT_EQ(import("PG"), QStringLiteral("16.599,80")) << abreujat;
    EXPECT_EQ(import("PA6", "129"), QStringLiteral("499,62")) << abreujat;
    EXPECT_EQ(files("\"Camp4\" = '129. PERDUES I GUANYS' AND \"Camp2\" = '4' AND "
                    "\"Camp1\" = 'P'"),
              1);
    EXPECT_EQ(totals.TotalActiu, 16599.80);
    // Liabilities show credit balances as positive; the bank as an asset.
    EXPECT_EQ(import(abreujat ? "PE" : "PE42", "400"), QStringLiteral("4.840,12"));
    EXPECT_EQ(import("AD6", "572"), QStringLiteral("11.499,45"));
  }
  // Only this balance sheet's rows: profit-and-loss lines are not read.
  EXPECT_EQ(files("\"Camp1\" NOT IN ('A', 'P')"), 0);
}

TEST_F(Balanc, JournalSourceLeavesClosingOutAndCountsTheRest) {
  // Regularisation into 129 and the closing entry, as the year end writes them.
  posar(6, QDate(2026, 12, 31), "R",
        {{"7000001", 6000.27, 0},
         {"6000001", 0, 4000.10},
         {"6400001", 0, 1500.55},
         {"1290000", 0, 499.62}});
  posar(7, QDate(2026, 12, 31), "T",
        {{"1000001", 10000, 0},
         {"1290000", 499.62, 0},
         {"4000001", 4840.12, 0},
         {"4770001", 1260.06, 0},
         {"5720001", 0, 11499.45},
         {"4300001", 0, 4260.33},
         {"4720001", 0, 840.02}});
  CriterisBalanc c = criteris();
  c.Tipus = ledger::kDates;
  ASSERT_EQ(triarCalcul(QStringLiteral("BAP"), c), Calcul::BalancApunts);
  calcular(Calcul::BalancApunts, c);
  EXPECT_EQ(import("AE"), QStringLiteral("16.599,80"));
  EXPECT_EQ(import("PG"), QStringLiteral("16.599,80"));
  EXPECT_EQ(import("PA6", "129"), QStringLiteral("499,62"));
  EXPECT_EQ(import("PA6", "1290"), QStringLiteral("-"));

  // The profit and loss leaves the regularisation out and counts the closing.
  calcular(Calcul::ExplotacioApunts, c);
  EXPECT_EQ(import("DAM"), QStringLiteral("499,62"));

  // Dates before the sale: only the opening and the purchase.
  c.DataF = QDate(2026, 2, 28);
  calcular(Calcul::BalancApunts, c);
  EXPECT_EQ(import("AE"), QStringLiteral("10.840,02"));
  EXPECT_EQ(import("PG"), import("AE"));
  EXPECT_EQ(import("PA6", "129"), QStringLiteral("-4.000,10"));
}

TEST_F(Balanc, ProfitShowsOnTheDebitSideLossOnTheCreditSide) {
  calcular(Calcul::ExplotacioPla, criteris());
  EXPECT_EQ(import("HB"), QStringLiteral("6.000,27"));
  EXPECT_EQ(import("DA"), QStringLiteral("5.500,65"));
  EXPECT_EQ(import("DAM"), QStringLiteral("499,62"));  // income minus expenses
  EXPECT_EQ(import("HBJ"), QStringLiteral("-"));
  EXPECT_EQ(import("HB1A", "700"), QStringLiteral("6.000,27"));
  EXPECT_EQ(totals.TotalActiu, 0.0);
  EXPECT_EQ(files("\"Camp1\" NOT IN ('D', 'H')"), 0);

  posar(8, QDate(2026, 6, 1), "N", {{"6290001", 2000, 0}, {"5720001", 0, 2000}});
  for (Calcul calcul : {Calcul::ExplotacioPla, Calcul::ExplotacioApunts}) {
    calcular(calcul, criteris());
    EXPECT_EQ(import("HBJ"), QStringLiteral("1.500,38"));
    EXPECT_EQ(import("DAM"), QStringLiteral("-"));
    EXPECT_EQ(import("DA"), QStringLiteral("7.500,65"));
  }
  calcular(Calcul::BalancPla, criteris());
  EXPECT_EQ(import("PA6", "129"), QStringLiteral("-1.500,38"));
  EXPECT_EQ(import("AE"), QStringLiteral("14.599,80"));
  EXPECT_EQ(import("PG"), import("AE"));
}

TEST_F(Balanc, DuplicatedBankShowsOnTheSideOfItsBalance) {
  CriterisBalanc c = criteris();
  c.Zeros = true;
  calcular(Calcul::BalancPla, c);
  EXPECT_EQ(import("AD6", "572"), QStringLiteral("11.499,45"));
  EXPECT_EQ(import("PE21", "572"), QStringLiteral("0,00"));
  // An overdraft: the asset line takes nothing, the liability line the credit.
  posar(9, QDate(2026, 7, 1), "N", {{"4000001", 20000, 0}, {"5720001", 0, 20000}});
  c.Zeros = false;
  calcular(Calcul::BalancPla, c);
  EXPECT_EQ(import("AD6", "572"), QStringLiteral("-"));
  EXPECT_EQ(import("PE21", "572"), QStringLiteral("8.500,55"));
  EXPECT_EQ(import("PE42", "400"), QStringLiteral("-15.159,88"));  // not duplicated: negative
  EXPECT_EQ(import("PG"), import("AE"));
}

TEST_F(Balanc, PeriodOfTheChartSource) {
  CriterisBalanc c = criteris();
  c.Tipus = ledger::kTrimestres;
  c.Llista = QStringLiteral("Segon");
  calcular(Calcul::BalancPla, c);
  EXPECT_EQ(import("AD6", "572"), QStringLiteral("1.499,45"));  // no opening
  EXPECT_EQ(import("PA1", "100"), QStringLiteral("-"));
  EXPECT_EQ(import("PG"), import("AE"));
  c.Tipus = ledger::kMesos;
  c.PosicioLlista = 0;
  calcular(Calcul::BalancPla, c);
  EXPECT_EQ(import("AD6", "572"), QStringLiteral("10.000,00"));
  EXPECT_EQ(import("PA1", "100"), QStringLiteral("10.000,00"));
  c.PosicioLlista = 1;  // February alone
  calcular(Calcul::ExplotacioPla, c);
  EXPECT_EQ(import("DA2A", "600"), QStringLiteral("4.000,10"));
  EXPECT_EQ(import("HB1A", "700"), QStringLiteral("-"));
}

TEST_F(Balanc, OfficialAndSpecialSets) {
  posar(1, QDate(2026, 8, 1), "N", {{"6000001", 100, 0}, {"4000001", 0, 100}}, true);
  struct Cas {
    bool oficial, especial;
    const char* compres;
  } casos[] = {{true, false, "4.000,10"}, {false, true, "100,00"}, {true, true, "4.100,10"}};
  for (const Cas& k : casos) {
    CriterisBalanc c = criteris();
    c.Oficial = k.oficial;
    c.Especial = k.especial;
    for (Calcul calcul : {Calcul::ExplotacioPla, Calcul::ExplotacioApunts}) {
      calcular(calcul, c);
      EXPECT_EQ(import("DA2A", "600"), QString::fromLatin1(k.compres)) << k.oficial << k.especial;
    }
  }
}

TEST_F(Balanc, ProjectRangeOfTheJournalSource) {
  posar(10, QDate(2026, 9, 1), "N", {{"6290001", 10, 0}, {"5720001", 0, 10}}, false,
        QStringLiteral("OBRA1"));
  posar(11, QDate(2026, 9, 2), "N", {{"6290001", 20, 0}, {"5720001", 0, 20}}, false,
        QStringLiteral("OBRA2"));
  posar(12, QDate(2026, 9, 3), "N", {{"6290001", 40, 0}, {"5720001", 0, 40}}, false, QString(""));
  CriterisBalanc c = criteris();
  c.Projecte = true;
  c.ProjectI = QStringLiteral("OBRA1");
  c.ProjectF = QStringLiteral("OBRA1");
  calcular(Calcul::ExplotacioApunts, c);
  EXPECT_EQ(import("DA6A", "629"), QStringLiteral("10,00"));
  c.ProjectI = QString("");
  c.ProjectF = QStringLiteral("ZZZ");
  calcular(Calcul::ExplotacioApunts, c);
  EXPECT_EQ(import("DA6A", "629"), QStringLiteral("70,00"));  // Null projects never pass
}

TEST_F(Balanc, WithoutCodesOnlyTotalRowsRemain) {
  CriterisBalanc c = criteris();
  c.Codis = false;
  calcular(Calcul::BalancPla, c);
  EXPECT_GT(files(), 0);
  EXPECT_EQ(files("trim(COALESCE(\"Camp5\", '')) <> ''"), 0);
  EXPECT_EQ(import("PG"), QStringLiteral("16.599,80"));
  EXPECT_EQ(import("PA"), QStringLiteral("10.499,62"));  // the result is still in
}

// Losses that take the whole capital: the result brings the liability totals
// to zero in the second run, and no total keeps the amount of the first.
TEST_F(Balanc, LossesEqualToTheCapitalLeaveEveryTotalAtZero) {
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"Apunts\"")));
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"Pla\"")));
  posar(1, QDate(2026, 1, 1), "A", {{"5720001", 3000, 0}, {"1000001", 0, 3000}});
  posar(2, QDate(2026, 3, 1), "N", {{"6290001", 3000, 0}, {"5720001", 0, 3000}});
  for (Calcul calcul : {Calcul::BalancPla, Calcul::BalancApunts})
    for (bool abreujat : {false, true})
      for (bool zeros : {false, true}) {
        CriterisBalanc c = criteris();
        c.Abreujat = abreujat;
        c.Zeros = zeros;
        calcular(calcul, c);
        const QString zero = zeros ? QStringLiteral("0,00") : QStringLiteral("-");
        SCOPED_TRACE(testing::Message() << static_cast<int>(calcul) << abreujat << zeros);
        EXPECT_EQ(import("PA6", "129"), QStringLiteral("-3.000,00"));
        EXPECT_EQ(import("AE"), zero);
        EXPECT_EQ(import("PA"), zero);
        EXPECT_EQ(import("PG"), zero);
        EXPECT_EQ(totals.TotalActiu, 0.0);
        EXPECT_EQ(totals.TotalPassiu, 0.0);
      }
}

TEST_F(Balanc, EmptyStructureEmptiesTemporalOfEveryCompany) {
  ASSERT_TRUE(data::executar(temporal(), QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", "
                                                        "\"Camp1\") VALUES (9, 'X')")));
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"MP\"")));
  calcular(Calcul::BalancPla, criteris());
  EXPECT_EQ(files(), 0);
}

// A hand-made structure: prefixes of 2, 3 and 4 digits, one naming nothing,
// and a formula line of the debit side.
TEST_F(Balanc, PrefixesOfTheChartSource) {
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"MP\"")));
  posar(13, QDate(2026, 10, 1), "N", {{"6000002", 5, 0}, {"6010001", 7, 0}, {"4000001", 0, 12}});
  struct Fila {
    const char *codi, *nivell, *compte, *formula, *costat;
  } estructura[] = {{"D", "1", "", "", "D"},       {"DA", "2", "", "", "D"},
                    {"DA", "3", "600", "", "D"},   {"DA", "3", "6000", "", "D"},
                    {"DA", "3", "60", "", "D"},    {"DA", "3", "6999", "", "D"},
                    {"DB", "2", "", "HA-DA", "D"}, {"H", "1", "", "", "I"},
                    {"HA", "2", "", "", "I"},      {"HA", "3", "700", "", "I"}};
  for (const Fila& f : estructura)
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"MP\" (\"Empresa\", \"CodiBalanç\", \"Nivell\", "
                       "\"Descripcio\", \"Compte\", \"Formula\", \"ActiuPassiu\", \"Duplicat\") "
                       "VALUES (1, ?, ?, 'LINIA', ?, ?, ?, 'N')"),
        {QString::fromLatin1(f.codi), QString::fromLatin1(f.nivell), QString::fromLatin1(f.compte),
         QString::fromLatin1(f.formula), QString::fromLatin1(f.costat)}));
  CriterisBalanc c = criteris();
  c.Zeros = true;
  calcular(Calcul::ExplotacioPla, c);
  EXPECT_EQ(import("DA", "600"), QStringLiteral("4.005,10"));   // the account's own row
  EXPECT_EQ(import("DA", "6000"), QStringLiteral("4.005,10"));  // its subaccounts
  EXPECT_EQ(import("DA", "60"), QStringLiteral("0,00"));        // the subgroup row holds zeros
  EXPECT_EQ(import("DA", "6999"), QStringLiteral("0,00"));
  EXPECT_EQ(import("DA"), QStringLiteral("8.010,20"));
  EXPECT_EQ(import("DB"), QStringLiteral("0,00"));  // 6.000,27 - 8.010,20 clamped
  EXPECT_EQ(import("HA", "700"), QStringLiteral("6.000,27"));
}

TEST_F(Balanc, CostCentreSource) {
  struct Distribucio {
    QVariant centre;
    const char* tipus;
    double import;
  } distribucions[] = {{QStringLiteral("C1"), "D", 100},
                       {QStringLiteral("C2"), "D", 50},
                       {QStringLiteral("ZZZZ"), "D", 1000},
                       {QString(""), "D", 5},
                       {QVariant(), "D", 7},
                       {QStringLiteral("C1"), "H", 30}};
  int n = 0;
  for (const Distribucio& d : distribucions)
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                       "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                       "VALUES (1, ?, ?, 0, ?, '6290001', ?, 100, ?)"),
        {++n, data::dataSql(QDate(2026, 3, 1)), d.centre, QString::fromLatin1(d.tipus), d.import}));
  CriterisBalanc c = criteris();
  c.CentresCost = true;
  c.CCI = QString("");
  c.CCF = QStringLiteral("ZZZ");
  ASSERT_EQ(triarCalcul(QStringLiteral("BPG"), c), Calcul::ExplotacioCentres);
  ASSERT_EQ(triarCalcul(QStringLiteral("BAP"), c), Calcul::BalancPla);
  calcular(Calcul::ExplotacioCentres, c);
  // A missing centre is the blank one, inside the range from "".
  EXPECT_EQ(import("DA6A", "629"), QStringLiteral("132,00"));  // 100 + 50 + 5 + 7 - 30
  c.CCI = QStringLiteral("C2");
  calcular(Calcul::ExplotacioCentres, c);
  EXPECT_EQ(import("DA6A", "629"), QStringLiteral("50,00"));
  EXPECT_EQ(import("DA2A", "600"), QStringLiteral("-"));
}

TEST_F(Balanc, ClosingAndRegularisationEntriesOfTheYear) {
  EXPECT_FALSE(hiHaAssentament(comptabilitat(), 1, 2026, QStringLiteral("T")));
  posar(20, QDate(2026, 12, 31), "T", {{"1000001", 1, 0}, {"5720001", 0, 1}});
  EXPECT_TRUE(hiHaAssentament(comptabilitat(), 1, 2026, QStringLiteral("T")));
  EXPECT_FALSE(hiHaAssentament(comptabilitat(), 1, 2026, QStringLiteral("R")));
  EXPECT_FALSE(hiHaAssentament(comptabilitat(), 1, 2025, QStringLiteral("T")));
}

}  // namespace

namespace {

TEST_F(Balanc, StatusTextsOfEachBuilderWhileBusy) {
  struct Cas {
    Calcul calcul;
    QStringList textos;
  } casos[] = {
      {Calcul::BalancPla,
       {QString(), QStringLiteral("Calculant total comptes des del pla comptable... "),
        QStringLiteral("Calculant fórmules ... "),
        QStringLiteral("Calcula el compte de pèrdues i guanys ...")}},
      {Calcul::ExplotacioApunts,
       {QString(), QStringLiteral("Calculant total comptes des dels assentaments ... "),
        QStringLiteral("Calculant fórmules ... "), QStringLiteral("Calculant resultats..."),
        QStringLiteral("Preperant llistat...")}},
      {Calcul::ExplotacioCentres,
       {QString(), QStringLiteral("Calculant total per Centres de Cost ... "),
        QStringLiteral("Calculant fórmules ... "), QStringLiteral("Calculant resultats..."),
        QStringLiteral("Preperant llistat...")}},
  };
  for (const Cas& k : casos) {
    QStringList textos;
    bool ocupat = true;
    int crides = 0;
    Seguiment s;
    s.estat = [&](const QString& t) {
      textos << t;
      ocupat = ocupat && estat().Ocupat;
    };
    s.progres = [&](int posicio, int total) {
      ++crides;
      ocupat = ocupat && estat().Ocupat && posicio >= 1 && posicio <= total;
    };
    QString error;
    ASSERT_TRUE(Calcular(k.calcul, criteris(), comptabilitat(), temporal(), &totals, s, &error));
    EXPECT_EQ(textos, k.textos);
    EXPECT_TRUE(ocupat);
    EXPECT_GT(crides, 0);
    EXPECT_FALSE(estat().Ocupat);
  }
}

// A generated year: the statements from the journal lines give the rows the
// stored totals give, on both structures. Group rows are taken out of the
// chart first, so that the stored source adds up its accounts as the lines do.
TEST_F(Balanc, AnyGeneratIgualDesDelsApuntsQueDesDelPla) {
  const char* codis[] = {"1000001", "2130001", "2810001", "4000001", "4300001",
                         "4720001", "4770001", "5200001", "5720001", "6000001",
                         "6210001", "6400001", "7000001", "7050001"};
  constexpr int kCodis = 14;
  for (int n = 10; n < 200; ++n) {
    const int centims = 500 + n * 7919 % 400000;
    const int a = n % kCodis, b = (a + 1 + n % 5) % kCodis, k = (a + 1 + n * 3 % 7) % kCodis;
    posar(n, QDate(2026, 1, 2).addDays(n * 11 % 363), "N",
          {{codis[a], centims / 100.0, 0},
           {codis[b], 0, centims / 2 / 100.0},
           {codis[k], 0, (centims - centims / 2) / 100.0}});
  }
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Pla\" WHERE length(\"Codi\") < 3")));
  auto files = [this] {
    QSqlQuery q(temporal());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"Temporal\" ORDER BY rowid")));
    QStringList r;
    while (q.next()) {
      QStringList f;
      for (int i = 0; i <= 16; ++i) f << q.value(i).toString();
      r << f.join(QLatin1Char('|'));
    }
    return r;
  };
  const std::pair<Calcul, Calcul> parells[] = {{Calcul::BalancPla, Calcul::BalancApunts},
                                               {Calcul::ExplotacioPla, Calcul::ExplotacioApunts}};
  for (const auto& [pla, apunts] : parells)
    for (bool abreujat : {false, true})
      for (bool zeros : {false, true}) {
        CriterisBalanc c = criteris();
        c.Abreujat = abreujat;
        c.Zeros = zeros;
        calcular(pla, c);
        const QStringList delPla = files();
        calcular(apunts, c);
        EXPECT_GT(delPla.size(), 10);
        EXPECT_EQ(files(), delPla) << static_cast<int>(pla) << abreujat << zeros;
      }
}

}  // namespace

// A company keeping its books in whole units: a line's shares follow the
// working decimals like every other amount, so the stored distributions, the
// summary by centre and the profit and loss over distributions are whole
// units and agree with each other.
namespace {

TEST_F(Balanc, CostCentresOfACurrencyWithoutDecimals) {
  estat().DecimalsTreball = 0;
  struct Part {
    const char* centre;
    const char* percentatge;
  };
  struct LiniaCC {
    const char* subcompte;
    double import;
    std::initializer_list<Part> parts;
  };
  // 25, 25 and 50 per cent of 1.001; half and half of 101.
  const LiniaCC linies[] = {{"6290001", 1001, {{"C1", "25"}, {"C2", "25"}, {"C3", "50"}}},
                            {"6000001", 101, {{"C1", "50"}, {"C2", "50"}}}};
  Assentament a;
  a.Data = QDate(2026, 6, 1);
  int numero = 0;
  double total = 0;
  for (const LiniaCC& l : linies) {
    QList<FilaGraellaCC> graella;
    for (const Part& p : l.parts)
      graella << FilaGraellaCC{QString::fromLatin1(p.centre), {}, {}, {}};
    for (int i = 0; i < graella.size(); ++i)
      ASSERT_TRUE(commitPercentatge(graella, i, QString::fromLatin1(l.parts.begin()[i].percentatge),
                                    l.import, 0));
    LiniaAssentament linia;
    linia.Subcompte = QString::fromLatin1(l.subcompte);
    linia.Deure = l.import;
    linia.Concepte = QStringLiteral("DESPESA");
    linia.NumeroCC = ++numero;
    a.Linies << linia;
    a.Repartiments.posar(numero, filesADesar(graella, linia.Subcompte, a.Data));
    total += l.import;
  }
  LiniaAssentament banc;
  banc.Subcompte = QStringLiteral("5720001");
  banc.Haver = total;
  banc.Concepte = QStringLiteral("DESPESA");
  a.Linies << banc;
  ContextAssentaments ctx = ContextAssentaments::deEstat();
  ctx.AmbCentresCost = true;
  ASSERT_EQ(ctx.Decimals, 0);
  const ResultatDesar r = DesarAssentament(ctx, a);
  ASSERT_TRUE(r.ok()) << r.Missatge.toStdString();

  QStringList desades;
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT \"CentreCost\", \"Import\" FROM \"AssCC\" ORDER BY \"NumeroCC\", rowid")));
  while (q.next())
    desades << q.value(0).toString() + u' ' + QString::number(q.value(1).toDouble(), 'g', 10);
  EXPECT_EQ(desades, (QStringList{"C1 250", "C2 251", "C3 500", "C1 51", "C2 50"}));

  CriterisBCC resum;
  resum.Empresa = 1;
  resum.AnyTreball = 2026;
  resum.Decimals = 0;
  resum.DataI = QDate(2026, 1, 1);
  resum.DataF = QDate(2026, 12, 31);
  resum.SubcI = QStringLiteral("6");
  resum.SubcF = QStringLiteral("7999999");
  resum.CCI = QStringLiteral("");
  resum.CCF = QStringLiteral("ZZZ");
  TotalsBCC t;
  QString error;
  ASSERT_TRUE(CalcularResum(resum, comptabilitat(), temporal(), &t, {}, &error))
      << error.toStdString();
  QStringList centres;
  QSqlQuery rt(temporal());
  ASSERT_TRUE(
      rt.exec(QStringLiteral("SELECT \"Camp1\", \"Camp3\" FROM \"Temporal\" ORDER BY rowid")));
  while (rt.next()) centres << rt.value(0).toString() + u' ' + rt.value(1).toString();
  EXPECT_EQ(centres, (QStringList{"C1 " + textImport(301, 0), "C2 " + textImport(301, 0),
                                  "C3 " + textImport(500, 0)}));
  EXPECT_EQ(textImport(301, 0).left(3), QStringLiteral("301"));
  EXPECT_EQ(t.SumaDP, 1102);  // the lines, 1001 + 101

  CriterisBalanc c = criteris();
  c.Decimals = 0;
  c.CentresCost = true;
  c.CCI = QStringLiteral("");
  c.CCF = QStringLiteral("ZZZ");
  calcular(Calcul::ExplotacioCentres, c);
  EXPECT_EQ(import("DA6A", "629"), textImport(1001, 0));
  EXPECT_EQ(import("DA2A", "600"), textImport(101, 0));
  EXPECT_EQ(llegirImport(import("DA6A", "629")) + llegirImport(import("DA2A", "600")), t.SumaDP);
}

}  // namespace
