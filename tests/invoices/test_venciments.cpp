/*
 * Runs CalcularVenciments over a table of cases and checks how a total is split into instalments
 * and how their due dates are worked out. A case holds the input of one call followed by the
 * expected instalment count, amounts and dates. The single test body makes the call, compares what
 * the case lists, then checks on the results that the amounts add up to the total and none has the
 * opposite sign.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "invoices/Venciments.h"
#include "tests/invoices/Imprimir.h"

namespace {

// Filled by position in the table below, so a new field in the middle would shift the values after
// it; decimals stays last because its default lets a case leave it out. An empty dates list means
// that the dates of that case are not compared.
struct Cas {
  const char* nom;
  double N;
  int DPP, DEP, DP1, DP2, DP3;
  double total;
  const char* data;
  double nEsperat;
  std::vector<double> quotes;
  QStringList dates;
  int decimals = 2;
};

class Venciments : public ::testing::TestWithParam<Cas> {};

TEST_P(Venciments, SplitsAndDatesTheInstalments) {
  const Cas& c = GetParam();
  // The call writes the count it really used back into this copy: 12 asked for comes back as 10,
  // and 0 as 1.
  double n = c.N;
  QuotesVenciments quotes{};
  DatesVenciments dates;
  CalcularVenciments(n, c.DPP, c.DEP, c.DP1, c.DP2, c.DP3, c.total, QString::fromLatin1(c.data),
                     quotes, dates, c.decimals);
  EXPECT_EQ(n, c.nEsperat);
  // Instalments are stored from index 1, while the expected list starts at 0.
  for (size_t j = 0; j < c.quotes.size(); ++j)
    EXPECT_DOUBLE_EQ(quotes[j + 1], c.quotes[j]) << "quota " << j + 1;
  for (int j = 0; j < c.dates.size(); ++j)
    EXPECT_EQ(dates[static_cast<size_t>(j + 1)], c.dates.at(j)) << "date " << j + 1;
  // The instalments add up to the total, to the cent.
  double suma = 0;
  // Runs to the count that came back, not to the length of the expected list.
  for (int j = 1; j <= static_cast<int>(n); ++j) {
    suma += quotes[static_cast<size_t>(j)];
    // No instalment runs against the total.
    EXPECT_GE(quotes[static_cast<size_t>(j)] * c.total, 0) << "quota " << j;
  }
  EXPECT_NEAR(suma, c.total, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Venciments,
    ::testing::Values(
        Cas{"TercosDe100",
            3,
            30,
            30,
            0,
            0,
            0,
            100,
            "15/01/99",
            3,
            {33, 33, 34},
            {"15/02/99", "15/03/99", "15/04/99"}},
        Cas{"CincEnDos", 2, 0, 0, 0, 0, 0, 5, "15/01/99", 2, {3, 2}, {"15/01/99", "15/01/99"}},
        Cas{"RestaAmbCentims",
            2,
            0,
            30,
            0,
            0,
            0,
            1000.50,
            "10/05/26",
            2,
            {500, 500.50},
            {"10/05/26", "10/06/26"}},
        Cas{"NegatiuArrodoneixLluny", 2, 0, 0, 0, 0, 0, -5, "01/01/26", 2, {-3, -2}, {}},
        Cas{"FinalDeMesEsConserva",
            3,
            30,
            30,
            0,
            0,
            0,
            300,
            "31/01/99",
            3,
            {100, 100, 100},
            {"28/02/99", "31/03/99", "30/04/99"}},
        Cas{"DiesPassenDeMes", 1, 45, 0, 0, 0, 0, 10, "15/01/99", 1, {10}, {"01/03/99"}},
        Cas{"Mes13EsGenerDelSeguent", 1, 30, 0, 0, 0, 0, 10, "20/12/99", 1, {10}, {"20/01/00"}},
        Cas{"DosMesosDesDeDesembre", 1, 60, 0, 0, 0, 0, 10, "15/12/26", 1, {10}, {"15/02/27"}},
        Cas{"TrentaUEsUnMes", 1, 31, 0, 0, 0, 0, 10, "10/01/26", 1, {10}, {"10/02/26"}},
        Cas{"TrentaDosSonDies", 1, 32, 0, 0, 0, 0, 10, "10/01/26", 1, {10}, {"11/02/26"}},
        Cas{"DiaDePagamentSegon", 1, 0, 0, 5, 20, 0, 10, "10/03/26", 1, {10}, {"20/03/26"}},
        Cas{"DiaDePagamentMesSeguent", 1, 0, 0, 5, 20, 0, 10, "25/03/26", 1, {10}, {"05/04/26"}},
        Cas{"DiaDePagamentMesCurt", 1, 0, 0, 30, 0, 0, 10, "31/01/99", 1, {10}, {"28/02/99"}},
        Cas{"DiaDePagamentDesembre", 1, 0, 0, 10, 0, 0, 10, "20/12/99", 1, {10}, {"10/01/00"}},
        Cas{"DotzeSonDeu",
            12,
            0,
            30,
            0,
            0,
            0,
            100,
            "01/01/26",
            10,
            {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
            {}},
        Cas{"CapEsUn", 0, 30, 0, 0, 0, 0, 77.7, "05/06/26", 1, {77.7}, {"05/07/26"}},
        Cas{"UnEnTresNomesElDarrer", 3, 0, 30, 0, 0, 0, 1, "10/03/26", 3, {0, 0, 1}, {}},
        Cas{"DosEnQuatreNoPassaElTotal", 4, 0, 0, 0, 0, 0, 2, "10/03/26", 4, {0, 0, 0, 2}, {}},
        Cas{"QuatreEnSisNoPassaElTotal",
            6,
            0,
            0,
            0,
            0,
            0,
            4,
            "10/03/26",
            6,
            {0, 0, 0, 0, 0, 4},
            {}},
        Cas{"TresDecimals", 2, 0, 0, 0, 0, 0, 10.555, "10/03/26", 2, {5, 5.555}, {}, 3},
        Cas{"DecemberInstalmentsCrossTheYear",
            3,
            30,
            30,
            0,
            0,
            0,
            90,
            "15/11/26",
            3,
            {30, 30, 30},
            {"15/12/26", "15/01/27", "15/02/27"}}),
    [](const ::testing::TestParamInfo<Cas>& i) { return std::string(i.param.nom); });

}  // namespace
