/*
 * Tests how the amount of an entry line is shared among cost centres, from typing in the grid to
 * the rows stored in AssCC. The first group works on grid rows held as text and needs no database:
 * a commit function takes a typed percentage or amount, CalcularSumesCC refreshes the amounts and
 * totals, and filesADesar turns the grid into rows to save. The percentage is the lasting value
 * and the amount follows from it, so a distribution can be spread again when the line changes. The
 * CentresCC group adds seeded centres to check codes, validity dates, the lookup and a complete
 * save.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "journal/EntradaCCLogica.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

// Adds a blank row after the given codes, as the grid has for new input. So graella({"A", "B"})
// has three rows, and row 2 is the one still to be filled.
QList<FilaGraellaCC> graella(std::initializer_list<const char*> codis) {
  QList<FilaGraellaCC> r;
  for (const char* c : codis) r << FilaGraellaCC{QString::fromLatin1(c), {}, {}, {}};
  r << FilaGraellaCC{};
  return r;
}

TEST(RepartimentCC, AmountsFollowThePercentagesOfTheLineAmount) {
  QList<FilaGraellaCC> f = graella({"A", "B"});
  EXPECT_TRUE(commitPercentatge(f, 0, QStringLiteral("30"), 200, 2));
  EXPECT_TRUE(commitPercentatge(f, 1, QStringLiteral("70"), 200, 2));
  EXPECT_EQ(f[0].Import, QStringLiteral("60,00"));
  EXPECT_EQ(f[1].Import, QStringLiteral("140,00"));
  const SumesCC s = CalcularSumesCC(f, 200, 2);
  EXPECT_DOUBLE_EQ(s.Percentatge, 100);
  EXPECT_DOUBLE_EQ(s.Import, 200);

  // An amount typed becomes its rounded share, then the amount of that share.
  EXPECT_TRUE(commitImport(f, 1, QStringLiteral("100"), 300, 2));
  EXPECT_EQ(f[1].Percentatge, QStringLiteral("33,33"));
  EXPECT_EQ(f[1].Import, QStringLiteral("99,99"));

  // A percentage that is no number counts as 0.
  EXPECT_TRUE(commitPercentatge(f, 0, QStringLiteral("x"), 200, 2));
  EXPECT_EQ(f[0].Percentatge, QStringLiteral("0"));
  EXPECT_EQ(f[0].Import, QStringLiteral("0,00"));
}

TEST(RepartimentCC, AmountsKeepTheDecimalsOfTheWorkingCurrency) {
  // Each half of 101 is 50,5. In whole units both would round to 51 and add up to 102, so the
  // second row gets 50. With two or three decimals the halves are exact and nothing has to be
  // adjusted.
  const struct {
    int decimals;
    const char *primer, *segon, *total;
    double desat;
  } casos[] = {{0, "51", "50", "101", 51},
               {2, "50,50", "50,50", "101,00", 50.5},
               {3, "50,500", "50,500", "101,000", 50.5}};
  for (const auto& k : casos) {
    QList<FilaGraellaCC> f = graella({"A", "B"});
    ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("50"), 101, k.decimals));
    ASSERT_TRUE(commitPercentatge(f, 1, QStringLiteral("50"), 101, k.decimals));
    EXPECT_EQ(f[0].Import, QString::fromLatin1(k.primer)) << k.decimals;
    EXPECT_EQ(f[1].Import, QString::fromLatin1(k.segon)) << k.decimals;
    const SumesCC s = CalcularSumesCC(f, 101, k.decimals);
    // The shares of the whole line add up to the line.
    EXPECT_EQ(textImportCC(s.Import, k.decimals), QString::fromLatin1(k.total));
    EXPECT_EQ(textTotalPercentatge(s.Percentatge), QStringLiteral("100,00%"));
    const QList<FilaRepartiment> d = filesADesar(f, QStringLiteral("6000001"), QDate(2026, 1, 1));
    ASSERT_EQ(d.size(), 2);
    // An exact comparison of doubles holds here because 51 and 50.5 have exact binary forms.
    EXPECT_EQ(d[0].Import, k.desat) << k.decimals;
  }
}

// A false return means a warning, not that the input was dropped. What happens next depends on the
// column: an excessive percentage is kept, an excessive amount is replaced.
TEST(RepartimentCC, TotalsOverTheLineAreWarnedAndKeptOrUndone) {
  QList<FilaGraellaCC> f = graella({"A", "B"});
  ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("60"), 200, 2));
  // Over 100 per cent: warned, the percentage stays.
  EXPECT_FALSE(commitPercentatge(f, 1, QStringLiteral("50"), 200, 2));
  EXPECT_EQ(f[1].Percentatge, QStringLiteral("50"));
  EXPECT_EQ(f[1].Import, QStringLiteral("100,00"));
  // Over the line amount: warned, the amount goes back to its percentage's.
  ASSERT_TRUE(commitPercentatge(f, 1, QStringLiteral("10"), 200, 2));
  // Row 0 already has 120 of the 200, so 90 more would make 210. The row returns to 10 per cent,
  // which is 20,00.
  EXPECT_FALSE(commitImport(f, 1, QStringLiteral("90"), 200, 2));
  EXPECT_EQ(f[1].Percentatge, QStringLiteral("10"));
  EXPECT_EQ(f[1].Import, QStringLiteral("20,00"));
  // A credit line typed negative compares by size.
  QList<FilaGraellaCC> h = graella({"A"});
  // Compared with their signs, -60 would be greater than -200 and look like an excess. By size, 60
  // of 200 is 30 per cent, and the amount keeps its minus sign.
  EXPECT_TRUE(commitImport(h, 0, QStringLiteral("-60"), -200, 2));
  EXPECT_EQ(h[0].Percentatge, QStringLiteral("30"));
  EXPECT_EQ(h[0].Import, QStringLiteral("-60,00"));
}

// Totals that reach the limit exactly in two decimals, though their doubles
// pass it, are no excess.
TEST(RepartimentCC, TotalsExactlyAtTheLimitAreNotWarned) {
  // When percentatges is true the values are typed as percentages, otherwise as amounts of linia.
  struct Cas {
    bool percentatges;
    double linia;
    QList<const char*> valors;
  };
  // As doubles, 0.1 + 0.2 gives slightly more than 0.3, so a direct comparison would warn about a
  // line that is shared out exactly. Totals have to be compared after rounding.
  const Cas casos[] = {
      {true, 200, {"16,1", "48,2", "35,7"}}, {true, 200, {"0,01", "71,79", "28,2"}},
      {false, 100.30, {"40,1", "60,2"}},     {false, 0.30, {"0,1", "0,2"}},
      {false, -100.30, {"-40,1", "-60,2"}},
  };
  for (const Cas& c : casos) {
    QList<FilaGraellaCC> f = graella({"A", "B", "C"});
    // Checked after each value and not only the last, so a false warning on a partial total also
    // fails. Cases with two values leave row C without a share.
    for (int i = 0; i < c.valors.size(); ++i) {
      const QString v = QString::fromLatin1(c.valors[i]);
      EXPECT_TRUE(c.percentatges ? commitPercentatge(f, i, v, c.linia, 2)
                                 : commitImport(f, i, v, c.linia, 2))
          << c.valors[i] << " of " << c.linia;
    }
  }
}

// With a line of 0 there is no share to work out from an amount: typing 0 gives 0 per cent, and
// typing 10 is an excess. A typed percentage is still accepted, with an amount of 0,00.
TEST(RepartimentCC, ALineOfZeroNeverDividesByZero) {
  QList<FilaGraellaCC> f = graella({"A"});
  EXPECT_TRUE(commitImport(f, 0, QStringLiteral("0"), 0, 2));
  EXPECT_EQ(f[0].Percentatge, QStringLiteral("0"));
  EXPECT_FALSE(commitImport(f, 0, QStringLiteral("10"), 0, 2));
  EXPECT_TRUE(commitPercentatge(f, 0, QStringLiteral("50"), 0, 2));
  const SumesCC s = CalcularSumesCC(f, 0, 2);
  EXPECT_TRUE(std::isfinite(s.Import));
  EXPECT_EQ(f[0].Import, QStringLiteral("0,00"));
  // The share is kept, with nothing to give.
  const QList<FilaRepartiment> d = filesADesar(f, QStringLiteral("6000001"), QDate(2026, 1, 1));
  ASSERT_EQ(d.size(), 1);
  EXPECT_DOUBLE_EQ(d[0].Percentatge, 50);
  EXPECT_DOUBLE_EQ(d[0].Import, 0);
}

TEST(RepartimentCC, KeepsOnlyRowsWithAnAmountAndShowsStoredOnesOnTheNewAmount) {
  // The stored code is "taller" and the centre is "TALLER": the description is found regardless of
  // case, and the stored spelling is kept to the end. VELL is not among the centres, so it shows
  // kNoTrobat but still takes part in the distribution.
  const QList<CentreCost> centres{{QStringLiteral("TALLER"), QStringLiteral("Taller"), {}, {}}};
  const QList<FilaRepartiment> desades{{QStringLiteral("taller"), {}, {}, 50, 100, {}},
                                       {QStringLiteral("VELL"), {}, {}, 50, 100, {}}};
  QList<FilaGraellaCC> f = filesDeRepartiment(desades, centres, 2);
  // Two stored rows and the blank one for new input.
  ASSERT_EQ(f.size(), 3);
  EXPECT_EQ(f[0].Descripcio, QStringLiteral("Taller"));
  EXPECT_EQ(f[1].Descripcio, kNoTrobat);
  EXPECT_EQ(f[0].Import, QStringLiteral("100,00"));
  // CalcularSumesCC changes the rows it is given. The stored 100,00 was half of an earlier amount,
  // and half of 300 is 150,00.
  const SumesCC s = CalcularSumesCC(f, 300, 2);
  EXPECT_EQ(f[0].Import, QStringLiteral("150,00"));
  EXPECT_EQ(f[1].Import, QStringLiteral("150,00"));
  EXPECT_DOUBLE_EQ(s.Percentatge, 100);
  EXPECT_DOUBLE_EQ(s.Import, 300);

  // Prepares two rows that must not be saved: one with a zero share and one whose percentage and
  // amount are not numbers. Only the first row is left.
  f[1].Percentatge = QStringLiteral("0");
  f[1].Import = QStringLiteral("0,00");
  f[2] = {QStringLiteral("X"), {}, QStringLiteral("abc"), QStringLiteral("abc")};
  const QList<FilaRepartiment> d = filesADesar(f, QStringLiteral("6000001"), QDate(2026, 2, 3));
  ASSERT_EQ(d.size(), 1);
  EXPECT_EQ(d[0].CentreCost, QStringLiteral("taller"));
  EXPECT_DOUBLE_EQ(d[0].Percentatge, 50);
  EXPECT_DOUBLE_EQ(d[0].Import, 150);
}

// A whole-unit line: a share that rounds to nothing keeps its row and
// percentage, and the shares still add up to the line.
TEST(RepartimentCC, AShareThatRoundsToNothingKeepsItsRowAndPercentage) {
  // The exact shares of 4210 are 3756,583, 0,842 and 452,575. Rounded one by one they give 3757, 1
  // and 453, which is 4211, one unit too many. The second row gives it up and shows 0, yet its
  // 0,02 per cent must survive the save.
  QList<FilaGraellaCC> f = graella({"A", "B", "C"});
  ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("89,23"), 4210, 0));
  ASSERT_TRUE(commitPercentatge(f, 1, QStringLiteral("0,02"), 4210, 0));
  ASSERT_TRUE(commitPercentatge(f, 2, QStringLiteral("10,75"), 4210, 0));
  EXPECT_EQ(f[1].Import, QStringLiteral("0"));
  const QList<FilaRepartiment> d = filesADesar(f, QStringLiteral("6000001"), QDate(2026, 1, 1));
  ASSERT_EQ(d.size(), 3);
  double percentatge = 0, import = 0;
  for (const FilaRepartiment& r : d) {
    percentatge += r.Percentatge;
    import += r.Import;
  }
  // Rounded first because adding decimal fractions as doubles can miss 100 by a tiny amount. The
  // amounts are whole numbers and need no such step.
  EXPECT_DOUBLE_EQ(data::arrodonir(percentatge, 2), 100);
  EXPECT_DOUBLE_EQ(import, 4210);
  EXPECT_DOUBLE_EQ(d[1].Percentatge, 0.02);
}

// An amount typed is taken in the working decimals before it is compared
// with the line: 50,4 of a whole-unit line is 50.
TEST(RepartimentCC, AnAmountTypedIsReadInTheWorkingDecimals) {
  QList<FilaGraellaCC> f = graella({"A", "B"});
  ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("50"), 100, 0));
  // The other row holds 50 of the 100. Taken as typed, 50,4 would bring the total to 100,4 and
  // cause a warning.
  EXPECT_TRUE(commitImport(f, 1, QStringLiteral("50,4"), 100, 0));
  EXPECT_EQ(f[1].Percentatge, QStringLiteral("50"));
  EXPECT_EQ(f[1].Import, QStringLiteral("50"));
}

// The kept distribution of a corrected line is spread anew from its
// percentages, with the amounts the window shows for them whatever the order
// of its rows.
TEST(RepartimentCC, AKeptDistributionIsSpreadOverTheLinesNewAmount) {
  const QList<FilaRepartiment> desades{{QStringLiteral("B"), {}, {}, 50, 100, {}},
                                       {QStringLiteral("A"), {}, {}, 50, 100, {}}};
  // repartirLinia works from the percentages and ignores the stored amounts: 50 per cent of 300 is
  // 150, although 100 was stored.
  const QList<FilaRepartiment> r = repartirLinia(desades, 300, 2);
  ASSERT_EQ(r.size(), 2);
  EXPECT_DOUBLE_EQ(r[0].Import, 150);
  EXPECT_DOUBLE_EQ(r[1].Import, 150);
  EXPECT_DOUBLE_EQ(r[0].Percentatge, 50);

  // Thirds of 100 in whole units: the unit left over goes to the same centre
  // in the grid, the list as saved and the list read back by code.
  QList<FilaGraellaCC> f = graella({"C", "A", "B"});
  ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("33,34"), 100, 0));
  ASSERT_TRUE(commitPercentatge(f, 1, QStringLiteral("33,33"), 100, 0));
  ASSERT_TRUE(commitPercentatge(f, 2, QStringLiteral("33,33"), 100, 0));
  const QList<FilaRepartiment> desat = filesADesar(f, QStringLiteral("6000001"), QDate());
  QList<FilaRepartiment> perCodi = desat;
  std::sort(perCodi.begin(), perCodi.end(),
            [](const auto& a, const auto& b) { return a.CentreCost < b.CentreCost; });
  // An empty list of centres is enough here, since only the amounts are compared and not the
  // descriptions.
  QList<FilaGraellaCC> rellegida = filesDeRepartiment(perCodi, {}, 0);
  CalcularSumesCC(rellegida, 100, 0);
  const QList<FilaRepartiment> respartida = repartirLinia(perCodi, 100, 0);
  // Compares the saved amount of each centre with the grid filled from the sorted list and with
  // repartirLinia. The grid has a fourth, blank row, which the loop leaves out.
  for (int i = 0; i < 3; ++i) {
    const FilaRepartiment& d = perCodi[i];
    SCOPED_TRACE(d.CentreCost.toStdString());
    EXPECT_EQ(rellegida[i].Import, textImportCC(d.Import, 0));
    EXPECT_DOUBLE_EQ(respartida[i].Import, d.Import);
  }
}

// The centres cover the kinds of validity period: OBERT has no limits, ALTA only a start, BAIXA a
// start and an end, and JUST a single day. ALTRA belongs to company 2 and must not be found from
// company 1.
class CentresCC : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    centre(1, "OBERT", QDate(), QDate());
    centre(1, "ALTA", QDate(2026, 3, 1), QDate());
    centre(1, "BAIXA", QDate(2025, 1, 1), QDate(2026, 1, 31));
    centre(1, "JUST", QDate(2026, 2, 15), QDate(2026, 2, 15));
    centre(2, "ALTRA", QDate(), QDate());
  }
  // Saves an entry of an expense line of `import` with the distribution
  // `repartiment` against the bank, and returns the stored distribution rows
  // "centre percentage amount side", by amount.
  QStringList desarDespesa(double import, const QList<FilaRepartiment>& repartiment,
                           int decimals = 2) {
    // Both the three-digit accounts and the subaccounts are created before the save, because the
    // entry lines refer to them.
    for (const char* c : {"600", "6000001", "572", "5720001"})
      afegirCompte(QString::fromLatin1(c), QStringLiteral("COMPTE"));
    Assentament a;
    a.Data = QDate(2026, 2, 15);
    LiniaAssentament despesa;
    despesa.Subcompte = QStringLiteral("6000001");
    despesa.Deure = import;
    despesa.Concepte = QStringLiteral("COMPRA");
    // This number ties the line to its distribution: it has to be the same key that is given to
    // Repartiments.posar below.
    despesa.NumeroCC = 1;
    LiniaAssentament banc;
    banc.Subcompte = QStringLiteral("5720001");
    banc.Haver = import;
    banc.Concepte = QStringLiteral("COMPRA");
    // The bank line carries the same amount as credit, so the entry balances, and it has no
    // distribution of its own.
    a.Linies = {despesa, banc};
    a.Repartiments.posar(1, repartiment);

    ContextAssentaments ctx;
    ctx.Comptabilitat = comptabilitat();
    ctx.Facturacio = facturacio();
    ctx.Empresa = 1;
    ctx.AnyTreball = 2026;
    ctx.Decimals = decimals;
    // The entry carries a distribution, so the context is set to work with cost centres.
    ctx.AmbCentresCost = true;
    const ResultatDesar r = DesarAssentament(ctx, a);
    EXPECT_TRUE(r.ok()) << r.Missatge.toStdString();

    // Reads the whole table with no filter on the entry, so it suits a test that saves a single
    // entry. Equal amounts are ordered by code, which keeps the expected lists stable.
    QSqlQuery q(comptabilitat());
    EXPECT_TRUE(q.exec(QStringLiteral(
        "SELECT \"CentreCost\", \"Percentatge\", \"Import\", \"Tipus\" FROM \"AssCC\" "
        "ORDER BY \"Import\", \"CentreCost\"")));
    QStringList files;
    while (q.next())
      files << QStringLiteral("%1 %2 %3 %4")
                   .arg(q.value(0).toString())
                   .arg(q.value(1).toDouble())
                   .arg(q.value(2).toDouble())
                   .arg(q.value(3).toString());
    return files;
  }
  // An invalid QDate stands for a missing limit on that side.
  void centre(int empresa, const char* codi, QDate alta, QDate baixa) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\", "
                       "\"DataAlta\", \"DataBaixa\") VALUES (?, ?, ?, ?, ?)"),
        {empresa, QString::fromLatin1(codi), QStringLiteral("Centre ") + QString::fromLatin1(codi),
         data::dataSql(alta), data::dataSql(baixa)}));
  }
};

TEST_F(CentresCC, ChecksRepeatsThenTheValidityDates) {
  // Rows 0 and 1 hold OBERT and X, and row 2 is the blank one being filled in most of the cases.
  const QList<FilaGraellaCC> files = graella({"OBERT", "X"});
  EXPECT_FALSE(CentreCostRepetit(graella({"A", "B"}), QStringLiteral("C"), 2));
  const QDate dia(2026, 2, 15);
  const struct {
    const char* codi;
    int fila;
    EstatCentre esperat;
  } casos[] = {
      {"OBERT", 2, EstatCentre::Repetit},  {" obert ", 2, EstatCentre::Repetit},
      {"OBERT", 0, EstatCentre::Valid},    {"Obert", 2, EstatCentre::Repetit},
      {"ALTA", 2, EstatCentre::AbansAlta}, {"BAIXA", 2, EstatCentre::DespresBaixa},
      {"JUST", 2, EstatCentre::Valid},     {"ALTRA", 2, EstatCentre::Inexistent},
      {"CAP", 2, EstatCentre::Inexistent},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codi);
    CentreCost trobat;
    EXPECT_EQ(ComprovarCentreCost(comptabilitat(), 1, QString::fromLatin1(c.codi), dia, files,
                                  c.fila, &trobat),
              c.esperat);
    // The centre's data is checked only for a valid code; the other results promise nothing about
    // trobat.
    if (c.esperat == EstatCentre::Valid) {
      EXPECT_TRUE(trobat.Nom.startsWith(QStringLiteral("Centre ")));
    }
  }
}

TEST_F(CentresCC, TheLookupOffersTheCentresValidAtTheDate) {
  // Each date tests a limit: BAIXA is still offered on its last day, 31 January, JUST on its only
  // day, and by 1 June both are gone while ALTA has started.
  const struct {
    QDate dia;
    QStringList esperat;
  } casos[] = {{QDate(2026, 2, 15), {"JUST", "OBERT"}},
               {QDate(2026, 1, 31), {"BAIXA", "OBERT"}},
               {QDate(2026, 6, 1), {"ALTA", "OBERT"}}};
  for (const auto& c : casos) {
    const ParametresBuscar p = parametresBuscarCentre(1, c.dia, QString());
    QSqlQuery q(comptabilitat());
    // The SQL comes without an order, so the column named in Ordre is added here. The code is read
    // from column 1 of the result.
    q.prepare(p.SQL + QStringLiteral(" ORDER BY \"") + p.Ordre + u'"');
    for (const QVariant& v : p.valors) q.addBindValue(v);
    ASSERT_TRUE(q.exec());
    QStringList codis;
    while (q.next()) codis << q.value(1).toString();
    EXPECT_EQ(codis, c.esperat) << c.dia.toString().toStdString();
  }
}

TEST_F(CentresCC, ADistributionOfThirtyAndSeventyPercentIsSavedWithTheEntry) {
  QList<FilaGraellaCC> f = graella({"OBERT", "JUST"});
  ASSERT_TRUE(commitPercentatge(f, 0, QStringLiteral("30"), 200, 2));
  ASSERT_TRUE(commitPercentatge(f, 1, QStringLiteral("70"), 200, 2));
  EXPECT_EQ(desarDespesa(200, filesADesar(f, QStringLiteral("6000001"), QDate(2026, 2, 15))),
            (QStringList{"OBERT 30 60 D", "JUST 70 140 D"}));
  // The number set before the save is only a link inside the entry. What has to agree afterwards
  // is the number stored on the expense line and the one stored with its distribution.
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT \"NumeroCC\" FROM \"Apunts\" WHERE \"Subcompte\" = "
                                       "'6000001'"))
                .toInt(),
            data::valor(comptabilitat(), QStringLiteral("SELECT MAX(\"NumeroCC\") FROM \"AssCC\""))
                .toInt());
}

// A line corrected after its distribution was made stores the distribution
// its window shows for the new amount, whole-unit shares of nothing included.
TEST_F(CentresCC, TheSaveSpreadsADistributionOverTheLinesCurrentAmount) {
  // The rows come in with 100 each, made for a line of 200, but the line being saved is 300. The
  // save must recalculate them to 150 and not store what it was given.
  EXPECT_EQ(desarDespesa(300, {{QStringLiteral("OBERT"), {}, {}, 50, 100, {}},
                               {QStringLiteral("JUST"), {}, {}, 50, 100, {}}}),
            (QStringList{"JUST 50 150 D", "OBERT 50 150 D"}));
}

TEST_F(CentresCC, AWholeUnitShareOfNothingIsStoredWithItsPercentage) {
  QList<FilaGraellaCC> f = graella({"OBERT", "JUST", "ALTA"});
  const char* percentatges[] = {"89,23", "0,02", "10,75"};
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(commitPercentatge(f, i, QString::fromLatin1(percentatges[i]), 4210, 0));
  // JUST comes first because the rows are ordered by amount and its amount is 0. The other two,
  // 453 and 3757, already add up to the whole 4210.
  EXPECT_EQ(desarDespesa(4210, filesADesar(f, QStringLiteral("6000001"), QDate(2026, 2, 15)), 0),
            (QStringList{"JUST 0.02 0 D", "ALTA 10.75 453 D", "OBERT 89.23 3757 D"}));
}

}  // namespace
