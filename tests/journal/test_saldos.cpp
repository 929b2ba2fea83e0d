/*
 * Posts debit and credit amounts to the "Pla" table through a PlaComptes object and checks the
 * resulting balances. A posting to a subaccount changes one pair of month columns in both its own
 * row and that of its three-digit account. The company and year come from the PlaComptes object,
 * not from the posting call. The tests also cover missing rows, exact cancellation, failures
 * inside a transaction, and the deferred mode, in which escriure() must run before the commit.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

// Adds just 430 and 4300001 to the chart, so posting to another code in these tests also exercises
// the creation of rows.
class Saldos : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirCompte(QStringLiteral("430"), QStringLiteral("Clients"));
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("CLIENT U"));
  }
  PlaComptes pla() { return PlaComptes(comptabilitat(), 1, 2026, 2); }
};

TEST_F(Saldos, PostsIntoTheMonthColumnsOfBothRowsAndSeries) {
  // The month picks the column suffix and the series its first letter: month 3 official gives SD03
  // and SH03, month 0 gives the OB columns, and month 12 outside the official series gives ND12
  // and NH12. No two cases share a column, so each can expect exactly 100 and 25.5.
  const struct {
    int mes;
    bool oficial;
    const char* deure;
    const char* haver;
  } casos[] = {{3, true, "SD03", "SH03"},
               {0, true, "SDOB", "SHOB"},
               {0, false, "NDOB", "NHOB"},
               {12, true, "SD12", "SH12"},
               {12, false, "ND12", "NH12"}};
  PlaComptes p(comptabilitat(), 1, 2026, 2);
  for (const auto& c : casos) {
    QString error;
    ASSERT_TRUE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), c.mes, 100, 25.5, true,
                                     c.oficial, &error))
        << error.toStdString();
    for (const char* codi : {"430", "4300001"}) {
      EXPECT_DOUBLE_EQ(saldo(QString::fromLatin1(codi), QString::fromLatin1(c.deure)), 100)
          << codi << " " << c.deure;
      EXPECT_DOUBLE_EQ(saldo(QString::fromLatin1(codi), QString::fromLatin1(c.haver)), 25.5);
    }
  }
  // Nothing spilled into the other series.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("ND03")), 0);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("4300001"), QStringLiteral("SD04")), 0);
}

TEST_F(Saldos, CreatesMissingRowsInTheCallersCompanyAndYear) {
  PlaComptes seguent(comptabilitat(), 1, 2027, 2);
  ASSERT_TRUE(
      ActualitzarSaldosPla(seguent, QStringLiteral("5720001"), 0, 40, 0, true, true, nullptr));
  // A single posting to 5720001 creates two rows, its own and that of 572, both with the
  // placeholder title.
  for (const char* codi : {"572", "5720001"}) {
    EXPECT_EQ(data::valor(comptabilitat(),
                          QStringLiteral("SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = 1 AND "
                                         "\"AnyTreball\" = 2027 AND \"Codi\" = ?"),
                          {QString::fromLatin1(codi)})
                  .toString(),
              QStringLiteral("**Inexistent**"));
  }
  EXPECT_EQ(
      data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Pla\" WHERE "
                                                  "\"AnyTreball\" = 2026 AND \"Codi\" LIKE '572%'"))
          .toInt(),
      0);
  EXPECT_DOUBLE_EQ(data::valor(comptabilitat(),
                               QStringLiteral("SELECT \"SDOB\" FROM \"Pla\" WHERE \"AnyTreball\" = "
                                              "2027 AND \"Codi\" = '572'"))
                       .toDouble(),
                   40);
}

TEST_F(Saldos, AddingAndTakingOutTheSameAmountsReturnsExactlyToZero) {
  auto p = pla();
  // Amounts such as 0.1 have no exact binary form, and v / 3 adds further decimals. With plain
  // doubles, 0.1 + 0.2 - 0.1 - 0.2 leaves about 2.8e-17, which the exact comparison with 0.0 below
  // would reject.
  const double imports[] = {0.1, 0.2, 0.3, 19.99, 1234567.89, 0.07};
  for (double v : imports)
    ASSERT_TRUE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), 5, v, v / 3, true, true));
  for (double v : imports)
    ASSERT_TRUE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), 5, v, v / 3, false, true));
  for (const char* codi : {"430", "4300001"}) {
    EXPECT_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SD05")), 0.0);
    EXPECT_EQ(saldo(QString::fromLatin1(codi), QStringLiteral("SH05")), 0.0);
  }
}

TEST_F(Saldos, AFailureRollsBackTheWholeTransaction) {
  QSqlDatabase db = comptabilitat();
  {
    // Its destructor ends the transaction at the closing brace, so the balances must be read after
    // this block.
    data::Transaccio tr(db);
    auto p = pla();
    ASSERT_TRUE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), 1, 10, 0, true, true));
    ASSERT_TRUE(ActualitzarSaldosPla(p, QStringLiteral("4000009"), 1, 0, 10, true, true));
    QString error;
    // Months run from 0 to 12, so 13 is refused with an error text. The two earlier postings
    // succeeded and must disappear too, including the rows created for 400 and 4000009.
    EXPECT_FALSE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), 13, 1, 0, true, true, &error));
    EXPECT_FALSE(error.isEmpty());
    // The caller gives up: the guard rolls back.
  }
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD01")), 0);
  EXPECT_EQ(
      data::valor(db, QStringLiteral("SELECT COUNT(*) FROM \"Pla\" WHERE \"Codi\" LIKE '400%'"))
          .toInt(),
      0);
}

TEST_F(Saldos, ADatabaseErrorIsReturned) {
  // Built while the table still exists, so the error has to come from the posting.
  auto p = pla();
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TABLE \"Pla\"")));
  QString error;
  EXPECT_FALSE(ActualitzarSaldosPla(p, QStringLiteral("4300001"), 1, 10, 0, true, true, &error));
  EXPECT_FALSE(error.isEmpty());
}

// Bulk posting defers the chart's writes to escriure(): the rows and totals
// end up exactly as posting line by line leaves them, missing rows included.
TEST_F(Saldos, DeferredPostingLeavesTheSameChart) {
  // Mixes repeated columns, subtractions, both series, the opening month and a posting straight to
  // the account 430. 6000001 gets 33.33 and loses it again, so its rows must remain with a zero
  // balance.
  const struct {
    const char* codi;
    int mes;
    double deure, haver;
    bool afegir, oficial;
  } linies[] = {
      {"4300001", 3, 100.10, 0, true, true}, {"4300001", 3, 0, 20.05, true, true},
      {"4300002", 0, 1500, 0, true, true},   {"4000009", 12, 0, 99.99, true, false},
      {"4300001", 3, 10, 0, false, true},    {"5720001", 7, 0.01, 0.02, true, true},
      {"6000001", 5, 33.33, 0, true, true},  {"6000001", 5, 33.33, 0, false, true},
      {"430", 1, 7, 7, true, false},         {"4300002", 0, 0.3, 0.1, true, true},
  };
  QSqlDatabase db = comptabilitat();
  // The same lines go to 2027 directly and to 2028 deferred, as the last constructor argument is
  // true for 2028. Separate years let both results sit in one table for comparison.
  for (const int16_t any : {2027, 2028}) {
    data::Transaccio tr(db);
    PlaComptes p(db, 1, any, 2, any == 2028);
    for (const auto& l : linies) {
      QString error;
      ASSERT_TRUE(ActualitzarSaldosPla(p, QString::fromLatin1(l.codi), l.mes, l.deure, l.haver,
                                       l.afegir, l.oficial, &error))
          << error.toStdString();
    }
    QString error;
    ASSERT_TRUE(p.escriure(&error)) << error.toStdString();
    ASSERT_TRUE(tr.commit());
  }
  auto pla = [&db](int any) {
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"Pla\" WHERE \"AnyTreball\" = %1 "
                                      "ORDER BY \"Codi\"")
                           .arg(any)));
    QStringList r;
    while (q.next()) {
      QStringList f;
      // Starts at column 2 because the two charts differ in their year, which must stay out of the
      // comparison.
      for (int i = 2; i < 56; ++i) f << q.value(i).toString();
      r << f.join(QLatin1Char('|'));
    }
    return r;
  };
  const QStringList directe = pla(2027);
  // Accounts 400, 430, 572 and 600, plus subaccounts 4000009, 4300001, 4300002, 5720001 and
  // 6000001, make nine rows.
  EXPECT_EQ(directe.size(), 9);
  EXPECT_EQ(pla(2028).join(u'\n'), directe.join(u'\n'));
}

}  // namespace
