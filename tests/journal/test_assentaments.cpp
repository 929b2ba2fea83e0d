/*
 * Checks the journal logic against real SQL tables: saving, loading, numbering and locking
 * entries, posting them into the monthly columns of the chart, and keeping templates. Most tests
 * build an Assentament in memory, save it through DesarAssentament, then read the tables directly
 * or load it again with CarregarAssentament. Refused and failed saves are judged by comparing a
 * text snapshot of the tables taken before and after. The remaining tests cover the functions that
 * read and write amounts as text and the one that balances a line, and need no database.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "journal/EntrarFactura.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Llibre.h"

namespace {

using tessimor::test::linia;

// Shared ground for the entry tests: one company, a small chart, a balanced sample entry and the
// helpers that compare stored lines with posted totals. The tests work in the year 2026, which the
// SQL of comprovarTotals has written into it.
class LogicaAssentaments : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    // Accounts come in pairs, a three-digit account and a subaccount that starts with it, so that
    // a posting can be checked at both levels: 100 on 4300001 must also appear on 430.
    afegirComptes({"430", "4300001", "400", "4000001", "572", "5720001", "600", "6000001", "700",
                   "7000001", "623", "6230001"});
  }

  // Built anew at each call, so a test that changes estat() halfway, such as switching cost
  // centres off, has the change in its next save or load.
  ContextAssentaments ctx() const { return ContextAssentaments::deEstat(); }

  // Balanced as it stands, 100 against 60 + 40. Tests that change one amount must change another
  // by as much, unless they want the save refused.
  Assentament tresLinies(QDate data = QDate(2026, 3, 15)) const {
    Assentament a;
    a.Data = data;
    a.Linies = {linia("4300001", 100, 0), linia("7000001", 0, 60), linia("5720001", 0, 40)};
    return a;
  }

  // Uses EXPECT because an ASSERT can't be used in a function that returns a value. A refused save
  // is therefore reported, but the test goes on with the result it got. The entry is taken by
  // const reference, so the number given is found only in the result.
  ResultatDesar desar(const Assentament& a) {
    ResultatDesar r = DesarAssentament(ctx(), a);
    EXPECT_TRUE(r.ok()) << r.Missatge.toStdString();
    return r;
  }

  // Also serves to read one stored number, such as the NumeroCC of a line, and not just counts.
  int comptar(const QString& sql, const QVariantList& valors = {}) const {
    return data::valor(comptabilitat(), sql, valors, 0).toInt();
  }
  int apunts() const { return comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")); }

  // Every monthly total of the chart equals the sum of the stored lines.
  void comprovarTotals() const {
    // The chart rows drive the comparison: a stored line whose subaccount matches no row of Pla is
    // not looked at. A failed ASSERT in here leaves this helper, not the test that called it.
    QSqlQuery pla(comptabilitat());
    ASSERT_TRUE(
        pla.exec(QStringLiteral("SELECT * FROM \"Pla\" WHERE \"Empresa\" = 1 AND "
                                "\"AnyTreball\" = 2026")));
    QSqlQuery linies(comptabilitat());
    // Lines are matched by prefix, so 430 sums the lines of 4300001 as well as its own. Month 0
    // stands for the opening column and takes the lines of type 'A'; months 1 to 12 leave those
    // out, or an opening entry dated 1 January would count twice. The month is cut from the ISO
    // date: characters 6 and 7 of 2026-03-15 give 3.
    linies.prepare(QStringLiteral(
        "SELECT COALESCE(SUM(\"Deure\"), 0), COALESCE(SUM(\"Haver\"), 0) FROM \"Apunts\" WHERE "
        "\"Empresa\" = 1 AND \"AnyTreball\" = 2026 AND \"Esp\" = ? AND substr(\"Subcompte\", 1, "
        "length(?)) = ? AND ((? = 0 AND \"TipusAssentament\" = 'A') OR (? > 0 AND "
        "\"TipusAssentament\" <> 'A' AND CAST(substr(\"Data\", 6, 2) AS INTEGER) = ?))"));
    while (pla.next()) {
      const QString codi = pla.value(QStringLiteral("Codi")).toString();
      for (bool oficial : {true, false})
        for (int m = 0; m <= 12; ++m) {
          // The six values follow the question marks in order: the series flag, the code twice for
          // the prefix test, and the month three times. For official March on 430 that is 0, 430,
          // 430, 3, 3, 3.
          ASSERT_TRUE(data::executar(linies, {oficial ? 0 : 1, codi, codi, m, m, m}));
          ASSERT_TRUE(linies.next());
          EXPECT_NEAR(pla.value(PlaComptes::columna(true, m, oficial)).toDouble(),
                      linies.value(0).toDouble(), 1e-9)
              << codi.toStdString() << " " << PlaComptes::columna(true, m, oficial).toStdString();
          EXPECT_NEAR(pla.value(PlaComptes::columna(false, m, oficial)).toDouble(),
                      linies.value(1).toDouble(), 1e-9)
              << codi.toStdString() << " " << PlaComptes::columna(false, m, oficial).toStdString();
        }
    }
  }

  // Every row of the tables a save writes, as text, to compare before and after.
  QStringList instantania() const {
    // Rows are listed in rowid order with the table name in front, so two snapshots are equal only
    // if the same texts stand in the same order. The supplier invoices and Cartera are not
    // included, and a null reads the same as an empty text.
    QStringList r;
    for (const auto& [db, taula] :
         {std::pair{comptabilitat(), "Apunts"}, std::pair{comptabilitat(), "AssCC"},
          std::pair{comptabilitat(), "Pla"},
          std::pair{facturacio(), "Històric Factures Clients"}}) {
      QSqlQuery q(db);
      EXPECT_TRUE(q.exec(
          QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString::fromUtf8(taula))));
      while (q.next()) {
        QStringList camps;
        for (int i = 0; i < q.record().count(); ++i) camps << q.value(i).toString();
        r << QString::fromUtf8(taula) + QLatin1Char(':') + camps.join(u'|');
      }
    }
    return r;
  }

  // The trigger is temporary, so it exists only on the connection passed in and must be dropped
  // through that same one. RAISE(ABORT) undoes just the statement that hit it and leaves an open
  // transaction open, so undoing the earlier statements is left to the code under test. The name
  // is fixed: a second fault on the same connection needs the first one dropped.
  void injectarFallada(QSqlDatabase db, const QString& quan) {
    ASSERT_TRUE(data::executar(db, QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN SELECT "
                                                  "RAISE(ABORT, 'fallada injectada'); END")
                                       .arg(quan)));
  }
};

TEST_F(LogicaAssentaments, AThreeLineEntryIsNumberedPostedLoadedAndMovedToAnotherMonth) {
  ResultatDesar r = desar(tresLinies());
  EXPECT_EQ(r.Numero, 1);
  EXPECT_EQ(r.LiniesDesades, 3);
  EXPECT_EQ(apunts(), 3);
  for (const char* codi : {"430", "4300001"})
    EXPECT_DOUBLE_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SD03")), 100);
  for (const char* codi : {"700", "7000001"})
    EXPECT_DOUBLE_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SH03")), 60);
  for (const char* codi : {"572", "5720001"})
    EXPECT_DOUBLE_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SH03")), 40);
  comprovarTotals();

  // The last argument picks the series, true for the official one. Numbers repeat between the
  // series, so the number alone does not identify an entry.
  std::optional<Assentament> a = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(a);
  // This flag, not the number, makes the next save replace the stored entry. An entry still marked
  // as new gets a fresh number even when Numero is filled in.
  EXPECT_FALSE(a->Nou);
  EXPECT_EQ(a->Data, QDate(2026, 3, 15));
  EXPECT_EQ(a->Tipus, QStringLiteral("N"));
  ASSERT_EQ(a->Linies.size(), 3);
  EXPECT_EQ(a->Linies[0].Subcompte, QStringLiteral("4300001"));
  EXPECT_EQ(a->Linies[0].Titol, QStringLiteral("TITOL 4300001"));
  EXPECT_DOUBLE_EQ(a->Linies[2].Haver, 40);

  // Moved to May with a changed amount: it keeps its number, March is empty again.
  a->Data = QDate(2026, 5, 2);
  // Both sides grow by 20, so the entry still balances: 120 against 80 + 40.
  a->Linies[0].Deure = 120;
  a->Linies[1].Haver = 80;
  r = desar(*a);
  EXPECT_EQ(r.Numero, 1);
  EXPECT_EQ(apunts(), 3);
  // Checks both levels and both sides of March, since the move has to take the old amounts out of
  // the accounts as well as the subaccounts. The comparison is exact: no rounding residue may stay
  // behind.
  for (const char* codi : {"430", "4300001", "700", "7000001", "572", "5720001"}) {
    EXPECT_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SD03")), 0.0) << codi;
    EXPECT_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SH03")), 0.0) << codi;
  }
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD05")), 120);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("7000001"), QStringLiteral("SH05")), 80);
  comprovarTotals();

  // The sample entry is new again here, so it gets the number after the highest one stored, 1 + 1.
  EXPECT_EQ(desar(tresLinies()).Numero, 2);
  EXPECT_EQ(darrerNumero(ctx(), true), 2);
  comprovarTotals();
}

TEST_F(LogicaAssentaments, TheSpecialSeriesHasItsOwnNumbersAndColumns) {
  desar(tresLinies());
  Assentament e = tresLinies(QDate(2026, 7, 1));
  e.Oficial = false;
  // The official entry 1 already exists, yet the special series starts at 1 too. The second save
  // makes another entry because e itself is not changed by the first.
  EXPECT_EQ(desar(e).Numero, 1);
  EXPECT_EQ(desar(e).Numero, 2);
  // Two special entries of 100 add up in the N column of July, while the S columns hold official
  // amounts only. The checks on March show the same from the other side.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("ND07")), 200);
  EXPECT_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SD07")), 0.0);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SD03")), 100);
  EXPECT_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("ND03")), 0.0);

  // Changing special entry 1 leaves official entry 1 alone.
  std::optional<Assentament> s = CarregarAssentament(ctx(), 1, false);
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->Oficial);
  // None of the new lines uses 4300001 or 7000001, so the save must also take the old amounts off
  // accounts that the entry no longer touches. The check of the totals at the end covers this.
  s->Linies = {linia("6000001", 10, 0), linia("5720001", 0, 10)};
  desar(*s);
  std::optional<Assentament> o = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Linies.size(), 3);
  EXPECT_EQ(darrerNumero(ctx(), false), 2);
  // Only special entries 1 and 2 exist, and a number that is not there loads as an empty optional.
  EXPECT_FALSE(CarregarAssentament(ctx(), 3, false));
  comprovarTotals();
}

TEST_F(LogicaAssentaments, EachRefusalHasItsMessageAndWritesNothing) {
  // Gives the year a line dated 1 February, which the opening entry case below needs in order to
  // come too late.
  desar(tresLinies(QDate(2026, 2, 1)));
  const QStringList abans = instantania();
  // A case is one change to a fresh, valid entry, with the reason and the exact text it must
  // produce. Starting from a valid entry makes sure that the refusal comes from that change.
  struct Cas {
    const char* nom;
    std::function<void(Assentament&)> canvi;
    MotiuDesar motiu;
    const char* missatge;
  } casos[] = {
      {"a cent off", [](Assentament& a) { a.Linies[2].Haver = 39.99; }, MotiuDesar::Saldo,
       "Per guardar l'assentament el saldo ha de ser zero."},
      {"no date", [](Assentament& a) { a.Data = QDate(); }, MotiuDesar::Data,
       "S'ha d'entrar una data de la forma dd/mm/aa"},
      {"another year", [](Assentament& a) { a.Data = QDate(2025, 12, 31); }, MotiuDesar::Any,
       "L'any de traball actual és el 2026.\nPer canviar l'any de treball escoolir l'opció "
       "'Configuració' del menú utilitats"},
      {"opening entry after a line",
       [](Assentament& a) {
         // One day after the stored line of 1 February. The same date would be accepted, because
         // an opening entry may share the earliest date of the year.
         a.Inicial = true;
         a.Data = QDate(2026, 2, 2);
       },
       MotiuDesar::DataInicial,
       "La data de l'assentament inicial ha de ser la més petita de l'exercici"},
      {"blank subaccount after a blank concept",
       [](Assentament& a) {
         // The blank concept stands on an earlier line than the blank subaccount, yet the
         // subaccount is the reason expected: it takes precedence whatever the order of the lines.
         a.Linies[1].Concepte = QStringLiteral("  ");
         a.Linies[2].Subcompte = QStringLiteral(" ");
       },
       MotiuDesar::SubcompteBlanc, "El codi de subcompte no pot estar en blanc en cap línia"},
      {"a subaccount the editor left as 0",
       [](Assentament& a) { a.Linies[0].Subcompte = QStringLiteral("0"); },
       MotiuDesar::SubcompteBlanc, "El codi de subcompte no pot estar en blanc en cap línia"},
      {"blank concept", [](Assentament& a) { a.Linies[2].Concepte.clear(); },
       MotiuDesar::ConcepteBlanc, "El concepte no pot estar en blanc en cap línia"},
  };
  for (const Cas& c : casos) {
    Assentament a = tresLinies();
    c.canvi(a);
    const ResultatDesar r = DesarAssentament(ctx(), a);
    EXPECT_EQ(r.Motiu, c.motiu) << c.nom;
    EXPECT_EQ(r.Missatge, QString::fromUtf8(c.missatge)) << c.nom;
    EXPECT_EQ(r.Titol, QStringLiteral("Tessimor")) << c.nom;
    // The snapshot was taken once before the loop, so anything written by one refusal would also
    // show up in the cases after it.
    EXPECT_EQ(instantania(), abans) << c.nom;
  }
  // Rows without an amount are not checked; a difference below a cent saves.
  Assentament a = tresLinies();
  a.Linies << linia("", 0, 0, "");
  // 100 against 60 + 39.996 leaves 0.004, which is 0.00 in cents. In the first case above, 39.99
  // leaves a whole cent and is refused.
  a.Linies[2].Haver = 39.996;
  EXPECT_TRUE(DesarAssentament(ctx(), a).ok());
}

TEST_F(LogicaAssentaments, AnOpeningEntryGoesIntoTheOpeningColumnsOfItsSeries) {
  Assentament a = tresLinies(QDate(2026, 1, 1));
  a.Inicial = true;
  desar(a);
  // A normal entry on the same day as the opening one, to show that the type and not the date
  // selects the column: this one goes to SD01, the opening entry to SDOB.
  desar(tresLinies(QDate(2026, 1, 1)));
  a.Oficial = false;
  desar(a);  // dated on the earliest line of the year
  // Two opening entries, one in each series, of three lines each. The three lines of the normal
  // entry are not counted.
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE "
                                   "\"TipusAssentament\" = 'A'")),
            6);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SDOB")), 100);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("NDOB")), 100);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD01")), 100);
  EXPECT_TRUE(existeixInicial(ctx(), true));
  EXPECT_TRUE(existeixInicial(ctx(), false));
  // The special opening entry is the first of its series, so it has number 1 although the official
  // series already has two entries.
  std::optional<Assentament> c = CarregarAssentament(ctx(), 1, false);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->Inicial);
  comprovarTotals();
}

TEST_F(LogicaAssentaments, LinesKeepTheirGridRowsAndEmptyOnesAreLeftOut) {
  Assentament a;
  a.Data = QDate(2026, 4, 1);
  // The empty row lies between two filled ones on purpose: the second amount must keep row number
  // 3 and not move up to 2.
  a.Linies = {linia("6000001", 50, 0), linia("", 0, 0, ""), linia("5720001", 0, 50)};
  desar(a);
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT \"Apunt\" FROM \"Apunts\" ORDER BY \"Apunt\"")));
  QList<int> n;
  while (q.next()) n << q.value(0).toInt();
  EXPECT_EQ(n, (QList<int>{1, 3}));
  // Loading shows them as consecutive rows.
  std::optional<Assentament> c = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Linies.size(), 2);

  // A new entry without amounts stores nothing; a stored one cleared is gone.
  Assentament buit;
  buit.Data = QDate(2026, 4, 1);
  buit.Linies = {linia("6000001", 0, 0)};
  // The save reports success although it writes nothing, so ok() does not prove that an entry
  // exists. The count below stays at the two lines stored earlier.
  EXPECT_TRUE(DesarAssentament(ctx(), buit).ok());
  EXPECT_EQ(apunts(), 2);
  // Clearing the amounts of a loaded entry amounts to deleting it: its old lines go and there are
  // none to write in their place. The postings for April must go back to zero with them.
  c->Linies[0].Deure = 0;
  c->Linies[1].Haver = 0;
  desar(*c);
  EXPECT_EQ(apunts(), 0);
  EXPECT_EQ(saldo(QStringLiteral("600"), QStringLiteral("SD04")), 0.0);
  comprovarTotals();
}

TEST_F(LogicaAssentaments, ANumberTypedIntoANewEntryNeverReplacesAStoredEntry) {
  desar(tresLinies());
  Assentament a = tresLinies(QDate(2026, 6, 1));
  a.Numero = 1;  // as if typed into the number box of a new entry
  // Number 1 is taken, and since the entry is new the typed number is ignored and the next free
  // one is used. The checks that follow show that the first entry keeps its date and its three
  // lines.
  EXPECT_EQ(desar(a).Numero, 2);
  std::optional<Assentament> u = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->Data, QDate(2026, 3, 15));
  EXPECT_EQ(apunts(), 6);
  comprovarTotals();
}

TEST_F(LogicaAssentaments, DistributionsAreWrittenUnderNewNumbersAndLoadedPerEntry) {
  // Distributions are written and loaded only while this flag is set; the last part of the test
  // switches it off.
  estat().AmbCentresCost = true;
  // A distribution of another entry already holds number 5.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", "
                                            "\"CentreCost\", \"Import\") VALUES (1, 5, 'X', 1)")));
  Assentament a;
  a.Data = QDate(2026, 9, 10);
  // Balanced with four lines: 100 + 30 + 5 against 135.
  a.Linies = {linia("6000001", 100, 0), linia("6230001", 30, 0), linia("4000001", 0, 135),
              linia("7000001", 5, 0)};
  // These numbers only link a line to its rows in Repartiments while the entry is in memory. The
  // save replaces them with numbers that are free in AssCC, here 6 and 7, because 5 is taken.
  a.Linies[0].NumeroCC = 1;
  a.Linies[1].NumeroCC = 2;
  a.Linies[2].NumeroCC = 3;  // a credit line of a supplier: numbered, never distributed
  a.Linies[3].NumeroCC = 4;  // numbered, but its distribution was left empty
  // The first code is typed in small letters and must be stored in capitals, as the rows compared
  // below show.
  a.Repartiments.posar(1, {{QStringLiteral("cc1"), {}, {}, 60, 60, {}},
                           {QStringLiteral("CC2"), {}, {}, 40, 40, {}}});
  a.Repartiments.posar(2, {{QStringLiteral("CC1"), {}, {}, 100, 30, {}}});
  a.Repartiments.posar(3, {{QStringLiteral("CC1"), {}, {}, 0, 130, {}}});
  desar(a);
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT \"NumeroCC\", \"CentreCost\", \"Subcompte\", \"Tipus\", \"Data\", \"Esp\", "
      "\"Import\" FROM \"AssCC\" WHERE \"NumeroCC\" <> 5 ORDER BY \"NumeroCC\", \"CentreCost\"")));
  QStringList files;
  while (q.next()) {
    QStringList c;
    for (int i = 0; i < 7; ++i) c << q.value(i).toString();
    files << c.join(u'|');
  }
  EXPECT_EQ(files,
            (QStringList{"6|CC1|6000001|D|2026-09-10|0|60", "6|CC2|6000001|D|2026-09-10|0|40",
                         "7|CC1|6230001|D|2026-09-10|0|30"}));
  EXPECT_EQ(comptar(QStringLiteral("SELECT \"NumeroCC\" FROM \"Apunts\" WHERE \"Apunt\" = 1")), 6);
  // A line without a stored distribution gets 0, so that it does not point at a number with no
  // rows in AssCC.
  EXPECT_EQ(comptar(QStringLiteral("SELECT \"NumeroCC\" FROM \"Apunts\" WHERE \"Apunt\" = 3")), 0);
  EXPECT_EQ(comptar(QStringLiteral("SELECT \"NumeroCC\" FROM \"Apunts\" WHERE \"Apunt\" = 4")), 0);

  // Loaded, the lines with a distribution get the window's numbers 1 and 2.
  std::optional<Assentament> c = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Linies[0].NumeroCC, 1);
  EXPECT_EQ(c->Linies[1].NumeroCC, 2);
  EXPECT_EQ(c->Linies[2].NumeroCC, 0);
  EXPECT_EQ(c->Repartiments.files(1).size(), 2);
  EXPECT_DOUBLE_EQ(c->Repartiments.files(2).at(0).Import, 30);

  // Saved again: the old rows go, the new ones take the next free numbers.
  c->Repartiments.posar(2, {{QStringLiteral("CC3"), {}, {}, 100, 30, {}}});
  desar(*c);
  // One row under number 5, two for the first line and one for the second make 4. With the old
  // rows gone the highest number is 5 again, so the new rows get 6 and 7 as before.
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"AssCC\"")), 4);
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"AssCC\" WHERE \"NumeroCC\" = 5")), 1);
  EXPECT_EQ(comptar(QStringLiteral("SELECT \"NumeroCC\" FROM \"AssCC\" WHERE \"CentreCost\" = "
                                   "'CC3'")),
            7);

  // Without cost centres nothing is distributed, and the load copies nothing.
  estat().AmbCentresCost = false;
  std::optional<Assentament> s = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Repartiments.esBuit());
  EXPECT_EQ(s->Linies[0].NumeroCC, 0);
  // Saving it then leaves no distribution behind for the lines it replaces.
  desar(*s);
  // The loaded lines carry number 0 at this point, so the save has to find the old rows through
  // the stored lines. Only the foreign row under number 5 remains.
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"AssCC\"")), 1);
}

TEST_F(LogicaAssentaments, AnInvoiceEntryMarksItsInvoiceOfTheYearAndSeries) {
  // Inserts an invoice that is not yet marked as posted. The four calls below share number 77 and
  // differ in year, series or side, so that a search by number alone would mark too many.
  auto factura = [&](const char* taula, int numero, const char* data, int esp) {
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"%1\" (\"Empresa\", \"Factura\", \"Data\", \"Esp\", "
                       "\"Comptabilitzada\") VALUES (1, ?, ?, ?, 0)")
            .arg(QString::fromUtf8(taula)),
        {numero, QString::fromLatin1(data), esp}));
  };
  factura("Històric Factures Clients", 77, "2026-02-01", 0);
  factura("Històric Factures Clients", 77, "2025-02-01", 0);
  factura("Històric Factures Clients", 77, "2026-02-01", 1);
  factura("Històric Factures Proveïdors", 77, "2026-02-01", 0);
  // Joins the marks of a table in the order of insertion. "100" means that the first invoice is
  // marked and that those of 2025 and of the special series are not.
  auto marcades = [&](const char* taula) {
    return data::valor(facturacio(),
                       QStringLiteral("SELECT group_concat(\"Comptabilitzada\", '') FROM "
                                      "(SELECT \"Comptabilitzada\" FROM \"%1\" ORDER BY rowid)")
                           .arg(QString::fromUtf8(taula)))
        .toString();
  };
  Assentament a;
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  a.Data = QDate(2026, 2, 1);
  a.Linies = {linia("4300001", 121, 0), linia("7000001", 0, 121)};
  a.Linies[0].Factura = a.Linies[1].Factura = 77;
  desar(a);
  EXPECT_EQ(marcades("Històric Factures Clients"), QStringLiteral("100"));
  EXPECT_EQ(marcades("Històric Factures Proveïdors"), QStringLiteral("0"));
  // Both lines keep the invoice number: 77 + 77.
  EXPECT_EQ(comptar(QStringLiteral("SELECT SUM(\"Factura\") FROM \"Apunts\"")), 154);

  // A stored invoice entry knows again whose invoice it is.
  std::optional<Assentament> c = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->FacturaClient);
  EXPECT_TRUE(c->esFactura());

  // The same number now means the supplier's invoice. Since a is still a new entry, this save
  // makes entry 2 and does not touch the first.
  a.FacturaClient = false;
  a.Linies[0].Subcompte = QStringLiteral("6000001");
  a.Linies[1].Subcompte = QStringLiteral("4000001");
  desar(a);
  EXPECT_EQ(marcades("Històric Factures Proveïdors"), QStringLiteral("1"));
  // An invoice that is not found marks nothing and the entry is saved.
  a.Linies[0].Factura = a.Linies[1].Factura = 999;
  EXPECT_EQ(desar(a).Numero, 3);
  // Other types store no invoice number.
  a.Tipus = QStringLiteral("N");
  // This is entry 4. Its lines still carry 999 in memory, but type N makes the save write 0
  // instead.
  desar(a);
  EXPECT_EQ(comptar(QStringLiteral("SELECT \"Factura\" FROM \"Apunts\" WHERE "
                                   "\"Assentament\" = 4 AND \"Apunt\" = 1")),
            0);
}

// Lines typed below an invoice's own carry no invoice number: the invoice is
// marked all the same.
TEST_F(LogicaAssentaments, AnInvoiceEntryWithTypedLinesBelowMarksItsInvoice) {
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Històric Factures Clients\" (\"Empresa\", "
                                   "\"Factura\", \"Data\", \"Esp\", \"Comptabilitzada\") "
                                   "VALUES (1, 3, '2026-02-01', 0, 0)")));
  Assentament a;
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  a.Data = QDate(2026, 2, 1);
  a.Linies = {linia("4300001", 121, 0), linia("7000001", 0, 121), linia("6260000", 5, 0),
              linia("5720001", 0, 5)};
  // The two lines below keep their default number, so the invoice has to be found through the
  // lines that carry one, even when the last lines do not.
  a.Linies[0].Factura = a.Linies[1].Factura = 3;
  desar(a);
  EXPECT_EQ(
      data::valor(facturacio(),
                  QStringLiteral("SELECT \"Comptabilitzada\" FROM \"Històric Factures Clients\""))
          .toInt(),
      1);
}

// In a whole-unit currency the save checks, stores and posts the amounts in
// whole units: what balances in the lines balances in the totals.
TEST_F(LogicaAssentaments, AWholeUnitCurrencyBalancesStoresAndPostsWholeUnits) {
  // Sets the working currency to no decimals, which the save below uses for its balance check as
  // well as for storing.
  estat().DecimalsTreball = 0;
  Assentament a;
  a.Data = QDate(2026, 5, 4);
  // 100,4 + 100,4 against 200,8 is 100 + 100 against 201: refused.
  a.Linies = {linia("6000001", 100.4, 0), linia("6000001", 100.4, 0), linia("5720001", 0, 200.8)};
  const ResultatDesar r = DesarAssentament(ctx(), a);
  EXPECT_EQ(r.Motiu, MotiuDesar::Saldo);
  EXPECT_EQ(apunts(), 0);
  // 200.4 becomes 200 and matches 100 + 100, although the typed amounts still differ by 0.4. The
  // check is therefore made on the rounded lines and not on the rounded sums, where 200.8 would be
  // 201.
  a.Linies[2].Haver = 200.4;
  desar(a);
  // Reads the stored lines themselves and not only the totals: had the cents been kept, 100.4
  // would show up here.
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT group_concat(\"Deure\" || '/' || \"Haver\", ' ') "
                                       "FROM (SELECT * FROM \"Apunts\" ORDER BY \"Apunt\")"))
                .toString(),
            QStringLiteral("100.0/0.0 100.0/0.0 0.0/200.0"));
  EXPECT_EQ(saldo(QStringLiteral("600"), QStringLiteral("SD05")), 200.0);
  EXPECT_EQ(saldo(QStringLiteral("572"), QStringLiteral("SH05")), 200.0);
  comprovarTotals();
}

// An invoice whose due items the portfolio has settled keeps the date they
// were made from: its entry is not moved to another date.
TEST_F(LogicaAssentaments, AnInvoiceWithSettledDueItemsKeepsItsEntrysDate) {
  // The text holds three marks in the order collected or paid, posted, discounted, so "010" is an
  // item that has only been posted. The invoice date is fixed at 1 February, the date that the
  // entries below are saved with.
  auto venciment = [&](int factura, bool client, const char* estat, int esp = 0) {
    ASSERT_TRUE(data::executar(
        facturacio(),
        QStringLiteral("INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", "
                       "\"DataFactura\", \"Venciment\", \"FacturaClient\", \"Cobrada/Pagada\", "
                       "\"Comptabilitzat\", \"Descomptat\") VALUES (1, ?, ?, '2026-02-01', 1, ?, "
                       "?, ?, ?)"),
        {factura, esp, client ? 1 : 0, estat[0] == '1' ? 1 : 0, estat[1] == '1' ? 1 : 0,
         estat[2] == '1' ? 1 : 0}));
  };
  // Saves an entry for the invoice and returns its number. Whether it is a client's invoice is
  // derived from the subaccount, and it stays 4300001 throughout, so the supplier's item 5 must
  // not count for it.
  auto entrada = [&](const char* tercer, int factura, const char* tipus = "F") {
    Assentament a;
    a.Tipus = QString::fromLatin1(tipus);
    a.FacturaClient = tipusTercer(QString::fromLatin1(tercer)) == TipusTercer::Client;
    a.Data = QDate(2026, 2, 1);
    a.Linies = {linia(tercer, 121, 0), linia("7000001", 0, 121)};
    a.Linies[0].Factura = a.Linies[1].Factura = factura;
    return desar(a).Numero;
  };
  // Collected, posted, discounted; open; a supplier's item under the same
  // number; an item of the special series; a normal entry carrying a number.
  venciment(1, true, "100");
  venciment(2, true, "010");
  venciment(3, true, "001");
  venciment(4, true, "000");
  venciment(5, false, "100");
  venciment(6, true, "010", 1);
  venciment(7, true, "010");
  // Any one of the three marks is enough to settle an item, as invoices 1 to 3 show, and a small
  // "f" counts as an invoice entry too. The last four cases each lack one condition: a mark, the
  // side, the series or the type.
  const struct {
    const char* tercer;
    int factura;
    const char* tipus;
    bool liquidats;
  } casos[] = {{"4300001", 1, "F", true},  {"4300001", 2, "F", true},  {"4300001", 3, "f", true},
               {"4300001", 4, "F", false}, {"4300001", 5, "F", false}, {"4300001", 6, "F", false},
               {"4300001", 7, "N", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.factura);
    const int32_t n = entrada(c.tercer, c.factura, c.tipus);
    EXPECT_EQ(vencimentsLiquidats(ctx(), n, true), c.liquidats);
    std::optional<Assentament> a = CarregarAssentament(ctx(), n, true);
    ASSERT_TRUE(a);
    a->Nou = false;
    a->Numero = n;
    a->Data = QDate(2026, 3, 1);
    const ResultatDesar r = DesarAssentament(ctx(), *a);
    // Moving the date is refused only for the settled invoices; for the others Cap, no reason at
    // all, shows that the move was saved.
    EXPECT_EQ(r.Motiu, c.liquidats ? MotiuDesar::FacturaLiquidada : MotiuDesar::Cap);
    if (c.liquidats) {
      EXPECT_EQ(r.Missatge, kVencimentsLiquidats);
      // The same date, other changes: saved.
      a->Data = QDate(2026, 2, 1);
      // Changes the document and puts the old date back. A settled invoice locks the date of its
      // entry, not the rest of it.
      a->Linies[0].Document = QStringLiteral("D");
      EXPECT_TRUE(DesarAssentament(ctx(), *a).ok());
    }
  }
  // Collected at once with the invoice, whose settlement lines the entry
  // holds, is the entry's own doing.
  Assentament pagada;
  // Uses invoice 1 again, whose item is marked as collected and locked the first entry above. The
  // difference lies in the last two lines, which settle the invoice inside the entry itself, so it
  // is not taken as settled elsewhere.
  pagada.Tipus = QStringLiteral("F");
  pagada.FacturaClient = true;
  pagada.Data = QDate(2026, 2, 1);
  pagada.Linies = {linia("4300001", 121, 0), linia("7000001", 0, 121),
                   linia("4300001", 0, 121, "Cob fra  1 - 01/02/26"),
                   linia("5720001", 121, 0, "Cob fra  1 - 01/02/26")};
  for (LiniaAssentament& l : pagada.Linies) l.Factura = 1;
  EXPECT_FALSE(vencimentsLiquidats(ctx(), desar(pagada).Numero, true));
  // Entry 99 does not exist, and the answer is false, not an error.
  EXPECT_FALSE(vencimentsLiquidats(ctx(), 99, true));
}

TEST_F(LogicaAssentaments, AFailureAnywhereInASaveLeavesNoTrace) {
  estat().AmbCentresCost = true;
  Assentament a = tresLinies();
  // Moves the 60 to an expense subaccount with a distribution, so that a save of this entry also
  // writes to AssCC and the fault planted there is reached.
  a.Linies[1] = linia("6000001", 0, 60);
  a.Linies[1].NumeroCC = 1;
  a.Repartiments.posar(1, {{QStringLiteral("CC1"), {}, {}, 100, 60, {}}});
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  for (LiniaAssentament& l : a.Linies) l.Factura = 5;
  // Saved before the invoice exists, so there is nothing to mark yet. The invoice inserted next is
  // still unmarked when the snapshot is taken, and a mark left behind by a failed save would show.
  desar(a);
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("INSERT INTO \"Històric Factures Clients\" "
                                            "(\"Empresa\", \"Factura\", \"Data\", \"Esp\", "
                                            "\"Comptabilitzada\") VALUES (1, 5, '2026-03-15', 0, "
                                            "0)")));
  std::optional<Assentament> c = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(c);
  // Moving the entry makes the save do all of its work: delete the old lines, take the amounts out
  // of March and post them into August. The fault in the chart waits for a change in SH08, which
  // this date brings about.
  c->Data = QDate(2026, 8, 8);
  const QStringList abans = instantania();
  // The flag tells on which of the two databases the fault is planted. The faults lie at different
  // steps, so that the save has earlier work to undo in cases such as the third line, where two
  // are already in.
  const struct {
    const char* nom;
    bool facturacio;
    const char* quan;
    const char* missatge;
  } casos[] = {
      {"writing the third line", false, "BEFORE INSERT ON \"Apunts\" WHEN NEW.\"Apunt\" = 3",
       "fallada injectada"},
      {"posting into the chart", false,
       "BEFORE UPDATE ON \"Pla\" WHEN NEW.\"SH08\" <> OLD.\"SH08\"",
       "Errors en l'actualització del pla Comptable"},
      {"writing a distribution", false, "BEFORE INSERT ON \"AssCC\"", "fallada injectada"},
      {"deleting the stored lines", false, "BEFORE DELETE ON \"Apunts\"", "fallada injectada"},
      {"marking the invoice", true, "BEFORE UPDATE ON \"Històric Factures Clients\"",
       "fallada injectada"},
  };
  for (const auto& cas : casos) {
    // The trigger has to be created, hit and dropped on the same connection, hence one db for the
    // whole round.
    QSqlDatabase db = cas.facturacio ? facturacio() : comptabilitat();
    injectarFallada(db, QString::fromUtf8(cas.quan));
    const ResultatDesar r = DesarAssentament(ctx(), *c);
    EXPECT_EQ(r.Motiu, MotiuDesar::Error) << cas.nom;
    EXPECT_TRUE(r.critic());
    EXPECT_TRUE(r.Missatge.contains(QString::fromUtf8(cas.missatge))) << r.Missatge.toStdString();
    EXPECT_TRUE(r.Missatge.endsWith(
        QStringLiteral("L'assentament no s'ha guardat: les dades queden com estaven.")));
    // The snapshot covers tables of both databases, so a fault in one must also undo what was
    // written to the other. The stored entry has to be back in March with its distribution.
    EXPECT_EQ(instantania(), abans) << cas.nom;
    // Without this the fault would still be active in the next case, and creating the trigger
    // again under the same name would fail.
    ASSERT_TRUE(data::executar(db, QStringLiteral("DROP TRIGGER temp.falla")));
  }
  // Without the fault the same save goes through.
  desar(*c);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("600"), QStringLiteral("SH08")), 60);
  comprovarTotals();
}

TEST_F(LogicaAssentaments, LoadingGivesTitlesTypesAndLocks) {
  // Writes lines straight into the table, past DesarAssentament, to get what the tests of a save
  // do not produce: rows out of order, a null amount and a subaccount outside the chart. The date
  // is always 31 December of the given year.
  auto apunt = [&](int any, int num, int ap, int esp, const char* subc, const char* tipus,
                   QVariant deure) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"TipusAssentament\", \"NumeroCC\") VALUES (1, ?, ?, ?, ?, ?, ?, ?, 0, ?, "
                       "0)"),
        {num, ap, esp, any, QStringLiteral("%1-12-31").arg(any), QString::fromLatin1(subc), deure,
         QString::fromLatin1(tipus)}));
  };
  apunt(2026, 1, 7, 0, "4300001", "N", 3);
  // Combines two oddities in one line: no title can be found for 9990001, and Deure is null. The
  // entry must still load, with an empty title and an amount of 0.
  apunt(2026, 1, 1, 0, "9990001", "N", QVariant());
  apunt(2026, 1, 3, 0, "4300001", "N", 2);
  std::optional<Assentament> a = CarregarAssentament(ctx(), 1, true);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->Linies.size(), 3);
  EXPECT_EQ(a->Linies[0].Titol, QString());
  EXPECT_EQ(a->Linies[0].Deure, 0.0);
  // Inserted as rows 7, 1 and 3 but loaded in row order, so the amounts come out as 0, 2, 3.
  EXPECT_EQ(a->Linies[1].Deure, 2.0);
  EXPECT_EQ(a->Linies[2].Deure, 3.0);
  EXPECT_FALSE(CarregarAssentament(ctx(), 1, false));

  apunt(2026, 2, 1, 0, "4300001", "f", 1);
  a = CarregarAssentament(ctx(), 2, true);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->esFactura());
  EXPECT_FALSE(a->Inicial);

  // A closing entry is locked by the next year's opening entry of its series
  // only, a regularisation by the year's closing entry.
  EXPECT_TRUE(esModificable(ctx(), QStringLiteral("T"), true));
  // An official opening entry in the following year. It locks the official closing type and leaves
  // the special series open.
  apunt(2027, 1, 1, 0, "4300001", "A", 1);
  EXPECT_FALSE(esModificable(ctx(), QStringLiteral("T"), true));
  EXPECT_TRUE(esModificable(ctx(), QStringLiteral("T"), false));
  EXPECT_TRUE(esModificable(ctx(), QStringLiteral("R"), false));
  // A special closing entry in 2026 itself. From here on the special regularisation is locked,
  // while the official one stays open because its series has no closing entry.
  apunt(2026, 1, 1, 1, "4300001", "T", 1);
  EXPECT_FALSE(esModificable(ctx(), QStringLiteral("R"), false));
  EXPECT_TRUE(esModificable(ctx(), QStringLiteral("R"), true));
  EXPECT_TRUE(esModificable(ctx(), QStringLiteral("N"), true));
}

TEST_F(LogicaAssentaments, TheWindowOpensOnTheLatestDateOfTheYearInEitherSeries) {
  // With no lines stored the date is invalid and the highest number is 0, so callers have to
  // expect both.
  EXPECT_FALSE(darreraDataAny(ctx()).isValid());
  EXPECT_EQ(darrerNumero(ctx(), true), 0);
  desar(tresLinies(QDate(2026, 3, 1)));
  Assentament e = tresLinies(QDate(2026, 11, 30));
  e.Oficial = false;
  desar(e);
  // Saved last but not the latest date, so the answer can't come from the last row written. The 30
  // November expected belongs to the special series.
  desar(tresLinies(QDate(2026, 6, 1)));
  EXPECT_EQ(darreraDataAny(ctx()), QDate(2026, 11, 30));
}

TEST(ImportsAssentament, ReadAndWrittenInTheWorkingLocale) {
  // The comma marks the decimals and the dot groups the thousands. Spaces around the number, a
  // plus sign and a missing leading zero are accepted, whereas a second comma, a lone minus or an
  // empty text is not a number.
  const struct {
    const char* text;
    bool numero;
    double valor;
  } lectures[] = {{"1234,5", true, 1234.5}, {"1.234,5", true, 1234.5},
                  {" -5 ", true, -5},       {"+7", true, 7},
                  {"0", true, 0},           {"12,3,4", false, 0},
                  {"abc", false, 0},        {"", false, 0},
                  {"-", false, 0},          {",5", true, 0.5},
                  {"1-2", false, 0},        {"1.000.000", true, 1e6}};
  for (const auto& c : lectures) {
    double v = -1;
    EXPECT_EQ(llegirImport(QString::fromLatin1(c.text), &v), c.numero) << c.text;
    // What the output variable holds after a failed reading is left open, so it is compared only
    // on success.
    if (c.numero) {
      EXPECT_DOUBLE_EQ(v, c.valor) << c.text;
    }
    // Returns 0 for a text that is not a number, just as it does for "0". Code that must tell the
    // two apart needs llegirImport.
    EXPECT_DOUBLE_EQ(importDe(QString::fromLatin1(c.text)), c.valor) << c.text;
  }
  // At most two decimals, without trailing zeros: 12.1 stays "12,1". A negative amount that rounds
  // to nothing loses its sign too, so -0.001 gives "0" and not "-0".
  const struct {
    double valor;
    const char* text;
  } textos[] = {{1234.5, "1.234,5"}, {1000000, "1.000.000"},   {0.004, "0"},
                {-0.001, "0"},       {-1234.567, "-1.234,57"}, {12.1, "12,1"}};
  for (const auto& c : textos)
    EXPECT_EQ(textImport(c.valor), QString::fromLatin1(c.text)) << c.valor;
  EXPECT_EQ(textImportCarregat(1234.5, 2), QStringLiteral("1.234,50"));
  // Rounds the half upwards to 1.235, where rounding to the even neighbour would give 1.234.
  EXPECT_EQ(textImportCarregat(1234.5, 0), QStringLiteral("1.235"));
  // The difference is not exactly 39.9 as a double, and the text must not show the tail. This form
  // also leaves out the thousands dots, as the next line shows.
  EXPECT_EQ(textImportPla(100 - 60.1), QStringLiteral("39,9"));
  EXPECT_EQ(textImportPla(1234567.5), QStringLiteral("1234567,5"));
  // A committed amount of a million reads back as the same number.
  EXPECT_DOUBLE_EQ(importDe(textImport(1234567.89)), 1234567.89);
}

TEST(ImportsAssentament, TheWorkingFormKeepsTheCentsAndTheEditorFormEveryDigit) {
  // The number of decimals is a minimum here, so zeros are filled in: 1.5 with three gives
  // "1,500". With no decimals, 1234 stays whole but 0.01 is still written out.
  const struct {
    double valor;
    int decimals;
    const char* text;
  } casos[] = {{1000, 2, "1.000,00"},     {2500.5, 2, "2.500,50"},
               {-0.001, 2, "0,00"},       {999999999.99, 2, "999.999.999,99"},
               {1234.567, 2, "1.234,57"}, {1234, 0, "1.234"},
               {2.5, 0, "2,5"},  // a currency without decimals never hides the cents
               {0.01, 0, "0,01"},         {1.5, 3, "1,500"}};
  for (const auto& c : casos)
    EXPECT_EQ(textImportTreball(c.valor, c.decimals), QString::fromLatin1(c.text))
        << c.valor << " " << c.decimals;
  for (double v : {999999999999.99, 1e18, -98765432.11, 0.5}) {
    const QString t = textImportEdicio(v);
    // A dot would be a thousands separator and an E an exponent, and neither may appear in the
    // text to be edited. Large values such as 1e18 are where an exponent would turn up.
    EXPECT_FALSE(t.contains(u'.') || t.contains(u'E') || t.contains(u'e')) << t.toStdString();
    EXPECT_DOUBLE_EQ(importDe(t), v) << t.toStdString();
  }
}

TEST(QuadrarLinia, TheLineTakesTheDifferenceOnTheSideThatBalances) {
  // The pairs are debit and credit, and fila counts from 0. In the fifth case the line's own 33 is
  // dropped and replaced by a credit of 100, which changes its side.
  const struct {
    std::vector<std::pair<double, double>> linies;
    int fila;
    double deure, haver;
  } casos[] = {
      {{{100, 0}, {0, 60}, {0, 0}}, 2, 0, 40},
      {{{60, 0}, {0, 100}, {0, 0}}, 2, 40, 0},
      {{{100, 0}, {0, 100}, {0, 0}}, 2, 0, 0},
      // The line's own amounts are left out of the difference.
      {{{100, 0}, {0, 60}, {5, 0}}, 2, 0, 40},
      {{{100, 0}, {33, 0}}, 1, 0, 100},
      // Differences in cents, though not in doubles: the line gets 0, not the
      // doubles' leftover of 1e-17 written as a number in the cell.
      {{{0.1, 0}, {0.2, 0}, {0, 0.3}, {0, 0}}, 3, 0, 0},
      {{{0, 0.1}, {0, 0.2}, {0.3, 0}, {0, 0}}, 3, 0, 0},
      {{{0, 0.1}, {0, 0.2}, {0.31, 0}, {0, 0}}, 3, 0, 0.01},
  };
  for (const auto& c : casos) {
    QList<LiniaAssentament> l;
    for (auto [d, h] : c.linies) l << linia("5720001", d, h);
    QuadrarLinia(l, c.fila);
    EXPECT_DOUBLE_EQ(l[c.fila].Deure, c.deure);
    EXPECT_DOUBLE_EQ(l[c.fila].Haver, c.haver);
    EXPECT_FALSE(textImportPla(l[c.fila].Deure + l[c.fila].Haver).contains(u'e'));
    // After the call the whole list must balance to the cent, whichever side the line ended up on.
    EXPECT_EQ(data::arrodonir(sumesDe(l).saldo(), 2), 0.0);
  }
}

class LogicaPatrons : public tessimor::test::BaseDadesTest {
 protected:
  // Gives the rows of one template as text, in order, with number, description, subaccount, debit
  // and credit. The description is stored in each row, so a replacement or renaming that missed
  // some rows would show.
  QStringList linies(int patro) const {
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT \"Apunt\", \"Descripcio\", \"Subcompte\", \"Deure\", "
                       "\"Haver\" FROM \"Patrons\" WHERE \"Patro\" = ? ORDER BY \"Apunt\""));
    EXPECT_TRUE(data::executar(q, {patro}));
    QStringList r;
    while (q.next())
      r << QStringLiteral("%1|%2|%3|%4|%5")
               .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toString());
    return r;
  }
};

TEST_F(LogicaPatrons, TheGridLinesWithAFullSubaccountBecomeATemplate) {
  // Two rows must drop out: the blank one and the one on 572, which is shorter than the 7 digits
  // passed below. The last row has no amount but stays, since a template may leave the amount
  // open.
  QList<LiniaAssentament> graella = {linia("6000001", 10, 0), linia("", 0, 0, ""),
                                     linia("572", 5, 0), linia("5720001", 0, 10),
                                     linia("4300001", 0, 0)};
  const QList<LiniaAssentament> l = liniesDePatro(graella, 7);
  ASSERT_EQ(l.size(), 3);
  ResultatPatro r = DesarPatro(comptabilitat(), QStringLiteral("lloguer"), l);
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_EQ(r.Numero, 1);
  // The rows are numbered 1 to 3 without the gaps of the grid, and the description is stored in
  // capitals.
  EXPECT_EQ(linies(1), (QStringList{"1|LLOGUER|6000001|10|0", "2|LLOGUER|5720001|0|10",
                                    "3|LLOGUER|4300001|0|0"}));

  // The same description in other letters replaces it, in one go.
  EXPECT_TRUE(existeixPatro(comptabilitat(), QStringLiteral("Lloguer")));
  EXPECT_FALSE(existeixPatro(comptabilitat(), QStringLiteral("Nòmina")));
  // Replaces three lines by one, so rows 2 and 3 of the old template must disappear and not just
  // be overwritten.
  r = DesarPatro(comptabilitat(), QStringLiteral("Lloguer"), {linia("6230001", 1, 0)});
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.Numero, 1);  // the highest number comes back
  EXPECT_EQ(linies(1), (QStringList{"1|LLOGUER|6230001|1|0"}));

  // Nothing to save: refused, and the old template stays.
  r = DesarPatro(comptabilitat(), QStringLiteral("LLOGUER"), liniesDePatro({linia("", 1, 0)}, 7));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.Error, QStringLiteral("No hi ha cap línia amb subcompte per guardar com a patró."));
  EXPECT_EQ(linies(1).size(), 1);

  // A failure half-way through a replacement keeps the old template whole.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON "
                                            "\"Patrons\" WHEN NEW.\"Apunt\" = 2 BEGIN SELECT "
                                            "RAISE(ABORT, 'fallada injectada'); END")));
  // The fault strikes at the second of three lines, when the first is already written. The old
  // single line must come back, which requires deletion and insertion to be undone together.
  r = DesarPatro(comptabilitat(), QStringLiteral("LLOGUER"), l);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.Error.contains(QStringLiteral("fallada injectada")));
  EXPECT_EQ(linies(1), (QStringList{"1|LLOGUER|6230001|1|0"}));
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TRIGGER temp.falla")));

  r = DesarPatro(comptabilitat(), QStringLiteral("NÒMINA"), l);
  // Template 1 is still stored and the description is a new one, so the next number is used.
  EXPECT_EQ(r.Numero, 2);
  ASSERT_TRUE(ReanomenarPatro(comptabilitat(), 2, QStringLiteral("lloguer")));
  // Renaming puts the description in capitals, as saving does, and keeps the number and the lines.
  EXPECT_EQ(linies(2).first(), QStringLiteral("1|LLOGUER|6000001|10|0"));
}

}  // namespace
