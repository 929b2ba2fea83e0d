/*
 * Checks the figures behind the invoice reports against invoices written straight into a test
 * database. A test inserts customer or supplier rows, then either calls the VAT, depreciation and
 * expense-book functions and compares their results, or lays a report out in pages and compares
 * its text rows cell by cell. Rows and criteria meet through company 1, which SetUp creates. The
 * expense book takes one step more: its rows are first written to the Temporal table, and the
 * report then reads them from there.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

#include "data/BaseDades.h"
#include "invoices/InformesFacturesLogica.h"
#include "invoices/Llibres.h"
#include "invoices/ResumIVA.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

using invoices::CriterisFactures;
using invoices::CriterisLlibre;

class InformesFactures : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().DadesEmpresa = 1;
  }

  // A customer VAT line. Both iva and reeq are percentages; no quota is given, so the code under
  // test has to work the amounts out from the base.
  struct Linia {
    double base;
    int iva;
    double reeq = 0;
  };

  // Inserts one customer invoice for company 1. The defaults describe an official, pending invoice
  // without discounts; dte and pag are percentages taken off the bases, and total is stored as
  // given, not derived from the lines.
  void client(int factura, const char* data, std::initializer_list<Linia> linies, int dte = 0,
              int pag = 0, bool esp = false, bool cobrada = false, double total = 100,
              int codi = 4300001) {
    // The values are bound by position, so their order has to follow the column list of the INSERT
    // below.
    QVariantList v{
        1,    factura, esp ? 1 : 0,     QDate::fromString(data, Qt::ISODate).toString(Qt::ISODate),
        codi, total,   cobrada ? 1 : 0, dte,
        pag};
    std::array<Linia, 3> l{};
    // A row has three line slots, so at most three lines may be passed; the slots left over stay
    // at zero.
    std::copy(linies.begin(), linies.end(), l.begin());
    // The columns are grouped by kind, not by line: three bases, three VAT rates, three surcharge
    // rates. With the nine values above they fill the 18 placeholders.
    for (const Linia& x : l) v << x.base;
    for (const Linia& x : l) v << x.iva;
    for (const Linia& x : l) v << x.reeq;
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", "
                       "\"Esp\", \"Data\", \"CodiDeClient\", \"TotalFactura\", \"Cobrada\", "
                       "\"%descompte\", \"%Pag Avançat\", \"BaseImposable1\", \"BaseImposable2\", "
                       "\"BaseImposable3\", \"%IVA1\", \"%IVA2\", \"%IVA3\", \"%Reeq1\", "
                       "\"%Reeq2\", \"%Reeq3\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?)"),
        v));
  }

  // A supplier VAT line. Unlike a customer line it carries amounts: dte is money taken off the
  // base, and quota and reeq are the VAT and surcharge as stored on the invoice.
  struct LiniaProv {
    double base = 0;
    double dte = 0;
    const char* concepte = "";
    int iva = 0;
    double quota = 0;
    double reeq = 0;
  };

  // Inserts one unpaid supplier invoice for company 1, again with at most three lines. Nothing is
  // derived: total, withholding and quotas go in exactly as the test gives them, so they can be
  // made to differ from base times rate.
  void proveidor(int factura, const char* data, std::initializer_list<LiniaProv> linies,
                 double total, double retencio = 0, bool esp = false, int codi = 4000001) {
    QVariantList v{1,
                   factura,
                   QDate::fromString(data, Qt::ISODate).toString(Qt::ISODate),
                   codi,
                   esp ? 1 : 0,
                   total,
                   retencio,
                   0};
    std::array<LiniaProv, 3> l{};
    std::copy(linies.begin(), linies.end(), l.begin());
    // Here the six values of a line stay together, because the column list runs line by line: 8
    // header values plus 3 x 6 make the 26 placeholders.
    for (const LiniaProv& x : l)
      v << x.base << x.dte << QString::fromUtf8(x.concepte) << x.iva << x.quota << x.reeq;
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral(
            "INSERT INTO \"Històric Factures Proveïdors\" (\"Empresa\", \"Factura\", \"Data\", "
            "\"CodiDeProveïdor\", \"Esp\", \"TotalFactura\", \"ImportRetenció\", \"Pagada\", "
            "\"BaseImposable1\", \"Descompte1\", \"Concepte1\", \"%IVA1\", \"ImportIVA1\", "
            "\"ImportReeq1\", \"BaseImposable2\", \"Descompte2\", \"Concepte2\", \"%IVA2\", "
            "\"ImportIVA2\", \"ImportReeq2\", \"BaseImposable3\", \"Descompte3\", \"Concepte3\", "
            "\"%IVA3\", \"ImportIVA3\", \"ImportReeq3\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        v));
  }

  // Criteria for company 1 over a code range wide enough for the default codes: customers 4300000
  // to 4499999, suppliers 4000000 to 4199999. The period is the whole of 2026 unless the test
  // narrows it.
  static CriterisFactures criteris(bool clients, const QDate& inici = {2026, 1, 1},
                                   const QDate& fi = {2026, 12, 31}) {
    CriterisFactures c;
    c.empresa = 1;
    c.inici = inici;
    c.fi = fi;
    c.clientI = clients ? QStringLiteral("4300000") : QStringLiteral("4000000");
    c.clientF = clients ? QStringLiteral("4499999") : QStringLiteral("4199999");
    return c;
  }

  // Reads Temporal back in insertion order, so a comparison checks the order of the rows as well
  // as their text. A null cell becomes an empty string.
  QList<QStringList> filesTemporal() const {
    QList<QStringList> files;
    QSqlQuery q(temporal());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"Temporal\" ORDER BY rowid")));
    while (q.next()) {
      QStringList f;
      // Columns 0 to 16 are the company, four identifying cells, nine expense columns and three
      // closing amounts.
      for (int i = 0; i <= 16; ++i) f << q.value(i).toString();
      files << f;
    }
    return files;
  }
};

TEST_F(InformesFactures, CustomerVatSummaryByRateIsExactToTheCent) {
  // The two percentages are added before they are applied: 5 + 2 leaves 93 %, so 1000 counts as
  // 930 and 500 as 465. Applied one after the other they would leave 931.
  client(1, "2026-02-10", {{1000, 16}, {500, 7}}, 5, 2);
  client(2, "2026-03-01", {{200, 16, 4}});
  client(3, "2026-07-01", {{999, 21}});  // outside the first quarter: read and ignored
  // The zero base at 33 % must not open a slot, while the 300 at 0 % must have one of its own;
  // hence three slots below.
  client(4, "2026-03-20", {{300, 0}, {0, 33}});
  const invoices::ResumIVA r =
      invoices::CalcularResumIVAClients(criteris(true, {2026, 1, 1}, {2026, 3, 31}), 2);
  ASSERT_EQ(r.nombre(), 3);
  EXPECT_EQ(r.taxes[0].percentIVA, 16);
  EXPECT_EQ(r.taxes[0].percentReeq, 4);  // the last line added to the slot
  // 930 + 200 at 16 %, which gives 148,8 + 32 of VAT. The surcharge comes from the second invoice
  // alone, 4 % of 200.
  EXPECT_NEAR(r.taxes[0].base, 1130.0, 1e-9);
  EXPECT_NEAR(r.taxes[0].quotaIVA, 180.8, 1e-9);
  EXPECT_NEAR(r.taxes[0].quotaReeq, 8.0, 1e-9);
  EXPECT_EQ(r.taxes[1].percentIVA, 7);
  EXPECT_NEAR(r.taxes[1].base, 465.0, 1e-9);
  EXPECT_NEAR(r.taxes[1].quotaIVA, 32.55, 1e-9);
  EXPECT_EQ(r.taxes[2].percentIVA, 0);
  EXPECT_NEAR(r.taxes[2].base, 300.0, 1e-9);

  const QMap<int, QString> f = invoices::formulesResumIVA(r, QStringLiteral("EUR"));
  // Field 15 is kept for the zero rate. The other slots follow from 16 in the order they were met,
  // and a surcharge field is written only where there is a surcharge: the 7 % slot has none, so
  // its two fields come straight after Reeq1.
  EXPECT_EQ(f.keys(), (QList<int>{15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(f[15], QStringLiteral("Base0=' BASE IMPOSABLE (Sense IVA) : 300EUR'"));
  EXPECT_EQ(f[16], QStringLiteral("Base1=' BASE IMPOSABLE  : 1.130EUR'"));
  EXPECT_EQ(f[17], QStringLiteral("Iva1=' IVA  : 16%  IMPORT: 180,8EUR'"));
  EXPECT_EQ(f[18], QStringLiteral("Reeq1=' IMPORT REEQ: 8EUR'"));
  EXPECT_EQ(f[19], QStringLiteral("Base2=' BASE IMPOSABLE  : 465EUR'"));
  EXPECT_EQ(f[20], QStringLiteral("Iva2=' IVA  : 7%  IMPORT: 32,55EUR'"));
}

// With zero decimals halves round away from zero, on both sides: 100,5 becomes 101 and -100,5
// becomes -101. The VAT on 930 is 148,8 and ends as 149.
TEST_F(InformesFactures, CustomerSummaryRoundsToWholeUnitsWithoutDecimals) {
  client(1, "2026-01-10", {{1000, 16}}, 5, 2);
  client(2, "2026-01-11", {{100.5, 10}});
  client(3, "2026-01-12", {{-100.5, 4}}, 0, 0, false, false, -104.52);
  const invoices::ResumIVA r = invoices::CalcularResumIVAClients(criteris(true), 0);
  ASSERT_EQ(r.nombre(), 3);
  EXPECT_EQ(r.taxes[0].base, 930.0);
  EXPECT_EQ(r.taxes[0].quotaIVA, 149.0);
  EXPECT_EQ(r.taxes[1].base, 101.0);
  EXPECT_EQ(r.taxes[2].base, -101.0);
}

// The bases double from invoice to invoice, so the sum of a case tells which invoices were
// selected: 500 can only be 100 + 400, and 700 only 100 + 200 + 400.
TEST_F(InformesFactures, CustomerCriteriaSelectSeriesSettlementRangesAndMinimum) {
  client(1, "2026-01-10", {{100, 16}}, 0, 0, false, true, 116);
  client(2, "2026-01-10", {{200, 16}}, 0, 0, true, false, 232);
  client(3, "2026-01-10", {{400, 16}}, 0, 0, false, false, 464, 4400001);
  client(4, "2026-01-10", {{800, 16}}, 0, 0, false, false, 928, 4500000);  // beyond the range
  // Each case changes fresh default criteria through ajust and gives the base it expects. The
  // minimum is typed with a decimal comma, and the text 2x still works as a lower bound that
  // leaves invoice 1 out.
  struct Cas {
    const char* nom;
    std::function<void(CriterisFactures&)> ajust;
    double base;
  };
  const Cas casos[] = {
      {"official by default", [](CriterisFactures&) {}, 500},
      {"both series", [](CriterisFactures& c) { c.especial = true; }, 700},
      {"neither series counts as both", [](CriterisFactures& c) { c.oficial = false; }, 700},
      {"special only",
       [](CriterisFactures& c) {
         c.oficial = false;
         c.especial = true;
       },
       200},
      {"settled only", [](CriterisFactures& c) { c.pendents = false; }, 100},
      {"pending only", [](CriterisFactures& c) { c.liquidades = false; }, 400},
      {"minimum total", [](CriterisFactures& c) { c.saldo = QStringLiteral("200,5"); }, 400},
      {"invoice numbers", [](CriterisFactures& c) { c.facturaI = QStringLiteral("2x"); }, 400},
  };
  for (const Cas& cas : casos) {
    SCOPED_TRACE(cas.nom);
    CriterisFactures c = criteris(true);
    cas.ajust(c);
    const invoices::ResumIVA r = invoices::CalcularResumIVAClients(c, 2);
    // The invoices share one rate, so whatever is selected falls into a single slot.
    ASSERT_EQ(r.nombre(), 1);
    EXPECT_NEAR(r.taxes[0].base, cas.base, 1e-9);
  }
}

// The 7,01 and 1,61 are a cent off what the rates would give on 100 and 10. The summary has to add
// the stored quotas, 152 + 1,61 = 153,61, and not work them out again.
TEST_F(InformesFactures, SupplierSummaryAddsStoredQuotasAndSkipsZeroBases) {
  proveidor(1, "2026-02-01", {{1000, 50, "COMPRES", 16, 152, 38}, {0, 0, "COMPRES", 7, 9.99}},
            1140);
  proveidor(2, "2026-02-02", {{100, 0, "VARIS", 7, 7.01}, {10, 0, "VARIS", 16, 1.61}}, 118.62);
  const invoices::ResumIVA r = invoices::CalcularResumIVAProv(criteris(false));
  ASSERT_EQ(r.nombre(), 2);
  EXPECT_EQ(r.taxes[0].percentIVA, 16);
  // The discount is subtracted as an amount: 1000 - 50, plus the 10 of the second invoice. The
  // stored 9,99 is lost with its zero base, which is why the 7 % slot shows only 7,01.
  EXPECT_NEAR(r.taxes[0].base, 960.0, 1e-9);
  EXPECT_NEAR(r.taxes[0].quotaIVA, 153.61, 1e-9);
  EXPECT_NEAR(r.taxes[0].quotaReeq, 38.0, 1e-9);
  EXPECT_EQ(r.taxes[1].percentIVA, 7);
  EXPECT_NEAR(r.taxes[1].quotaIVA, 7.01, 1e-9);
}

TEST_F(InformesFactures, EveryRateOfThePeriodReachesTheReport) {
  // Eleven rates and a zero rate: each one a slot, each slot its fields.
  double carregat = 0;
  for (int i = 0; i < 11; ++i) {
    // On a base of 100 the quota equals the rate, so the quotas of the slots must add up to 1 + 2
    // + ... + 11 = 66.
    client(i + 1, "2026-05-05", {{100, i + 1}});
    carregat += i + 1;
  }
  client(12, "2026-05-06", {{50, 0}});
  const invoices::ResumIVA r = invoices::CalcularResumIVAClients(criteris(true), 2);
  ASSERT_EQ(r.nombre(), 12);
  double quotes = 0;
  for (const invoices::SlotIVA& s : r.taxes) quotes += s.quotaIVA;
  EXPECT_DOUBLE_EQ(quotes, carregat);
  const QMap<int, QString> f = invoices::formulesResumIVA(r, QStringLiteral("EUR"));
  // One field for the zero rate and two for each of the eleven others. Without surcharges the VAT
  // field of slot n is 15 + 2n, so slot 11 ends at 37.
  EXPECT_EQ(f.size(), 23);
  EXPECT_EQ(f.value(15), QStringLiteral("Base0=' BASE IMPOSABLE (Sense IVA) : 50EUR'"));
  EXPECT_EQ(f.value(37), QStringLiteral("Iva11=' IVA  : 11%  IMPORT: 11EUR'"));
}

// The annual amount is 10 % of the cost. It is multiplied by the days held from 1 January, or from
// the purchase if later, up to the end of the period, divided by the days of the year and rounded
// at the end.
TEST_F(InformesFactures, AmortisationOfThePeriodIsTheYearsAmountForTheDaysHeldRoundedOnce) {
  struct Cas {
    QDate compra;
    int anys;
    double cost;
    QDate inici, fi;
    int decimals;
    double esperat;
  };
  // The third case shows that the start of the period does not cut the days: from 1 April to 30
  // June the result is still 100 x 181 / 365 = 49,59. An asset whose five years are over, or one
  // bought after the period ends, gives zero.
  const Cas casos[] = {
      // A whole year is the annual amount, in a common and in a leap year.
      {{2024, 6, 1}, 5, 1000, {2026, 1, 1}, {2026, 12, 31}, 2, 100.0},
      {{2024, 6, 1}, 5, 1000, {2028, 1, 1}, {2028, 12, 31}, 2, 100.0},
      {{2024, 6, 1}, 5, 1000, {2026, 4, 1}, {2026, 6, 30}, 2, 49.59},   // 181 days from 1 January
      {{2026, 3, 15}, 5, 1000, {2026, 1, 1}, {2026, 12, 31}, 2, 80.0},  // 292 days
      {{2019, 1, 1}, 5, 1000, {2026, 1, 1}, {2026, 12, 31}, 2, 0.0},
      {{2027, 1, 1}, 5, 1000, {2026, 1, 1}, {2026, 12, 31}, 2, 0.0},
      {{2026, 5, 10}, 5, 1000, {2026, 1, 1}, {2026, 3, 31}, 2, 0.0},  // bought after the period
      // Whole units: no daily amount rounded to a unit before it is multiplied.
      {{2024, 6, 1}, 5, 2000, {2026, 1, 1}, {2026, 12, 31}, 0, 200.0},
      {{2026, 7, 1}, 5, 800, {2026, 1, 1}, {2026, 12, 31}, 0, 40.0},  // 80 x 184 / 365
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.compra.toString(Qt::ISODate).toStdString() + " " + std::to_string(c.cost));
    // The 10 is the yearly percentage, the same for all the cases.
    EXPECT_NEAR(
        invoices::amortitzacioPeriode(c.compra, c.anys, c.cost, 10, c.inici, c.fi, c.decimals),
        c.esperat, 1e-9);
  }
}

TEST_F(InformesFactures, ExpenseBookRowsInTemporal) {
  // A leftover row of another company; the expected rows below leave no place for it, so building
  // the book has to empty the table whatever company the rows belong to.
  data::executar(temporal(), QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\") "
                                            "VALUES (9, 'old')"));
  data::executar(facturacio(),
                 QStringLiteral("INSERT INTO \"Proveïdors\" (\"Empresa\", \"CodiDeProveïdor\", "
                                "\"Nom\", \"nif\") VALUES (1, 4000001, 'MAGATZEM', 'B123')"));
  // The second line counts as 50 - 10 = 40, which with the rounded 100 gives the 140,00 expected
  // under COMPRES. The 20 of SERVEIS appears in no column of the expected row.
  proveidor(7, "2026-02-01",
            {{100.004, 0, "COMPRES", 16, 16}, {50, 10, "COMPRES", 16, 6.4}, {20, 0, "SERVEIS"}},
            162.4);
  // This supplier code has no record, so its NIF and name are expected blank and the row is still
  // written.
  proveidor(8, "2026-02-03", {{1000, 0, "INVERSIONS", 21, 210}}, 1210, 0, false, 4009999);
  proveidor(9, "2026-02-04", {{10, 0, "LLOGUERS", 0, 0}}, 8.1, 1.9, true);
  proveidor(10, "2026-05-04", {{10, 0, "VARIS"}}, 10);  // after the period
  // One asset bought within the period, one still being written off and one whose five years ended
  // before it; the last must leave no row.
  for (const char* d : {"2026-03-15", "2024-06-01", "2019-01-01"})
    data::executar(facturacio(),
                   QStringLiteral("INSERT INTO \"Amortitzacions\" (\"Empresa\", \"Factura\", "
                                  "\"Data\", \"CodiDeProveïdor\", \"Anys\", \"Valor Cost\", "
                                  "\"%Amortització\") VALUES (1, 'A1', ?, 4000001, 5, 1000, 10)"),
                   {QString::fromLatin1(d)});

  CriterisLlibre c;
  c.empresa = 1;
  c.dadesEmpresa = 1;
  c.decimals = 2;
  c.inici = {2026, 1, 1};
  c.fi = {2026, 3, 31};
  c.textFi = QStringLiteral("31/03/26");
  c.especial = true;  // both series
  // The invoice rows come first and the depreciation rows are added after them, so the two calls
  // have to keep this order for the comparison below.
  ASSERT_TRUE(invoices::AgruparDespeses(c));
  ASSERT_TRUE(invoices::CalcularInversions(c));

  // Twelve blanks to cut from; each row takes nine of them as its expense columns and fills in the
  // one it needs.
  const QStringList e(12, QString());
  // Puts an expected row together: company 1, the four identifying cells, the nine expense columns
  // and the VAT, withholding and total.
  auto fila = [&](QStringList inici, QStringList cols, QStringList fi) {
    QStringList f{QStringLiteral("1")};
    f << inici << cols << fi;
    return f;
  };
  QStringList compres = e.mid(0, 9);
  compres[1] = QStringLiteral("140,00");  // 100.004 rounds to 100 first
  QStringList lloguers = e.mid(0, 9);
  lloguers[3] = QStringLiteral("10,00");
  QStringList res = e.mid(0, 9);
  QStringList amort = e.mid(0, 9);
  amort[7] = QStringLiteral("4,66");  // 17 days of March
  QStringList amort2 = e.mid(0, 9);
  amort2[7] = QStringLiteral("24,66");  // 90 days from 1 January
  // The special series shows as an E before the number. A depreciation row adds the two-digit year
  // of purchase to its invoice, and the 2024 asset comes before the 2026 one although it was
  // inserted after it. The amounts are 100 x 90 / 365 and 100 x 17 / 365.
  const QList<QStringList> esperat{
      fila({"01/02/26", "7", "B123", "MAGATZEM"}, compres, {"22,40", "0,00", "162,40"}),
      fila({"03/02/26", "8", "", ""}, res, {"210,00", "0,00", "210,00"}),
      fila({"04/02/26", "E 9", "B123", "MAGATZEM"}, lloguers, {"0,00", "1,90", "8,10"}),
      fila({"31/03/26", "A1/24", "B123", "MAGATZEM"}, amort2, {"0,00", "0,00", "24,66"}),
      fila({"31/03/26", "A1/26", "B123", "MAGATZEM"}, amort, {"0,00", "0,00", "4,66"}),
  };
  EXPECT_EQ(filesTemporal(), esperat);
}

TEST_F(InformesFactures, BookFormulaFields) {
  CriterisLlibre c;
  c.empresa = 12;
  c.inici = {2000, 3, 5};
  c.fi = {2000, 12, 31};
  c.titol = QStringLiteral("LLIBRE D'EN PERE");
  c.moneda = QStringLiteral("EUR");
  // The dates are written without leading zeros and the quote in the title is doubled, since a
  // single one would close the text of the formula.
  const QMap<int, QString> f = invoices::formulesIngressos(c);
  EXPECT_EQ(f[0], QStringLiteral("Empresa=12"));
  EXPECT_EQ(f[1], QStringLiteral("DataInici= date(2000,3,5)"));
  EXPECT_EQ(f[2], QStringLiteral("DataFinal= date(2000,12,31)"));
  EXPECT_EQ(f[3], QStringLiteral("Titol='LLIBRE D''EN PERE'"));
  EXPECT_EQ(f[4], QStringLiteral("TipusMoneda='EUR'"));
  EXPECT_EQ(f[5], QStringLiteral("Negre=1"));
  // The map is const, so reading a key that is not there gives an empty string and adds nothing.
  EXPECT_EQ(f[10], QString());
  // 1 stands for the official series, 2 for the special one and 3 for both; choosing neither also
  // gives 3.
  EXPECT_EQ(invoices::formulaNegre(false, false), QStringLiteral("Negre=3"));
  EXPECT_EQ(invoices::formulaNegre(false, true), QStringLiteral("Negre=2"));
  EXPECT_EQ(invoices::formulaNegre(true, true), QStringLiteral("Negre=3"));
  // The expense book has its own numbering: the title is field 1 here and field 3 in the income
  // book.
  EXPECT_EQ(invoices::formulesDespeses(c)[1], QStringLiteral("Titol='LLIBRE D''EN PERE'"));
}

using Files = QList<QStringList>;

// Lays a report out and returns its rows as text, page after page. The fields and data sources
// have to be set before paginar is called.
Files filesLlibre(const QString& fitxer, const QMap<int, QString>& formules, int fonts = 4) {
  informes::Informe inf;
  inf.setFitxer(fitxer);
  for (int i = 0; i < fonts; ++i) inf.setFontDades(i, data::kConnFacturacio);
  // This has to follow the loop, which has just pointed source 1 at the invoicing connection; the
  // expense book reads that one from Temporal. The comparison is case-sensitive.
  if (fitxer.startsWith(QLatin1String("Despeses"))) inf.setFontDades(1, data::kConnTemporal);
  for (auto it = formules.cbegin(); it != formules.cend(); ++it)
    inf.setFormula(it.key(), it.value());
  Files r;
  // A row holding only two dashes closes each page, so the last printed row of a report is at
  // size() - 2.
  for (const informes::Pagina& p : inf.paginar()) r << p.files() << QStringList{"--"};
  return r;
}

TEST_F(InformesFactures, IncomeBookNamesTheCustomerAndShowsEachInvoicesVat) {
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", "
                                   "\"Nom\", \"nif\") VALUES (1, 4300001, 'CLIENT SA', "
                                   "'B12345678')")));
  client(7, "2026-02-10", {{1000, 21, 5}, {200.5, 10}}, 0, 0, false, false, 1480.55);
  CriterisLlibre c;
  c.empresa = 1;
  c.inici = {2026, 1, 1};
  c.fi = {2026, 12, 31};
  c.titol = QStringLiteral("LLIBRE INGRESSOS ANY 2026");
  c.moneda = QStringLiteral("EUR");
  const Files f = filesLlibre(QStringLiteral("Ingressos.rpt"), invoices::formulesIngressos(c));
  const QString b;
  // The first row is skipped. A second VAT line repeats neither the invoice data nor the total,
  // and a line without surcharge leaves those two cells blank. The summary is ordered by rate, 10
  // % before 21 %, though the invoice has them the other way round.
  EXPECT_EQ(f.mid(1),
            (Files{{"LLIBRE D'INGRESSOS"},
                   {"LLIBRE INGRESSOS ANY 2026"},
                   {"Data", "Factura", "NIF", "Client", "Base", "%IVA", "Quota IVA", "%Rec.",
                    "Recàrrec", "Retenció", "Total"},
                   {"10/02/26", "7", "B12345678", "CLIENT SA", "1.000,00", "21%", "210,00", "5%",
                    "50,00", "0,00", "1.480,55"},
                   {b, b, b, b, "200,50", "10%", "20,05", b, b},
                   {b, b, b, "TOTALS EUR", "1.200,50", b, "230,05", b, "50,00", "0,00", "1.480,55"},
                   {"RESUM PER TIPUS D'IVA"},
                   {b, b, b, "Tipus 10%", "200,50", "10%", "20,05", b, b},
                   {b, b, b, "Tipus 21%", "1.000,00", "21%", "210,00", "5%", "50,00"},
                   {"--"}}));

  // The listing prints its amounts with the working decimals too.
  invoices::ParametresLlistat p;
  p.criteris = criteris(true);
  p.moneda = QStringLiteral("EUR");
  p.dadesEmpresa = 1;
  const Files l = filesLlibre(QStringLiteral("FacturesClients.rpt"), invoices::formulesLlistat(p));
  ASSERT_GE(l.size(), 2);
  EXPECT_EQ(l.at(l.size() - 2), (QStringList{b, b, b, "TOTALS EUR", "1.200,50", "1.480,55"}));
}

TEST_F(InformesFactures, ExpenseBookCarriesItsSumsFromPageToPage) {
  // Eighty equal rows are enough to fill several pages and make the totals easy to follow: 80 x 10
  // = 800, 80 x 2,1 = 168 and 80 x 12,1 = 968.
  for (int i = 1; i <= 80; ++i) proveidor(i, "2026-03-01", {{10, 0, "COMPRES", 21, 2.1}}, 12.1);
  CriterisLlibre c;
  c.empresa = 1;
  c.dadesEmpresa = 1;
  c.inici = {2026, 1, 1};
  c.fi = {2026, 12, 31};
  c.textFi = QStringLiteral("31/12/26");
  ASSERT_TRUE(invoices::AgruparDespeses(c));
  const Files f = filesLlibre(QStringLiteral("Despeses.rpt"), invoices::formulesDespeses(c), 3);
  QList<QStringList> segueix, anterior;
  for (const QStringList& r : f) {
    if (r.first() == QLatin1String("Suma i segueix")) segueix << r.mid(1);
    if (r.first() == QLatin1String("Suma anterior")) anterior << r.mid(1);
  }
  // Comparing the two lists proves nothing when both are empty, so at least two page breaks are
  // required first.
  ASSERT_GE(segueix.size(), 2);
  EXPECT_EQ(segueix, anterior);  // each page starts from what the last one closed with
  EXPECT_EQ(f.at(f.size() - 2),
            (QStringList{"Total", "0,00", "800,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00",
                         "0,00", "168,00", "0,00", "968,00"}));
}

TEST_F(InformesFactures, ListingAndIncomeBookPrintTheWorkingDecimals) {
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", "
                                   "\"Nom\") VALUES (1, 4300001, 'CLIENT SA')")));
  client(7, "2026-02-10", {{1000.5, 10}}, 0, 0, false, false, 1100.55);
  const struct {
    int decimals;
    // Without decimals 1000,5 prints as 1.001 and 1100,55 as 1.101; with three, zeros are added at
    // the end.
    const char *base, *total;
  } casos[] = {{0, "1.001", "1.101"}, {2, "1.000,50", "1.100,55"}, {3, "1.000,500", "1.100,550"}};
  for (const auto& k : casos) {
    SCOPED_TRACE(k.decimals);
    // The number of decimals reaches both reports through the global state, so it has to be set
    // before the fields are built and the pages laid out.
    estat().DecimalsTreball = k.decimals;
    invoices::ParametresLlistat p;
    p.criteris = criteris(true);
    p.moneda = QStringLiteral("EUR");
    p.dadesEmpresa = 1;
    const Files l =
        filesLlibre(QStringLiteral("FacturesClients.rpt"), invoices::formulesLlistat(p));
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l.at(l.size() - 2).mid(4), (QStringList{k.base, k.total}));
    CriterisLlibre c;
    c.empresa = 1;
    c.inici = {2026, 1, 1};
    c.fi = {2026, 12, 31};
    c.moneda = QStringLiteral("EUR");
    const Files f = filesLlibre(QStringLiteral("Ingressos.rpt"), invoices::formulesIngressos(c));
    // The size is tested before the fourth cell is read, because headings and page marks are
    // shorter rows.
    const auto totals = std::find_if(f.begin(), f.end(), [](const QStringList& r) {
      return r.size() > 3 && r.at(3) == QLatin1String("TOTALS EUR");
    });
    ASSERT_NE(totals, f.end());
    EXPECT_EQ(totals->at(4), QString::fromLatin1(k.base));
    EXPECT_EQ(totals->last(), QString::fromLatin1(k.total));
  }
}

TEST_F(InformesFactures, SupplierVatBookShowsEachInvoicesTaxNumberAndVatLines) {
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("INSERT INTO \"Proveïdors\" (\"Empresa\", "
                                            "\"CodiDeProveïdor\", \"Nom\", \"nif\") VALUES (1, "
                                            "4000001, 'PROVEIDOR SL', 'B87654321')")));
  // Two bases, the first with a discount, and a withholding.
  proveidor(3, "2026-04-02", {{1000, 100, "COMPRES", 21, 189}, {200, 0, "COMPRES", 10, 20}}, 1159,
            150);
  invoices::ParametresLlistat p;
  p.clients = false;
  p.resumIVA = true;
  p.criteris = criteris(false);
  p.moneda = QStringLiteral("EUR");
  p.dadesEmpresa = 1;
  ASSERT_EQ(invoices::fitxerLlistat(p), QStringLiteral("FacturesProveïdorsIVA.rpt"));
  const Files f = filesLlibre(invoices::fitxerLlistat(p), invoices::formulesLlistat(p), 3);
  const QString b;
  // Finds the row by its invoice number. The checks that follow count from it: the second VAT
  // line, the totals, the summary heading and one row per rate.
  const auto fila = std::find_if(f.begin(), f.end(), [](const QStringList& r) {
    return r.size() > 1 && r.at(1) == QLatin1String("3");
  });
  ASSERT_NE(fila, f.end());
  EXPECT_EQ(*fila, (QStringList{"02/04/26", "3", "B87654321", "PROVEIDOR SL", "900,00", "21%",
                                "189,00", b, b, "150,00", "1.159,00"}));
  EXPECT_EQ(*(fila + 1), (QStringList{b, b, b, b, "200,00", "10%", "20,00", b, b}));
  EXPECT_EQ(*(fila + 2), (QStringList{b, b, b, "TOTALS EUR", "1.100,00", b, "209,00", b, "0,00",
                                      "150,00", "1.159,00"}));
  EXPECT_EQ(*(fila + 3), QStringList{"RESUM PER TIPUS D'IVA"});
  EXPECT_EQ(*(fila + 4), (QStringList{b, b, b, "Tipus 10%", "200,00", "10%", "20,00", b, b}));
  EXPECT_EQ(*(fila + 5), (QStringList{b, b, b, "Tipus 21%", "900,00", "21%", "189,00", b, b}));
}

// The customer book prints the quotas posted: VAT and surcharge rounded
// together, the VAT rounded, the surcharge what is left; so do the summary
// and the totals, and the surcharge rate keeps its decimals.
TEST_F(InformesFactures, CustomerVatBookPrintsTheQuotasPosted) {
  estat().DecimalsTreball = 0;
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", "
                                   "\"Nom\", \"nif\") VALUES (1, 4300001, 'CLIENT SA', 'B1')")));
  // 150 at 21 % + 5,2 %: 39,3 posted as 39, of which 32 VAT (31,5) and 7.
  client(1, "2026-02-10", {{150, 21, 5.2}}, 0, 0, false, false, 189);
  client(2, "2026-02-11", {{150, 21, 5.2}}, 0, 0, false, false, 189);
  // Rounding is done invoice by invoice: 32 + 32 = 64 and 7 + 7 = 14. On the joint base of 300 the
  // VAT would be 63.
  const invoices::ResumIVA r = invoices::CalcularResumIVAClients(criteris(true), 0);
  ASSERT_EQ(r.nombre(), 1);
  EXPECT_EQ(r.taxes[0].quotaIVA, 64.0);
  EXPECT_EQ(r.taxes[0].quotaReeq, 14.0);

  invoices::ParametresLlistat p;
  p.resumIVA = true;
  p.criteris = criteris(true);
  p.moneda = QStringLiteral("EUR");
  p.dadesEmpresa = 1;
  const Files f = filesLlibre(invoices::fitxerLlistat(p), invoices::formulesLlistat(p), 3);
  const QString b;
  const auto fila = std::find_if(f.begin(), f.end(), [](const QStringList& x) {
    return x.size() > 1 && x.at(1) == QLatin1String("1");
  });
  ASSERT_NE(fila, f.end());
  EXPECT_EQ(*fila, (QStringList{"10/02/26", "1", "B1", "CLIENT SA", "150", "21%", "32", "5,2%", "7",
                                "0", "189"}));
  // Each invoice takes one row here, so the totals come two rows after the first invoice and the
  // only rate of the summary two rows further on.
  EXPECT_EQ(*(fila + 2), (QStringList{b, b, b, "TOTALS EUR", "300", b, "64", b, "14", "0", "378"}));
  EXPECT_EQ(*(fila + 4), (QStringList{b, b, b, "Tipus 21%", "300", "21%", "64", "5,2%", "14"}));
}

}  // namespace
