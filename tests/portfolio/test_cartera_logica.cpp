/*
 * Checks how due items are booked, from the ledger lines of a single item to a whole booking
 * across the accounting and invoicing databases. The line builders take plain values and are
 * tested without a database. The database tests insert items, list them with llistarCartera, hand
 * them over with omplirSeleccio and let Comptabilitzar post the entries and mark the items; the
 * checks then read the entries, the monthly balances and the item rows. Several tests provoke a
 * failure midway, because the two databases must agree: entries and marks are both there, or
 * neither is.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "portfolio/CarteraLogica.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::BaseDadesTest;

// Fixed invoice, instalment and due date, so the concept text of the lines can be written out:
// "Fra 125 V215/03/99" is invoice 125, V, instalment 2 and the date 15/03/99 with nothing in
// between.
Venciment venciment(const QString& codi, double import, bool descomptat = false) {
  Venciment v;
  v.Factura = 125;
  v.NumVenciment = 2;
  v.DataVenciment = QDate(1999, 3, 15);
  v.Codi = codi;
  v.Import = import;
  v.Descomptat = descomptat;
  return v;
}

// A ledger line as a test expects it, with the debit in deure and the credit in haver. The texts
// are UTF-8 literals that comparar converts.
struct Esperada {
  int apunt;
  const char* subcompte;
  double deure;
  double haver;
  const char* concepte;
  const char* contrapartida;
};

void comparar(const QList<LiniaReserva>& linies, const std::vector<Esperada>& esperades) {
  // Guards the indexing below. A fatal assertion leaves just this helper, so the calling test
  // carries on with its next comparison.
  ASSERT_EQ(linies.size(), static_cast<qsizetype>(esperades.size()));
  for (size_t i = 0; i < esperades.size(); ++i) {
    const LiniaReserva& l = linies.at(static_cast<qsizetype>(i));
    const Esperada& e = esperades[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(l.Apunt, e.apunt);
    EXPECT_EQ(l.Subcompte, QString::fromUtf8(e.subcompte));
    EXPECT_DOUBLE_EQ(l.Deure, e.deure);
    EXPECT_DOUBLE_EQ(l.Haver, e.haver);
    EXPECT_EQ(l.Concepte, QString::fromUtf8(e.concepte));
    EXPECT_EQ(l.Contrapartida, QString::fromUtf8(e.contrapartida));
  }
}

TEST(LiniesReserva, CobramentsIPagaments) {
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.Interessos = QStringLiteral("6260000");
  // A collection credits the customer and debits cash. The first line has no counterpart account;
  // the later ones name the customer.
  comparar(liniesCobrament(venciment(QStringLiteral("4300001"), 100), d, 0, 7),
           {{1, "4300001", 0, 100, "Cob. Fra 125 V215/03/99", ""},
            {2, "5700000", 100, 0, "Cob. Fra 125 V215/03/99", "4300001"}});
  // Interest adds a second pair that credits cash with 12.5 and debits the interest account. It
  // leaves the 100 of the first pair untouched, so both pairs balance on their own.
  comparar(liniesCobrament(venciment(QStringLiteral("4300001"), 100), d, 12.5, 7),
           {{1, "4300001", 0, 100, "Cob. Fra 125 V215/03/99", ""},
            {2, "5700000", 100, 0, "Cob. Fra 125 V215/03/99", "4300001"},
            {3, "5700000", 0, 12.5, "Int.Cob.Fra 125 V215/03/99", "4300001"},
            {4, "6260000", 12.5, 0, "Int.Cob.Fra 125 V215/03/99", "4300001"}});
  // For a supplier the first pair swaps sides, while the interest pair keeps its sides and its
  // Int.Cob. text.
  d.DeClients = false;
  comparar(liniesCobrament(venciment(QStringLiteral("4000001"), 100), d, 12.5, 7),
           {{1, "4000001", 100, 0, "Pag. Fra 125 V215/03/99", ""},
            {2, "5700000", 0, 100, "Pag. Fra 125 V215/03/99", "4000001"},
            {3, "5700000", 0, 12.5, "Int.Cob.Fra 125 V215/03/99", "4000001"},
            {4, "6260000", 12.5, 0, "Int.Cob.Fra 125 V215/03/99", "4000001"}});
  // Empty, unreadable and zero texts are read as interest 0, and then the interest pair is left
  // out instead of being written with zeros.
  for (const char* buit : {"", "abc", "0"})
    EXPECT_EQ(liniesCobrament(venciment(QStringLiteral("4000001"), 100), d,
                              importInteres(QString::fromUtf8(buit)), 7)
                  .size(),
              2)
        << buit;
}

TEST(LiniesReserva, EfectesDescomptatsArribenAlVenciment) {
  struct Cas {
    bool clients;
    const char* codi;
    int digits;
    const char* efectes;
    const char* banc;
  };
  // The bills account takes the first three digits of the item's account, with the third changed
  // to 1, and is padded with zeros to the digits in use: 4300001 gives 4310000, and with 5 digits
  // 43001 gives 43100. The bank account is 5208 padded the same way, 52080 or 520800000000.
  const Cas casos[] = {{true, "4400001", 7, "4410000", "5208000"},
                       {true, "4300001", 7, "4310000", "5208000"},
                       {false, "4100001", 7, "4110000", "5208000"},
                       {false, "4000001", 7, "4010000", "5208000"},
                       {true, "43001", 5, "43100", "52080"},
                       {true, "430000000001", 12, "431000000000", "520800000000"}};
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.codi);
    DadesReserva d;
    d.DeClients = c.clients;
    d.SubcCaixa = QStringLiteral("5700000");
    const double a = 100;
    // Settling a discounted bill moves the amount between the bills account and the bank account.
    // Cash is set above but must not appear in the lines.
    comparar(
        liniesCobrament(venciment(QString::fromUtf8(c.codi), a, true), d, 0, c.digits),
        {{1, c.efectes, c.clients ? 0 : a, c.clients ? a : 0, "Efectes Fra 125 V215/03/99", c.codi},
         {2, c.banc, c.clients ? a : 0, c.clients ? 0 : a, "Efectes Fra 125 V215/03/99", c.codi}});
  }
}

TEST(LiniesReserva, Descompte) {
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5720000");
  d.TPInteres = QStringLiteral("5");  // never read by the discount
  // Four lines in two movements: the debt passes from the customer to the bills account, and the
  // bank account is credited against cash. For a supplier the corresponding lines swap sides.
  comparar(liniesDescompte(venciment(QStringLiteral("4300001"), 100), d, 7),
           {{1, "4300001", 0, 100, "Efectes Fra 125 V215/03/99", ""},
            {2, "4310000", 100, 0, "Efectes Fra 125 V215/03/99", "4300001"},
            {3, "5208000", 0, 100, "Efectes Fra 125 V215/03/99", "4300001"},
            {4, "5720000", 100, 0, "Cob. Fra 125 V215/03/99", "4300001"}});
  d.DeClients = false;
  comparar(liniesDescompte(venciment(QStringLiteral("4100001"), 100), d, 7),
           {{1, "4100001", 100, 0, "Efectes Fra 125 V215/03/99", ""},
            {2, "4110000", 0, 100, "Efectes Fra 125 V215/03/99", "4100001"},
            {3, "5208000", 100, 0, "Efectes Fra 125 V215/03/99", "4100001"},
            {4, "5720000", 0, 100, "Pag. Fra 125 V215/03/99", "4100001"}});
}

class CarteraTest : public BaseDadesTest {
 protected:
  // The base fixture must be set up first, since the company and accounts go into its databases,
  // and ctx is read once the company is there. Two customers get master data; a test uses 4300009
  // as one that has none.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVES"), 7, false);
    afegirComptes({"430", "4300001", "4300002", "570", "5700000", "626", "6260000"});
    ctx = ContextCartera::deEstat();
    for (int c : {4300001, 4300002})
      ASSERT_TRUE(data::executar(facturacio(),
                                 QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", "
                                                "\"CodiDeClient\", \"Nom\") VALUES (1, ?, ?)"),
                                 {c, QStringLiteral("CLIENT %1").arg(c)}));
  }

  // A due item of the working year's customer invoice `factura`.
  void afegirVenciment(int factura, int venciment, int codi, double import, bool cobrada = false,
                       bool descomptat = false, bool comptabilitzat = false) {
    // The due date follows the instalment number: 10 plus the instalment in March 2026, so
    // instalment 1 falls on the 11th and 2 on the 12th. Entry dates and month balances in the
    // tests depend on this.
    QString error;
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", "
                       "\"DataFactura\", \"Venciment\", \"FacturaClient\", \"Codi\", "
                       "\"DataVenciment\", \"ImportVenciment\", \"Cobrada/Pagada\", "
                       "\"Comptabilitzat\", \"Descomptat\", \"UltimaRemesa\") VALUES (1, ?, 0, ?, "
                       "?, 1, ?, ?, ?, ?, ?, ?, 0)"),
        {factura, QStringLiteral("2026-02-01"), venciment, codi,
         QDate(2026, 3, 10 + venciment).toString(Qt::ISODate), import, cobrada ? 1 : 0,
         comptabilitzat ? 1 : 0, descomptat ? 1 : 0},
        &error))
        << error.toStdString();
  }

  // Adds the invoice header, not yet collected. Comptabilitzar is expected to mark it once the
  // invoice has no open instalment left.
  void afegirFactura(int factura, int codi) {
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("INSERT INTO \"Històric Factures Clients\" "
                                              "(\"Empresa\", \"Factura\", \"Esp\", \"Data\", "
                                              "\"CodiDeClient\", \"Cobrada\") VALUES (1, ?, 0, "
                                              "'2026-02-01', ?, 0)"),
                               {factura, codi}));
  }

  // Lifts the pending-only filter that default criteria have, so collected items are listed too.
  CriterisCartera totes() const {
    CriterisCartera c;
    c.PCobrar = false;
    return c;
  }

  int compta(QSqlDatabase db, const QString& sql) const {
    return data::valor(db, sql, {}, 0).toInt();
  }

  ContextCartera ctx;
};

TEST_F(CarteraTest, FiltresIRangs) {
  afegirVenciment(10, 1, 4300001, 100);
  afegirVenciment(11, 1, 4300002, 50, true);
  afegirVenciment(12, 1, 4300009, 7);  // customer missing from the master data

  CriterisCartera c;  // pending only
  // The default criteria drop invoice 11, which is collected. Invoice 12 is absent from the list
  // because its customer has no master data, yet its 7 still counts in the total: 100 + 7.
  EXPECT_EQ(llistarCartera(ctx, c, QStringLiteral("Factura")).size(), 1);
  EXPECT_DOUBLE_EQ(totalCartera(ctx, c), 107);  // the total counts the unjoined item

  c = totes();
  // From here on the local list hides the method totes, so the criteria have to be taken from it
  // first. Sorting by the collected flag puts the pending item at 0 and invoice 11 at 1.
  const QList<Venciment> totes = llistarCartera(ctx, c, QStringLiteral("Cobrada/Pagada"));
  ASSERT_EQ(totes.size(), 2);
  EXPECT_EQ(totes.at(1).Nom, QStringLiteral("CLIENT 4300002"));

  // An unreadable limit is no limit: with abc and 99/99/99 ignored, the customer range alone
  // leaves one item.
  c.ClientI = QStringLiteral("4300002");
  c.FacturaF = QStringLiteral("abc");  // not a number: no limit
  c.DataVF = QStringLiteral("99/99/99");
  EXPECT_EQ(llistarCartera(ctx, c, QStringLiteral("DataVenciment")).size(), 1);
  // Both listed items fall due on 11/03/26, so a first date of the 12th leaves none.
  c.ClientI = QStringLiteral("430");
  c.DataVI = QStringLiteral("12/03/26");
  EXPECT_EQ(llistarCartera(ctx, c, QStringLiteral("DataVenciment")).size(), 0);
  // Turns to the supplier side, which has no items here, so its total must be 0.
  c.Cobrar = false;
  EXPECT_DOUBLE_EQ(totalCartera(ctx, c), 0);

  // Ranges default to the items of the kind and set.
  const ParametresInicials p = parametresInicials(ctx, true, false);
  // The proposed ranges come from the stored items: invoices 10 to 12, the one without master data
  // included, and the earliest due date. With no supplier items the upper invoice falls back to
  // 9999999.
  EXPECT_EQ(p.FacturaI, QStringLiteral("10"));
  EXPECT_EQ(p.FacturaF, QStringLiteral("12"));
  EXPECT_EQ(p.DataVI, QStringLiteral("11/03/26"));
  EXPECT_EQ(parametresInicials(ctx, false, false).FacturaF, QStringLiteral("9999999"));
}

TEST_F(CarteraTest, ComprovacionsDelTraspas) {
  // The items share one customer and invoice date, so the cases differ in the flags for
  // discounted, collected and booked.
  auto v = [](int factura, bool desc, bool cob, bool compt) {
    Venciment x;
    x.Factura = factura;
    x.DataFactura = QDate(2026, 2, 1);
    x.Codi = QStringLiteral("4300001");
    x.Descomptat = desc;
    x.Cobrada = cob;
    x.Comptabilitzat = compt;
    return x;
  };
  // The invoice itself has no entry in the ledger yet, which blocks its instalments. The number is
  // repeated per item, so two items of invoice 12 list it twice.
  EXPECT_EQ(comprovarSeleccio(ctx, {v(12, false, false, false), v(12, false, false, false)}, false),
            QStringLiteral("Les factures ' (12)  (12) ' encara no han estat comptabilitzades. "
                           "Primer s'han de comptabilitzar per poder cobrar o descomptar els "
                           "venciments"));
  // Gives invoice 12 an entry of type F, which makes it count as booked and lets the following
  // cases reach the other checks.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", "
                                            "\"Apunt\", \"Esp\", \"AnyTreball\", \"Subcompte\", "
                                            "\"Factura\", \"TipusAssentament\") VALUES (1, 1, 1, "
                                            "0, 2026, '4300001', 12, 'F')")));
  // Both items are already collected as well, but mixing discounted and undiscounted ones is what
  // gets reported.
  EXPECT_TRUE(comprovarSeleccio(ctx, {v(12, true, true, false), v(12, false, true, false)}, false)
                  .contains(QStringLiteral("per seperat")));
  EXPECT_EQ(comprovarSeleccio(ctx, {v(12, false, true, false)}, false),
            QStringLiteral("No es poden cobrar venciments que ja estan cobrats."));
  EXPECT_EQ(comprovarSeleccio(ctx, {}, false), QStringLiteral("No s'ha seleccionat cap venciment"));
  // One item already booked is enough to refuse the whole selection. An empty message, as in the
  // last case, means the selection may go on.
  EXPECT_EQ(comprovarSeleccio(ctx, {v(12, false, false, false), v(12, false, false, true)}, false),
            QStringLiteral("No es poden marcar els ja comptabilitzats."));
  EXPECT_EQ(comprovarSeleccio(ctx, {v(12, false, false, false)}, false), QString());
}

TEST_F(CarteraTest, Validacio) {
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.Interessos = QStringLiteral("6260000");
  // The working year is 2026, so a date in 2025 is refused. An empty date is accepted, and the
  // booking then uses the due date.
  d.DataR = QStringLiteral("01/01/25");
  EXPECT_EQ(validarReserva(ctx, d).Missatge,
            QStringLiteral("L'Any de treball es diferent al de la data de registre."));
  d.DataR.clear();
  EXPECT_TRUE(validarReserva(ctx, d).buit());
  // 5799999 is not in the chart of accounts. The same value passes once Descomptats is set without
  // interest, because the settlement does not use cash then; with an interest of 3 the accounts
  // are checked again.
  d.SubcCaixa = QStringLiteral("5799999");
  EXPECT_EQ(validarReserva(ctx, d).Titol, QStringLiteral("Veltara"));
  d.Descomptats = true;  // no cash subaccount is asked for
  EXPECT_TRUE(validarReserva(ctx, d).buit());
  d.TPInteres = QStringLiteral("3");
  d.Interessos = QStringLiteral("6269999");
  EXPECT_FALSE(validarReserva(ctx, d).buit());
  // An interest that is no amount is refused, not booked as none.
  d.SubcCaixa = QStringLiteral("5700000");
  d.Interessos = QStringLiteral("6260000");
  // Text that is not an amount has to stop the booking here: importInteres reads abc as 0, so the
  // interest would otherwise be dropped in silence.
  for (const char* text : {"12,5.3", "abc", "1.23.4"}) {
    d.TPInteres = QString::fromLatin1(text);
    EXPECT_EQ(validarReserva(ctx, d).Missatge,
              QStringLiteral("L'import dels interessos no és correcte: ") + d.TPInteres)
        << text;
  }
  // Blank and 0 mean no interest, and both a decimal point and the Catalan form with thousands are
  // accepted.
  for (const char* text : {"", " ", "0", "12.5", "1.234,5"}) {
    d.TPInteres = QString::fromLatin1(text);
    EXPECT_TRUE(validarReserva(ctx, d).buit()) << text;
  }
}

TEST_F(CarteraTest, CobramentDeDosVenciments) {
  afegirVenciment(20, 1, 4300001, 100);
  afegirVenciment(20, 2, 4300001, 60.25);
  afegirVenciment(21, 1, 4300002, 30);
  afegirVenciment(21, 2, 4300002, 30);
  afegirFactura(20, 4300001);
  afegirFactura(21, 4300002);
  // An earlier entry numbered 7 makes the new ones start at 8, which shows that numbering
  // continues from what the ledger holds.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", "
                                            "\"Apunt\", \"Esp\", \"AnyTreball\") VALUES (1, 7, 1, "
                                            "0, 2026)")));
  CriterisCartera c = totes();
  QList<Venciment> llista = llistarCartera(ctx, c, QStringLiteral("Factura"));
  ASSERT_EQ(llista.size(), 4);
  // Both instalments of invoice 20 and the first of invoice 21.
  ASSERT_TRUE(omplirSeleccio(ctx, {llista.at(0), llista.at(1), llista.at(2)}));
  EXPECT_EQ(llegirSeleccio(ctx).size(), 3);

  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.TipusPagament = QStringLiteral("EFECTIU");
  int avisos = 0;
  // The progress callback fires twice per item here, six times for three items, and each item gets
  // an entry of its own.
  const ResultatReserva r = Comptabilitzar(ctx, d, [&](int, int, const QString&) { ++avisos; });
  ASSERT_TRUE(r.Ok) << r.Missatge.toStdString();
  EXPECT_EQ(r.Assentaments, 3);
  EXPECT_EQ(avisos, 6);

  QSqlQuery q(comptabilitat());
  // One row per entry, holding two lines whose debit and credit agree. No registration date was
  // given, so an entry takes its item's due date: 11, 12 and 11 March.
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT \"Assentament\", SUM(\"Deure\"), SUM(\"Haver\"), MIN(\"Data\"), COUNT(*) FROM "
      "\"Apunts\" WHERE \"TipusAssentament\" = 'C' GROUP BY \"Assentament\" ORDER BY 1")));
  const QStringList dates{QStringLiteral("2026-03-11"), QStringLiteral("2026-03-12"),
                          QStringLiteral("2026-03-11")};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8 + i);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), q.value(2).toDouble());
    EXPECT_EQ(q.value(3).toString(), dates.at(i));
    EXPECT_EQ(q.value(4).toInt(), 2);
  }
  // The March debit of cash is 100 + 60.25 + 30 = 190.25, and the parent account 570 carries the
  // same sum. On the credit side 4300001 has 160.25 and its parent 430 the full 190.25.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD03")), 190.25);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("570"), QStringLiteral("SD03")), 190.25);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SH03")), 160.25);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SH03")), 190.25);

  // The three booked items keep the cash account and payment type they were booked with; with no
  // interest CompteDemores is stored as '0' and not left empty.
  EXPECT_EQ(compta(facturacio(),
                   QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE \"Cobrada/Pagada\" = 1 "
                                  "AND \"Comptabilitzat\" = 1 AND \"Descomptat\" = 0 AND "
                                  "\"CompteCaixa\" = '5700000' AND \"TipusPagament\" = 'EFECTIU' "
                                  "AND \"CompteDemores\" = '0'")),
            3);
  // Stored as text in the short day/month/year form: instalment 2 takes its due date, 12/03/26.
  EXPECT_EQ(
      data::valor(facturacio(), QStringLiteral("SELECT \"DataRegistre\" FROM \"Cartera\" "
                                               "WHERE \"Factura\" = 20 AND \"Venciment\" = 2"))
          .toString(),
      QStringLiteral("12/03/26"));
  // Invoice 20 has no open instalment left; invoice 21 still has one.
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT \"Factura\" FROM \"Històric Factures "
                                                "Clients\" WHERE \"Cobrada\" = 1")),
            20);
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Històric Factures "
                                                "Clients\" WHERE \"Cobrada\" = 1")),
            1);
}

TEST_F(CarteraTest, UnaFalladaDeixaLesDuesBasesIntactes) {
  afegirVenciment(20, 1, 4300001, 100);
  afegirVenciment(20, 2, 4300001, 60);
  afegirFactura(20, 4300001);
  CriterisCartera c = totes();
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, c, QStringLiteral("Factura"))));
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");

  // A failure in either database, on the second item.
  const struct {
    // The database where the trigger is installed and later dropped. The booking works on both
    // databases whichever one fails.
    QSqlDatabase db;
    QString trigger;
  } casos[] = {
      {comptabilitat(),
       QStringLiteral(
           "CREATE TRIGGER \"falla\" BEFORE INSERT ON \"Apunts\" WHEN NEW.\"Assentament\" "
           "= 2 BEGIN SELECT RAISE(ABORT, 'disc ple'); END")},
      {facturacio(),
       QStringLiteral("CREATE TRIGGER \"falla\" BEFORE UPDATE ON \"Cartera\" WHEN "
                      "OLD.\"Venciment\" = 2 BEGIN SELECT RAISE(ABORT, 'disc ple'); END")}};
  // Each trigger aborts on the second item, so work done for the first has to be undone. The
  // selection is filled once, before the loop, so a failed booking must also leave it usable for
  // the second case.
  for (const auto& cas : casos) {
    ASSERT_TRUE(data::executar(cas.db, cas.trigger));
    const ResultatReserva r = Comptabilitzar(ctx, d);
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(r.Missatge.contains(QStringLiteral("disc ple")));
    EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")), 0);
    EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD03")), 0);
    // No account with this title may remain in the chart after the rollback, so accounts are
    // covered as well as entries and balances.
    EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Pla\" WHERE "
                                                     "\"Titol\" = '**Inexistent**'")),
              0);
    EXPECT_EQ(
        compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE "
                                            "\"Cobrada/Pagada\" = 1 OR \"Comptabilitzat\" = 1")),
        0);
    EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Històric Factures "
                                                  "Clients\" WHERE \"Cobrada\" = 1")),
              0);
    ASSERT_TRUE(data::executar(cas.db, QStringLiteral("DROP TRIGGER \"falla\"")));
  }
}

TEST_F(CarteraTest, DescompteIEspecialsEnLaSevaSerie) {
  afegirVenciment(30, 1, 4300001, 80);
  // afegirVenciment writes Esp 0, so the item is moved to the special series here, and the
  // criteria must ask for that series to find it.
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("UPDATE \"Cartera\" SET \"Esp\" = 1")));
  CriterisCartera c = totes();
  c.Especial = true;
  QList<Venciment> llista = llistarCartera(ctx, c, QStringLiteral("Factura"));
  ASSERT_EQ(llista.size(), 1);
  ASSERT_TRUE(omplirSeleccio(ctx, llista));
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.Marcar = false;
  d.MarcarDescomptats = true;
  // A given date overrides the due date: the item falls due on 11 March but is booked on 20 April,
  // so the month 04 balances move.
  d.DataR = QStringLiteral("20/04/26");
  const ResultatReserva r = Comptabilitzar(ctx, d);
  ASSERT_TRUE(r.Ok) << r.Missatge.toStdString();
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE "
                                                   "\"Esp\" = 1 AND \"Assentament\" = 1 AND "
                                                   "\"Data\" = '2026-04-20'")),
            4);
  // The special series keeps its totals in the columns starting with N. The S column of cash must
  // stay at 0 even though this entry debits cash with 80.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5208000"), QStringLiteral("NH04")), 80);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4310000"), QStringLiteral("ND04")), 80);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD04")), 0);
  // Of the three flags discounting sets Descomptat alone; the bill stays uncollected and unbooked,
  // so that it can be settled later.
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE "
                                                "\"Descomptat\" = 1 AND \"Cobrada/Pagada\" = 0 AND "
                                                "\"Comptabilitzat\" = 0 AND \"DataRegistre\" = "
                                                "'20/04/26'")),
            1);
}

}  // namespace

namespace {

// With neither action chosen the booking is refused and the item stays as it
// was: only the entry that books an item marks it.
TEST_F(CarteraTest, PagamentDeProveidorISenseComptabilitzar) {
  // An item whose party has no master data is left out of the list, as FiltresIRangs shows for
  // customers, so the supplier goes in first.
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("INSERT INTO \"Proveïdors\" (\"Empresa\", "
                                            "\"CodiDeProveïdor\", \"Nom\") VALUES (1, 4000001, "
                                            "'PROVEÏDOR')")));
  struct Cas {
    bool marcar;
    // Half of the ledger lines expected, as the check multiplies by two: 2 means four lines, the
    // payment pair and the interest pair.
    int apunts;
    int pagada;
    int estat;  // Cobrada/Pagada + 10 * Comptabilitzat
    // Interest account and interest amount joined by a bar. Joining with NULL gives NULL in SQL,
    // so untouched columns read back as an empty text.
    const char* demores;
  };
  for (const Cas& cas : {Cas{false, 0, 0, 0, ""}, Cas{true, 2, 1, 11, "6260000|2.5"}}) {
    SCOPED_TRACE(cas.marcar);
    // The rows are rebuilt on each pass, so the second case does not depend on what the first
    // left.
    ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Cartera\"")));
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", "
                       "\"DataFactura\", \"Venciment\", \"FacturaClient\", \"Codi\", "
                       "\"DataVenciment\", \"ImportVenciment\", \"Cobrada/Pagada\", "
                       "\"Comptabilitzat\", \"Descomptat\") VALUES (1, 40, 0, '2026-01-10', 1, 0, "
                       "4000001, '2026-02-10', 75, 0, 0, 0)")));
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("DELETE FROM \"Històric Factures Proveïdors\"")));
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("INSERT INTO \"Històric Factures Proveïdors\" "
                                              "(\"Empresa\", \"Factura\", \"Esp\", \"Data\", "
                                              "\"CodiDeProveïdor\", \"Pagada\") VALUES (1, 40, 0, "
                                              "'2026-01-10', 4000001, 0)")));
    CriterisCartera c = totes();
    c.Cobrar = false;
    const QList<Venciment> llista = llistarCartera(ctx, c, QStringLiteral("Nom"));
    ASSERT_EQ(llista.size(), 1);
    ASSERT_TRUE(omplirSeleccio(ctx, llista));
    DadesReserva d;
    d.DeClients = false;
    d.SubcCaixa = QStringLiteral("5700000");
    d.Marcar = cas.marcar;
    d.TPInteres = QStringLiteral("2,5");
    d.Interessos = QStringLiteral("6260000");
    // Comptabilitzar refuses by itself, without relying on the caller having validated, and both
    // give the same message.
    const ResultatReserva r = Comptabilitzar(ctx, d);
    EXPECT_EQ(r.Ok, cas.marcar);
    EXPECT_EQ(validarReserva(ctx, d).buit(), cas.marcar);
    if (!cas.marcar) {
      EXPECT_EQ(r.Missatge,
                QStringLiteral("No s'ha triat cap acció: cal marcar \"Marcar com a pagats i "
                               "comptabilitzar\" o \"Marcar com a descomptats i comptabilitzar\". "
                               "Sense cap acció no es comptabilitza ni es marca cap venciment."));
      EXPECT_EQ(validarReserva(ctx, d).Missatge, r.Missatge);
    }
    if (cas.marcar) {
      // The supplier is debited 75, and V110/02/26 in the concept is instalment 1 followed by its
      // due date 10/02/26.
      EXPECT_EQ(compta(comptabilitat(),
                       QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE \"Subcompte\" = "
                                      "'4000001' AND \"Deure\" = 75 AND \"Concepte\" = 'Pag. Fra "
                                      "40 V110/02/26'")),
                1);
    }
    EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")),
              cas.apunts * 2);
    EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT \"Cobrada/Pagada\" + 10 * "
                                                  "\"Comptabilitzat\" FROM \"Cartera\"")),
              cas.estat);
    EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT \"Pagada\" FROM \"Històric Factures "
                                                  "Proveïdors\"")),
              cas.pagada);
    EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT \"CompteDemores\" || '|' || "
                                                       "\"Descomptes\" FROM \"Cartera\""))
                  .toString(),
              QString::fromUtf8(cas.demores));
  }
}

// A discounted bill that is neither collected nor discounted again keeps its
// state; the refusal names only the action its dialog offers.
TEST_F(CarteraTest, ABookingWithNoActionLeavesADiscountedBillDiscounted) {
  afegirVenciment(20, 1, 4300001, 100, false, true);
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, totes(), QStringLiteral("Venciment"))));
  DadesReserva d;
  d.Descomptats = true;
  d.Marcar = false;
  const ResultatReserva r = Comptabilitzar(ctx, d);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Missatge, QStringLiteral("No s'ha triat cap acció: cal marcar \"Marcar com a "
                                       "cobrats i comptabilitzar\". Sense cap acció no es "
                                       "comptabilitza ni es marca cap venciment."));
  // The value 1 is Descomptat still set plus ten times a Comptabilitzat of 0.
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT \"Descomptat\" + 10 * "
                                                "\"Comptabilitzat\" FROM \"Cartera\"")),
            1);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")), 0);
}

}  // namespace

namespace {

TEST(ImportsCartera, TypedInTheCatalanFormAndShownInIt) {
  // A lone point is read by what follows it: 12.5 and 1234.56 have a decimal point, while in 1.234
  // three digits follow and it separates thousands. 0,005 rounds up to 0.01, and empty or
  // unreadable text gives 0.
  const std::pair<const char*, double> llegits[] = {{"12,5", 12.5},
                                                    {" 1.234,5 ", 1234.5},
                                                    {"-3,25", -3.25},
                                                    {"0,005", 0.01},
                                                    {"", 0},
                                                    {"abc", 0},
                                                    {"0", 0},
                                                    {"12.5", 12.5},
                                                    {"1234.56", 1234.56},
                                                    {"1.234", 1234}};
  for (const auto& [text, valor] : llegits)
    EXPECT_DOUBLE_EQ(importInteres(QString::fromLatin1(text), 2), valor) << text;
  EXPECT_EQ(textImportCartera(importInteres(QStringLiteral("12.5"), 2), 2),
            QStringLiteral("12,50"));
  // Whole units: rounded once from what was typed (12,45 is 12, never 12,5 then 13).
  EXPECT_DOUBLE_EQ(importInteres(QStringLiteral("12,45"), 0), 12);
  EXPECT_DOUBLE_EQ(importInteres(QStringLiteral("12.5"), 0), 13);
  EXPECT_EQ(textImportCartera(12.5, 2), QStringLiteral("12,50"));
  // At zero decimals 1234.5 is rounded to 1235 and shown with its thousands point. An absent
  // amount gives an empty text.
  EXPECT_EQ(textImportCartera(1234.5, 0), QStringLiteral("1.235"));
  EXPECT_EQ(textImportCartera(std::nullopt, 2), QString());
  // What is shown reads back as the same amount.
  EXPECT_DOUBLE_EQ(importInteres(textImportCartera(12.5, 2), 2), 12.5);
}

TEST_F(CarteraTest, AnItemThatCannotBeMarkedBooksNothing) {
  struct Cas {
    const char* nom;
    const char* canvi;  // what happened to item 2 after the hand-over
    bool descompte;
  } casos[] = {
      {"cobrat", "UPDATE \"Cartera\" SET \"Cobrada/Pagada\" = 1 WHERE \"Venciment\" = 2", false},
      {"comptabilitzat", "UPDATE \"Cartera\" SET \"Comptabilitzat\" = 1 WHERE \"Venciment\" = 2",
       false},
      {"esborrat", "DELETE FROM \"Cartera\" WHERE \"Venciment\" = 2", false},
      {"ja descomptat", "UPDATE \"Cartera\" SET \"Descomptat\" = 1 WHERE \"Venciment\" = 2", true},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("DELETE FROM \"Cartera\"")));
    afegirVenciment(20, 1, 4300001, 100);
    afegirVenciment(20, 2, 4300001, 60);
    ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, totes(), QStringLiteral("Venciment"))));
    // The change comes after the hand-over, so the selection still describes item 2 as it was.
    // Marking must find out that the stored row no longer fits, or is gone.
    ASSERT_TRUE(data::executar(facturacio(), QString::fromLatin1(c.canvi)));
    DadesReserva d;
    d.SubcCaixa = QStringLiteral("5700000");
    // A case runs either collecting or discounting; the last one needs discounting, since its
    // obstacle is a bill already discounted.
    d.Marcar = !c.descompte;
    d.MarcarDescomptats = c.descompte;
    const ResultatReserva r = Comptabilitzar(ctx, d);
    EXPECT_FALSE(r.Ok);
    // The message names the item by invoice and instalment. Nothing is wrong with item 1, yet its
    // entry and marks must not remain either, since a booking goes through whole or not at all.
    EXPECT_TRUE(r.Missatge.contains(QStringLiteral("20 V2"))) << r.Missatge.toStdString();
    EXPECT_TRUE(r.Missatge.contains(QStringLiteral("no s'ha pogut marcar")));
    EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")), 0);
    EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD03")), 0);
    // Item 1 keeps its state too.
    EXPECT_EQ(
        compta(facturacio(), QStringLiteral("SELECT \"Cobrada/Pagada\" + \"Comptabilitzat\" + "
                                            "\"Descomptat\" FROM \"Cartera\" WHERE "
                                            "\"Venciment\" = 1")),
        0);
  }
}

TEST_F(CarteraTest, EntriesThatCannotBeCommittedPutTheMarksBack) {
  afegirVenciment(20, 1, 4300001, 100);
  afegirFactura(20, 4300001);
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, totes(), QStringLiteral("Factura"))));
  // A deferred constraint fails the accounting commit itself, after the marks
  // were committed.
  for (const char* sql :
       {"PRAGMA foreign_keys = ON", "CREATE TABLE \"Pare\" (\"Id\" INTEGER PRIMARY KEY)",
        "CREATE TABLE \"Fill\" (\"Id\" INTEGER REFERENCES \"Pare\" (\"Id\") DEFERRABLE "
        "INITIALLY DEFERRED)",
        "CREATE TRIGGER \"falla\" AFTER INSERT ON \"Apunts\" BEGIN INSERT INTO \"Fill\" VALUES "
        "(7); END"})
    ASSERT_TRUE(data::executar(comptabilitat(), QString::fromLatin1(sql))) << sql;
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  // Each ledger insert adds a row 7 to Fill with no parent in Pare. The constraint is deferred, so
  // the insert passes and the violation surfaces at COMMIT; foreign_keys has to be ON, as SQLite
  // does not check otherwise.
  const ResultatReserva r = Comptabilitzar(ctx, d);
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("PRAGMA foreign_keys = OFF")));
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")), 0);
  // Putting the marks back means that the cash account is NULL again, not just that the two flags
  // are 0.
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE "
                                                "\"Cobrada/Pagada\" = 0 AND \"Comptabilitzat\" = 0 "
                                                "AND \"CompteCaixa\" IS NULL")),
            1);
  EXPECT_EQ(compta(facturacio(), QStringLiteral("SELECT \"Cobrada\" FROM \"Històric Factures "
                                                "Clients\"")),
            0);
}

TEST_F(CarteraTest, InterestOfADiscountedBillNeedsAnExistingCashSubaccount) {
  DadesReserva d;
  d.Descomptats = true;
  d.SubcCaixa = QStringLiteral("57");  // the disabled box's default
  d.Interessos = QStringLiteral("6260000");
  EXPECT_TRUE(validarReserva(ctx, d).buit());  // no interest: the box is not used
  // Interest is posted against cash, so typing one brings the cash account into use, and 57, which
  // is not in the chart, is refused.
  d.TPInteres = QStringLiteral("12,5");
  EXPECT_EQ(validarReserva(ctx, d).Missatge,
            QStringLiteral("El subcompte de caixa o el d'interessos és inexistent"));
  d.SubcCaixa = QStringLiteral("5700000");
  EXPECT_TRUE(validarReserva(ctx, d).buit());
}

TEST_F(CarteraTest, ABookingIntoAClosedYearIsFoundBeforeAnythingIsWritten) {
  afegirVenciment(20, 1, 4300001, 100);  // official, due in March 2026
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, totes(), QStringLiteral("Venciment"))));
  struct Cas {
    const char* nom;
    int tancamentEsp;  // series of the closing entry written in 2026; -1: none
    bool marcar, descomptar;
    // The year found closed, or 0 when nothing stands in the way. With no action chosen there is
    // no entry to write, so even a closed year gives 0.
    int esperat;
  } casos[] = {
      {"no closing", -1, true, false, 0},
      {"closing of the other series", 1, true, false, 0},
      {"closed year, collection", 0, true, false, 2026},
      {"closed year, discount", 0, false, true, 2026},
      {"closed year, no entry written", 0, false, false, 0},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.nom);
    ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"Apunts\"")));
    if (c.tancamentEsp >= 0) {
      // An entry of type T on the last day marks the year as closed for the series in Esp. The
      // item is in series 0, so a closing in series 1 does not count.
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                         "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", "
                         "\"Haver\", \"TipusAssentament\") VALUES (1, 9, 1, ?, 2026, "
                         "'2026-12-31', '5700000', 1, 0, 'T')"),
          {c.tancamentEsp}));
    }
    // No date is given, so the year tested is that of the item's due date, 2026.
    DadesReserva d;
    d.SubcCaixa = QStringLiteral("5700000");
    d.Marcar = c.marcar;
    d.MarcarDescomptats = c.descomptar;
    EXPECT_EQ(AnyTancatReserva(ctx, d), c.esperat);
  }
}

}  // namespace

namespace {

TEST(ImportsCartera, TheInterestIsSharedByAmountWithTheRemainderOnTheLast) {
  auto items = [](std::initializer_list<double> imports) {
    QList<Venciment> l;
    for (double i : imports) l << venciment(QStringLiteral("4300001"), i);
    return l;
  };
  struct Cas {
    double interes;
    QList<Venciment> items;
    int decimals;
    QList<double> quotes;
  };
  // A share is interest times amount over total, rounded, and the last item takes what is left: 10
  // over 100 and 50 gives 6.67 and 10 - 6.67 = 3.33. Three equal items give 3.33, 3.33 and 3.34.
  // Amounts that add up to 0 are shared evenly, and with 0 decimals an interest of 1 goes whole to
  // the first item.
  const Cas casos[] = {
      {10, items({100, 50}), 2, {6.67, 3.33}}, {10, items({1, 1, 1}), 2, {3.33, 3.33, 3.34}},
      {45, items({100, 50}), 2, {30, 15}},     {-10, items({100, 50}), 2, {-6.67, -3.33}},
      {10, items({0, 0}), 2, {5, 5}},          {12.5, items({80}), 2, {12.5}},
      {13, items({100.4, 50}), 0, {9, 4}},     {1, items({100, 50}), 0, {1, 0}},
      {0, items({100, 50}), 2, {0, 0}},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.interes);
    const QList<double> q = quotesInteres(c.interes, c.items, c.decimals);
    ASSERT_EQ(q.size(), c.quotes.size());
    double suma = 0;
    for (qsizetype i = 0; i < q.size(); ++i) {
      EXPECT_DOUBLE_EQ(q.at(i), c.quotes.at(i)) << i;
      suma += q.at(i);
    }
    // The shares must add up to the typed interest whatever the rounding did; the tolerance covers
    // floating-point sums.
    EXPECT_NEAR(suma, c.interes, 1e-9);
  }
  EXPECT_TRUE(quotesInteres(10, {}, 2).isEmpty());
}

// Paying two items with interest 10 posts 10, not 10 on each; discounting two
// bills with 45 leaves each its share, which its settlement proposes.
TEST_F(CarteraTest, TheInterestTypedIsTheBookingsShared) {
  afegirVenciment(20, 1, 4300001, 100);
  afegirVenciment(20, 2, 4300001, 50);
  afegirVenciment(21, 1, 4300002, 100);
  afegirVenciment(21, 2, 4300002, 50);
  afegirFactura(20, 4300001);
  afegirFactura(21, 4300002);
  CriterisCartera c = totes();
  // The upper limit on the customer keeps this booking to the two items of invoice 20.
  c.ClientF = QStringLiteral("4300001");
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, c, QStringLiteral("Venciment"))));
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.Interessos = QStringLiteral("6260000");
  d.TPInteres = QStringLiteral("10");
  ASSERT_TRUE(Comptabilitzar(ctx, d).Ok);
  // Posting the typed 10 on both items would give 20 here. The two entries carry 6.67 and 3.33
  // instead.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("6260000"), QStringLiteral("SD03")), 10);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SH03")), 10);
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT group_concat(\"Assentament\" || ':' || \"Deure\", "
                                       "' ') FROM (SELECT * FROM \"Apunts\" WHERE \"Subcompte\" "
                                       "= '6260000' ORDER BY \"Assentament\")"))
                .toString(),
            QStringLiteral("1:6.67 2:3.33"));
  // One query serves both invoices. The inner ORDER BY sets the order in which the shares are
  // joined.
  const QString quotes = QStringLiteral(
      "SELECT group_concat(\"Descomptes\", ' ') FROM (SELECT * FROM \"Cartera\" WHERE "
      "\"Factura\" = ? ORDER BY \"Venciment\")");
  EXPECT_EQ(data::valor(facturacio(), quotes, {20}).toString(), QStringLiteral("6.67 3.33"));

  c.ClientI = c.ClientF = QStringLiteral("4300002");
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, c, QStringLiteral("Venciment"))));
  d.Marcar = false;
  d.MarcarDescomptats = true;
  d.TPInteres = QStringLiteral("45");
  ASSERT_TRUE(Comptabilitzar(ctx, d).Ok);
  // SQLite writes whole reals with .0, hence 30.0 and 15.0: 45 * 100 / 150 = 30, and the rest is
  // 15.
  EXPECT_EQ(data::valor(facturacio(), quotes, {21}).toString(), QStringLiteral("30.0 15.0"));
  // Discounting records the shares on the bills but posts no interest, so the account still stands
  // at the 10 of the first booking.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("6260000"), QStringLiteral("SD03")), 10);

  // The second bill settled alone: its own share, once.
  c.Descomptats = true;
  c.FacturaI = QStringLiteral("21");
  QList<Venciment> segon = llistarCartera(ctx, c, QStringLiteral("Venciment"));
  ASSERT_EQ(segon.size(), 2);
  // Just the second bill is handed over, so its stored share has to travel with the selection and
  // come back in Descomptes.
  ASSERT_TRUE(omplirSeleccio(ctx, {segon.at(1)}));
  const QList<Venciment> seleccio = llegirSeleccio(ctx);
  ASSERT_EQ(seleccio.size(), 1);
  ASSERT_TRUE(seleccio.at(0).Descomptes.has_value());
  d.Descomptats = true;
  d.Marcar = true;
  d.MarcarDescomptats = false;
  // The stored 15 is turned into the text 15,00 and parsed again by the booking, which must not
  // change the amount.
  d.TPInteres = textImportCartera(seleccio.at(0).Descomptes, ctx.Decimals);
  EXPECT_EQ(d.TPInteres, QStringLiteral("15,00"));
  ASSERT_TRUE(Comptabilitzar(ctx, d).Ok);
  // The 10 of the collection plus this bill's 15. The other bill's 30 stays unposted, as that bill
  // is not part of this booking.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("6260000"), QStringLiteral("SD03")), 25);
}

// In whole units an item's amount left with a fraction by an earlier writer
// and the interest typed are rounded once where they enter the booking: the
// lines stored are those posted, and the entry balances.
TEST_F(CarteraTest, AtWholeUnitsTheBookingRoundsEveryAmountOnce) {
  // ctx belongs to this test's own fixture object, so the other tests keep their decimals.
  ctx.Decimals = 0;
  afegirVenciment(20, 1, 4300001, 100.4);
  afegirVenciment(20, 2, 4300001, 50);
  afegirFactura(20, 4300001);
  ASSERT_TRUE(omplirSeleccio(ctx, llistarCartera(ctx, totes(), QStringLiteral("Venciment"))));
  DadesReserva d;
  d.SubcCaixa = QStringLiteral("5700000");
  d.Interessos = QStringLiteral("6260000");
  d.TPInteres = QStringLiteral("12,45");
  ASSERT_TRUE(Comptabilitzar(ctx, d).Ok);
  // The column name goes in through arg, because SQL cannot bind identifiers; the subaccount is
  // bound as a value.
  auto suma = [&](const char* columna, const char* subcompte) {
    return data::valor(comptabilitat(),
                       QStringLiteral("SELECT SUM(\"%1\") FROM \"Apunts\" WHERE \"Subcompte\" = ?")
                           .arg(QString::fromLatin1(columna)),
                       {QString::fromLatin1(subcompte)})
        .toDouble();
  };
  // 100.4 enters as 100, so cash receives 100 + 50 = 150. The stored lines and the running balance
  // must agree, which fails if one of them uses the unrounded 100.4.
  EXPECT_DOUBLE_EQ(suma("Deure", "5700000"), 150);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD03")), 150);
  EXPECT_DOUBLE_EQ(suma("Haver", "4300001"), 150);
  // 12,45 becomes 12 before it is shared: 8 on the first item and 4 on the second.
  EXPECT_DOUBLE_EQ(suma("Deure", "6260000"), 12);
  EXPECT_DOUBLE_EQ(suma("Haver", "5700000"), 12);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("6260000"), QStringLiteral("SD03")), 12);
  // Counts the entries whose debit and credit differ. Exact comparison works because whole numbers
  // of this size add up without rounding error.
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM (SELECT \"Assentament\" "
                                                   "FROM \"Apunts\" GROUP BY 1 HAVING "
                                                   "SUM(\"Deure\") <> SUM(\"Haver\"))")),
            0);
}

}  // namespace
