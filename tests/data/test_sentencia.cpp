/*
 * Checks data::Sentencia, a statement built once and run many times, against the general
 * data::executar on a temporary SQLite database. Each test starts with a new file holding an empty
 * table t, runs the statement with different values and looks at what was stored. The cases cover
 * stored types and bytes, refusals by the database, and texts of unequal length bound to the same
 * position on successive runs.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "data/BaseDades.h"
#include "data/Sentencia.h"
#include "tests/support/Fixtures.h"

namespace {

const QString kConn = QStringLiteral("prova-sentencia");

class Sentencia : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    ASSERT_TRUE(data::crear(kConn, dir_.filePath(QStringLiteral("s.mdb"))));
    // v has no declared type, so SQLite keeps each value in the storage class it was bound with. k
    // is unique, but rows that leave it out hold NULL, and SQLite lets many NULLs into a unique
    // column.
    ASSERT_TRUE(data::executar(
        db(), QStringLiteral("CREATE TABLE t (via TEXT, v, k TEXT COLLATE JET UNIQUE)")));
  }
  // The connection is closed here because dir_ removes the directory when the fixture is
  // destroyed, which comes after TearDown.
  void TearDown() override { data::tancar(kConn); }
  QSqlDatabase db() const { return data::bd(kConn); }
  QTemporaryDir dir_;
};

// What the fast statement stores is what the general query stores.
TEST_F(Sentencia, BindsEveryValueAsTheGeneralQueryDoes) {
  const QVariant valors[] = {QVariant(),
                             QString(),
                             QStringLiteral(""),
                             QString::fromUtf8("Àngel € ´"),
                             42,
                             QVariant::fromValue<qlonglong>(1LL << 40),
                             true,
                             false,
                             2.675,
                             -0.01,
                             QDate(2026, 1, 2),
                             QByteArray("a\0b", 3)};
  {
    data::Sentencia s(db(), QStringLiteral("INSERT INTO t (via, v) VALUES ('s', ?)"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    for (const QVariant& v : valors) {
      QString error;
      ASSERT_TRUE(s.executar({v}, &error)) << error.toStdString();
      EXPECT_EQ(s.filesCanviades(), 1);
      ASSERT_TRUE(data::executar(db(), QStringLiteral("INSERT INTO t (via, v) VALUES ('q', ?)"),
                                 {v}, &error))
          << error.toStdString();
    }
  }
  auto llegir = [this](const char* via) {
    QSqlQuery q(db());
    // typeof and quote together show differences that toString would hide: a NULL gives "null
    // NULL", an empty text "text ''".
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT typeof(v), quote(v) FROM t WHERE via = '%1' "
                                      "ORDER BY rowid")
                           .arg(QLatin1String(via))));
    QStringList r;
    while (q.next()) r << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    return r;
  };
  const QStringList general = llegir("q");
  EXPECT_EQ(general.size(), 12);
  EXPECT_EQ(llegir("s"), general);
}

TEST_F(Sentencia, ReportsWhatTheDatabaseRefuses) {
  data::Sentencia dolenta(db(), QStringLiteral("INSERT INTO inexistent VALUES (?)"));
  EXPECT_FALSE(dolenta.ok());
  QString error;
  EXPECT_FALSE(dolenta.executar({1}, &error));
  EXPECT_FALSE(error.isEmpty());

  // A duplicate under the column's collation fails, and the statement stays usable.
  data::Sentencia s(db(), QStringLiteral("INSERT INTO t (via, k) VALUES ('s', ?)"));
  ASSERT_TRUE(s.executar({QStringLiteral("àvila")}));
  error.clear();
  // AVILA equals àvila under JET, which ignores case and accent here, so the unique column refuses
  // it. The count of 2 below is àvila and BURGOS.
  EXPECT_FALSE(s.executar({QStringLiteral("AVILA")}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(s.executar({QStringLiteral("BURGOS")}));
  EXPECT_EQ(data::valor(db(), QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
}

// Each position keeps its own text from one run to the next, whatever the
// length or the characters of the texts bound before it.
TEST_F(Sentencia, KeepsEachPositionsTextAcrossRuns) {
  data::Sentencia s(db(), QStringLiteral("INSERT INTO t (via, v, k) VALUES (?, ?, ?)"));
  ASSERT_TRUE(s.ok()) << s.error().toStdString();
  const QString llarg = QString(70, QLatin1Char('x')) + QStringLiteral("y");
  // Lengths go up and down in each position: the second column gets 71 characters, then 1, so
  // anything left over from the long text would show in the next row.
  const QStringList files[] = {
      {QStringLiteral("a"), llarg, QStringLiteral("430")},
      {QStringLiteral("bb"), QStringLiteral("c"), QString::fromUtf8("Àn")},
      {QStringLiteral(""), QString::fromUtf8("é"), llarg + u'z'},
      {QStringLiteral("d"), QDate(2026, 3, 4).toString(Qt::ISODate), QStringLiteral("4")}};
  for (const QStringList& f : files) ASSERT_TRUE(s.executar({f[0], f[1], f[2]}));
  QSqlQuery q(db());
  ASSERT_TRUE(q.exec(QStringLiteral("SELECT via, v, k FROM t ORDER BY rowid")));
  for (const QStringList& f : files) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ((QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}),
              f);
  }
  EXPECT_FALSE(q.next());
}

}  // namespace
