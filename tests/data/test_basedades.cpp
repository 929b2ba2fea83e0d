#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/BaseDades.h"
#include "data/Csv.h"
#include "tests/support/Fixtures.h"

namespace {

const QString kConn = QStringLiteral("prova");

TEST(BaseDades, OpeningMissingOrForeignFileFailsWithoutCreatingIt) {
  tessimor::test::assegurarAplicacio();
  QTemporaryDir dir;
  const QString absent = dir.filePath(QStringLiteral("no.mdb"));
  EXPECT_FALSE(data::obrir(kConn, absent));
  EXPECT_FALSE(QFile::exists(absent));

  const QString text = dir.filePath(QStringLiteral("text.mdb"));
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  QString error;
  EXPECT_FALSE(data::obrir(kConn, text, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(data::esObert(kConn));
}

class Collacio : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    ASSERT_TRUE(data::crear(kConn, dir_.filePath(QStringLiteral("c.mdb"))));
    ASSERT_TRUE(
        data::executar(data::bd(kConn), QStringLiteral("CREATE TABLE t (v TEXT COLLATE JET)")));
  }
  void TearDown() override { data::tancar(kConn); }
  QTemporaryDir dir_;
};

TEST_F(Collacio, ComparesIgnoringCaseAndAccents) {
  struct Cas {
    const char* a;
    const char* b;
    int esperat;
  } casos[] = {{"f", "F", 0},     {"fra1", "ZZZ", -1}, {"fra1", "", 1},     {"àvila", "AVILA", 0},
               {"Çà", "ca", 0},   {"b", "Á", 1},       {"430", "4300", -1}, {"abÀ", "ABa", 0},
               {"abc", "abÀ", 1}, {"ab", "aBÀ", -1},   {"xà", "ya", -1},    {"4300é", "4301", -1}};
  QSqlDatabase db = data::bd(kConn);
  for (const Cas& c : casos) {
    const int r = data::compararTextJet(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    EXPECT_EQ((r > 0) - (r < 0), c.esperat) << c.a << " vs " << c.b;
    // The engine's collation gives the same order.
    EXPECT_EQ(data::valor(db, QStringLiteral("SELECT (? > ? COLLATE JET) - (? < ? COLLATE JET)"),
                          {QString::fromUtf8(c.a), QString::fromUtf8(c.b), QString::fromUtf8(c.a),
                           QString::fromUtf8(c.b)})
                  .toInt(),
              c.esperat)
        << c.a << " vs " << c.b;
  }
  for (const char* v : {"fra1", "Fra2", "zz", "ÀNGEL"})
    ASSERT_TRUE(
        data::executar(db, QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromUtf8(v)}));
  EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t WHERE v BETWEEN ? AND ?"),
                        {QStringLiteral(""), QStringLiteral("ZZZ")})
                .toInt(),
            4);
  EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t WHERE v = ?"),
                        {QStringLiteral("FRA1")})
                .toInt(),
            1);
  EXPECT_EQ(
      data::valor(db, QStringLiteral("SELECT v FROM t WHERE v = ?"), {QStringLiteral("angel")})
          .toString(),
      QString::fromUtf8("ÀNGEL"));
}

TEST_F(Collacio, LikeFoldsCaseAndAccentsAsTheCollationDoes) {
  QSqlDatabase db = data::bd(kConn);
  for (const char* v :
       {"CAIXA GRÀCIA", "Pagament Òptica", "pagament optica nord", "100%_net", "1000 net"})
    ASSERT_TRUE(
        data::executar(db, QStringLiteral("INSERT INTO t VALUES (?)"), {QString::fromUtf8(v)}));
  struct Cas {
    const char* patro;
    const char* sql;
    int esperat;
  } casos[] = {
      {"caixa gràcia", "v LIKE ?", 1}, {"caixa gracia", "v LIKE ?", 1},
      {"CAIXA%", "v LIKE ?", 1},       {"pagament òptica%", "v LIKE ?", 2},
      {"%OPTICA%", "v LIKE ?", 2},     {"p_gament _ptica", "v LIKE ?", 1},
      {"caixa", "v LIKE ?", 0},        {R"(100\%\_%)", R"(v LIKE ? ESCAPE '\')", 1},
      {"100%", "v LIKE ?", 2},         {"%", "v NOT LIKE ?", 0},
  };
  for (const Cas& c : casos)
    EXPECT_EQ(
        data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + QLatin1String(c.sql),
                    {QString::fromUtf8(c.patro)})
            .toInt(),
        c.esperat)
        << c.patro;
  EXPECT_TRUE(data::valor(db, QStringLiteral("SELECT NULL LIKE 'a'")).isNull());
  EXPECT_FALSE(data::coincideixLike(QString::fromUtf8("%çà%"), QStringLiteral("LA SALA")));
  EXPECT_TRUE(data::coincideixLike(QString::fromUtf8("%ÇA%"), QStringLiteral("la caseta")));
}

