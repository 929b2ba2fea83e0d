/*
 * Runs the structure logic against a freshly seeded database, with no window involved. The fixture
 * creates company 1 and seeds both structures, MP and MPAbreujat, so a test on one can also show
 * that the other is untouched. Nodes are addressed by text keys that carry the level, the balance
 * and the code, and the same keys go into the tree, the delete and the editor preparation. Tests
 * that write compare row counts before and after, then read single columns back with SQL. The
 * shipped rows are the test data, so codes such as AB, AD31 or 430 must stay in the seed for these
 * tests to hold.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "shell/Sembra.h"
#include "statements/EstructuraLogica.h"
#include "tests/support/Fixtures.h"

using namespace statements;

namespace {

class Estructura : public tessimor::test::BaseDadesTest {
 protected:
  // The company has to exist before its structures are seeded, as each seeded row belongs to
  // company 1. A failed ASSERT here makes googletest skip the test body, so no test runs on a
  // half-filled database.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA SL"), 7, false);
    db = comptabilitat();
    ASSERT_EQ(sembrarEstructura(db, 1, QStringLiteral("MP"), QStringLiteral("MPInicial")),
              ResultatSembra::Sembrat);
    ASSERT_EQ(
        sembrarEstructura(db, 1, QStringLiteral("MPAbreujat"), QStringLiteral("MPAbreujatInicial")),
        ResultatSembra::Sembrat);
  }

  // The table and the condition are pasted into the SQL text, while `valors` are bound to the `?`
  // marks inside the condition. Callers that want the whole table pass `1 = 1`, because the AND
  // needs something after it.
  int files(const char* taula, const QString& on, const QVariantList& valors = {}) const {
    return data::valor(db,
                       QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Empresa\" = 1 AND %2")
                           .arg(QString::fromLatin1(taula), on),
                       valors)
        .toInt();
  }
  // IFNULL lets an empty `compte` find a heading whether its account is stored as Null or as an
  // empty string. The column name goes through UTF-8 because `Balanç` is one of the names asked
  // for.
  QString camp(const char* columna, const QString& codi, const QString& compte) const {
    return data::valor(db,
                       QStringLiteral("SELECT \"%1\" FROM \"MP\" WHERE \"Empresa\" = 1 AND "
                                      "\"CodiBalanç\" = ? AND IFNULL(\"Compte\", '') = ?")
                           .arg(QString::fromUtf8(columna)),
                       {codi, compte})
        .toString();
  }
  // The index doubles as the node's place in the tree order, which is how the order checks compare
  // two nodes. An absent key gives -1, and that also serves as the test for absence.
  static int posicio(const ArbreEstructura& a, const QString& clau) {
    for (int i = 0; i < a.nodes.size(); ++i)
      if (a.nodes.at(i).clau == clau) return i;
    return -1;
  }

  QSqlDatabase db;
};

TEST_F(Estructura, ShippedTreeNestsHeadingsAndAccountLines) {
  for (bool abreujat : {false, true}) {
    for (const char* costat : {"AP", "PG"}) {
      const ArbreEstructura a = llegirArbre(db, 1, abreujat, QString::fromLatin1(costat));
      EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
      // The first digit of `Balanç` picks the tree: 1 for AP, 2 for PG. The root MP0 has no row of
      // its own, hence rows + 1 below. An exact match means that no row was dropped or listed
      // twice.
      const int rows =
          files(abreujat ? "MPAbreujat" : "MP", QStringLiteral("substr(\"Balanç\", 1, 1) = ?"),
                {QString::fromLatin1(costat[0] == 'A' ? "1" : "2")});
      EXPECT_EQ(a.nodes.size(), rows + 1);
      EXPECT_EQ(a.nodes.first().clau, QStringLiteral("MP0"));
      EXPECT_EQ(a.nodes.first().text,
                QString::fromLatin1(costat[0] == 'A' ? "ACTIU/PASSIU" : "PERDUES/GUANYS"));
    }
  }
  const ArbreEstructura a = llegirArbre(db, 1, false, QStringLiteral("AP"));
  // A heading key is MP, the level, the two digits of the balance, then the code: MP111A is level
  // 1, balance 11, code A.
  const int actiu = posicio(a, QStringLiteral("MP111A"));
  ASSERT_GE(actiu, 0);
  EXPECT_EQ(a.nodes.at(actiu).pare, QStringLiteral("MP0"));
  // An account line key is C, the level, the code of its heading and the account in brackets.
  // C3AA(190) is thus account 190 at level 3 under AA, whose own key is MP211AA.
  const int compte = posicio(a, QStringLiteral("C3AA(190)"));
  ASSERT_GE(compte, 0);
  EXPECT_EQ(a.nodes.at(compte).pare, QStringLiteral("MP211AA"));
  EXPECT_EQ(a.nodes.at(compte).text,
            QStringLiteral("(190) Accionistes per desemborsaments no exigits"));
  EXPECT_EQ(a.nodes.at(compte).imatge, 4);
  EXPECT_EQ(a.nodes.at(posicio(a, QStringLiteral("MP311AB1"))).pare, QStringLiteral("MP211AB"));
  // A, AA and its account lines, then AB: the query's order.
  EXPECT_LT(actiu, posicio(a, QStringLiteral("MP211AA")));
  EXPECT_LT(compte, posicio(a, QStringLiteral("MP211AB")));
}

TEST_F(Estructura, NullAccountIsAHeadingAndAMissingParentStopsTheTree) {
  // In SQL a Null account equals nothing, not even an empty string, so a plain comparison would
  // miss this row. AB1 must still come out with a heading key, MP311AB1, and not as an account
  // line.
  ASSERT_TRUE(data::executar(db, QStringLiteral("UPDATE \"MP\" SET \"Compte\" = NULL WHERE "
                                                "\"Empresa\" = 1 AND \"CodiBalanç\" = 'AB1' "
                                                "AND \"Nivell\" = 3")));
  ArbreEstructura a = llegirArbre(db, 1, false, QStringLiteral("AP"));
  EXPECT_TRUE(a.error.isEmpty());
  EXPECT_GE(posicio(a, QStringLiteral("MP311AB1")), 0);

  // AZ9 at level 3 needs a heading AZ at level 2, and there is none.
  ASSERT_TRUE(data::executar(
      db, QStringLiteral("INSERT INTO \"MP\" (\"Empresa\", \"CodiBalanç\", \"Nivell\", "
                         "\"Descripcio\", \"Compte\", \"Balanç\") VALUES (1, 'AZ9', 3, 'ORFE', '', "
                         "'11')")));
  a = llegirArbre(db, 1, false, QStringLiteral("AP"));
  EXPECT_FALSE(a.error.isEmpty());
  EXPECT_EQ(posicio(a, QStringLiteral("MP311AZ9")), -1);
  // Nodes placed before the orphan stay in the result and those after it are lost: AE precedes
  // AZ9, while P comes later in the order. A caller therefore gets an error together with a
  // partial tree.
  EXPECT_GE(posicio(a, QStringLiteral("MP211AE")), 0);
  EXPECT_EQ(posicio(a, QStringLiteral("MP112P")), -1);
}

TEST_F(Estructura, SearchIsCaseBlindAndFindsTheFirstNode) {
  const ArbreEstructura a = llegirArbre(db, 1, false, QStringLiteral("AP"));
  // The root's text is ACTIU/PASSIU, so index 0 proves two things at once: case is ignored, and
  // the earliest match wins over later nodes.
  EXPECT_EQ(buscarNode(a.nodes, QStringLiteral("actiu")), 0);
  const int clients = buscarNode(a.nodes, QStringLiteral("(430)"));
  ASSERT_GE(clients, 0);
  EXPECT_EQ(a.nodes.at(clients).clau, QStringLiteral("C5AD31(430)"));
  EXPECT_EQ(buscarNode(a.nodes, QStringLiteral("no hi és enlloc")), -1);
}

TEST_F(Estructura, DeleteRefusesDescendantsAndRemovesOneLine) {
  // The root's range is the whole company, both sides.
  EXPECT_EQ(comptarElements(db, 1, false, elementDeNode(QStringLiteral("MP0"), {}).codi),
            files("MP", QStringLiteral("1 = 1")));
  // The count includes the element itself. AD31 has its own row plus at least the line of account
  // 430, so it exceeds 1, while a heading with nothing below it gives exactly 1, as AB9 does
  // further down.
  EXPECT_GT(comptarElements(db, 1, false, QStringLiteral("AD31")), 1);

  // The element is taken from the key and the text alone, without a query: C5AD31(430) splits into
  // code AD31 and account 430, and the leading C makes it an account line.
  const ElementEsborrar linia =
      elementDeNode(QStringLiteral("C5AD31(430)"), QStringLiteral("(430) Clients"));
  EXPECT_TRUE(linia.esCompte);
  EXPECT_EQ(linia.codi, QStringLiteral("AD31"));
  EXPECT_EQ(linia.compte, QStringLiteral("430"));
  const int abans = files("MP", QStringLiteral("1 = 1"));
  const int abreujat = files("MPAbreujat", QStringLiteral("1 = 1"));
  ASSERT_TRUE(esborrarElement(db, 1, false, linia));
  EXPECT_EQ(files("MP", QStringLiteral("1 = 1")), abans - 1);
  EXPECT_EQ(files("MP", QStringLiteral("\"Compte\" = '430'")), 0);
  EXPECT_EQ(files("MPAbreujat", QStringLiteral("1 = 1")), abreujat);

  // A heading left alone, stored with a Null account, goes too.
  ASSERT_TRUE(data::executar(
      db, QStringLiteral("INSERT INTO \"MP\" (\"Empresa\", \"CodiBalanç\", \"Nivell\", "
                         "\"Descripcio\", \"Balanç\") VALUES (1, 'AB9', 3, 'SOLA', '11')")));
  const ElementEsborrar sola = elementDeNode(QStringLiteral("MP311AB9"), QStringLiteral("SOLA"));
  EXPECT_EQ(comptarElements(db, 1, false, sola.codi), 1);
  // The delete has to find the row although its account is Null, where a test for an empty string
  // alone would match nothing and leave the heading in place.
  ASSERT_TRUE(esborrarElement(db, 1, false, sola));
  EXPECT_EQ(files("MP", QStringLiteral("\"CodiBalanç\" = 'AB9'")), 0);
}

TEST_F(Estructura, DeleteOnTheAbridgedStructureLeavesTheFullOne) {
  const int mp = files("MP", QStringLiteral("1 = 1"));
  // Any account line will do here, so the test takes one from the seed by `Tipus` = 2, the value
  // account lines carry, and then looks up a code it stands under.
  const QString compte = data::valor(db, QStringLiteral("SELECT \"Compte\" FROM \"MPAbreujat\" "
                                                        "WHERE \"Empresa\" = 1 AND \"Tipus\" = 2"))
                             .toString();
  const QString codi = data::valor(db,
                                   QStringLiteral("SELECT \"CodiBalanç\" FROM \"MPAbreujat\" WHERE "
                                                  "\"Empresa\" = 1 AND \"Compte\" = ?"),
                                   {compte})
                           .toString();
  ASSERT_TRUE(esborrarElement(db, 1, true, {true, codi, compte}));
  // Both columns are compared because the same account may stand under a second code, and that
  // other row has to survive the delete.
  EXPECT_EQ(
      files("MPAbreujat", QStringLiteral("\"Compte\" = ? AND \"CodiBalanç\" = ?"), {compte, codi}),
      0);
  EXPECT_EQ(files("MP", QStringLiteral("1 = 1")), mp);
}

TEST_F(Estructura, AddingOffersTheKindTheHeadingAllows) {
  // Holds account lines itself: only an account line.
  PreparacioLinia p = prepararAfegir(db, 1, false, QStringLiteral("MP211AA"));
  EXPECT_TRUE(p.compte);
  EXPECT_FALSE(p.tipusActiu);
  EXPECT_TRUE(p.compteActiu);
  EXPECT_FALSE(p.codiActiu);
  EXPECT_FALSE(p.formulaActiva);
  // The new line sits one level below the heading it is added to: MP211AA is level 2, so the line
  // gets 3, and `codiA` carries the heading's code.
  EXPECT_EQ(p.nivell, 3);
  EXPECT_EQ(p.codiA, QStringLiteral("AA"));
  // Its sub-headings hold the account lines: only a sub-heading.
  p = prepararAfegir(db, 1, false, QStringLiteral("MP211AB"));
  EXPECT_FALSE(p.compte);
  EXPECT_FALSE(p.tipusActiu);
  EXPECT_TRUE(p.codiActiu);
  EXPECT_FALSE(p.compteActiu);
  EXPECT_FALSE(p.formulaActiva);
  // An empty heading: both, starting with a sub-heading.
  ASSERT_TRUE(data::executar(
      db, QStringLiteral("INSERT INTO \"MP\" (\"Empresa\", \"CodiBalanç\", \"Nivell\", "
                         "\"Descripcio\", \"Compte\", \"Balanç\") VALUES (1, 'PZ', 2, 'BUIDA', "
                         "'', '12')")));
  p = prepararAfegir(db, 1, false, QStringLiteral("MP212PZ"));
  EXPECT_FALSE(p.compte);
  EXPECT_TRUE(p.tipusActiu);
  EXPECT_TRUE(p.codiActiu);
  EXPECT_TRUE(p.formulaActiva);
  // The side is the first digit of the balance: 12 gives 1 here, and 22 gives 2 for MP222H in the
  // editing test.
  EXPECT_EQ(p.costat, 1);
  // The root: level 1, no parent code.
  p = prepararAfegir(db, 1, false, QStringLiteral("MP0"));
  EXPECT_EQ(p.nivell, 1);
  EXPECT_TRUE(p.codiA.isEmpty());
  EXPECT_TRUE(p.codiActiu);
}

// For an existing line the level and code are its own, not those of a new child: C5AD31(430) stays
// at level 5. The account prefix is cut from the text, so "(430) Clients" leaves "Clients" as the
// description.
TEST_F(Estructura, EditingReadsTheLineFromItsKey) {
  PreparacioLinia p =
      prepararEdicio(db, 1, false, QStringLiteral("C5AD31(430)"), QStringLiteral("(430) Clients"));
  EXPECT_EQ(p.nivell, 5);
  EXPECT_EQ(p.codiA, QStringLiteral("AD31"));
  EXPECT_EQ(p.textCompte, QStringLiteral("430"));
  EXPECT_EQ(p.descripcio, QStringLiteral("Clients"));
  EXPECT_TRUE(p.compte);
  EXPECT_FALSE(p.formulaActiva);
  // A heading without sub-headings shows its formula; one with them does not.
  p = prepararEdicio(db, 1, false, QStringLiteral("MP211AE"), QStringLiteral("TOTAL"));
  EXPECT_TRUE(p.formulaActiva);
  EXPECT_EQ(p.formula, QStringLiteral("AA+AB+AC+AD"));
  EXPECT_EQ(p.nivell, 2);
  // AD has sub-headings, so its formula is neither editable nor handed over, and the text comes
  // back empty.
  p = prepararEdicio(db, 1, false, QStringLiteral("MP211AD"), QStringLiteral("D)"));
  EXPECT_FALSE(p.formulaActiva);
  EXPECT_TRUE(p.formula.isEmpty());
  p = prepararEdicio(db, 1, false, QStringLiteral("MP222H"), QStringLiteral("HAVER"));
  EXPECT_EQ(p.costat, 2);
}

// Fills LiniaMP by position, so the arguments must follow the order of its fields. For a new line
// `codiA` is the parent's code and `codi` the part typed after it. For an edit `codiA` holds the
// line's full code and `codi` stays empty.
LiniaMP linia(bool edicio, bool compte, int nivell, const char* codiA, const char* codi,
              const char* textCompte, const char* descripcio, const char* formula = "") {
  return {edicio,
          compte,
          nivell,
          QString::fromUtf8(codiA),
          QString::fromUtf8(codi),
          QString::fromUtf8(textCompte),
          QString::fromUtf8(descripcio),
          QString::fromUtf8(formula)};
}

TEST_F(Estructura, SaveRefusalsWriteNothing) {
  struct Cas {
    LiniaMP l;
    ResultatDesarMP esperat;
  };
  // Blanks count as empty, in the description as in the account. In the third case AB plus nothing
  // is AB, which is already there. In the fourth, 430 stands under AD31, on the same side as AA.
  // In the fifth, an edit at level 0 with no code stands for the root, which cannot be saved.
  const Cas casos[] = {
      {linia(false, false, 3, "AB", "9", "", "  "), ResultatDesarMP::DescripcioBlanc},
      {linia(false, true, 3, "AA", "", " ", "NOU"), ResultatDesarMP::CompteBlanc},
      // A sub-heading with no character typed gets its parent's code.
      {linia(false, false, 3, "AB", "", "", "NOU"), ResultatDesarMP::CodiExisteix},
      {linia(false, true, 3, "AA", "", "430", "NOU"), ResultatDesarMP::MateixBalanc},
      {linia(true, false, 0, "", "", "", "ACTIU/PASSIU"), ResultatDesarMP::CodiBlanc},
      // Directly under the root only A, P, D and H name a side of a tree.
      {linia(false, false, 1, "", "X", "", "ALTRES"), ResultatDesarMP::CostatDesconegut},
      {linia(false, false, 1, "", "9", "", "ALTRES"), ResultatDesarMP::CostatDesconegut},
  };
  const int abans = files("MP", QStringLiteral("1 = 1"));
  for (const Cas& c : casos) {
    // The callback would answer yes, so a refusal that came after the question would show up in
    // this flag. Each refusal must be decided before the user is asked anything.
    bool preguntat = false;
    EXPECT_EQ(desarLinia(db, 1, false, c.l,
                         [&] {
                           preguntat = true;
                           return true;
                         }),
              c.esperat)
        << c.l.descripcio.toStdString();
    EXPECT_FALSE(preguntat);
  }
  EXPECT_EQ(files("MP", QStringLiteral("1 = 1")), abans);
}

TEST_F(Estructura, AccountOnTheComplementarySideAsksForADuplicate) {
  // 400 stands in liabilities; adding it to assets asks first.
  ASSERT_EQ(files("MP", QStringLiteral("\"Compte\" = '400' AND \"ActiuPassiu\" = 'P'")), 1);
  const LiniaMP l = linia(false, true, 3, "AA", "", "400", "Proveïdors deutors");
  int preguntes = 0;
  EXPECT_EQ(desarLinia(db, 1, false, l,
                       [&] {
                         ++preguntes;
                         return false;
                       }),
            ResultatDesarMP::DuplicatRebutjat);
  // Answering no leaves the old row as it was, without even the duplicate mark.
  EXPECT_EQ(files("MP", QStringLiteral("\"Compte\" = '400'")), 1);
  EXPECT_EQ(files("MP", QStringLiteral("\"Compte\" = '400' AND \"Duplicat\" = 'S'")), 0);

  EXPECT_EQ(desarLinia(db, 1, false, l,
                       [&] {
                         ++preguntes;
                         return true;
                       }),
            ResultatDesarMP::Desat);
  EXPECT_EQ(preguntes, 2);
  // The mark goes on both rows, the one already in liabilities and the new one, so one accepted
  // save changes two rows.
  EXPECT_EQ(files("MP", QStringLiteral("\"Compte\" = '400' AND \"Duplicat\" = 'S'")), 2);
  // These columns are not part of LiniaMP's input by name: the save works out balance 11 and side
  // A for a line under AA, and `Tipus` 2 for an account line, where a heading has 1.
  EXPECT_EQ(camp("Tipus", QStringLiteral("AA"), QStringLiteral("400")), QStringLiteral("2"));
  EXPECT_EQ(camp("Balanç", QStringLiteral("AA"), QStringLiteral("400")), QStringLiteral("11"));
  EXPECT_EQ(camp("ActiuPassiu", QStringLiteral("AA"), QStringLiteral("400")), QStringLiteral("A"));
  EXPECT_EQ(camp("Nivell", QStringLiteral("AA"), QStringLiteral("400")), QStringLiteral("3"));
  // The new line hangs under its heading.
  EXPECT_GE(posicio(llegirArbre(db, 1, false, QStringLiteral("AP")), QStringLiteral("C3AA(400)")),
            0);
}

TEST_F(Estructura, SavingWritesTheLineOfItsCode) {
  // A new sub-heading under AB.
  ASSERT_EQ(
      desarLinia(db, 1, false, linia(false, false, 3, "AB", "9", "", "NOVA", " AB1+AB2 "), {}),
      ResultatDesarMP::Desat);
  EXPECT_EQ(camp("Formula", QStringLiteral("AB9"), QStringLiteral("")), QStringLiteral("AB1+AB2"));
  EXPECT_EQ(camp("Tipus", QStringLiteral("AB9"), QStringLiteral("")), QStringLiteral("1"));
  EXPECT_EQ(camp("Duplicat", QStringLiteral("AB9"), QStringLiteral("")), QStringLiteral("N"));
  const ArbreEstructura a = llegirArbre(db, 1, false, QStringLiteral("AP"));
  EXPECT_EQ(a.nodes.at(posicio(a, QStringLiteral("MP311AB9"))).pare, QStringLiteral("MP211AB"));

  // Editing an account line changes its text and keeps its duplicate mark.
  ASSERT_EQ(camp("Duplicat", QStringLiteral("AD34"), QStringLiteral("550")), QStringLiteral("S"));
  const int abans = files("MP", QStringLiteral("1 = 1"));
  ASSERT_EQ(desarLinia(db, 1, false, linia(true, true, 5, "AD34", "", "550", "Titular"), {}),
            ResultatDesarMP::Desat);
  EXPECT_EQ(camp("Descripcio", QStringLiteral("AD34"), QStringLiteral("550")),
            QStringLiteral("Titular"));
  EXPECT_EQ(camp("Duplicat", QStringLiteral("AD34"), QStringLiteral("550")), QStringLiteral("S"));
  EXPECT_EQ(files("MP", QStringLiteral("1 = 1")), abans);

  // Editing a heading without sub-headings may change its formula.
  ASSERT_EQ(desarLinia(db, 1, false, linia(true, false, 2, "AE", "", "", "TOTAL", "AA+AD"), {}),
            ResultatDesarMP::Desat);
  EXPECT_EQ(camp("Formula", QStringLiteral("AE"), QStringLiteral("")), QStringLiteral("AA+AD"));

  // A line edited after its row was deleted elsewhere is added again.
  ASSERT_TRUE(esborrarElement(db, 1, false, {true, QStringLiteral("AD31"), QStringLiteral("430")}));
  // The line still says it is an edit, but the save finds no row with that code and account and
  // has to insert one. The count of 1 shows that it was added exactly once.
  ASSERT_EQ(desarLinia(db, 1, false, linia(true, true, 5, "AD31", "", "430", "Clients"), {}),
            ResultatDesarMP::Desat);
  EXPECT_EQ(files("MP", QStringLiteral("\"Compte\" = '430'")), 1);
}

TEST_F(Estructura, ChartTitleOfAnAccount) {
  afegirCompte(QStringLiteral("430"), QStringLiteral("CLIENTS"));
  EXPECT_EQ(titolPla(db, 1, 2026, QStringLiteral("430")), QStringLiteral("CLIENTS"));
  // An account outside the chart gives a null string, which is stricter than an empty one:
  // `isNull` is false for a string that is merely empty.
  EXPECT_TRUE(titolPla(db, 1, 2026, QStringLiteral("439")).isNull());
}

}  // namespace
