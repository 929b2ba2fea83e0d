/*
 * Exercises invoice logic from typed boxes to stored and posted amounts. A DadesFactura is filled
 * as text; the sortir functions tidy a box and recompute what depends on it, CalcularTotalFactura
 * derives withholding, total and due boxes, comprovarFactura validates, and DesarFactura stores
 * the invoice and gives it a number if it has none. liniesAssentament then turns the same data
 * into journal lines, and the carregar functions read an invoice back. The first tests need no
 * database; the later ones share the Factura fixture and its ctx, built from estat().
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/BaseDades.h"
#include "invoices/FacturaLogica.h"
#include "invoices/Llibres.h"
#include "invoices/ResumIVA.h"
#include "journal/AssentamentLogica.h"
#include "shell/Estat.h"
#include "tests/invoices/Imprimir.h"
#include "tests/support/Fixtures.h"

using namespace invoices;

namespace {

// ---- Pure rules --------------------------------------------------------

TEST(SubcompteIVA, FollowsRatesAndLength) {
  // The code is 477 for a customer or 472 for a supplier, then zeros, the whole part of the
  // surcharge and the last two digits of the rate, up to the given length. A supplier with 7
  // digits, 4 and 16 gets 472 04 16; a customer with 10 digits, 1 and 7 gets 477 000 01 07. With 6
  // digits one place is left for the surcharge, 472 1 07, and with 5 none, so 4 and 16 give 47216.
  // An empty rate counts as 0, and 116 keeps its 16.
  struct {
    bool cli;
    int digits;
    const char* reeq;
    const char* iva;
    const char* esperat;
  } casos[] = {
      {false, 7, "0", "16", "4720016"},   {true, 7, "1", "7", "4770107"},
      {true, 10, "1", "7", "4770000107"}, {false, 7, "4", "16", "4720416"},
      {false, 7, "5,2", "21", "4720521"}, {true, 7, "", "", "4770000"},
      {true, 7, "0", "116", "4770016"},   {false, 6, "1", "7", "472107"},
      {false, 5, "4", "16", "47216"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(subcompteIVA(c.cli, c.digits, QString::fromUtf8(c.reeq), QString::fromUtf8(c.iva)),
              QString::fromLatin1(c.esperat))
        << c.reeq << "/" << c.iva << " digits " << c.digits;
}

TEST(ConcepteSubcompte, NamesTheCategoryByPrefixInOrder) {
  // A code under no known prefix gives VARIS: 6200000 gets it although 6210000 and 6220000 have
  // names of their own. 7000000 and 7050000 part only at the third digit, so a shorter prefix
  // can't stand for both.
  const std::pair<const char*, const char*> casos[] = {{"6280001", "ENERGIA I AIGUA"},
                                                       {"6210000", "LLOGUERS"},
                                                       {"6000000", "COMPRES"},
                                                       {"6310000", "TRIBUTS NO ESTATALS"},
                                                       {"2130000", "INVERSIONS"},
                                                       {"7050000", "SERVEIS"},
                                                       {"7000000", "VENDES"},
                                                       {"6200000", "VARIS"},
                                                       {"5720000", "VARIS"},
                                                       {"6400000", "COST DE PERSONAL"},
                                                       {"6220000", "REPARACIONS I CONSERVACIO"},
                                                       {"6690000", "INTERESSOS I ASSEGURANCES"}};
  for (const auto& [codi, nom] : casos)
    EXPECT_EQ(ConcepteSubcompte(QString::fromLatin1(codi)), QString::fromLatin1(nom)) << codi;
}

TEST(FilesFactura, LeavingBaseRateAndSurchargeComputesQuotaAndVatSubaccount) {
  // The fields are the third party's subaccount, whether it is a customer, the invoice date and
  // the flag that puts the invoice in the Esp series.
  TercerFactura t{QStringLiteral("4000001"), false, QDate(2026, 3, 10), false};
  DadesFactura d = DadesFactura::perDefecte(t);
  FilaFactura& f = d.Files[0];
  // The dot groups thousands here, so the base is 1000 and 16 % gives 160,00. Leaving the rate box
  // also writes 0 into an empty surcharge. Once the surcharge is 4, the quota covers both rates:
  // 1000 x 20 % = 200,00.
  f.Base = QStringLiteral("1.000");
  f.IVA = QStringLiteral("16");
  f.Reeq = QString();
  sortirIVA(d, 0, false, 7, 2);
  EXPECT_EQ(f.Reeq, QStringLiteral("0"));
  EXPECT_EQ(f.Quota, QStringLiteral("160,00"));
  EXPECT_EQ(f.SubcompteIVA, QStringLiteral("4720016"));
  f.Reeq = QStringLiteral("4");
  sortirReeq(d, 0, false, 7, 2);
  EXPECT_EQ(f.Quota, QStringLiteral("200,00"));
  EXPECT_EQ(f.SubcompteIVA, QStringLiteral("4720416"));
  // A fractional surcharge counts in the quota, its whole part in the code.
  f.Reeq = QStringLiteral("5,2");
  f.IVA = QStringLiteral("21");
  f.Base = QStringLiteral("33,33");
  sortirReeq(d, 0, false, 7, 2);
  EXPECT_EQ(f.Quota, QStringLiteral("8,73"));  // 33,33 x 26,2 % = 8,73246
  EXPECT_EQ(f.SubcompteIVA, QStringLiteral("4720521"));
  // A base of 0 zeroes the quota; one that is no number leaves it.
  f.Base = QStringLiteral("0");
  sortirBase(d, 0, 2);
  EXPECT_EQ(f.Quota, QStringLiteral("0,00"));
  f.Quota = QStringLiteral("12");
  f.Base = QStringLiteral("abc");
  sortirBase(d, 0, 2);
  EXPECT_EQ(f.Quota, QStringLiteral("12"));
}

TEST(FilesFactura, TotalIsTheSumOfTheRoundedPartsLessTheWithholding) {
  TercerFactura t{QStringLiteral("4300001"), true, QDate(2026, 3, 10), false};
  DadesFactura d = DadesFactura::perDefecte(t);
  d.Files[0].Base = QStringLiteral("1000");
  d.Files[0].IVA = QStringLiteral("16");
  // The second base has no rate and its box is never left, so it adds 500 and no quota: 1000 + 500
  // + 160 - 225 = 1.435,00. The withholding is 15 % of the bases alone, without VAT.
  d.Files[1].Base = QStringLiteral("500");
  d.Retencio = QStringLiteral("15");
  sortirBase(d, 0, 2);
  CalcularTotalFactura(d, 2);
  EXPECT_EQ(d.ImportRetencio, QStringLiteral("225,00"));
  EXPECT_EQ(d.Total, QStringLiteral("1.435,00"));
  // Venci alternates date and amount: even positions hold due dates, odd ones the amounts. With
  // one instalment due at once, positions 0 and 1 are filled and position 2 stays empty.
  EXPECT_EQ(d.Venci[0], QStringLiteral("10/03/26"));
  EXPECT_EQ(d.Venci[1], QStringLiteral("1.435,00"));
  EXPECT_EQ(d.Venci[2], QString());

  // Quotas and withholding rounded to the cent before they are added.
  d = DadesFactura::perDefecte(t);
  d.Files[0].Base = QStringLiteral("33,33");
  d.Files[0].IVA = QStringLiteral("21");
  d.Files[1].Base = QStringLiteral("0,05");
  d.Files[1].IVA = QStringLiteral("21");
  d.Retencio = QStringLiteral("15");
  sortirBase(d, 0, 2);
  sortirBase(d, 1, 2);
  EXPECT_EQ(d.Files[0].Quota, QStringLiteral("7,00"));  // 6,9993
  EXPECT_EQ(d.Files[1].Quota, QStringLiteral("0,01"));  // 0,0105
  CalcularTotalFactura(d, 2);
  EXPECT_EQ(d.ImportRetencio, QStringLiteral("5,01"));  // 5,007
  EXPECT_EQ(d.Total, QStringLiteral("35,38"));          // 33,38 + 7,01 - 5,01

  // Three instalments of the payment form, in whole units, the last the rest.
  d.FormaPag = {QStringLiteral("03"), QStringLiteral("030"), QStringLiteral("030"),
                QStringLiteral("00"), QStringLiteral("00"),  QStringLiteral("00")};
  // 35,38 / 3 = 11,79 rounds to 12 for the first two, and the last takes 35,38 - 24 = 11,38. The
  // first 030 delays the first date and the second separates the following ones. Each 030 moves a
  // calendar month, not 30 days: the third date is 10/06/26, where 90 days would give 08/06/26.
  OmplirVenciments(d, 2);
  EXPECT_EQ(d.Venci[1], QStringLiteral("12,00"));
  EXPECT_EQ(d.Venci[3], QStringLiteral("12,00"));
  EXPECT_EQ(d.Venci[5], QStringLiteral("11,38"));
  EXPECT_EQ(d.Venci[4], QStringLiteral("10/06/26"));
}

TEST(FormaPagament, BoxesArePaddedAndBounded) {
  struct {
    // Boxes 1 and 2 are padded to three digits, the others to two. A number above the limit keeps
    // its text and gives a message, as 12 does in box 0, while a text that is no number is
    // emptied. An empty box becomes zeros without complaint. sortirFormaPagament changes the text
    // in place, so both its result and the text are compared.
    int caixa;
    const char* text;
    const char* queda;
    const char* missatge;
  } casos[] = {
      {0, "5", "05", ""},
      {0, "12", "12", "Ha de ser inferior o igual a 9"},
      {3, "31", "31", "Ha de ser inferior o igual a 30"},
      {5, "30", "30", ""},
      {1, "7", "007", ""},
      {2, "45", "045", ""},
      {1, "", "000", ""},
      {4, " x ", "", "Ha de ser un valor numèric"},
  };
  for (const auto& c : casos) {
    QString text = QString::fromLatin1(c.text);
    EXPECT_EQ(sortirFormaPagament(text, c.caixa), QString::fromUtf8(c.missatge)) << c.text;
    EXPECT_EQ(text, QString::fromLatin1(c.queda)) << c.text;
  }
}

// ---- With the books ------------------------------------------------------

class Factura : public tessimor::test::BaseDadesTest {
 protected:
  // The order matters: the base fixture goes first, then the company with its subaccounts of 7
  // digits, the working decimals and the accounts, and ctx last. A test that changes estat()
  // afterwards has to build ctx again, as the ones with other decimals or another DadesEmpresa do.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, true);
    estat().DecimalsTreball = 2;
    afegirComptes({"4300001", "4300002", "4000001", "7000001", "7050001", "6280001", "6000001"});
    ctx = ContextFactures::deEstat();
  }

  TercerFactura client(bool neg = false) {
    return {QStringLiteral("4300001"), true, QDate(2026, 3, 10), neg};
  }
  TercerFactura proveidor() {
    return {QStringLiteral("4000001"), false, QDate(2026, 3, 10), false};
  }

  // An invoice typed as the window would have it after leaving its boxes.
  DadesFactura factura(const TercerFactura& t,
                       std::initializer_list<std::pair<const char*, const char*>> bases,
                       const char* retencio = "0") {
    DadesFactura d = DadesFactura::perDefecte(t);
    int r = 0;
    // A pair with an empty base still takes its row, rate and subaccount, so a gap can be left
    // between bases; just the quota step is skipped. The list must be no longer than Files. Digits
    // and decimals are fixed at 7 and 2, so tests with other decimals fill a DadesFactura
    // themselves.
    for (const auto& [base, iva] : bases) {
      FilaFactura& f = d.Files[static_cast<size_t>(r)];
      f.Subcompte = t.Cli ? QStringLiteral("7000001") : QStringLiteral("6280001");
      f.Base = QString::fromLatin1(base);
      f.IVA = QString::fromLatin1(iva);
      if (!f.Base.isEmpty()) sortirIVA(d, r, t.Cli, 7, 2);
      ++r;
    }
    // The total comes last because it needs the quotas and the withholding rate. The withholding
    // subaccount is set even when the rate is 0, which needs none.
    d.Retencio = QString::fromLatin1(retencio);
    d.SubcompteRetencio = QStringLiteral("4751000");
    CalcularTotalFactura(d, 2);
    return d;
  }

  // Identifiers can't be bound in SQL, so the column and table names go into the text, while the
  // invoice number and the series are bound. The company is fixed at 1, the one SetUp creates.
  QVariant camp(const QString& taula, const QString& columna, int factura, bool esp = false) {
    return data::valor(facturacio(),
                       QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"Empresa\" = 1 AND "
                                      "\"Factura\" = ? AND \"Esp\" = ?")
                           .arg(columna, taula),
                       {factura, esp ? 1 : 0});
  }
  QVariant client(const char* columna, int factura, bool esp = false) {
    return camp(QStringLiteral("Històric Factures Clients"), QString::fromUtf8(columna), factura,
                esp);
  }
  // Gives each row as its cells joined with |, so a test compares whole rows as text. A NULL comes
  // out as an empty cell and 100.0 as 100. The check is an EXPECT because ASSERT can't be used in
  // a function that returns a value.
  QStringList files(const QString& sql, const QVariantList& valors = {}) {
    QSqlQuery q(facturacio());
    q.prepare(sql);
    EXPECT_TRUE(data::executar(q, valors));
    QStringList r;
    while (q.next()) {
      QStringList c;
      for (int i = 0; i < q.record().count(); ++i) c << q.value(i).toString();
      r << c.join(u'|');
    }
    return r;
  }

  ContextFactures ctx;
};

TEST_F(Factura, ChecksRefuseMissingAccountsAndEarlyDueDates) {
  // Each case starts from a copy of an invoice known to pass and makes one change, so the message
  // can be laid to that change. Rows are 0, 1, 2 in Files and 1, 2, 3 in the messages. A
  // subaccount shorter than 7 digits is reported as missing, one of full length that has no
  // account as nonexistent.
  DadesFactura d = factura(client(), {{"100", "16"}, {"50", "7"}}, "15");
  EXPECT_EQ(comprovarFactura(ctx, d), QString());
  struct {
    std::function<void(DadesFactura&)> canvi;
    const char* missatge;
  } casos[] = {
      {[](DadesFactura& x) { x.Files[1].Subcompte = QStringLiteral("70"); },
       "Falta el subcompte de despeses de la base imposable 2"},
      {[](DadesFactura& x) { x.Files[1].Subcompte = QStringLiteral("7999999"); },
       "El subcompte de despesa de la base imposable 2 no existeix."},
      {[](DadesFactura& x) {
         // A base of 0 still counts as a base: its subaccount is checked, whereas the untouched
         // third row, with no base, passes.
         x.Files[2].Base = QStringLiteral("0");
         x.Files[2].Subcompte = QStringLiteral("7999999");
       },
       "El subcompte de despesa de la base imposable 3 no existeix."},
      {[](DadesFactura& x) { x.Files[1].SubcompteIVA = QStringLiteral("477"); },
       "Falta el subcompte d'I.V.A. de la base imposable 2"},
      {[](DadesFactura& x) { x.Files[1].SubcompteIVA = QStringLiteral("4779999"); },
       "El subcompte d'iva de la base imposable 2 no existeix."},
      {[](DadesFactura& x) { x.Files[2].Projecte = QStringLiteral("P9"); },
       "Projecte inextistent: P9"},
      {[](DadesFactura& x) { x.SubcompteRetencio = QStringLiteral("4751"); },
       "Falta el subcompte de la retenció."},
      {[](DadesFactura& x) { x.SubcompteRetencio = QStringLiteral("4759999"); },
       "El subcompte de la retenció no existeix."},
      {[](DadesFactura& x) { x.Venci[2] = QStringLiteral("09/03/26"); },
       "Cap data dels venciments pot ser més petita que la data de la factura."},
      {[](DadesFactura& x) {
         x.Pagada = true;
         x.Caixa = QStringLiteral("57");
       },
       "El subcompte de caixa ha de tenir 7 dígits"},
      {[](DadesFactura& x) {
         x.Pagada = true;
         x.Caixa = QStringLiteral("5709999");
       },
       "El subcompte de caixa entrat no existeix."},
  };
  for (const auto& c : casos) {
    DadesFactura x = d;
    c.canvi(x);
    EXPECT_EQ(comprovarFactura(ctx, x), QString::fromUtf8(c.missatge));
  }
  // No VAT amount needs no VAT subaccount; a 0 withholding no withholding one;
  // a due date on the invoice date is fine.
  DadesFactura x = d;
  x.Files[1].Quota = QStringLiteral("0");
  x.Files[1].SubcompteIVA = QStringLiteral("4");
  x.Retencio = QStringLiteral("0");
  x.SubcompteRetencio = QString();
  x.Venci[2] = QStringLiteral("10/03/26");
  EXPECT_EQ(comprovarFactura(ctx, x), QString());
}

TEST_F(Factura, CustomerHeaderPacksBasesAndKeepsLinesAndDueItems) {
  DadesFactura d = factura(client(), {{"100", "16"}, {"0", "7"}, {"50", "7"}});
  // The surcharge goes in after factura() has worked out the total, so its box is left here and
  // CalcularTotalFactura is run a second time below; the total becomes 150 + 16 + 4 = 170.
  d.Files[2].Reeq = QStringLiteral("1");
  sortirReeq(d, 2, true, 7, 2);
  // Two instalments with 030 between them; the second box, untouched, makes the first due on the
  // invoice date. 170 / 2 gives 85 on 10/03 and 85 on 10/04.
  d.FormaPag[0] = QStringLiteral("02");
  d.FormaPag[2] = QStringLiteral("030");
  CalcularTotalFactura(d, 2);
  QString error;
  // With no number typed, DesarFactura assigns one and writes it back into d, which is why later
  // saves of the same d update invoice 1 instead of adding another.
  ASSERT_TRUE(DesarFactura(ctx, client(), d, &error)) << error.toStdString();
  EXPECT_EQ(d.Factura, QStringLiteral("1"));
  // The customer header closes up the bases: the 0 in the second row is dropped, and 50 with its 7
  // and 1 moves to slot 2, leaving slot 3 at 0. The payment form is stored as one text of 14
  // digits, its boxes taking 2, 3, 3, 2, 2 and 2.
  EXPECT_EQ(files(QStringLiteral(
                "SELECT \"Data\", \"CodiDeClient\", \"BaseImposable1\", \"BaseImposable2\", "
                "\"BaseImposable3\", \"%IVA1\", \"%IVA2\", \"%IVA3\", \"%Reeq1\", \"%Reeq2\", "
                "\"%Reeq3\", \"Recàrrec\", \"TotalFactura\", \"Cobrada\", \"Forma pagament\", "
                "\"Concepte\", \"Comptabilitzada\" FROM \"Històric Factures Clients\"")),
            QStringList{QStringLiteral("2026-03-10|4300001|100|50|0|16|7|0|0|1|0|1|170|0|"
                                       "02000030000000|Factura 1|0")});
  // Lines, one per base that holds a number, 0 included; the VAT type of the
  // pair, or of the rate alone.
  EXPECT_EQ(
      files(QStringLiteral("SELECT \"Línia\", \"Descripció\", \"Preu\", \"TotalLínia\", "
                           "\"TipusIVA\" FROM \"Factures\" ORDER BY \"Línia\"")),
      (QStringList{
          QStringLiteral("1| Base Imposable 1|100|100|14"),
          QStringLiteral("2| Base Imposable 2|0|0|%1")
              .arg(data::valor(
                       facturacio(),
                       QStringLiteral("SELECT \"TipusIVA\" FROM "
                                      "\"Tipus IVA\" WHERE \"%Iva\" = 7 ORDER BY rowid LIMIT 1"))
                       .toString()),
          QStringLiteral("3| Base Imposable 3|50|50|%1")
              .arg(data::valor(facturacio(),
                               QStringLiteral("SELECT \"TipusIVA\" FROM "
                                              "\"Tipus IVA\" WHERE \"%Iva\" = 7 AND \"%reeq\" = 1"),
                               {}, 1)
                       .toString())}));
  EXPECT_EQ(files(QStringLiteral("SELECT \"Venciment\", \"FacturaClient\", \"Codi\", "
                                 "\"DataVenciment\", \"ImportVenciment\", \"Cobrada/Pagada\" "
                                 "FROM \"Cartera\" ORDER BY \"Venciment\"")),
            (QStringList{QStringLiteral("1|1|4300001|2026-03-10|85|0"),
                         QStringLiteral("2|1|4300001|2026-04-10|85|0")}));

  // Accepted again unchanged: the same lines stay; a changed base replaces them.
  const QStringList rowids = files(QStringLiteral("SELECT rowid FROM \"Factures\""));
  d.FormaPag[0] = QStringLiteral("01");
  CalcularTotalFactura(d, 2);
  ASSERT_TRUE(DesarFactura(ctx, client(), d));
  EXPECT_EQ(files(QStringLiteral("SELECT rowid FROM \"Factures\"")), rowids);
  EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM \"Cartera\"")), QStringList{"1"});
  // The base is changed without leaving its box, so quota and total stay old; what is looked at
  // here is the replaced lines and the single header.
  d.Files[0].Base = QStringLiteral("200");
  ASSERT_TRUE(DesarFactura(ctx, client(), d));
  EXPECT_EQ(
      files(QStringLiteral("SELECT \"Línia\", \"Preu\" FROM \"Factures\" ORDER BY \"Línia\"")),
      (QStringList{"1|200", "2|0", "3|50"}));
  EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM \"Històric Factures Clients\"")),
            QStringList{"1"});
}

TEST_F(Factura, NumbersPerSeriesAndKeepsWhatATypedNumberDoesNotOwn) {
  for (int i = 0; i < 2; ++i) {
    DadesFactura d = factura(client(), {{"10", "16"}});
    ASSERT_TRUE(DesarFactura(ctx, client(), d));
    EXPECT_EQ(d.Factura, QString::number(i + 1));
  }
  DadesFactura typed = factura(client(), {{"10", "16"}});
  typed.Factura = QStringLiteral("7");
  ASSERT_TRUE(DesarFactura(ctx, client(), typed));
  // The header gets its "Factura n" concept when the number is assigned; a typed number leaves it
  // NULL.
  EXPECT_TRUE(client("Concepte", 7).isNull());
  DadesFactura next = factura(client(), {{"10", "16"}});
  ASSERT_TRUE(DesarFactura(ctx, client(), next));
  EXPECT_EQ(next.Factura, QStringLiteral("8"));  // the highest plus one, gaps left
  // The Esp series starts at 1 although the ordinary one has reached 8, so a query for one invoice
  // needs Esp besides the number.
  DadesFactura esp = factura(client(true), {{"10", "16"}});
  ASSERT_TRUE(DesarFactura(ctx, client(true), esp));
  EXPECT_EQ(esp.Factura, QStringLiteral("1"));
  EXPECT_EQ(client("Factura", 1, true).toInt(), 1);

  // A re-save of a posted invoice with its number typed keeps its marks.
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral(
          "UPDATE \"Històric Factures Clients\" SET \"Comptabilitzada\" = 1, \"Notes\" = 'N', "
          "\"Cobrada\" = 1 WHERE \"Factura\" = 1 AND \"Esp\" = 0")));
  // A fresh DadesFactura with a typed number overwrites invoice 1: the base becomes 20 and the due
  // item 23.2. The posted mark and the notes are kept, while Cobrada goes back to 0, as the due
  // item in Cartera carries no mark of settlement.
  DadesFactura again = factura(client(), {{"20", "16"}});
  again.Factura = QStringLiteral("1");
  ASSERT_TRUE(DesarFactura(ctx, client(), again));
  EXPECT_EQ(client("Comptabilitzada", 1).toInt(), 1);
  EXPECT_EQ(client("Notes", 1).toString(), QStringLiteral("N"));
  EXPECT_EQ(client("Cobrada", 1).toInt(), 0);
  EXPECT_EQ(client("BaseImposable1", 1).toDouble(), 20);
  // Only that invoice's due items were replaced.
  EXPECT_EQ(files(QStringLiteral("SELECT \"Factura\", \"Esp\", \"ImportVenciment\" FROM "
                                 "\"Cartera\" ORDER BY \"Esp\", \"Factura\"")),
            (QStringList{"1|0|23.2", "2|0|11.6", "7|0|11.6", "8|0|11.6", "1|1|11.6"}));
}

TEST_F(Factura, SupplierHeaderKeepsEachBaseInItsSlot) {
  // Here the rows keep their slots, unlike a customer's: slot 2 holds 0 with no concept, and 50
  // stays in slot 3. The surcharge amount is stored apart from the VAT, 0.5 beside 3.5, and the
  // total is 150 + 20 - 22.5 = 147.5.
  DadesFactura d = factura(proveidor(), {{"100", "16"}, {"0", "7"}, {"50", "7"}}, "15");
  d.Files[2].Subcompte = QStringLiteral("6000001");
  d.Files[2].Reeq = QStringLiteral("1");
  sortirReeq(d, 2, false, 7, 2);
  d.Referencia = QStringLiteral("AB-77");
  CalcularTotalFactura(d, 2);
  ASSERT_TRUE(DesarFactura(ctx, proveidor(), d));
  EXPECT_EQ(files(QStringLiteral(
                "SELECT \"Referència\", \"CodiDeProveïdor\", \"BaseImposable1\", "
                "\"BaseImposable2\", \"BaseImposable3\", \"Concepte1\", \"Concepte2\", "
                "\"Concepte3\", \"%IVA1\", \"ImportIVA1\", \"%IVA3\", \"ImportIVA3\", \"%Reeq3\", "
                "\"ImportReeq3\", \"%Retenció\", \"ImportRetenció\", \"TotalFactura\", "
                "\"Concepte Factura\" FROM \"Històric Factures Proveïdors\"")),
            QStringList{QStringLiteral("AB-77|4000001|100|0|50|ENERGIA I AIGUA||COMPRES|16|16|7|"
                                       "3.5|1|0.5|15|22.5|147.5|Factura 1")});
  // A supplier invoice stores no lines in Factures; its due item goes to the same Cartera as a
  // customer's, told apart by FacturaClient 0.
  EXPECT_EQ(files(QStringLiteral("SELECT COUNT(*) FROM \"Factures\"")), QStringList{"0"});
  EXPECT_EQ(files(QStringLiteral("SELECT \"FacturaClient\", \"Codi\" FROM \"Cartera\"")),
            QStringList{"0|4000001"});
}

// An invoice entered from the journal: its lines balance, the save posts
// them and marks the invoice.
TEST_F(Factura, JournalEntryOfAnInvoiceBalancesAndMarksItPosted) {
  // The middle row is empty to show that the journal skips it and numbers its lines without a gap.
  // Bases of 1500, VAT of 160 and 35, less 225 withheld, make 1.470,00.
  DadesFactura d = factura(client(), {{"1.000", "16"}, {"", "0"}, {"500", "7"}}, "15");
  d.Files[2].Subcompte = QStringLiteral("7050001");
  d.Files[2].Concepte = QStringLiteral("SERVEI DE MANTENIMENT");
  d.Files[0].Projecte = QStringLiteral("p1");
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                            "\"Descripcio\") VALUES (1, 'P1', 'OBRA')")));
  ASSERT_EQ(comprovarFactura(ctx, d), QString());
  // Saving comes first because it gives d its number, which the lines repeat in their concepts and
  // in the invoice cell.
  ASSERT_TRUE(DesarFactura(ctx, client(), d));

  QStringList actual(kColumnesLinia);
  actual[kColSubcompte] = QStringLiteral("4300001");
  actual[kColDescripcio] = QStringLiteral("TITOL 4300001");
  actual[kColDocument] = QStringLiteral("DOC");
  const QList<QStringList> linies = liniesAssentament(
      ctx, client(), d, 1, actual, [this](const QString& c) { return titolSubcompte(ctx, c); });
  QStringList resum;
  // Cell 2 is left out of the joined row. A base without a concept takes the category of its
  // subaccount, VENDES for 7000001. A long concept is cut before the invoice mark is added:
  // MANTENIMENT loses two letters, and (Fra 1) stays whole.
  for (const QStringList& l : linies)
    resum << QStringList{l[0], l[1], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10]}.join(u'|');
  EXPECT_EQ(
      resum,
      (QStringList{QStringLiteral("1|4300001|1.470,00|0|Fra 1 - 10/03/26|DOC|||1|"),
                   QStringLiteral("2|7000001|0|1.000,00|VENDES (Fra 1)||P1|4300001|1|"),
                   QStringLiteral("3|7050001|0|500,00|SERVEI DE MANTENIME (Fra 1)|||4300001|1|"),
                   QStringLiteral("4|4770016|0|160,00|IVA Fra 1 - 10/03/26||||1|"),
                   QStringLiteral("5|4770007|0|35,00|IVA Fra 1 - 10/03/26||||1|"),
                   QStringLiteral("6|4751000|225|0|Retenció Fra 1 - 10/03/26|||4300001|1|")}));
  EXPECT_EQ(linies[3][kColDescripcio], QStringLiteral("IVA repercutit 16%"));

  Assentament a;
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  a.Data = QDate(2026, 3, 10);
  for (const QStringList& l : linies) a.Linies << liniaDeCeles(l);
  const Sumes s = sumesDe(a.Linies);
  // Debits of 1470 + 225 equal credits of 1000 + 500 + 160 + 35, 1695 on each side. The balance is
  // rounded first because sums of doubles may miss 0 by a trace.
  EXPECT_EQ(data::arrodonir(s.saldo(), 2), 0.0);
  EXPECT_DOUBLE_EQ(s.Deure, 1695);

  EXPECT_EQ(client("Comptabilitzada", 1).toInt(), 0);
  // Posting is what flips Comptabilitzada: it is still 0 after DesarFactura and 1 after
  // DesarAssentament. The due item stays as it was, one of 1470.
  const ResultatDesar r = DesarAssentament(ContextAssentaments::deEstat(), a);
  ASSERT_TRUE(r.ok()) << r.Missatge.toStdString();
  EXPECT_EQ(client("Comptabilitzada", 1).toInt(), 1);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4770016"), QStringLiteral("SH03")), 160);
  EXPECT_EQ(files(QStringLiteral("SELECT \"ImportVenciment\" FROM \"Cartera\"")),
            QStringList{"1470"});
}

TEST_F(Factura, PaidAtOnceAddsSettlementAndCashLinesThatReloadIntoTheWindow) {
  afegirComptes({"5700001"});
  DadesFactura d = factura(proveidor(), {{"100", "16"}, {"50", "7"}}, "10");
  d.Files[0].Reeq = QStringLiteral("4");
  sortirReeq(d, 0, false, 7, 2);
  d.Pagada = true;
  d.Caixa = QStringLiteral("5700001");
  d.FormaPag = {QStringLiteral("02"), QStringLiteral("000"), QStringLiteral("030"),
                QStringLiteral("00"), QStringLiteral("00"),  QStringLiteral("00")};
  CalcularTotalFactura(d, 2);
  ASSERT_EQ(comprovarFactura(ctx, d), QString());
  ASSERT_TRUE(DesarFactura(ctx, proveidor(), d));
  // Both due items are stored as paid, but CompteCaixa stays empty; the cash subaccount shows up
  // in the journal lines instead.
  EXPECT_EQ(files(QStringLiteral("SELECT \"Cobrada/Pagada\", \"CompteCaixa\" FROM \"Cartera\"")),
            (QStringList{"1|", "1|"}));

  QStringList actual(kColumnesLinia);
  actual[kColSubcompte] = QStringLiteral("4000001");
  const QList<QStringList> linies =
      liniesAssentament(ctx, proveidor(), d, 1, actual, [](const QString&) { return QString(); });
  // Eight lines: the supplier, two bases, two VAT quotas, the withholding, then the settlement and
  // the cash line. The last two cancel each other at 158,5, each naming the other's subaccount as
  // its counterpart.
  ASSERT_EQ(linies.size(), 8);
  EXPECT_EQ(QStringList({linies[6][1], linies[6][3], linies[6][4], linies[6][5], linies[6][8]})
                .join(u'|'),
            QStringLiteral("4000001|158,5|0|Pag fra  1 - 10/03/26|5700001"));
  EXPECT_EQ(QStringList({linies[7][1], linies[7][3], linies[7][4], linies[7][8]}).join(u'|'),
            QStringLiteral("5700001|0|158,5|4000001"));
  Assentament a;
  for (const QStringList& l : linies) a.Linies << liniaDeCeles(l);
  EXPECT_EQ(data::arrodonir(sumesDe(a.Linies).saldo(), 2), 0.0);

  // Reload: the window's boxes come back from the lines, header and items.
  DadesFactura r = DadesFactura::perDefecte(proveidor());
  // The number is set first because grid lines that carry another invoice's number are ignored. An
  // empty row follows the lines below, and it must not turn into a third base.
  r.Factura = QStringLiteral("1");
  QList<QStringList> graella = linies;
  graella << QStringList(kColumnesLinia);
  carregarDeGraella(graella, proveidor(), 7, 2, r);
  carregarCapcalera(ctx, proveidor(), r);
  carregarVencimentsDesats(ctx, proveidor(), r);
  EXPECT_EQ(r.Files[0].Base, QStringLiteral("100,00"));
  EXPECT_EQ(r.Files[1].Base, QStringLiteral("50,00"));
  EXPECT_EQ(r.Files[0].IVA, QStringLiteral("16"));
  EXPECT_EQ(r.Files[0].Reeq, QStringLiteral("4"));
  EXPECT_EQ(r.Files[0].Quota, QStringLiteral("20,00"));
  EXPECT_EQ(r.Files[1].SubcompteIVA, QStringLiteral("4720007"));
  EXPECT_EQ(r.Files[2].Base, QString());
  EXPECT_EQ(r.ImportRetencio, QStringLiteral("15,00"));
  EXPECT_EQ(r.Retencio, QStringLiteral("10"));
  EXPECT_TRUE(r.Pagada);
  EXPECT_EQ(r.Caixa, QStringLiteral("5700001"));
  EXPECT_EQ(r.Total, QStringLiteral("158,50"));
  EXPECT_EQ(QStringList(r.FormaPag.begin(), r.FormaPag.end()).join(QString()),
            QStringLiteral("02000030000000"));
  // 158,50 / 2 = 79,25 rounds to 79, and the last instalment takes the 79,50 left.
  EXPECT_EQ(QStringList(r.Venci.begin(), r.Venci.begin() + 6).join(u'|'),
            QStringLiteral("10/03/26|79,00|10/04/26|79,50||"));
}

TEST_F(Factura, TypedNumberLoadsOnlyTheCustomersUnpostedInvoice) {
  DadesFactura d = factura(client(), {{"100", "16"}}, "15");
  d.FormaPag[0] = QStringLiteral("03");
  ASSERT_TRUE(DesarFactura(ctx, client(), d));

  // Same number, other customer: the message names the owner and the typed number is cleared. With
  // the number gone, a save would assign a new one instead of touching invoice 1.
  TercerFactura altre{QStringLiteral("4300002"), true, QDate(2026, 3, 10), false};
  DadesFactura x = DadesFactura::perDefecte(altre);
  x.Factura = QStringLiteral("1");
  EXPECT_EQ(CarregarFactura(ctx, altre, x),
            QStringLiteral("Aquesta factura pertany al client 4300001."));
  EXPECT_EQ(x.Factura, QString());

  x = DadesFactura::perDefecte(client());
  x.Factura = QStringLiteral("1");
  EXPECT_EQ(CarregarFactura(ctx, client(), x), QString());
  EXPECT_EQ(x.Files[0].Base, QStringLiteral("100,00"));
  EXPECT_EQ(x.Files[0].IVA, QStringLiteral("16"));
  EXPECT_EQ(x.Retencio, QStringLiteral("15"));
  EXPECT_EQ(x.FormaPag[0], QStringLiteral("03"));
  EXPECT_EQ(x.Total, QStringLiteral("85,00"));  // no quota until the rate box is left

  // A number no invoice has yet is the new invoice's: nothing typed is lost.
  x.Factura = QStringLiteral("9");
  x.Files[1].Base = QStringLiteral("5");
  EXPECT_EQ(CarregarFactura(ctx, client(), x), QString());
  EXPECT_EQ(x.Factura, QStringLiteral("9"));
  EXPECT_EQ(x.Files[1].Base, QStringLiteral("5"));
  EXPECT_EQ(x.FormaPag[0], QStringLiteral("03"));
  EXPECT_EQ(x.Retencio, QStringLiteral("15"));
  // A number that is no whole number is emptied, saying why.
  for (const char* dolent : {"1,5", ",", "0"}) {
    x.Factura = QString::fromLatin1(dolent);
    EXPECT_EQ(CarregarFactura(ctx, client(), x), kNumeroFacturaIncorrecte) << dolent;
    EXPECT_EQ(x.Factura, QString());
    EXPECT_EQ(x.Files[1].Base, QStringLiteral("5"));
  }

  // No WHERE is needed, since invoice 1 is the only one saved in this test; number 9 was typed but
  // not stored.
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral("UPDATE \"Històric Factures Clients\" SET \"Comptabilitzada\" = 1")));
  x.Factura = QStringLiteral("1");
  EXPECT_EQ(CarregarFactura(ctx, client(), x),
            QStringLiteral("Aquesta factura ja està comptabilitzada en un altre assentament."));
  EXPECT_EQ(x.Factura, QString());
}

}  // namespace

namespace {

TEST_F(Factura, VatTypeOfALineIsThePairTheRateAloneOrOne) {
  // The existing types are replaced so that the codes below are known: 16 with 4 finds 6, 16 with
  // 1 falls back to the first row for 16, code 5, and 3 % has no row at all, which gives 1.
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Tipus IVA\"")));
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Tipus IVA\" (\"TipusIVA\", \"%Iva\", "
                                   "\"%reeq\") VALUES (5, 16, 0), (6, 16, 4), (7, 7, 1)")));
  DadesFactura d = factura(client(), {{"10", "16"}, {"20", "16"}, {"30", "3"}});
  d.Files[0].Reeq = QStringLiteral("4");
  d.Files[1].Reeq = QStringLiteral("1");  // 16 with 1 is missing: the 16 row alone
  sortirReeq(d, 0, true, 7, 2);
  sortirReeq(d, 1, true, 7, 2);
  CalcularTotalFactura(d, 2);
  ASSERT_TRUE(DesarFactura(ctx, client(), d));
  EXPECT_EQ(files(QStringLiteral("SELECT \"TipusIVA\" FROM \"Factures\" ORDER BY \"Línia\"")),
            (QStringList{"6", "5", "1"}));
  // A line block that begins with another invoice's number gives the grid
  // nothing; the header and due items still load.
  DadesFactura r = DadesFactura::perDefecte(client());
  r.Factura = QStringLiteral("1");
  QStringList altra(kColumnesLinia);
  altra[kColFactura] = QStringLiteral("2");
  altra[kColConcepte] = QStringLiteral("X (Fra 2)");
  carregarDeGraella({altra}, client(), 7, 2, r);
  carregarVencimentsDesats(ctx, client(), r);
  EXPECT_EQ(r.Files[0].Base, QString());
  EXPECT_EQ(r.Venci[1], d.Total);
}

}  // namespace

namespace {

TEST_F(Factura, DefaultPaymentFormComesFromTheCustomerOfTheMasterCompany) {
  // Company 1 also gets a row for 4300001, with another form, so reading the wrong company would
  // show. ctx is built again for the new DadesEmpresa to take effect.
  estat().DadesEmpresa = 9;  // customers kept under another company
  ctx = ContextFactures::deEstat();
  ASSERT_TRUE(
      data::executar(facturacio(),
                     QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", "
                                    "\"FormaPagament\") VALUES (9, 4300001, ?), "
                                    "(1, 4300001, '09090090101010')"),
                     {QStringLiteral("03030030051525")}));
  DadesFactura d = DadesFactura::perDefecte(client());
  CarregarFormaPagament(ctx, client(), d);
  EXPECT_EQ(QStringList(d.FormaPag.begin(), d.FormaPag.end()).join(u' '),
            QStringLiteral("03 030 030 05 15 25"));
  // No supplier row is added here, so the form stays at the default: one instalment and no days.
  DadesFactura p = DadesFactura::perDefecte(proveidor());
  CarregarFormaPagament(ctx, proveidor(), p);
  EXPECT_EQ(QStringList(p.FormaPag.begin(), p.FormaPag.end()).join(u' '),
            QStringLiteral("01 000 000 00 00 00"));
}

}  // namespace

namespace {

// Sum and count of an invoice's stored due items, and its stored total.
struct Desat {
  double total = 0;
  double items = 0;
  int nombre = 0;
};

class FacturaDesada : public Factura {
 protected:
  // Reads the total from the header and the items from Cartera, so a test can compare what was
  // stored in two places. Neither query filters by company or series, which fits these tests
  // because they save for company 1 in the ordinary series. COALESCE gives 0 when there are no
  // items.
  Desat desat(bool cli, const QString& n) {
    Desat r;
    r.total =
        data::valor(facturacio(),
                    QStringLiteral("SELECT \"TotalFactura\" FROM \"%1\" WHERE \"Factura\" = ?")
                        .arg(cli ? QStringLiteral("Històric Factures Clients")
                                 : QStringLiteral("Històric Factures Proveïdors")),
                    {n.toInt()})
            .toDouble();
    QSqlQuery q(facturacio());
    q.prepare(
        QStringLiteral("SELECT COALESCE(SUM(\"ImportVenciment\"), 0), COUNT(*) FROM "
                       "\"Cartera\" WHERE \"Factura\" = ? AND \"FacturaClient\" = ?"));
    EXPECT_TRUE(data::executar(q, {n.toInt(), cli ? 1 : 0}));
    EXPECT_TRUE(q.next());
    r.items = q.value(0).toDouble();
    r.nombre = q.value(1).toInt();
    return r;
  }
};

TEST_F(FacturaDesada, DueItemsAlwaysAddUpToTheTotalWithTheWorkingDecimals) {
  // Each share is rounded to whole units and the last takes the rest: 100 in three is 33, 33 and
  // 34. When rounding would pass the total, one item is left: 2 in four is 0,5 each, and three
  // shares of 1 would already make 3, so a single 2,00 is expected. 1.000,125 in three is 333, 333
  // and 334,125, the decimals surviving in the last.
  struct Cas {
    const char* base;
    const char* nr;
    int decimals;
    int items;
    const char* darrer;  // amount box of the last item
  } casos[] = {
      {"1", "03", 2, 1, "1,00"},        // 0, 0, 1: the empty instalments are left out
      {"2", "04", 2, 1, "2,00"},        // rounding up would pass the total
      {"4", "06", 2, 1, "4,00"},        //
      {"100", "03", 2, 3, "34,00"},     //
      {"10,555", "02", 3, 2, "5,555"},  // three decimals reach the last instalment
      {"1.000,125", "03", 3, 3, "334,125"},
      {"0,5", "02", 2, 1, "0,50"},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.base);
    // The decimals change from case to case, so ctx is built again each time. Each case saves its
    // own invoice, which desat finds by the number DesarFactura has just written into d.
    estat().DecimalsTreball = c.decimals;
    ctx = ContextFactures::deEstat();
    DadesFactura d = DadesFactura::perDefecte(client());
    d.Files[0].Subcompte = QStringLiteral("7000001");
    d.Files[0].Base = QString::fromLatin1(c.base);
    d.Files[0].IVA = QStringLiteral("0");
    sortirIVA(d, 0, true, 7, c.decimals);
    d.FormaPag[0] = QString::fromLatin1(c.nr);
    d.FormaPag[2] = QStringLiteral("030");
    CalcularTotalFactura(d, c.decimals);
    ASSERT_EQ(comprovarFactura(ctx, d), QString());
    ASSERT_TRUE(DesarFactura(ctx, client(), d));
    const Desat s = desat(true, d.Factura);
    EXPECT_DOUBLE_EQ(s.total, numero(QString::fromLatin1(c.base)));
    EXPECT_NEAR(s.items, s.total, 1e-9);
    EXPECT_EQ(s.nombre, c.items);
    // The last item's amount sits at 2 x (items - 1) + 1, so position 5 for three items; the next
    // date box, at 2 x items, must be empty, or an instalment of 0 has slipped in.
    EXPECT_EQ(d.Venci[2 * (c.items - 1) + 1], QString::fromLatin1(c.darrer));
    EXPECT_EQ(d.Venci[2 * c.items], QString());
  }
}

TEST_F(FacturaDesada, AnEmptiedWithholdingRateMeansNoWithholding) {
  // An empty box and a lone comma both count as a rate of 0, so the 150 withheld goes back into
  // the total: 1.010,00 becomes 1.160,00. The withholding subaccount stays in its box, yet debit
  // and credit are both 1160, so no withholding amount reaches the journal lines.
  for (const char* taxa : {"", ","}) {
    SCOPED_TRACE(taxa);
    DadesFactura d = factura(client(), {{"1000", "16"}}, "15");
    EXPECT_EQ(d.Total, QStringLiteral("1.010,00"));
    d.Retencio = QString::fromLatin1(taxa);
    CalcularTotalFactura(d, 2);
    EXPECT_EQ(d.ImportRetencio, QStringLiteral("0,00"));
    EXPECT_EQ(d.Total, QStringLiteral("1.160,00"));
    ASSERT_EQ(comprovarFactura(ctx, d), QString());
    ASSERT_TRUE(DesarFactura(ctx, client(), d));
    QStringList actual(kColumnesLinia);
    actual[kColSubcompte] = QStringLiteral("4300001");
    Assentament a;
    for (const QStringList& l :
         liniesAssentament(ctx, client(), d, 1, actual, [](const QString&) { return QString(); }))
      a.Linies << liniaDeCeles(l);
    const Sumes s = sumesDe(a.Linies);
    EXPECT_DOUBLE_EQ(s.Deure, 1160);
    EXPECT_DOUBLE_EQ(s.Haver, 1160);
    EXPECT_DOUBLE_EQ(client("ImportRetenció", d.Factura.toInt()).toDouble(), 0);
    const Desat x = desat(true, d.Factura);
    EXPECT_DOUBLE_EQ(x.total, 1160);
    EXPECT_DOUBLE_EQ(x.items, 1160);
  }
}

TEST_F(FacturaDesada, SettledDueItemsAreKeptAndChangesTheyContradictRefused) {
  // Three ways an item may count as settled: paid, discounted or just posted. Item 2 is left
  // unmarked, so one marked item is enough to guard the whole invoice.
  struct Cas {
    const char* estat;  // the portfolio's marks on item 1
  } casos[] = {{"\"Cobrada/Pagada\" = 1, \"Comptabilitzat\" = 1, \"CompteCaixa\" = '5700000'"},
               {"\"Descomptat\" = 1, \"CompteCaixa\" = '5720000'"},
               {"\"Comptabilitzat\" = 1"}};
  const QString estatItems = QStringLiteral(
      "SELECT \"Venciment\", \"ImportVenciment\", \"Cobrada/Pagada\", \"Comptabilitzat\", "
      "\"Descomptat\", \"CompteCaixa\" FROM \"Cartera\" WHERE \"Factura\" = ? ORDER BY "
      "\"Venciment\"");
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.estat);
    DadesFactura d = factura(client(), {{"100", "16"}});
    d.FormaPag[0] = QStringLiteral("02");
    d.FormaPag[2] = QStringLiteral("030");
    CalcularTotalFactura(d, 2);
    ASSERT_TRUE(DesarFactura(ctx, client(), d));
    const int n = d.Factura.toInt();
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("UPDATE \"Cartera\" SET %1 WHERE \"Factura\" = ? AND "
                                              "\"Venciment\" = 1")
                                   .arg(QString::fromLatin1(c.estat)),
                               {n}));
    // The header is marked too, to see that a save which keeps the settled items also keeps
    // Cobrada; with no settled item a save sets it back to 0.
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("UPDATE \"Històric Factures Clients\" SET \"Cobrada\" = 1 WHERE "
                       "\"Factura\" = ?"),
        {n}));
    const QStringList abans = files(estatItems, {n});

    // The same invoice again, only its texts changed: saved, its items kept.
    DadesFactura igual = d;
    igual.Files[0].Concepte = QStringLiteral("ALTRE TEXT");
    EXPECT_EQ(comprovarVencimentsLiquidats(ctx, client(), igual), QString());
    ASSERT_TRUE(DesarFactura(ctx, client(), igual));
    EXPECT_EQ(files(estatItems, {n}), abans);
    EXPECT_EQ(client("Cobrada", n).toInt(), 1);

    // A new total, payment form or date would no longer match them.
    const std::function<void(DadesFactura&)> canvis[] = {
        [](DadesFactura& x) { x.Files[0].Base = QStringLiteral("200"); },
        [](DadesFactura& x) { x.FormaPag[0] = QStringLiteral("03"); },
        [](DadesFactura& x) { x.Data = QStringLiteral("11/03/26"); }};
    // Each change starts from the saved d. Clearing the quota and leaving the base box brings the
    // quota, then the total and the due boxes, into line with the change before the check.
    for (const auto& canvi : canvis) {
      DadesFactura x = d;
      canvi(x);
      x.Files[0].Quota.clear();
      sortirBase(x, 0, 2);
      CalcularTotalFactura(x, 2);
      EXPECT_EQ(comprovarVencimentsLiquidats(ctx, client(), x), kVencimentsLiquidats);
      QString error;
      // DesarFactura refuses by itself, with the same message as the separate check, and the
      // header still shows a base of 100: neither the items nor the header are written in part.
      EXPECT_FALSE(DesarFactura(ctx, client(), x, &error));
      EXPECT_EQ(error, kVencimentsLiquidats);
      EXPECT_EQ(files(estatItems, {n}), abans);
      EXPECT_DOUBLE_EQ(client("BaseImposable1", n).toDouble(), 100);
    }
  }
}

TEST_F(FacturaDesada, PaymentFormIsStoredWholeFromShortOrEmptyBoxes) {
  DadesFactura d = factura(proveidor(), {{"100", "16"}});
  // Short boxes are padded when stored, 1 to 01 and 30 to 030, and the empty ones become zeros,
  // although sortirFormaPagament never ran on them. The text keeps its 14 digits and can be split
  // by position.
  d.FormaPag = {
      QStringLiteral("1"), QStringLiteral("30"), QString(), QString(), QString(), QString()};
  CalcularTotalFactura(d, 2);
  ASSERT_TRUE(DesarFactura(ctx, proveidor(), d));
  EXPECT_EQ(
      camp(QStringLiteral("Històric Factures Proveïdors"), QStringLiteral("Forma pagament"), 1)
          .toString(),
      QStringLiteral("01030000000000"));
  // A short form stored by another program reads back padded.
  DadesFactura r = DadesFactura::perDefecte(proveidor());
  partirFormaPagament(QStringLiteral("01030"), r);
  EXPECT_EQ(textFormaPagament(r), QStringLiteral("01030000000000"));
}

// Supplier VAT with a surcharge: what the header stores, what is posted and
// what the VAT summary and the expense book print are the same amounts.
TEST_F(FacturaDesada, SurchargeQuotaIsStoredAsPosted) {
  DadesFactura d = DadesFactura::perDefecte(proveidor());
  d.Files[0].Subcompte = QStringLiteral("6000001");
  // 7.482,78 x 20 % = 1.496,556 is rounded once, to 1.496,56. Rounded apart, 16 % gives 1.197,24
  // and 4 % gives 299,31, one cent short, so the header stores the VAT rounded and the surcharge
  // as the rest, 299,32.
  d.Files[0].Base = QStringLiteral("7.482,78");
  d.Files[0].IVA = QStringLiteral("16");
  sortirIVA(d, 0, false, 7, 2);
  d.Files[0].Reeq = QStringLiteral("4");
  sortirReeq(d, 0, false, 7, 2);
  CalcularTotalFactura(d, 2);
  EXPECT_EQ(d.Files[0].Quota, QStringLiteral("1.496,56"));
  ASSERT_TRUE(DesarFactura(ctx, proveidor(), d));
  const auto prov = [&](const char* col) {
    return camp(QStringLiteral("Històric Factures Proveïdors"), QString::fromUtf8(col), 1)
        .toDouble();
  };
  EXPECT_DOUBLE_EQ(prov("ImportIVA1"), 1197.24);
  EXPECT_DOUBLE_EQ(prov("ImportReeq1"), 299.32);
  EXPECT_DOUBLE_EQ(data::arrodonir(prov("ImportIVA1") + prov("ImportReeq1"), 2), 1496.56);
  EXPECT_DOUBLE_EQ(prov("TotalFactura"), 8979.34);
}

}  // namespace

namespace {

TEST_F(FacturaDesada, AYearOfSurchargeInvoicesSummarisesTheVatPosted) {
  // Rates with a surcharge, and bases whose quotas round apart.
  const std::pair<const char*, const char*> taxes[] = {{"16", "4"}, {"7", "1"}, {"21", "5"}};
  double posat = 0;
  for (int i = 0; i < 60; ++i) {
    const auto& [iva, reeq] = taxes[i % 3];
    DadesFactura d = DadesFactura::perDefecte(proveidor());
    d.Files[0].Subcompte = QStringLiteral("6000001");
    d.Files[0].Base = formatDecimals(1234.56 + i * 137.37 + (i % 7) * 0.013, 2);
    d.Files[0].IVA = QString::fromLatin1(iva);
    sortirIVA(d, 0, false, 7, 2);
    d.Files[0].Reeq = QString::fromLatin1(reeq);
    sortirReeq(d, 0, false, 7, 2);
    CalcularTotalFactura(d, 2);
    // The summary and the expense book work from stored invoices, so each one is saved. The
    // journal lines are built just to add up their VAT in posat, which picks the debit of those
    // whose concept starts with "IVA "; no entry is posted.
    ASSERT_TRUE(DesarFactura(ctx, proveidor(), d));
    QStringList actual(kColumnesLinia);
    actual[kColSubcompte] = QStringLiteral("4000001");
    for (const QStringList& l : liniesAssentament(ctx, proveidor(), d, 1, actual,
                                                  [](const QString&) { return QString(); }))
      if (l[kColConcepte].startsWith(QStringLiteral("IVA "))) posat += numero(l[kColDeure]);
  }

  invoices::CriterisFactures c;
  c.empresa = 1;
  c.inici = QDate(2026, 1, 1);
  c.fi = QDate(2026, 12, 31);
  c.clientI = QStringLiteral("0");
  c.clientF = QStringLiteral("9999999");
  QString error;
  const invoices::ResumIVA r = invoices::CalcularResumIVAProv(c, &error);
  ASSERT_EQ(error, QString());
  // One row is expected for each pair of rate and surcharge, with 20 invoices behind each.
  ASSERT_EQ(r.nombre(), 3);
  double resum = 0;
  for (int i = 0; i < r.nombre(); ++i) resum += r.taxes[i].quotaIVA + r.taxes[i].quotaReeq;
  EXPECT_DOUBLE_EQ(data::arrodonir(resum, 2), data::arrodonir(posat, 2));

  // Every row of the expense book adds up: purchases plus VAT is the total.
  invoices::CriterisLlibre l;
  l.empresa = 1;
  l.dadesEmpresa = 1;
  l.inici = c.inici;
  l.fi = c.fi;
  ASSERT_TRUE(invoices::AgruparDespeses(l, {}, &error)) << error.toStdString();
  QSqlQuery q(temporal());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"Camp6\", \"Camp14\", \"Camp16\" FROM \"Temporal\"")));
  // This local counter hides the fixture's files() until the end of the test. The amounts in
  // Temporal are read as text and parsed by numero, and one row is expected for each of the 60
  // invoices.
  int files = 0;
  while (q.next()) {
    ++files;
    EXPECT_DOUBLE_EQ(
        data::arrodonir(numero(q.value(0).toString()) + numero(q.value(1).toString()), 2),
        numero(q.value(2).toString()))
        << q.value(0).toString().toStdString();
  }
  EXPECT_EQ(files, 60);
}

}  // namespace

namespace {

// In whole units a typed fraction is rounded once, in the box: base, quota,
// total, due item, header and journal lines all carry the same amounts.
TEST_F(FacturaDesada, WholeUnitsRoundTheBaseWhereItIsTyped) {
  estat().DecimalsTreball = 0;
  ctx = ContextFactures::deEstat();
  DadesFactura d = DadesFactura::perDefecte(client());
  d.Files[0].Subcompte = QStringLiteral("7000001");
  // 100,5 becomes 101 in the box, and the other amounts start from there: 101 x 21 % = 21,21 gives
  // a quota of 21, and 101 + 21 = 122. A total taken from the unrounded base would not match the
  // base stored in the header.
  d.Files[0].Base = QStringLiteral("100,5");
  d.Files[0].IVA = QStringLiteral("21");
  sortirIVA(d, 0, true, 7, 0);
  sortirBase(d, 0, 0);
  CalcularTotalFactura(d, 0);
  EXPECT_EQ(d.Files[0].Base, QStringLiteral("101"));
  EXPECT_EQ(d.Files[0].Quota, QStringLiteral("21"));
  EXPECT_EQ(d.Total, QStringLiteral("122"));
  EXPECT_EQ(d.Venci[1], QStringLiteral("122"));
  ASSERT_TRUE(DesarFactura(ctx, client(), d));
  EXPECT_DOUBLE_EQ(client("BaseImposable1", 1).toDouble(), 101);
  const Desat s = desat(true, d.Factura);
  EXPECT_DOUBLE_EQ(s.total, 122);
  EXPECT_DOUBLE_EQ(s.items, 122);

  // A box filled without leaving it still reaches the lines rounded.
  DadesFactura x = DadesFactura::perDefecte(client());
  x.Files[0].Subcompte = QStringLiteral("7000001");
  // Neither sortirIVA nor sortirBase runs here, so CalcularTotalFactura and liniesAssentament have
  // to give the rounded base themselves. Without a rate there is no VAT line, which leaves two
  // lines of 101.
  x.Files[0].Base = QStringLiteral("100,5");
  CalcularTotalFactura(x, 0);
  EXPECT_EQ(x.Total, QStringLiteral("101"));
  QStringList actual(kColumnesLinia);
  actual[kColSubcompte] = QStringLiteral("4300001");
  const QList<QStringList> linies =
      liniesAssentament(ctx, client(), x, 1, actual, [](const QString&) { return QString(); });
  ASSERT_EQ(linies.size(), 2);
  EXPECT_EQ(linies[0][kColDeure], QStringLiteral("101"));
  EXPECT_EQ(linies[1][kColHaver], QStringLiteral("101"));
}

// A surcharge of 5,2 % is computed, stored, posted and reloaded as 5,2; its
// VAT subaccount keeps the whole part in its code.
TEST_F(FacturaDesada, SurchargeRatesKeepTheirDecimals) {
  // The supplier case types a comma and the customer case a dot; in this rate the dot is read as a
  // decimal sign and the box is rewritten as 5,2, whereas in a base such as 1.000 it groups
  // thousands. 800 x 26,2 % = 209,60, which the supplier header splits into 168 and 41,6.
  struct Cas {
    bool cli;
    const char* reeq;
  } casos[] = {{false, "5,2"}, {true, "5.2"}};
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.cli);
    const TercerFactura t = c.cli ? client() : proveidor();
    DadesFactura d = DadesFactura::perDefecte(t);
    d.Files[0].Subcompte = c.cli ? QStringLiteral("7000001") : QStringLiteral("6000001");
    d.Files[0].Base = QStringLiteral("800");
    d.Files[0].IVA = QStringLiteral("21");
    sortirIVA(d, 0, c.cli, 7, 2);
    d.Files[0].Reeq = QString::fromLatin1(c.reeq);
    sortirReeq(d, 0, c.cli, 7, 2);
    CalcularTotalFactura(d, 2);
    EXPECT_EQ(d.Files[0].Reeq, QStringLiteral("5,2"));
    EXPECT_EQ(d.Files[0].Quota, QStringLiteral("209,60"));
    EXPECT_EQ(d.Files[0].SubcompteIVA,
              c.cli ? QStringLiteral("4770521") : QStringLiteral("4720521"));
    EXPECT_EQ(d.Total, QStringLiteral("1.009,60"));
    ASSERT_EQ(comprovarFactura(ctx, d), QString());
    ASSERT_TRUE(DesarFactura(ctx, t, d));
    const QString taula = c.cli ? QStringLiteral("Històric Factures Clients")
                                : QStringLiteral("Històric Factures Proveïdors");
    // Customers and suppliers are numbered apart, so each case finds its invoice as number 1 in
    // its own table.
    EXPECT_DOUBLE_EQ(camp(taula, QStringLiteral("%Reeq1"), 1).toDouble(), 5.2);
    if (!c.cli) {
      EXPECT_DOUBLE_EQ(camp(taula, QStringLiteral("ImportIVA1"), 1).toDouble(), 168);
      EXPECT_DOUBLE_EQ(camp(taula, QStringLiteral("ImportReeq1"), 1).toDouble(), 41.6);
    }

    // Reloaded from the journal lines and the header.
    QStringList actual(kColumnesLinia);
    actual[kColSubcompte] = t.Subc;
    QList<QStringList> graella =
        liniesAssentament(ctx, t, d, 1, actual, [](const QString&) { return QString(); });
    graella << QStringList(kColumnesLinia);
    DadesFactura r = DadesFactura::perDefecte(t);
    r.Factura = QStringLiteral("1");
    carregarDeGraella(graella, t, 7, 2, r);
    // The subaccount ends in 0521 and has lost the fraction, so the reloaded rate can't be taken
    // from it; the header keeps the surcharge as 5.2.
    carregarCapcalera(ctx, t, r);
    EXPECT_EQ(r.Files[0].Reeq, QStringLiteral("5,2"));
    EXPECT_EQ(r.Files[0].Quota, QStringLiteral("209,60"));
  }
  // A whole rate stored before reads as it was.
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral(
          "INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", \"Esp\", "
          "\"Data\", \"CodiDeClient\", \"BaseImposable1\", \"%IVA1\", \"%Reeq1\") "
          "VALUES (1, 30, 0, '2026-03-01', 4300001, 100, 16, 4)")));
  // The row goes straight into the table, with no lines or due items, so the header alone has to
  // be enough for CarregarFactura to fill the base and the surcharge.
  DadesFactura x = DadesFactura::perDefecte(client());
  x.Factura = QStringLiteral("30");
  EXPECT_EQ(CarregarFactura(ctx, client(), x), QString());
  EXPECT_EQ(x.Files[0].Reeq, QStringLiteral("4"));
  EXPECT_EQ(x.Files[0].Base, QStringLiteral("100,00"));
}

TEST_F(Factura, AcceptanceRefusesABaseOrRateThatIsNoAmount) {
  const DadesFactura d = factura(client(), {{"100", "16"}, {"50", "7"}});
  ASSERT_EQ(comprovarFactura(ctx, d), QString());
  // These texts use the characters of a number but can't be read as one, unlike the lone comma
  // that counts as 0 in the withholding box. They are put in without leaving the box, so
  // acceptance has to catch them itself. Base, rate and surcharge share one message, which numbers
  // the row from 1.
  const std::function<void(DadesFactura&)> canvis[] = {
      [](DadesFactura& x) { x.Files[1].Base = QStringLiteral("1,2,3"); },
      [](DadesFactura& x) { x.Files[1].IVA = QStringLiteral(",,"); },
      [](DadesFactura& x) { x.Files[1].Reeq = QStringLiteral("1..5"); }};
  for (const auto& canvi : canvis) {
    DadesFactura x = d;
    canvi(x);
    EXPECT_EQ(
        comprovarFactura(ctx, x),
        QStringLiteral("La base imposable 2 té un import o un percentatge que no és numèric."));
  }
}

}  // namespace