TEST_F(Collacio, TransactionRollsBackUnlessCommitted) {
  QSqlDatabase db = data::bd(kConn);
  {
    data::Transaccio tr(db);
    ASSERT_TRUE(tr.ok());
    ASSERT_TRUE(data::executar(db, QStringLiteral("INSERT INTO t VALUES ('a')")));
  }
  EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 0);
  {
    data::Transaccio tr(db);
    ASSERT_TRUE(data::executar(db, QStringLiteral("INSERT INTO t VALUES ('a')")));
    ASSERT_TRUE(tr.commit());
  }
  EXPECT_EQ(data::valor(db, QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

// A full disk, as a book that may grow no more shows it.
TEST_F(Collacio, AFullDiskIsSaidInTheProgramsWordsWhicheverWayTheWriteWent) {
  QSqlDatabase db = data::bd(kConn);
  const int pagines = data::valor(db, QStringLiteral("PRAGMA page_count")).toInt();
  ASSERT_TRUE(data::executar(db, QStringLiteral("PRAGMA max_page_count = %1").arg(pagines)));
  const QString llarg(100000, u'x');
  QString perSql, perConsulta;
  EXPECT_FALSE(data::executar(db, QStringLiteral("INSERT INTO t VALUES (?)"), {llarg}, &perSql));
  QSqlQuery q(db);
  EXPECT_FALSE(
      data::consulta(q, QStringLiteral("INSERT INTO t VALUES (?)"), {llarg}, &perConsulta));
  for (const QString& e : {perSql, perConsulta}) {
    EXPECT_EQ(e, data::kMissatgeDiscPle);
    EXPECT_EQ(data::textUsuari(e), e);
  }
}

TEST(TextUsuari, TheEnginesWordsForAKnownCauseComeAfterTheProgramsOwn) {
  const struct {
    const char* text;
    const QString* causa;  // null: the text is left as it is
  } casos[] = {
      {"ERROR IMPREVIST. \n\n(database or disk is full Unable to fetch row)",
       &data::kMissatgeDiscPle},
      {"database is locked Unable to execute statement", &data::kMissatgeBloqueig},
      {"(6 : database table is locked)", &data::kMissatgeBloqueig},
      {"disk I/O error", &data::kMissatgeAccesDisc},
      {"attempt to write a readonly database", nullptr},
      {"UNIQUE constraint failed: Pla.Codi", nullptr},
      {"Aquest compte o subcompte ja existeix.", nullptr},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    const QString r = data::textUsuari(text);
    if (!c.causa) {
      if (text.contains(QLatin1String("readonly")))
        EXPECT_TRUE(r.startsWith(QStringLiteral("La base de dades només es pot llegir")));
      else
        EXPECT_EQ(r, text);
      continue;
    }
    EXPECT_EQ(r, *c.causa + QStringLiteral("\n\n") + text);
    // Said once: a text that begins with the cause already stays.
    EXPECT_EQ(data::textUsuari(r), r);
  }
}

TEST(DataSql, IsTheIsoTextOfTheDate) {
  for (const QDate& d : {QDate(2026, 1, 2), QDate(2026, 12, 31), QDate(1, 1, 1), QDate(999, 7, 9),
                         QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 3, 4)})
    EXPECT_EQ(data::dataSql(d).toString(), d.toString(Qt::ISODate)) << d.toJulianDay();
  EXPECT_TRUE(data::dataSql(QDate()).isNull());
}

TEST(Arrodonir, HalvesAwayFromZeroAtTheCurrencyDecimals) {
  struct Cas {
    double v;
    int dec;
    double esperat;
  } casos[] = {{2.675, 2, 2.68},  {-2.675, 2, -2.68}, {0.1 + 0.2, 2, 0.3},
               {1234.5, 0, 1235}, {-0.004, 2, 0.0},   {1e9 + 0.005, 2, 1e9 + 0.01}};
  for (const Cas& c : casos) EXPECT_DOUBLE_EQ(data::arrodonir(c.v, c.dec), c.esperat) << c.v;
  EXPECT_FALSE(std::signbit(data::arrodonir(-0.004, 2)));
}

TEST(Csv, ReadsQuotedFieldsCommentsAndNulls) {
  const QByteArray text =
      "# font: prova\n"
      "# segona línia\n"
      "Codi,Titol,Formula\n"
      "1,\"Finançament bàsic, grup\",\n"
      "10,\"Capital \"\"social\"\"\",\"A1+A2\"\r\n"
      "\n"
      "100,Capital,\"\"\n";
  const data::TaulaCsv t = data::llegirCsv(text);
  ASSERT_EQ(t.columnes, (QStringList{"Codi", "Titol", "Formula"}));
  ASSERT_EQ(t.files.size(), 3);
  EXPECT_EQ(t.files[0][1], QString::fromUtf8("Finançament bàsic, grup"));
  EXPECT_TRUE(t.files[0][2].isNull());
  EXPECT_EQ(t.files[1][1], QStringLiteral("Capital \"social\""));
  EXPECT_EQ(t.files[1][2], QStringLiteral("A1+A2"));
  EXPECT_EQ(t.files[2][0], QStringLiteral("100"));
  EXPECT_FALSE(t.files[2][2].isNull());
  EXPECT_TRUE(t.files[2][2].isEmpty());
}

}  // namespace
