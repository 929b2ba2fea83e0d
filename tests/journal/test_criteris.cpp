/*
 * Checks the query that construirConsulta makes from a list of criteria by running it against a
 * small seeded journal, not by comparing SQL text. The buscar helper builds the query, binds its
 * values in order, executes it and reduces the rows to short "entry.line" strings. Rows come back
 * by date, so entry 3 of 1 February stands before entry 2 of 1 March in the expected lists. A
 * refused list of criteria gives the single string "ERROR", which differs from an empty list,
 * meaning a valid query that found nothing.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "journal/CriterisLogica.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

// The last two seeded lines belong to another year and another company. Their debit of 999 would
// pass conditions such as Deure > 149,5, so a query that lost its company or year limit would show
// a 9.1.
class Criteris : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    // entry, line, series, date, subaccount, debit, credit, text
    linia(1, 1, false, QDate(2026, 1, 3), "6000001", 150, 0, "LLOGUER");
    linia(1, 2, false, QDate(2026, 1, 3), "5720001", 0, 150, "LLOGUER");
    linia(2, 1, false, QDate(2026, 3, 1), "6290001", 50, 0, "D'AIGUA");
    linia(2, 2, false, QDate(2026, 3, 1), "4000001", 0, 50, "100% net");
    linia(3, 1, false, QDate(2026, 2, 1), "7000001", 0, 300, "VENDA");
    linia(3, 2, false, QDate(2026, 2, 1), "4300001", 300, 0, "VENDA");
    linia(1, 1, true, QDate(2026, 1, 3), "6000001", 20, 0, "ESPECIAL");
    linia(1, 2, true, QDate(2026, 1, 3), "5720001", 0, 20, "ESPECIAL");
    linia(9, 1, false, QDate(2025, 1, 3), "6000001", 999, 0, "ALTRE ANY", 2025);
    linia(9, 1, false, QDate(2026, 1, 3), "6000001", 999, 0, "ALTRA EMPRESA", 2026, 2);
  }

  void linia(int ass, int apunt, bool esp, QDate data, const char* subc, double deure, double haver,
             const char* concepte, int any = 2026, int empresa = 1) {
    QString error;
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"Concepte\", \"Factura\", \"TipusAssentament\", \"NumeroCC\") "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'N', 0)"),
        {empresa, ass, apunt, esp, any, data::dataSql(data), QString::fromLatin1(subc), deure,
         haver, QString::fromUtf8(concepte)},
        &error))
        << error.toStdString();
  }

  // "entry.line" of each row found, in the order of the query; "ERROR" when
  // the criteria are refused.
  QStringList buscar(QList<Criteri> criteris, bool oficial = true) {
    // The criteria arrive by value because construirConsulta writes default values into the list
    // it is given, and the caller's copy must stay as it was.
    ConsultaCriteris c;
    if (!construirConsulta(criteris, 1, 2026, oficial, QDate(2026, 3, 1), &c))
      return {QStringLiteral("ERROR")};
    QSqlQuery q(comptabilitat());
    q.prepare(c.Sql);
    // Values are bound by position, so Valors must hold them in the order of the placeholders in
    // Sql.
    for (const QVariant& v : c.Valors) q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << c.Sql.toStdString();
    QStringList r;
    while (q.next()) {
      QString fila = q.value(1).toString() + u'.' + q.value(2).toString();
      // Column 3 is the NOR or ESP mark only outside official mode; in official mode the
      // subaccount is there.
      if (!oficial) fila += u' ' + q.value(3).toString();
      r << fila;
    }
    return r;
  }

  // The order is link, field, comparison, value. Only the value is read as UTF-8, since tests put
  // accented text there and the other three are plain ASCII.
  static Criteri c(const char* enllac, const char* camp, const char* condicio, const char* valor) {
    return {QString::fromLatin1(enllac), QString::fromLatin1(camp), QString::fromLatin1(condicio),
            QString::fromUtf8(valor)};
  }
};

TEST_F(Criteris, LinksFollowTheDatabasePrecedenceWithoutBrackets) {
  const struct {
    QList<Criteri> criteris;
    QStringList esperat;
  } casos[] = {
      {{c("", "Deure", ">", "100"), c("O", "Haver", ">", "100")}, {"1.1", "1.2", "3.1", "3.2"}},
      // A I B O C = (A and B) or C
      {{c("", "Subcompte", "Like", "6*"), c("I", "Deure", "<", "100"),
        c("O", "Assentament", "=", "3")},
       {"3.1", "3.2", "2.1"}},
      // A O B I C = A or (B and C)
      {{c("", "Assentament", "=", "3"), c("O", "Subcompte", "Like", "6*"),
        c("I", "Deure", "<", "100")},
       {"3.1", "3.2", "2.1"}},
      // any link but "I" reads as "O"
      {{c("", "Assentament", "=", "1"), c("", "Assentament", "=", "2")},
       {"1.1", "1.2", "2.1", "2.2"}},
      {{c("", "Subcompte", "Like", "6*")}, {"1.1", "2.1"}},
      {{c("", "Assentament", "<>", "1"), c("I", "Factura", ">=", "0")},
       {"3.1", "3.2", "2.1", "2.2"}},
  };
  for (const auto& cas : casos) EXPECT_EQ(buscar(cas.criteris), cas.esperat);
}

TEST_F(Criteris, ValuesAreReadByTheFormOfTheirField) {
  // In Like, * stands for any run of characters and ? for one, while % and _ are ordinary text. So
  // "100%*" finds "100% net", but "1_0*" finds nothing, although _ as a database wildcard would
  // have matched it. A quote in a value is also just text, as D'AIGUA shows. Fields and
  // comparisons outside the known lists are refused, as are values that cannot be read as their
  // field's type.
  const struct {
    Criteri criteri;
    QStringList esperat;
  } casos[] = {
      // day first, as typed: 1 March, not 3 January
      {c("", "Data", "=", "01/03/26"), {"2.1", "2.2"}},
      {c("", "Data", "<", "01/03/26"), {"1.1", "1.2", "3.1", "3.2"}},
      {c("", "Concepte", "=", "D'AIGUA"), {"2.1"}},
      {c("", "Concepte", "=", "d'aigua"), {"2.1"}},
      {c("", "Concepte", "Like", "100%*"), {"2.2"}},
      {c("", "Concepte", "Like", "1_0*"), {}},
      {c("", "Concepte", "Like", "LL?GUER"), {"1.1", "1.2"}},
      // Case and accents folded as the text columns compare.
      {c("", "Concepte", "Like", "llóguer"), {"1.1", "1.2"}},
      {c("", "Concepte", "Like", "vèn*"), {"3.1", "3.2"}},
      {c("", "Data", "=", "010326"), {"2.1", "2.2"}},
      {c("", "Deure", ">=", "+150.0"), {"1.1", "3.2"}},
      {c("", "Haver", "=", ".5"), {}},
      {c("", "Concepte", "=", "x' OR '1'='1"), {}},
      {c("", "Assentament", "=", "abc"), {"ERROR"}},
      // Amounts read as every amount box reads them.
      {c("", "Deure", ">", "149,5"), {"1.1", "3.2"}},
      {c("", "Deure", "=", "1.5"), {}},
      {c("", "Deure", "<", "1.2.3"), {"ERROR"}},
      {c("", "Data", "=", "32/01/26"), {"ERROR"}},
      {c("", "Deure; DROP TABLE Apunts", "=", "1"), {"ERROR"}},
      {c("", "Deure", "= 1 OR 1=1 OR Deure =", "1"), {"ERROR"}},
  };
  for (const auto& cas : casos) {
    SCOPED_TRACE(cas.criteri.Camp.toStdString() + " " + cas.criteri.Valor.toStdString());
    EXPECT_EQ(buscar({cas.criteri}), cas.esperat);
  }
  // An empty list is refused; it does not mean every line.
  EXPECT_EQ(buscar({}), QStringList{QStringLiteral("ERROR")});
}

// In SQL a comparison with NULL is neither true nor false, so a plain <> 'F1' would drop the lines
// that have no document. The query has to treat NULL and "" alike for each comparison, including
// ordering, where blank sorts before any text.
TEST_F(Criteris, AMissingTextIsTheBlankOne) {
  // One line with a document, one stored with "" by another writer, the rest
  // with no document or project at all.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"Document\" = 'F1' WHERE "
                                            "\"Assentament\" = 2 AND \"Apunt\" = 1")));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"Document\" = '' WHERE "
                                            "\"Assentament\" = 3 AND \"Apunt\" = 1")));
  const QStringList tots{"1.1", "1.2", "3.1", "3.2", "2.1", "2.2"};
  // Blank by either route: 3.1 holds "", the others hold no document, and only 2.1 with F1 is left
  // out.
  const QStringList senseF1{"1.1", "1.2", "3.1", "3.2", "2.2"};
  const struct {
    QList<Criteri> criteris;
    QStringList esperat;
  } casos[] = {
      {{c("", "Document", "=", "")}, senseF1},
      {{c("", "Document", "<>", "F1")}, senseF1},
      {{c("", "Document", "Like", "*")}, tots},
      {{c("", "Document", ">=", ""), c("I", "Document", "<=", "ZZZ")}, tots},
      {{c("", "Projecte", "<", "A")}, tots},
      {{c("", "Document", ">", "")}, {"2.1"}},
  };
  for (const auto& cas : casos) {
    SCOPED_TRACE(cas.criteris.first().Camp.toStdString() +
                 cas.criteris.first().Condicio.toStdString());
    EXPECT_EQ(buscar(cas.criteris), cas.esperat);
  }
}

// The blank date takes the date passed to construirConsulta, the blank number becomes 0 and the
// blank text stays blank. The defaults are written back into the criteria, so the grid can show
// what was really searched.
TEST_F(Criteris, BlankDateAndNumberValuesTakeTheirDefaultsInTheGrid) {
  QList<Criteri> criteris{c("", "Data", "=", " "), c("O", "Assentament", "=", ""),
                          c("O", "Concepte", "=", "")};
  ConsultaCriteris q;
  ASSERT_TRUE(construirConsulta(criteris, 1, 2026, true, QDate(2026, 3, 1), &q));
  EXPECT_EQ(criteris[0].Valor, QStringLiteral("01/03/26"));
  EXPECT_EQ(criteris[1].Valor, QStringLiteral("0"));
  EXPECT_EQ(criteris[2].Valor, QString());
  // Only the date finds anything: no entry is numbered 0 and no line has a blank text, so the
  // result is entry 2 of 1 March.
  EXPECT_EQ(buscar(criteris), (QStringList{"2.1", "2.2"}));
}

// The same entry number and line exist in both sets, so outside official mode only the mark
// separates the two rows, normal first. The extra column also explains why the subaccount moves
// from 3 to 4.
TEST_F(Criteris, SpecialModeListsBothSetsWithTheirMark) {
  EXPECT_EQ(buscar({c("", "Subcompte", "=", "6000001")}, false),
            (QStringList{"1.1 NOR", "1.1 ESP"}));
  EXPECT_EQ(buscar({c("", "Subcompte", "=", "6000001")}, true), (QStringList{"1.1"}));
  EXPECT_EQ(columnaSubcompteResultat(true), 3);
  EXPECT_EQ(columnaSubcompteResultat(false), 4);
}

// The two lists must keep the same order, because a combo box index chosen in one is taken as the
// same comparison in the other.
TEST(CriterisLlistes, ComparisonItemsStandForTheirFirstFourCharacters) {
  QStringList guardats;
  for (const QString& item : itemsCondicio()) guardats << condicioDeItem(item);
  EXPECT_EQ(guardats, condicions());
  EXPECT_EQ(campsCriteri().first(), QStringLiteral("Data"));
  EXPECT_EQ(campsCriteri().size(), 9);
}

}  // namespace
