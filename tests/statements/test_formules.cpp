#include <gtest/gtest.h>

#include "statements/BalancLogica.h"
#include "tests/support/Fixtures.h"

using namespace statements;

namespace {

FilaBalanc compte(const char* codi, const char* import) {
  return {QString(QLatin1Char(codi[0])), QStringLiteral("4"),   QString::fromLatin1(codi),
          QStringLiteral("X. COMPTE"),   QStringLiteral("600"), QString::fromUtf8(import)};
}

LiniaEstructura total(const char* codi, const char* formula = "") {
  return {QString::fromLatin1(codi),
          2,
          QStringLiteral("TOTAL ") + QString::fromLatin1(codi),
          QString(),
          QString::fromLatin1(formula),
          QStringLiteral("A"),
          QStringLiteral("N")};
}

// The amount text of the total row of a code; "-" when it has none.
QString import(FilesBalanc& f, const char* codi) {
  const FilaBalanc* fila = f.total(QString::fromLatin1(codi));
  return fila ? fila->Camp6 : QStringLiteral("-");
}

class Formules : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    files.afegir(compte("AA", "100,00"));
    files.afegir(compte("AB", "1.234,50"));
    files.afegir(compte("AC", "34,25"));
  }
  FilesBalanc files;
  CriterisBalanc c;
  TotalsBalanc t;
};

TEST_F(Formules, FormulaTermsLeftToRight) {
  struct Cas {
    const char* formula;
    const char* esperat;
  } casos[] = {
      {"AA+AB-AC", "1.300,25"}, {"AA-AB+AC", "-1.100,25"},
      {"-AA", "-100,00"},       {"AA + AB", "-"},  // blanks make names of no line: zero, no row
      {"AA+ZZ", "100,00"},                         // a missing code counts as nothing
      {"AA++AB", "1.334,50"},
  };
  CalcularFormules(files, {total("AA"), total("AB"), total("AC")}, c, &t);
  for (const Cas& k : casos) {
    FilesBalanc f = files;
    CalcularFormules(f, {total("AX", k.formula)}, c, &t);
    EXPECT_EQ(import(f, "AX"), QString::fromLatin1(k.esperat)) << k.formula;
  }
}

TEST_F(Formules, FormulaReadsTotalRowsOnly) {
  // AA has an account row but no total row yet: the term counts as nothing.
  CalcularFormules(files, {total("AX", "AA+AB"), total("AB")}, c, &t);
  EXPECT_EQ(import(files, "AX"), QStringLiteral("-"));
  // A second run sees the total row of AB written by the first.
  CalcularFormules(files, {total("AX", "AA+AB"), total("AB")}, c, &t);
  EXPECT_EQ(import(files, "AX"), QStringLiteral("1.234,50"));
}

TEST_F(Formules, RangeTotalAddsAccountRowsAtEveryDepthNotTotals) {
  files.afegir(compte("AB12", "10,00"));
  files.afegir(compte("AB1", "5,00"));
  CalcularFormules(files, {total("AB1"), total("AB")}, c, &t);
  EXPECT_EQ(import(files, "AB1"), QStringLiteral("15,00"));
  EXPECT_EQ(import(files, "AB"), QStringLiteral("1.249,50"));  // not 1.264,50
  EXPECT_EQ(import(files, "AD"), QStringLiteral("-"));
  CalcularFormules(files, {total("AD")}, c, &t);
  EXPECT_EQ(import(files, "AD"), QStringLiteral("-"));
  c.Zeros = true;
  CalcularFormules(files, {total("AD")}, c, &t);
  EXPECT_EQ(import(files, "AD"), QStringLiteral("0,00"));
}

TEST_F(Formules, RangeTotalTakesEveryCodeBeginningWithTheHeadings) {
  // Descendants of any depth and spelling of the letters; a code that only
  // sorts near the heading is not one of them.
  files.afegir(compte("ABZZZ", "50,00"));
  files.afegir(compte("ABZZ9", "1,00"));
  files.afegir(compte("abz", "2,00"));
  files.afegir(compte("AB~", "4,00"));
  files.afegir(compte("ABA", "8,00"));
  CalcularFormules(files, {total("ABZ"), total("AB"), total("A")}, c, &t);
  EXPECT_EQ(import(files, "ABZ"), QStringLiteral("53,00"));
  EXPECT_EQ(import(files, "AB"), QStringLiteral("1.299,50"));
  EXPECT_EQ(import(files, "A"), QStringLiteral("1.433,75"));
}

