/*
 * Drives the three year-end steps, regularisation, closing and opening, against a test database,
 * first by direct calls and then through the window that runs them. The fixtures post ordinary
 * entries, run a step, and read the entry lines and chart totals back with their own SQL, so
 * stored rows are checked as well as returned values. The steps build on each other:
 * regularisation moves the result to 129, closing empties what is left, and opening puts those
 * balances into the following year. The official and special series share the tables, told apart
 * by the Esp flag and by separate total columns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVector>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "journal/Saldos.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Llibre.h"
#include "yearend/FiAnyLogica.h"
#include "yearend/TFiAny.h"

namespace {

using tessimor::test::linia;

// The year being closed; openings land in kAny + 1. Several SQL strings spell out 2026 and 2027,
// so they have to change together with this constant.
constexpr int kAny = 2026;

// One entry line reduced to what the tests compare. Equality is exact on the doubles, with no
// tolerance, so expected amounts must be rounded to cents before they are put in here.
struct Linia {
  QString Subcompte;
  double Deure;
  double Haver;
  bool operator==(const Linia&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Linia; without it a failed comparison would not print the lines readably.
void PrintTo(const Linia& l, std::ostream* os) {
  *os << l.Subcompte.toStdString() << " D" << l.Deure << " H" << l.Haver;
}

// Every stored row of a company and year: code -> title and the 52 totals.
using Foto = QMap<QString, QPair<QString, QVector<double>>>;

class FiAnyTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, true);
  }

  // Built on each call and not kept, so a test can change estat() between steps, as the one on
  // digit lengths does.
  ContextFiAny ctx() const { return ContextFiAny::deEstat(); }

  // Saves an entry dated the 10th of the month through the journal's own code, so the chart totals
  // are posted too. The year goes into both the date and the context, which lets a test post into
  // kAny + 1. A failed ASSERT here leaves just this helper; the calling test carries on.
  void desar(int mes, bool oficial, QList<LiniaAssentament> linies, bool inicial = false,
             int any = kAny) {
    Assentament a;
    a.Data = QDate(any, mes, 10);
    a.Oficial = oficial;
    a.Inicial = inicial;
    a.Linies = std::move(linies);
    ContextAssentaments c = ContextAssentaments::deEstat();
    c.AnyTreball = static_cast<int16_t>(any);
    const ResultatDesar r = DesarAssentament(c, a);
    ASSERT_TRUE(r.ok()) << r.Missatge.toStdString();
  }

  // Both series over several months, with an opening entry and cents.
  void llibre() {
    // Official balances after these six entries: 5720001 at 1677.17, 1000000 at -1000, 4770021 at
    // -210.50, 6000001 at 500, 6290001 at 33.33 and 7000001 at -1000. Accounts 4300001 and 4000001
    // return to zero, so closing must leave them out. The result is 500 + 33.33 - 1000 = -466.67,
    // a profit.
    desar(1, true, {linia("5720001", 1000, 0), linia("1000000", 0, 1000)}, true);
    desar(2, true, {linia("6000001", 500, 0), linia("4000001", 0, 500)});
    desar(3, true,
          {linia("4300001", 1210.50, 0), linia("7000001", 0, 1000), linia("4770021", 0, 210.50)});
    desar(6, true, {linia("5720001", 1210.50, 0), linia("4300001", 0, 1210.50)});
    desar(9, true, {linia("6290001", 33.33, 0), linia("5720001", 0, 33.33)});
    desar(11, true, {linia("4000001", 500, 0), linia("5720001", 0, 500)});
    // The special series nets to 149.99 on 5700001, -200 on 7050001 and 50.01 on 6230001, so its
    // result is -149.99.
    desar(4, false, {linia("5700001", 200, 0), linia("7050001", 0, 200)});
    desar(10, false, {linia("6230001", 50.01, 0), linia("5700001", 0, 50.01)});
  }

  // Debit minus credit over the opening and the twelve months of one series, so a credit balance
  // is negative. A code without a row counts as 0, the same as a settled account.
  double saldo(const QString& codi, bool oficial, int any = kAny) const {
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT * FROM \"Pla\" WHERE \"Empresa\" = 1 AND \"AnyTreball\" = ? "
                       "AND \"Codi\" = ?"));
    // EXPECT and not ASSERT, because ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(data::executar(q, {any, codi}));
    if (!q.next()) return 0;
    double s = 0;
    // SELECT * makes this depend on the column order of Pla. Official pairs run from columns 4 and
    // 5 (opening) to 28 and 29 (December), special ones from 30 and 31 to 54 and 55.
    const int base = oficial ? 4 : 30;
    for (int m = 0; m <= 12; ++m)
      s += q.value(base + 2 * m).toDouble() - q.value(base + 2 * m + 1).toDouble();
    // Summing cents as doubles leaves tiny remainders; without the rounding, saldos would report
    // settled accounts as not zero.
    return data::arrodonir(s, 2);
  }

  // Subaccount balances of a series that are not zero.
  QMap<QString, double> saldos(bool oficial, int any = kAny) const {
    // The query takes codes of seven characters, the subaccount length in this company. The
    // three-digit accounts carry the same amounts again and would double every sum.
    QMap<QString, double> r;
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT \"Codi\" FROM \"Pla\" WHERE \"Empresa\" = 1 AND "
                       "\"AnyTreball\" = ? AND LENGTH(\"Codi\") = 7"));
    EXPECT_TRUE(data::executar(q, {any}));
    while (q.next()) {
      const QString codi = q.value(0).toString();
      if (const double s = saldo(codi, oficial, any); s != 0) r.insert(codi, s);
    }
    return r;
  }

  Foto foto(int any = kAny) const {
    Foto f;
    QSqlQuery q(comptabilitat());
    q.prepare(QStringLiteral("SELECT * FROM \"Pla\" WHERE \"Empresa\" = 1 AND \"AnyTreball\" = ?"));
    EXPECT_TRUE(data::executar(q, {any}));
    while (q.next()) {
      QVector<double> t;
      // Column 4 becomes index 0, so indexes 0 to 25 are the official totals and 26 to 51 the
      // special ones; even indexes are debit and odd ones credit.
      for (int c = 4; c < 56; ++c) t << q.value(c).toDouble();
      f.insert(q.value(2).toString(), {q.value(3).toString(), t});
    }
    return f;
  }

  // Lines of one entry type and series in the order they were written, so comparing the list also
  // checks the line order. The types used here are R for regularisation, T for closing and A for
  // opening.
  QList<Linia> linies(const char* tipus, bool oficial, int any = kAny) const {
    QList<Linia> r;
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT \"Subcompte\", \"Deure\", \"Haver\" FROM \"Apunts\" WHERE "
                       "\"Empresa\" = 1 AND \"AnyTreball\" = ? AND \"Esp\" = ? AND "
                       "\"TipusAssentament\" = ? ORDER BY \"Assentament\", \"Apunt\""));
    // Esp is 0 for the official series and 1 for the special one, the reverse of the bool.
    EXPECT_TRUE(data::executar(q, {any, oficial ? 0 : 1, QString::fromLatin1(tipus)}));
    while (q.next())
      r.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return r;
  }

  // Reads a single value from the query, so it also serves to fetch an entry number and not just a
  // COUNT.
  int comptar(const QString& sql, const QVariantList& valors = {}) const {
    return data::valor(comptabilitat(), sql, valors, 0).toInt();
  }

  // Makes a chosen write fail inside SQLite. The trigger name is fixed, so a second one needs the
  // first to be dropped.
  void trigger(const QString& cos) {
    ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("CREATE TRIGGER fallada ") + cos));
  }
};

TEST_F(FiAnyTest, RegularisationEmptiesResultAccountsIntoTheResultSubaccount) {
  llibre();
  for (bool oficial : {true, false}) {
    SCOPED_TRACE(oficial ? "oficial" : "especial");
    // Taken before the step: the expected lines are worked out from these balances and not from
    // fixed amounts. QMap iterates in code order, which is also the order the lines must be
    // written in.
    const QMap<QString, double> abans = saldos(oficial);
    const Foto altra = foto();
    const ResultatFiAny r = FerRegularitzacio(ctx(), oficial, QStringLiteral("REG"));
    ASSERT_TRUE(r.ok) << r.Error.toStdString();

    double resultat = 0;
    QList<Linia> esperades;
    for (auto it = abans.begin(); it != abans.end(); ++it) {
      // A text comparison: "5720001" sorts before "6" and is skipped, while "6000001" and
      // "7000001" sort after it and count as result accounts.
      if (it.key() < QLatin1String("6")) continue;
      resultat += it.value();
      // Each line is the opposite of the balance: 6000001 at 500 gets a credit of 500, and 7000001
      // at -1000 a debit of 1000.
      esperades.append(
          {it.key(), it.value() < 0 ? -it.value() : 0, it.value() > 0 ? it.value() : 0});
    }
    resultat = data::arrodonir(resultat, 2);
    // The balancing line comes last and takes the side of the result itself: -466.67 becomes a
    // credit of 466.67 on 1290000.
    esperades.append(
        {QStringLiteral("1290000"), resultat > 0 ? resultat : 0, resultat > 0 ? 0 : -resultat});
    EXPECT_EQ(linies("R", oficial), esperades);

    const QMap<QString, double> despres = saldos(oficial);
    for (auto it = despres.begin(); it != despres.end(); ++it)
      EXPECT_LT(it.key(), QStringLiteral("6")) << it.key().toStdString() << " " << it.value();
    EXPECT_DOUBLE_EQ(saldo(QStringLiteral("1290000"), oficial),
                     abans.value(QStringLiteral("1290000")) + resultat);
    // Posting to a subaccount must also reach its three-digit account.
    EXPECT_DOUBLE_EQ(saldo(QStringLiteral("129"), oficial), resultat);

    // The other series' totals are left alone.
    const Foto ara = foto();
    // Picks the half of the totals that belongs to the series not being regularised.
    const int base = oficial ? 26 : 0;
    for (auto it = ara.begin(); it != ara.end(); ++it)
      for (int c = base; c < base + 26; ++c)
        EXPECT_EQ(it.value().second.at(c), altra.value(it.key()).second.value(c))
            << it.key().toStdString();
  }
  // Numbers follow each series: six official entries, two special ones.
  EXPECT_EQ(comptar(QStringLiteral("SELECT DISTINCT \"Assentament\" FROM \"Apunts\" WHERE "
                                   "\"TipusAssentament\" = 'R' AND \"Esp\" = 0")),
            7);
  EXPECT_EQ(comptar(QStringLiteral("SELECT DISTINCT \"Assentament\" FROM \"Apunts\" WHERE "
                                   "\"TipusAssentament\" = 'R' AND \"Esp\" = 1")),
            3);
}

TEST_F(FiAnyTest, RegularisationLinesCarryTheirFields) {
  desar(5, true, {linia("6000001", 500, 0), linia("5720001", 0, 500)});
  desar(7, true, {linia("5720001", 800, 0), linia("7000001", 0, 800)});
  // The apostrophe and the outer blanks must reach the database unchanged, which shows that the
  // concept is neither spliced into the SQL nor trimmed.
  const ResultatFiAny r = FerRegularitzacio(ctx(), true, QStringLiteral("  REG'S "));
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  // Two entries already exist, so this one is number 3. Its lines are 500 credit, 800 debit and
  // the 300 profit as a credit, which balances.
  EXPECT_EQ(r.Numero, 3);
  EXPECT_EQ(r.Linies, 3);
  EXPECT_EQ(linies("R", true),
            (QList<Linia>{{"6000001", 0, 500}, {"7000001", 800, 0}, {"1290000", 0, 300}}));
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(q.exec(QStringLiteral(
      "SELECT \"Assentament\", \"Apunt\", \"Data\", \"Concepte\", \"Contrapartida\", "
      "\"Factura\", \"Document\", \"Projecte\", \"NumeroCC\" FROM \"Apunts\" WHERE "
      "\"TipusAssentament\" = 'R' ORDER BY \"Apunt\"")));
  int apunt = 0;
  while (q.next()) {
    EXPECT_EQ(q.value(0).toInt(), 3);
    EXPECT_EQ(q.value(1).toInt(), ++apunt);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2026-12-31"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("  REG'S "));
    EXPECT_EQ(q.value(4).toString(), QString());
    EXPECT_EQ(q.value(5).toInt(), 0);
    EXPECT_EQ(q.value(6).toString(), QString());
    EXPECT_EQ(q.value(7).toString(), QString());
    // The other text and number fields are empty or 0, but this column has to be NULL.
    EXPECT_TRUE(q.value(8).isNull());
  }
  EXPECT_EQ(apunt, 3);
  // Posted into December.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("6000001"), true), 0);
  // The base class has its own saldo that takes a column name; the one in this fixture hides it,
  // so the call is qualified. Account 600 shows 500 on the December credit side because the
  // posting reaches the parent account.
  EXPECT_DOUBLE_EQ(BaseDadesTest::saldo(QStringLiteral("1290000"), QStringLiteral("SH12")), 300);
  EXPECT_DOUBLE_EQ(BaseDadesTest::saldo(QStringLiteral("600"), QStringLiteral("SH12")), 500);
}

TEST_F(FiAnyTest, RegularisationOfAYearWithoutResultWritesAZeroResultLine) {
  struct Cas {
    int digits;
    const char* resultat;
  };
  for (const Cas& c : {Cas{5, "12900"}, Cas{7, "1290000"}, Cas{12, "129000000000"}}) {
    SCOPED_TRACE(c.digits);
    // The result subaccount is 129 filled with zeros up to the configured length, so it has to
    // follow the number of digits.
    EXPECT_EQ(subcompteResultat(c.digits), QString::fromLatin1(c.resultat));
    // Removes the regularisation written in the previous round, which would otherwise add its line
    // to the list read below.
    ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"Apunts\"")));
    estat().DigitsComptabilitat = static_cast<int16_t>(c.digits);
    // A 3-digit account with totals is no subaccount.
    ASSERT_TRUE(data::executar(comptabilitat(),
                               QStringLiteral("UPDATE \"Pla\" SET \"SD03\" = 5 WHERE \"Empresa\" "
                                              "= 1 AND \"Codi\" = '600'")));
    const ResultatFiAny r = FerRegularitzacio(ctx(), true, QStringLiteral("REG"));
    ASSERT_TRUE(r.ok) << r.Error.toStdString();
    // The entry is written even when there is nothing to regularise, with a lone result line of 0
    // on both sides. The 5 left on account 600 must not show up in it.
    EXPECT_EQ(linies("R", true), (QList<Linia>{{c.resultat, 0, 0}}));
  }
}

TEST_F(FiAnyTest, ClosingEmptiesEveryBalanceAndOpeningRestoresItInTheNextYear) {
  llibre();
  // An entry already made in the next year comes before the opening entry.
  desar(1, true, {linia("5720001", 10, 0), linia("4300001", 0, 10)}, false, kAny + 1);
  for (bool oficial : {true, false}) {
    SCOPED_TRACE(oficial ? "oficial" : "especial");
    // Has to come first: it moves the result to 1290000, so the balances captured next are the
    // ones that closing carries forward.
    ASSERT_TRUE(FerRegularitzacio(ctx(), oficial, QStringLiteral("REG")).ok);
    const QMap<QString, double> abans = saldos(oficial);
    const ResultatFiAny t = FerTancament(ctx(), oficial, QStringLiteral("TANC"));
    ASSERT_TRUE(t.ok) << t.Error.toStdString();
    // One closing line per subaccount with a balance; settled ones such as 4300001 get none.
    EXPECT_EQ(t.Linies, abans.size());
    EXPECT_TRUE(saldos(oficial).isEmpty());
    double deure = 0, haver = 0;
    for (const Linia& l : linies("T", oficial)) {
      deure += l.Deure;
      haver += l.Haver;
    }
    EXPECT_EQ(data::arrodonir(deure - haver, 2), 0);

    // Captured after closing, to show that opening writes into the next year alone.
    const Foto any = foto();
    const ResultatFiAny i = FerInici(ctx(), oficial, QStringLiteral("OBERTURA"));
    ASSERT_TRUE(i.ok) << i.Error.toStdString();
    EXPECT_EQ(foto(), any) << "the year's chart is not touched";
    // The official series already has entry 1 in the next year, so its opening is number 2. The
    // special series has none there and starts at 1.
    EXPECT_EQ(i.Numero, oficial ? 2 : 1);
    EXPECT_EQ(i.Linies, abans.size());

    QMap<QString, double> obertura;
    for (const Linia& l : linies("A", oficial, kAny + 1))
      obertura.insert(l.Subcompte, data::arrodonir(l.Deure - l.Haver, 2));
    // The opening has the opposite signs of the closing, so its debit minus credit gives back the
    // balances from before closing.
    EXPECT_EQ(obertura, abans);
    // Only the opening pair of the series holds them.
    QSqlQuery q(comptabilitat());
    q.prepare(
        QStringLiteral("SELECT * FROM \"Pla\" WHERE \"Empresa\" = 1 AND \"AnyTreball\" = ? "
                       "AND \"Codi\" = ?"));
    for (auto it = abans.begin(); it != abans.end(); ++it) {
      ASSERT_TRUE(data::executar(q, {kAny + 1, it.key()}));
      ASSERT_TRUE(q.next()) << it.key().toStdString();
      const int base = oficial ? 4 : 30;
      EXPECT_DOUBLE_EQ(data::arrodonir(q.value(base).toDouble() - q.value(base + 1).toDouble(), 2),
                       it.value())
          << it.key().toStdString();
      // Checked in the first round alone, when the special opening has not run yet; in the second
      // round those columns are the ones under test.
      if (oficial) {
        EXPECT_EQ(q.value(30).toDouble(), 0);
        EXPECT_EQ(q.value(31).toDouble(), 0);
      }
    }
  }
}

TEST_F(FiAnyTest, OpeningCopiesTheWholeChartWhenTheNextYearHasNone) {
  desar(3, true, {linia("5720001", 120, 0), linia("1000000", 0, 120)});
  // Gives the account a title of its own in the year being closed, so the comparison below shows
  // that titles come from that year's chart.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Pla\" SET \"Titol\" = 'CAIXA NOVA' WHERE "
                                            "\"Codi\" = '5720001'")));
  ASSERT_TRUE(FerTancament(ctx(), true, QStringLiteral("TANC")).ok);
  const Foto any = foto();
  const ResultatFiAny r = FerInici(ctx(), true, QStringLiteral("OBERTURA"));
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  // The next year has no chart at this point, so every row of the year counts as added.
  EXPECT_EQ(r.ComptesAfegits, any.size());
  const Foto seguent = foto(kAny + 1);
  EXPECT_EQ(seguent.keys(), any.keys());
  for (auto it = seguent.begin(); it != seguent.end(); ++it) {
    EXPECT_EQ(it.value().first, any.value(it.key()).first);
    // The two subaccounts of the opening entry and their three-digit parents. All other rows must
    // be copied with their 52 totals at zero and not with the old year's amounts.
    const bool mogut = it.key() == QLatin1String("5720001") || it.key() == QLatin1String("572") ||
                       it.key() == QLatin1String("1000000") || it.key() == QLatin1String("100");
    if (!mogut) {
      EXPECT_EQ(it.value().second, QVector<double>(52, 0.0)) << it.key().toStdString();
    }
  }
  // Index 0 is the opening debit and index 1 the opening credit of the official series.
  EXPECT_EQ(seguent.value(QStringLiteral("5720001")).second.at(0), 120);
  EXPECT_EQ(seguent.value(QStringLiteral("1000000")).second.at(1), 120);
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE \"AnyTreball\" = 2027 "
                                   "AND \"Data\" = '2027-01-01' AND \"TipusAssentament\" = 'A' "
                                   "AND \"Concepte\" = 'OBERTURA'")),
            2);
}

TEST_F(FiAnyTest, OpeningAddsOnlyTheCodesTheNextYearLacks) {
  desar(3, true, {linia("5720001", 120, 0), linia("1000000", 0, 120)});
  ASSERT_TRUE(FerTancament(ctx(), true, QStringLiteral("TANC")).ok);
  // A next-year chart with some of the codes, one retitled, one of its own.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", "
                                            "\"Codi\", \"Titol\") SELECT 1, 2027, \"Codi\", "
                                            "\"Titol\" FROM \"Pla\" WHERE \"AnyTreball\" = 2026 "
                                            "AND \"Codi\" < '5'")));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Pla\" SET \"Titol\" = 'CAPITAL 2027' WHERE "
                                            "\"AnyTreball\" = 2027 AND \"Codi\" = '1000000'")));
  afegirCompte(QStringLiteral("9999999"), QStringLiteral("NOMES 2026"));
  // Moves the new account to 2027, so it exists in the next year and not in the year being closed.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Pla\" SET \"AnyTreball\" = 2027 WHERE "
                                            "\"Codi\" = '9999999'")));
  const int abans = foto(kAny + 1).size();
  const ResultatFiAny r = FerInici(ctx(), true, QStringLiteral("OBERTURA"));
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  const Foto seguent = foto(kAny + 1);
  EXPECT_EQ(seguent.size(), abans + r.ComptesAfegits);
  // The result is the union of both charts: every code of 2026 plus the next year's own 9999999.
  EXPECT_EQ(seguent.size(), foto().size() + 1);
  EXPECT_EQ(seguent.value(QStringLiteral("1000000")).first, QStringLiteral("CAPITAL 2027"));
  EXPECT_TRUE(seguent.contains(QStringLiteral("9999999")));
}

TEST_F(FiAnyTest, OpeningAddsTheMissingCodesWhateverTheRowCounts) {
  desar(3, true, {linia("5720001", 120, 0), linia("1000000", 0, 120)});
  ASSERT_TRUE(FerTancament(ctx(), true, QStringLiteral("TANC")).ok);
  ASSERT_TRUE(
      data::executar(comptabilitat(), QStringLiteral("UPDATE \"Pla\" SET \"Titol\" = 'CAIXA' WHERE "
                                                     "\"Codi\" = '5720001'")));
  // As many rows as the year, but with other codes.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", "
                                            "\"Codi\", \"Titol\") SELECT 1, 2027, 'X' || \"Codi\", "
                                            "\"Titol\" FROM \"Pla\" WHERE \"AnyTreball\" = 2026")));
  const Foto any = foto();
  ASSERT_EQ(foto(kAny + 1).size(), any.size());
  const ResultatFiAny r = FerInici(ctx(), true, QStringLiteral("OBERTURA"));
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_EQ(r.ComptesAfegits, any.size());
  const Foto seguent = foto(kAny + 1);
  // The prefixed rows stay and the year's own codes are added beside them.
  EXPECT_EQ(seguent.size(), 2 * any.size());
  // Every code of the year with its own title, those without a balance too.
  for (auto it = any.begin(); it != any.end(); ++it) {
    ASSERT_TRUE(seguent.contains(it.key())) << it.key().toStdString();
    EXPECT_EQ(seguent.value(it.key()).first, it.value().first) << it.key().toStdString();
  }
  EXPECT_EQ(seguent.value(QStringLiteral("5720001")).first, QStringLiteral("CAIXA"));
  EXPECT_EQ(seguent.value(QStringLiteral("5720001")).second.at(0), 120);
  EXPECT_EQ(seguent.value(QStringLiteral("572")).second.at(0), 120);
  EXPECT_EQ(seguent.value(QStringLiteral("1000000")).second.at(1), 120);
}

// Each case makes SQLite abort one write partway through a step, then checks that entry lines and
// both years' charts are exactly as before. This holds only if a step does all its writes in one
// transaction.
TEST_F(FiAnyTest, AFailureMidStepLeavesNoTrace) {
  llibre();
  struct Cas {
    const char* nom;
    const char* trigger;
    int pas;  // 0 regularisation, 1 closing, 2 opening
  };
  const Cas casos[] = {
      {"line written",
       "BEFORE INSERT ON \"Apunts\" WHEN NEW.\"Apunt\" = 2 BEGIN "
       "SELECT RAISE(ABORT, 'disc ple'); END",
       0},
      {"posting",
       "BEFORE UPDATE ON \"Pla\" WHEN NEW.\"Codi\" = '1290000' BEGIN "
       "SELECT RAISE(ABORT, 'bloquejat'); END",
       1},
      {"chart row added",
       "BEFORE INSERT ON \"Pla\" WHEN NEW.\"Codi\" = '6' BEGIN "
       "SELECT RAISE(ABORT, 'bloquejat'); END",
       2},
      {"opening line",
       "BEFORE INSERT ON \"Apunts\" WHEN NEW.\"TipusAssentament\" = 'A' AND "
       "NEW.\"Apunt\" = 3 BEGIN SELECT RAISE(ABORT, 'disc ple'); END",
       2},
  };
  ASSERT_TRUE(FerRegularitzacio(ctx(), true, QStringLiteral("REG")).ok);
  ASSERT_TRUE(FerTancament(ctx(), true, QStringLiteral("TANC")).ok);
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Apunts\" WHERE \"TipusAssentament\" IN "
                                            "('R', 'T') AND \"Esp\" = 1")));
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.nom);
    // The official closing exists: the first two cases run on the special series.
    const bool oficial = c.pas == 2;
    // Closing needs a result on 1290000, or it would not post there and the trigger would not
    // fire. This runs before the trigger is created, since regularisation updates the same row.
    if (c.pas == 1) {
      ASSERT_TRUE(FerRegularitzacio(ctx(), false, QStringLiteral("REG")).ok);
    }
    // The next year's chart is part of the picture because an opening that fails on its third line
    // must also undo the chart rows it added.
    const Foto any = foto(), seguent = foto(kAny + 1);
    const int apunts = comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\""));
    trigger(QString::fromLatin1(c.trigger));
    const ResultatFiAny r = c.pas == 0   ? FerRegularitzacio(ctx(), oficial, QStringLiteral("X"))
                            : c.pas == 1 ? FerTancament(ctx(), oficial, QStringLiteral("X"))
                                         : FerInici(ctx(), oficial, QStringLiteral("X"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.Error.isEmpty());
    EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")), apunts);
    EXPECT_EQ(foto(), any);
    EXPECT_EQ(foto(kAny + 1), seguent);
    // Dropped before the next case, which creates one under the same name; while it existed it
    // would also break later steps.
    ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DROP TRIGGER fallada")));
    ASSERT_TRUE(data::executar(comptabilitat(),
                               QStringLiteral("DELETE FROM \"Apunts\" WHERE \"TipusAssentament\" "
                                              "= 'R' AND \"Esp\" = 1")));
  }
  // After the failures the steps still run.
  EXPECT_TRUE(FerInici(ctx(), true, QStringLiteral("OBERTURA")).ok);
  // The opening has one line for each line of the closing, so none was lost or doubled by the
  // failed attempts.
  EXPECT_EQ(linies("A", true, kAny + 1).size(), linies("T", true).size());
}

TEST_F(FiAnyTest, CheckCountsLaterEntriesForTheEarlierSteps) {
  struct Cas {
    const char* tipus;
    int any;
    PassosFets fets;
  };
  // A later step implies the earlier ones: a closing marks regularisation as done too, and an
  // opening marks all three. The year matters as well: an opening counts in kAny + 1 and not in
  // kAny, a regularisation the other way round.
  const Cas casos[] = {
      {"N", kAny, {false, false, false}}, {"R", kAny, {true, false, false}},
      {"T", kAny, {true, true, false}},   {"A", kAny + 1, {true, true, true}},
      {"A", kAny, {false, false, false}}, {"R", kAny + 1, {false, false, false}},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(std::string(c.tipus) + " " + std::to_string(c.any));
    ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DELETE FROM \"Apunts\"")));
    // A line of the special series never counts for the official one.
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"TipusAssentament\") VALUES (1, 1, 1, 1, ?, ?), "
                       "(2, 1, 1, 0, ?, 'A')"),
        {c.any, QString::fromLatin1(c.tipus), kAny + 1}));
    const PassosFets oficial = ComprovarFiAny(ctx(), true);
    EXPECT_FALSE(oficial.Regularitzacio || oficial.Tancament || oficial.Inici);
    const PassosFets p = ComprovarFiAny(ctx(), false);
    EXPECT_EQ(p.Regularitzacio, c.fets.Regularitzacio);
    EXPECT_EQ(p.Tancament, c.fets.Tancament);
    EXPECT_EQ(p.Inici, c.fets.Inici);
  }
}

// ---- The window --------------------------------------------------------------

class TFiAnyTest : public FiAnyTest {
 protected:
  void SetUp() override {
    FiAnyTest::SetUp();
    tessimor::test::assegurarAplicacio();
    tessimor::test::anotarMissatges(missatges);
  }
  void TearDown() override {
    // Message handlers and estat() outlive a test. A handler may capture this fixture, as the
    // cancelling one does, so it is removed before the fixture is destroyed.
    setRespostesMissatge({});
    estat().ModeOficial = true;
    FiAnyTest::TearDown();
  }

  QCheckBox* caixa(TFiAny& f, const char* nom) { return f.findChild<QCheckBox*>(nom); }

  // "e" enabled, "d" disabled; then "x" ticked, "-" not.
  std::string estatCaixes(TFiAny& f, std::initializer_list<const char*> noms) {
    std::string s;
    for (const char* n : noms) {
      QCheckBox* c = caixa(f, n);
      // Asks for the state relative to Picture1, so a box is judged by its own enabling even when
      // the whole panel is disabled.
      s += c->isEnabledTo(f.findChild<QWidget*>("Picture1")) ? 'e' : 'd';
      s += c->isChecked() ? 'x' : '-';
    }
    return s;
  }

  void acceptar(TFiAny& f) { f.findChild<QPushButton*>("btAceptar")->click(); }

  static const inline QString kAvis1 = QStringLiteral(
      "Tessimor|ATENCIÓ!!!  Seria aconsellable abans de fer els assentaments de fi d'any "
      "regenerar els assentaments i els balanços");
  static const inline QString kAvis2 = QStringLiteral(
      "Tessimor|ATENCIÓ!!!  Per crear els assentaments de fi d'any correctament, no hi pot haver "
      "cap terminal de treball que utilitzi Tessimor en aquest moment.");

  QStringList missatges;
};

TEST_F(TFiAnyTest, OfficialModeOffersOnlyTheOfficialStepsAndRunsThemInOrder) {
  llibre();
  // Gives the special series a result as well, so its missing regularisation further down is not
  // for want of data.
  desar(4, false, {linia("5700001", 5, 0), linia("7050001", 0, 5)});
  TFiAny f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Regularització, tancament i inicial"));
  for (const char* n : {"ckRegN", "CkTancN", "ckIniN"}) {
    EXPECT_TRUE(caixa(f, n)->isHidden());
    EXPECT_FALSE(caixa(f, n)->isChecked());
  }
  EXPECT_TRUE(f.findChild<QWidget*>("Label2")->isHidden());
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "exexex");
  acceptar(f);
  EXPECT_EQ(missatges, (QStringList{kAvis1, kAvis2, QStringLiteral("Tessimor|Fi del procés")}));
  EXPECT_FALSE(estat().Ocupat);
  // Three result accounts, 6000001, 6290001 and 7000001, plus the line on 1290000.
  EXPECT_EQ(linies("R", true).size(), 4);
  EXPECT_EQ(linies("T", true).size(), linies("A", true, kAny + 1).size());
  EXPECT_TRUE(saldos(true).isEmpty());
  EXPECT_TRUE(linies("R", false).isEmpty());
  // The closing saw the result already on 129.
  EXPECT_TRUE(linies("T", true).contains(Linia{QStringLiteral("1290000"), 466.67, 0}));
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-d-d-");
  EXPECT_FALSE(f.findChild<QWidget*>("Picture1")->isEnabled());

  missatges.clear();
  acceptar(f);
  // With nothing ticked, the advice to regenerate is not shown; the run stops after the second
  // warning.
  EXPECT_EQ(missatges,
            (QStringList{kAvis2, QStringLiteral("Tessimor|No hi han dades seleccionades")}));
}

TEST_F(TFiAnyTest, BoxesFollowTheEntriesThatExistAndTheInterlocks) {
  estat().ModeOficial = false;
  desar(2, true, {linia("6000001", 500, 0), linia("4000001", 0, 500)});
  desar(2, false, {linia("6000001", 5, 0), linia("4000001", 0, 5)});
  ASSERT_TRUE(FerRegularitzacio(ctx(), true, QStringLiteral("REG")).ok);
  ASSERT_TRUE(FerRegularitzacio(ctx(), false, QStringLiteral("REG")).ok);
  ASSERT_TRUE(FerTancament(ctx(), false, QStringLiteral("TANC")).ok);
  TFiAny f;
  EXPECT_FALSE(caixa(f, "ckRegN")->isHidden());
  // Each series follows its own entries: the official one is regularised and offers closing and
  // opening, while the special one is also closed and offers opening alone. Steps that can run
  // start ticked.
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-exex");
  EXPECT_EQ(estatCaixes(f, {"ckRegN", "CkTancN", "ckIniN"}), "d-d-ex");

  caixa(f, "ckIniN")->click();
  EXPECT_EQ(estatCaixes(f, {"ckRegN", "CkTancN", "ckIniN"}), "d-d-e-");
  // An opening needs its closing, so the two boxes keep each other consistent whichever one is
  // clicked.
  caixa(f, "ckTanc")->click();  // unticking the closing unticks the opening
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-e-e-");
  caixa(f, "ckIni")->click();  // ticking the opening ticks the closing
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-exex");
  caixa(f, "ckIni")->click();
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-exe-");

  // Only the official closing runs.
  acceptar(f);
  EXPECT_EQ(missatges, (QStringList{kAvis1, kAvis2, QStringLiteral("Tessimor|Fi del procés")}));
  EXPECT_FALSE(linies("T", true).isEmpty());
  EXPECT_TRUE(linies("A", true, kAny + 1).isEmpty());
  // After a run the boxes are set again from the stored entries, so both openings are ticked,
  // although both had been unticked by hand.
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-d-ex");
  EXPECT_EQ(estatCaixes(f, {"ckRegN", "CkTancN", "ckIniN"}), "d-d-ex");

  // A second Acceptar runs the openings the check ticked.
  missatges.clear();
  acceptar(f);
  EXPECT_EQ(missatges, (QStringList{kAvis1, kAvis2, QStringLiteral("Tessimor|Fi del procés")}));
  EXPECT_FALSE(linies("A", true, kAny + 1).isEmpty());
  EXPECT_FALSE(linies("A", false, kAny + 1).isEmpty());
  EXPECT_EQ(estatCaixes(f, {"ckRegN", "CkTancN", "ckIniN"}), "d-d-d-");
}

TEST_F(TFiAnyTest, CancelledWarningOrBlankConceptWritesNothing) {
  llibre();
  TFiAny f;
  // Still records each message, but answers Cancel. The first warning must then end the run, with
  // neither the second warning nor any entry.
  setRespostesMissatge([this](const QString& titol, const QString& text) {
    missatges << titol + u'|' + text;
    return int(QMessageBox::Cancel);
  });
  acceptar(f);
  EXPECT_EQ(missatges, QStringList{kAvis1});
  tessimor::test::anotarMissatges(missatges);
  missatges.clear();
  f.findChild<QLineEdit*>("teReg(1)")->setText(QStringLiteral("   "));
  acceptar(f);
  // The blank concept is caught before the warnings, so this is the only message.
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|El concepte no pot ser en blanc")});
  EXPECT_EQ(comptar(QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE \"TipusAssentament\" "
                                   "IN ('R', 'T')")),
            0);
  EXPECT_FALSE(estat().Ocupat);
}

TEST_F(TFiAnyTest, AFailedStepIsReportedAndStopsTheRun) {
  llibre();
  trigger(
      QStringLiteral("BEFORE INSERT ON \"Apunts\" WHEN NEW.\"TipusAssentament\" = 'T' BEGIN "
                     "SELECT RAISE(ABORT, 'disc ple'); END"));
  TFiAny f;
  acceptar(f);
  // The two warnings and then the error, which has to carry the database's own text.
  ASSERT_EQ(missatges.size(), 3);
  EXPECT_TRUE(missatges.at(2).contains(QStringLiteral("disc ple")));
  EXPECT_FALSE(estat().Ocupat);
  EXPECT_FALSE(f.enMarxa());
  // Each step is kept on its own: the finished regularisation stays, the failed closing leaves
  // nothing, and the opening is not tried. The boxes then offer the two remaining steps.
  EXPECT_FALSE(linies("R", true).isEmpty());
  EXPECT_TRUE(linies("T", true).isEmpty());
  EXPECT_TRUE(linies("A", true, kAny + 1).isEmpty());
  EXPECT_EQ(estatCaixes(f, {"ckReg", "ckTanc", "ckIni"}), "d-exex");
}

TEST_F(TFiAnyTest, LeavingABlankConceptKeepsTheFocus) {
  TFiAny f;
  f.show();
  f.activateWindow();
  // Qt gives a widget keyboard focus only in an active window, so the focus checks mean nothing
  // before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  auto* t0 = f.findChild<QLineEdit*>("teReg(0)");
  t0->setFocus(Qt::TabFocusReason);
  t0->setText(QStringLiteral("  "));
  f.findChild<QLineEdit*>("teReg(1)")->setFocus(Qt::TabFocusReason);
  // Polls while running the event loop, so the test also passes if the focus comes back a moment
  // later.
  QTRY_VERIFY(t0->hasFocus());
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|El concepte no pot ser en blanc")});
  // Written unchanged, blanks kept.
  t0->setText(QStringLiteral(" REG "));
  f.findChild<QLineEdit*>("teReg(1)")->setFocus(Qt::TabFocusReason);
  // Lets pending events run, so a late message would be counted below. Blanks around a real
  // concept are accepted.
  QApplication::processEvents();
  EXPECT_EQ(missatges.size(), 1);
}

TEST_F(TFiAnyTest, StepsReadAlikeAndTheEndBoxShowsItsWholeTitle) {
  tessimor::test::AvisosQt avisos;
  TFiAny f;
  f.show();
  QApplication::processEvents();
  // Every step that can run is drawn as the first one is; a step done reads
  // as disabled.
  QCheckBox* reg = caixa(f, "ckReg");
  // The first box is the reference: the others must match its colour and weight when enabled and
  // differ from that colour when disabled.
  const QColor text = reg->palette().color(QPalette::Active, reg->foregroundRole());
  for (const char* n : {"ckReg", "ckTanc", "ckIni"}) {
    QCheckBox* c = caixa(f, n);
    ASSERT_TRUE(c->isEnabled() && c->isChecked()) << n;
    EXPECT_EQ(c->font().bold(), reg->font().bold()) << n;
    EXPECT_EQ(c->palette().color(QPalette::Active, c->foregroundRole()), text) << n;
    EXPECT_NE(c->palette().color(QPalette::Disabled, c->foregroundRole()), text) << n;
  }

  // The end box, shown for real: wide enough for its title beside a window
  // manager's buttons.
  setRespostesMissatge({});
  int ample = 0;
  QString titol;
  // Missatge blocks until the box is closed, so this is queued beforehand and runs inside the
  // box's own event loop, where it measures the box and accepts it.
  QTimer::singleShot(0, [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(caixa, nullptr);
    titol = caixa->windowTitle();
    ample = caixa->width();
    caixa->accept();
  });
  Missatge(QMessageBox::Information, QStringLiteral("Tessimor"), QStringLiteral("Fi del procés"),
           QMessageBox::Ok, &f);
  EXPECT_EQ(titol, QStringLiteral("Tessimor"));
  // Measured in bold, the wider case for a title, plus 150 pixels for the buttons.
  QFont negreta = f.font();
  negreta.setBold(true);
  EXPECT_GE(ample, QFontMetrics(negreta).horizontalAdvance(titol) + 150);
}

}  // namespace
