/*
 * Checks the currency converter at two levels: formatting, parsing and converting as plain
 * functions, then the window that converts while the user types. The function tests take their
 * rates from moneda(), whereas the window tests store one row through posarMoneda() and let the
 * window read it. Most cases use 200 PTS to 1 EUR, so 3 against 600 and 1250 against 6,25 recur.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "data/BaseDades.h"
#include "shell/Conversor.h"
#include "tests/support/Fixtures.h"

namespace {

// The rate is the pair valor / valorRef: with the defaults, 200 of the working currency equal 1 of
// the reference one. Passing zero for either stands for a missing rate.
DadesMoneda moneda(int decimalsTreball, int decimalsRef, double valor = 200, double valorRef = 1) {
  DadesMoneda m;
  m.MonedaTreball = QStringLiteral("PTS");
  m.DecimalsTreball = decimalsTreball;
  m.Valor = valor;
  m.MonedaRef = QStringLiteral("EUR");
  m.DecimalsRef = decimalsRef;
  m.ValorRef = valorRef;
  return m;
}

TEST(Conversor, MasksExistForZeroToThreeDecimalsOnly) {
  EXPECT_EQ(mascaraDecimals(0), QStringLiteral("#,##0"));
  EXPECT_EQ(mascaraDecimals(1), QStringLiteral("#,##0.0"));
  EXPECT_EQ(mascaraDecimals(2), QStringLiteral("#,##0.00"));
  EXPECT_EQ(mascaraDecimals(3), QStringLiteral("#,##0.000"));
  for (int d : {-1, 4, 5, 10}) EXPECT_FALSE(mascaraDecimals(d)) << d;
  EXPECT_FALSE(formatarImport(1.5, 4));
}

TEST(Conversor, AmountsFollowTheMasksWithCommaDecimalsAndPointThousands) {
  // The less obvious rows: 999.9996 rounds up and gains a thousands point, -1234.5 goes away from
  // zero to -1.235, and -0.004 rounds to zero and must lose its minus sign.
  const struct {
    double import;
    int decimals;
    const char* esperat;
  } casos[] = {
      {600, 0, "600"},
      {6.25, 2, "6,25"},
      {1234567.891, 0, "1.234.568"},
      {1234567.891, 1, "1.234.567,9"},
      {1234567.891, 2, "1.234.567,89"},
      {1234567.8915, 3, "1.234.567,892"},
      {0.005, 2, "0,01"},  // halves away from zero
      {-1234.5, 0, "-1.235"},
      {-0.004, 2, "0,00"},
      {999.9996, 3, "1.000,000"},
      {100, 3, "100,000"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(formatarImport(c.import, c.decimals), QString::fromUtf8(c.esperat))
        << c.import << " " << c.decimals;
}

TEST(Conversor, TypedAmountsAreReadByTheRegionalSettings) {
  // A point is only a thousands mark, so "1.250" is 1250 and not 1.25. Blanks are dropped at the
  // ends but refused inside, and a lone separator is no number.
  const struct {
    const char* text;
    std::optional<double> esperat;
  } casos[] = {
      {"1250", 1250},          {"1.250", 1250},     {"1.250,5", 1250.5}, {" 3 ", 3},
      {"0,25", 0.25},          {",5", 0.5},         {"-2,5", -2.5},      {"1a", std::nullopt},
      {"1,2,3", std::nullopt}, {".", std::nullopt}, {",", std::nullopt}, {"1 2", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(llegirImport(QString::fromUtf8(c.text)), c.esperat) << c.text;
}

TEST(Conversor, ConvertsBothWaysWithTheTargetDecimals) {
  // 200 units of the working currency make one of the reference currency.
  const DadesMoneda m = moneda(0, 2);
  // The target currency sets the decimals: 3 × 200 / 1 = 600 is shown with the working currency's
  // 0, and 1250 × 1 / 200 = 6.25 below with the reference currency's 2.
  Conversio c = convertir(QStringLiteral("3"), m, Sentit::RefATreball);
  EXPECT_EQ(c.estat, Conversio::Convertit);
  EXPECT_EQ(c.text, QStringLiteral("600"));
  c = convertir(QStringLiteral("1250"), m, Sentit::TreballARef);
  EXPECT_EQ(c.estat, Conversio::Convertit);
  EXPECT_EQ(c.text, QStringLiteral("6,25"));

  // Each target count of decimals from 0 to 3 gives its own mask.
  const char* esperats[] = {"6", "6,3", "6,25", "6,250"};
  // "1.250" reads as 1250 and gives 6.25 each time; with one decimal the half goes away from zero,
  // to 6,3.
  for (int d = 0; d <= 3; ++d) {
    c = convertir(QStringLiteral("1.250"), moneda(2, d), Sentit::TreballARef);
    EXPECT_EQ(c.text, QString::fromUtf8(esperats[d])) << d;
  }
  c = convertir(QStringLiteral("1,5"), moneda(3, 0, 166.386, 1), Sentit::RefATreball);
  EXPECT_EQ(c.text, QStringLiteral("249,579"));
}

TEST(Conversor, OtherCountsOfDecimalsBlanksAndTextsDoNotConvert) {
  // The target's decimals decide: 4 in the reference currency stop this direction, and -1 in the
  // working currency stops the opposite one below.
  EXPECT_EQ(convertir(QStringLiteral("1250"), moneda(0, 4), Sentit::TreballARef).estat,
            Conversio::SenseMascara);
  EXPECT_EQ(convertir(QStringLiteral("3"), moneda(-1, 2), Sentit::RefATreball).estat,
            Conversio::SenseMascara);
  EXPECT_EQ(convertir(QStringLiteral("   "), moneda(0, 2), Sentit::TreballARef).estat,
            Conversio::Buit);
  EXPECT_EQ(convertir(QStringLiteral("1a"), moneda(0, 2), Sentit::TreballARef).estat,
            Conversio::NoNumeric);
  // No rate, no result (and no division by zero).
  EXPECT_EQ(convertir(QStringLiteral("3"), moneda(0, 2, 200, 0), Sentit::RefATreball).estat,
            Conversio::SenseTaxa);
  EXPECT_EQ(convertir(QStringLiteral("3"), moneda(0, 2, 0, 1), Sentit::TreballARef).estat,
            Conversio::SenseTaxa);
}

class ConversionsTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    posarMoneda(0, 2);
  }
  // Replaces whatever is in the table, so the window finds exactly one row. The values go in by
  // column position. A failed ASSERT leaves only this helper, and the calling test goes on.
  void posarMoneda(int decimalsTreball, int decimalsRef) {
    ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Moneda\"")));
    ASSERT_TRUE(data::executar(
        facturacio(), QStringLiteral("INSERT INTO \"Moneda\" VALUES (?, ?, ?, ?, ?, ?)"),
        {QStringLiteral("PTS"), decimalsTreball, 200.0, QStringLiteral("EUR"), decimalsRef, 1.0}));
  }
};

TEST_F(ConversionsTest, ConvertsAsTheUserTypesAndWarnsOverTheTypedBox) {
  Conversions w;
  w.show();
  auto* tre = w.findChild<QLineEdit*>(QStringLiteral("TxtMoneTre"));
  auto* ref = w.findChild<QLineEdit*>(QStringLiteral("TxtMoneRef"));
  auto* avisTre = w.findChild<QLabel*>(QStringLiteral("Label1"));
  auto* avisRef = w.findChild<QLabel*>(QStringLiteral("Label2"));
  ASSERT_TRUE(tre && ref && avisTre && avisRef);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Conversió de monedes"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LblMoneTre"))->text(), QStringLiteral("PTS"));
  EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LblMoneRef"))->text(), QStringLiteral("EUR"));

  QTest::keyClicks(tre, QStringLiteral("1250"));
  EXPECT_EQ(ref->text(), QStringLiteral("6,25"));
  ref->clear();
  QTest::keyClicks(ref, QStringLiteral("3"));
  EXPECT_EQ(tre->text(), QStringLiteral("600"));

  // A letter is dropped; pasted, it is shown as no number and the other box empties.
  QTest::keyClicks(ref, QStringLiteral("x"));
  EXPECT_EQ(ref->text(), QStringLiteral("3"));
  ref->selectAll();
  ref->insert(QStringLiteral("1a"));
  emit ref->textEdited(ref->text());
  EXPECT_FALSE(avisRef->isHidden());
  EXPECT_TRUE(avisTre->isHidden());
  EXPECT_TRUE(tre->text().isEmpty());

  // Deleting the whole amount empties the other box and hides the warnings.
  tre->setText(QStringLiteral("5"));
  // The 5 gives the deletion something to clear: the other box was already empty after the failed
  // conversion.
  ref->selectAll();
  QTest::keyClick(ref, Qt::Key_Backspace);
  EXPECT_TRUE(ref->text().isEmpty());
  EXPECT_TRUE(tre->text().isEmpty());
  EXPECT_TRUE(avisRef->isHidden());
}

// A conversion that cannot run empties the target box and says why over it.
TEST_F(ConversionsTest, ATargetWithoutMaskShowsNoEarlierFigureAndSaysWhy) {
  Conversions w;
  w.show();
  auto* tre = w.findChild<QLineEdit*>(QStringLiteral("TxtMoneTre"));
  auto* ref = w.findChild<QLineEdit*>(QStringLiteral("TxtMoneRef"));
  auto* avisTre = w.findChild<QLabel*>(QStringLiteral("Label1"));
  auto* avisRef = w.findChild<QLabel*>(QStringLiteral("Label2"));
  QTest::keyClicks(ref, QStringLiteral("3"));
  EXPECT_EQ(tre->text(), QStringLiteral("600"));
  // The rates are read again at each key: the new decimals apply at once.
  posarMoneda(4, 2);
  // The box now reads 30. The old 600 must go, since it no longer matches what was typed.
  QTest::keyClicks(ref, QStringLiteral("0"));
  EXPECT_TRUE(tre->text().isEmpty());
  EXPECT_FALSE(avisTre->isHidden());
  EXPECT_EQ(avisTre->text(), QStringLiteral("No es pot mostrar amb 4 decimals"));
  EXPECT_TRUE(avisRef->isHidden());
  // The other way still converts; the warning over the typed box goes.
  tre->setText(QStringLiteral("1250"));
  // setText() does not emit textEdited, so the signal is sent by hand to stand for the user's
  // edit.
  emit tre->textEdited(tre->text());
  EXPECT_EQ(ref->text(), QStringLiteral("6,25"));
  EXPECT_TRUE(avisTre->isHidden());
  EXPECT_TRUE(avisRef->isHidden());
  // Decimals with a mask again.
  posarMoneda(0, 2);
  ref->clear();
  QTest::keyClicks(ref, QStringLiteral("30"));
  EXPECT_EQ(tre->text(), QStringLiteral("6.000"));
  EXPECT_TRUE(avisTre->isHidden());
  // No rate: the target empties with its reason; a letter is still "no number".
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("UPDATE \"Moneda\" SET \"Valor\" = 0")));
  // Towards the working currency Valor is a factor, not the divisor, so a zero would yield 0; the
  // window refuses the rate all the same and shows no figure.
  QTest::keyClicks(ref, QStringLiteral("0"));
  EXPECT_TRUE(tre->text().isEmpty());
  EXPECT_EQ(avisTre->text(), QString::fromUtf8("Canvi de moneda no definit"));
  EXPECT_FALSE(avisTre->isHidden());
  // The rate is still zero here, so this also fixes the order of the checks: unreadable text is
  // reported before a missing rate.
  ref->setText(QStringLiteral("1a"));
  emit ref->textEdited(ref->text());
  EXPECT_EQ(avisRef->text(), QString::fromUtf8("Valor no numèric"));
  EXPECT_FALSE(avisRef->isHidden());
  EXPECT_TRUE(avisTre->isHidden());
}

}  // namespace
