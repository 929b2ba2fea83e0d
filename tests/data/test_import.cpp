#include <gtest/gtest.h>

#include <optional>

#include "data/Import.h"

namespace {

TEST(LlegirImport, PointsGroupThousandsOnlyInGroupsOfThreeElseMarkTheDecimals) {
  const struct {
    const char* text;
    std::optional<double> esperat;
  } casos[] = {
      {"1234,56", 1234.56},
      {"1.234,56", 1234.56},
      {"98.765.432,11", 98765432.11},
      {"1.234", 1234},
      {"1.000.000", 1e6},
      {"1234.56", 1234.56},
      {"999.99", 999.99},
      {"12.5", 12.5},
      {"0.5", 0.5},
      {".5", 0.5},
      {",5", 0.5},
      {"5,", 5},
      {" -2,5 ", -2.5},
      {"+7", 7},
      {"-1.234.567,13", -1234567.13},
      {"1.2.3", std::nullopt},
      {"12.34.567", std::nullopt},
      {"1.23,4", std::nullopt},
      {"1,234.5", std::nullopt},
      {"1,2,3", std::nullopt},
      {"1.234.5", std::nullopt},
      {"1e5", std::nullopt},
      {"1 2", std::nullopt},
      {"1-2", std::nullopt},
      {".", std::nullopt},
      {",", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : casos)
    EXPECT_EQ(data::llegirImport(QString::fromLatin1(c.text)), c.esperat) << c.text;
}

TEST(LlegirImport, RoundsOnceToTheWorkingDecimals) {
  EXPECT_EQ(data::llegirImport(QStringLiteral("100,4"), 0), 100);
  EXPECT_EQ(data::llegirImport(QStringLiteral("100,5"), 0), 101);
  EXPECT_EQ(data::llegirImport(QStringLiteral("-100,5"), 0), -101);
  EXPECT_EQ(data::llegirImport(QStringLiteral("2.675"), 2), 2675);
  EXPECT_EQ(data::llegirImport(QStringLiteral("2,675"), 2), 2.68);
  EXPECT_EQ(data::llegirImport(QStringLiteral("x"), 2), std::nullopt);
}

}  // namespace