TEST_F(Formules, ProfitAndLossFormulasNeverBelowZero) {
  files.afegir(compte("DA", "300,00"));
  files.afegir(compte("HB", "200,00"));
  const std::vector<LiniaEstructura> linies{total("DA"), total("DX", "HB-DA"), total("HB"),
                                            total("HX", "DA-HB")};
  CalcularFormules(files, linies, c, &t);
  EXPECT_EQ(import(files, "DX"), QStringLiteral("-"));  // HB not yet computed: clamped, no row
  CalcularFormules(files, linies, c, &t);
  EXPECT_EQ(import(files, "DX"), QStringLiteral("-"));
  EXPECT_EQ(import(files, "HX"), QStringLiteral("100,00"));
  // The balance turns: the loss row of the earlier run is gone, not kept.
  FilesBalanc girat;
  for (FilaBalanc f : files.files()) {
    if (f.Camp3 == QLatin1String("HB") && f.esCompte()) f.Camp6 = QStringLiteral("400,00");
    girat.afegir(f);
  }
  files = girat;
  CalcularFormules(files, linies, c, &t);
  EXPECT_EQ(import(files, "HX"), QStringLiteral("-"));
  EXPECT_EQ(import(files, "DX"), QStringLiteral("-"));  // read HB of the earlier run
  CalcularFormules(files, linies, c, &t);
  EXPECT_EQ(import(files, "DX"), QStringLiteral("100,00"));
  c.Zeros = true;
  CalcularFormules(files, linies, c, &t);
  EXPECT_EQ(import(files, "HX"), QStringLiteral("0,00"));
}

// A total is what the last run gave it: zero in a later run, it shows no
// earlier amount (no row with zero rows hidden, a zero row with them shown).
TEST_F(Formules, TotalZeroInALaterRunLeavesNoEarlierAmount) {
  for (bool zeros : {false, true}) {
    c.Zeros = zeros;
    FilesBalanc f = files;
    const std::vector<LiniaEstructura> linies{total("AC"), total("AX", "AC")};
    CalcularFormules(f, linies, c, &t);
    EXPECT_EQ(import(f, "AC"), QStringLiteral("34,25"));
    EXPECT_EQ(import(f, "AX"), QStringLiteral("34,25"));
    FilesBalanc buides;
    for (const FilaBalanc& r : f.files())
      if (!r.esCompte()) buides.afegir(r);
    CalcularFormules(buides, {total("AC")}, c, &t);
    CalcularFormules(buides, {total("AX", "AC")}, c, &t);
    const QString esperat = zeros ? QStringLiteral("0,00") : QStringLiteral("-");
    EXPECT_EQ(import(buides, "AC"), esperat) << zeros;
    EXPECT_EQ(import(buides, "AX"), esperat) << zeros;
  }
}

TEST_F(Formules, GrandTotalsAreTheAmountsOfTheLastRun) {
  files.afegir(compte("PA", "50,00"));
  LiniaEstructura pg = total("PG", "PA");
  pg.ActiuPassiu = QStringLiteral("P");
  CalcularFormules(files, {total("AA"), total("AE", "AA+AB"), total("PA"), pg}, c, &t);
  EXPECT_EQ(t.TotalActiu, 100.0);
  EXPECT_EQ(t.TotalPassiu, 50.0);
  CalcularFormules(files, {total("AE", "ZZ")}, c, &t);  // zero, hidden: no row, and 0
  EXPECT_EQ(t.TotalActiu, 0.0);
  EXPECT_EQ(import(files, "AE"), QStringLiteral("-"));
}

TEST(Periode, MonthsOfTheChartSources) {
  struct Cas {
    ledger::TipusPeriode tipus;
    const char* llista;
    int posicio;
    int primer, darrer;
  } casos[] = {
      {ledger::kTrimestres, "Primer", 0, 0, 3},  {ledger::kTrimestres, "Segon", 1, 4, 6},
      {ledger::kTrimestres, "Quart", 3, 10, 12}, {ledger::kTrimestres, "", -1, 0, 0},
      {ledger::kMesos, "Gener", 0, 0, 1},        {ledger::kMesos, "Febrer", 1, 2, 2},
      {ledger::kMesos, "Desembre", 11, 12, 12},  {ledger::kMesos, "", -1, 0, 0},
      {ledger::kAnual, "", -1, 0, 12},
  };
  for (const Cas& k : casos) {
    CriterisBalanc c;
    c.Tipus = k.tipus;
    c.Llista = QString::fromLatin1(k.llista);
    c.PosicioLlista = k.posicio;
    int f = -1, l = -1;
    mesosPeriode(c, &f, &l);
    EXPECT_EQ(f, k.primer) << k.llista << k.posicio;
    EXPECT_EQ(l, k.darrer) << k.llista << k.posicio;
  }
}

TEST(Import, MaskWithWorkingDecimals) {
  EXPECT_EQ(textImport(1234.5, 2), QStringLiteral("1.234,50"));
  EXPECT_EQ(textImport(-1234567.125, 2), QStringLiteral("-1.234.567,13"));
  EXPECT_EQ(textImport(0, 2), QStringLiteral("0,00"));
  EXPECT_EQ(textImport(1234.5, 0), QStringLiteral("1.235"));
  EXPECT_DOUBLE_EQ(llegirImport(QStringLiteral("-1.234.567,13")), -1234567.13);
}

}  // namespace
