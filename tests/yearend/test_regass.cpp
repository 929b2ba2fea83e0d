#include <gtest/gtest.h>

#include <QSqlQuery>
#include <tuple>
#include <vector>

#include "data/BaseDades.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"
#include "yearend/RegAssLogica.h"

namespace {

struct Linia {
  int empresa;
  int ass;
  int apunt;
  bool esp;
  const char* data;
  const char* tipus;  // null for none
  const char* subcompte;
  double deure;
  double haver;
  int numeroCC = 0;
};

// One line after a run: series, entry, line, date, type, subaccount, text, cost-centre number.
using Desat = std::tuple<int, int, int, QString, QString, QString, QString, int>;

class RegAssTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
  }

  void afegir(const std::vector<Linia>& linies) {
    for (const Linia& l : linies) {
      QString error;
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                         "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                         "\"Concepte\", \"TipusAssentament\", \"NumeroCC\") "
                         "VALUES (?, ?, ?, ?, 2026, ?, ?, ?, ?, ?, ?, ?)"),
          {l.empresa, l.ass, l.apunt, l.esp, QString::fromLatin1(l.data),
           QString::fromLatin1(l.subcompte), l.deure, l.haver,
           QStringLiteral("L%1/%2").arg(l.ass).arg(l.apunt),
           l.tipus ? QVariant(QString::fromLatin1(l.tipus)) : QVariant(), l.numeroCC},
          &error))
          << error.toStdString();
    }
  }

  std::vector<Desat> linies(int empresa = 1) {
    std::vector<Desat> v;
    QSqlQuery q(comptabilitat());
    q.prepare(QStringLiteral(
        "SELECT \"Esp\", \"Assentament\", \"Apunt\", \"Data\", \"TipusAssentament\", "
        "\"Subcompte\", \"Concepte\", \"NumeroCC\" FROM \"Apunts\" WHERE \"Empresa\" = ? "
        "AND \"AnyTreball\" = 2026 ORDER BY \"Esp\", \"Assentament\", \"Apunt\""));
    EXPECT_TRUE(data::executar(q, {empresa}));
    while (q.next())
      v.emplace_back(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                     q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
                     q.value(6).toString(), q.value(7).toInt());
    return v;
  }

  bool reordenar(QString* error = nullptr) {
    bool buit = false;
    return ReordenarAssentaments(comptabilitat(), 1, 2026, &buit, error);
  }

  void afegirEstructura(const char* taula, int empresa, const char* compte) {
    ASSERT_TRUE(data::executar(comptabilitat(),
                               QStringLiteral("INSERT INTO \"%1\" (\"Empresa\", \"Compte\") "
                                              "VALUES (?, ?)")
                                   .arg(QString::fromLatin1(taula)),
                               {empresa, QString::fromLatin1(compte)}));
  }
};

TEST_F(RegAssTest, RenumbersEachSeriesByDateTypeAndOldNumber) {
  afegir({
      {1, 5, 1, false, "2026-03-01", "N", "4300001", 10, 0, 7},
      {1, 5, 2, false, "2026-03-01", "N", "7000001", 0, 10},
      {1, 9, 3, false, "2026-01-15", "N", "4300001", 1, 0},
      {1, 9, 8, false, "2026-01-15", "N", "7000001", 0, 1},
      {1, 2, 1, false, "2026-01-15", nullptr, "4300001", 2, 0},
      {1, 2, 2, false, "2026-01-15", nullptr, "7000001", 0, 2},
      {1, 4, 1, false, "2026-01-15", "C", "5720001", 3, 0},
      {1, 4, 2, false, "2026-01-15", "C", "4300001", 0, 3},
      // An old entry carrying two dates becomes two entries.
      {1, 1, 1, false, "2026-01-01", "A", "5720001", 5, 0},
      {1, 1, 2, false, "2026-02-01", "A", "1290000", 0, 5},
      // The special series is numbered on its own.
      {1, 3, 1, true, "2026-02-10", "N", "4300001", 4, 0},
      {1, 3, 2, true, "2026-02-10", "N", "7000001", 0, 4},
      {1, 8, 1, true, "2026-01-20", " ", "4300001", 6, 0},
      // Other companies and years keep their numbers.
      {2, 7, 1, false, "2026-01-01", "N", "4300001", 1, 0},
  });
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", "
                                            "\"Assentament\", \"Apunt\", \"AnyTreball\", \"Esp\") "
                                            "VALUES (1, 42, 1, 2025, 0)")));
  QString error;
  ASSERT_TRUE(reordenar(&error)) << error.toStdString();
  const QString N = QStringLiteral("N"), A = QStringLiteral("A"), C = QStringLiteral("C");
  const std::vector<Desat> esperat = {
      {0, 1, 1, "2026-01-01", A, "5720001", "L1/1", 0},
      {0, 2, 1, "2026-01-15", N, "4300001", "L2/1", 0},
      {0, 2, 2, "2026-01-15", N, "7000001", "L2/2", 0},
      {0, 3, 1, "2026-01-15", C, "5720001", "L4/1", 0},
      {0, 3, 2, "2026-01-15", C, "4300001", "L4/2", 0},
      {0, 4, 1, "2026-01-15", N, "4300001", "L9/3", 0},
      {0, 4, 2, "2026-01-15", N, "7000001", "L9/8", 0},
      {0, 5, 1, "2026-02-01", A, "1290000", "L1/2", 0},
      {0, 6, 1, "2026-03-01", N, "4300001", "L5/1", 7},
      {0, 6, 2, "2026-03-01", N, "7000001", "L5/2", 0},
      {1, 1, 1, "2026-01-20", N, "4300001", "L8/1", 0},
      {1, 2, 1, "2026-02-10", N, "4300001", "L3/1", 0},
      {1, 2, 2, "2026-02-10", N, "7000001", "L3/2", 0},
  };
  EXPECT_EQ(linies(), esperat);
  EXPECT_EQ(linies(2).size(), 1u);
  EXPECT_EQ(std::get<1>(linies(2).front()), 7);
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE "
                                                        "\"Empresa\" = 0 OR (\"AnyTreball\" = "
                                                        "2025 AND \"Assentament\" = 42)"))
                .toInt(),
            1);
  // Once every line has its type, a further run finds everything in order.
  // (The entry that had no type sorted first; now a normal one, it follows "C".)
  ASSERT_TRUE(reordenar());
  const auto segona = linies();
  EXPECT_EQ(std::get<6>(segona.at(1)), QStringLiteral("L4/1"));
  ASSERT_TRUE(reordenar());
  EXPECT_EQ(linies(), segona);
}

TEST_F(RegAssTest, AFailedRenumberingLeavesEveryLineAsItWas) {
  afegir({{1, 5, 1, false, "2026-03-01", "N", "4300001", 10, 0},
          {1, 5, 2, false, "2026-03-01", "N", "7000001", 0, 10},
          {1, 9, 1, false, "2026-01-15", "N", "4300001", 1, 0}});
  const auto abans = linies();
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("CREATE TRIGGER \"falla\" BEFORE INSERT ON \"Apunts\" WHEN NEW.\"Apunt\" = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'disc ple'); END")));
  QString error;
  EXPECT_FALSE(reordenar(&error));
  EXPECT_TRUE(error.contains(QStringLiteral("disc ple"))) << error.toStdString();
  EXPECT_EQ(linies(), abans);
  EXPECT_TRUE(linies(0).empty());
}

TEST_F(RegAssTest, ListsTheUnbalancedEntriesOfBothSeries) {
  afegir({
      // Balanced once the double's leftover is ignored.
      {1, 1, 1, false, "2026-01-01", "N", "4300001", 0.1, 0},
      {1, 1, 2, false, "2026-01-01", "N", "4300001", 0.2, 0},
      {1, 1, 3, false, "2026-01-01", "N", "7000001", 0, 0.3},
      // Less than a cent out.
      {1, 2, 1, false, "2026-01-02", "N", "4300001", 10.004, 0},
      {1, 2, 2, false, "2026-01-02", "N", "7000001", 0, 10},
      {1, 2, 1, true, "2026-01-02", "N", "4300001", 1, 0},
      {1, 2, 2, true, "2026-01-02", "N", "7000001", 0, 2},
      {1, 3, 1, false, "2026-01-03", "N", "4300001", 5, 0},
      {1, 3, 2, false, "2026-01-03", "N", "7000001", 0, 5},
      // The last entry of the year.
      {1, 4, 1, true, "2026-12-31", "N", "4300001", 7, 0},
  });
  QStringList llista;
  ASSERT_TRUE(BuscarDesquadrats(comptabilitat(), 1, 2026, 2, &llista));
  EXPECT_EQ(llista, (QStringList{" (2)", " (E2)", " (E4)"}));
}

TEST_F(RegAssTest, ReportsAClosingThatNoLongerMatchesTheBalancesOrTheNextOpening) {
  afegir({
      {1, 1, 1, false, "2026-03-01", "N", "4300001", 100, 0},
      {1, 1, 2, false, "2026-03-01", "N", "7000001", 0, 100},
      {1, 2, 1, false, "2026-12-31", "R", "7000001", 100, 0},
      {1, 2, 2, false, "2026-12-31", "R", "1290000", 0, 100},
      {1, 3, 1, false, "2026-12-31", "T", "1290000", 100, 0},
      {1, 3, 2, false, "2026-12-31", "T", "4300001", 0, 100},
      // The special series is not closed: its open balances are no fault.
      {1, 1, 1, true, "2026-05-01", "N", "5720001", 30, 0},
      {1, 1, 2, true, "2026-05-01", "N", "7000001", 0, 30},
  });
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral(
          "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
          "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
          "\"TipusAssentament\") VALUES (1, 1, 1, 0, 2027, '2027-01-01', '4300001', 100, "
          "0, 'A'), (1, 1, 2, 0, 2027, '2027-01-01', '1290000', 0, 100, 'A')")));
  const auto comprovar = [this] {
    ProcessosTriats p{false, true, false};
    return ExecutarProcessos(comptabilitat(), 1, 2026, 2, p);
  };
  const QString correcte = QStringLiteral("Assentaments correctes i en ordre\nFi dels processos.");
  ResultatRegAss r = comprovar();
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_EQ(missatgesResultat(r), QStringList{correcte});

  // An ordinary entry changed after the closing.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"Deure\" = \"Deure\" * 1.5, "
                                            "\"Haver\" = \"Haver\" * 1.5 WHERE \"Assentament\" = 1 "
                                            "AND \"AnyTreball\" = 2026 AND \"Esp\" = 0")));
  r = comprovar();
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_EQ(r.Tancaments.Tancament, QStringList{" (4300001)"});
  EXPECT_TRUE(r.Tancaments.Obertura.isEmpty());
  EXPECT_FALSE(missatgesResultat(r).contains(correcte));

  // The closing redone, the next year's opening not.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"Deure\" = \"Deure\" * 1.5, "
                                            "\"Haver\" = \"Haver\" * 1.5 WHERE "
                                            "\"TipusAssentament\" IN ('R', 'T')")));
  r = comprovar();
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_TRUE(r.Tancaments.Tancament.isEmpty());
  EXPECT_EQ(r.Tancaments.Obertura, (QStringList{" (1290000)", " (4300001)"}));
  const QStringList m = missatgesResultat(r);
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m.first().startsWith(QStringLiteral("L'obertura de l'exercici següent")));
}

TEST_F(RegAssTest, ReportsAStaleRegularisationAndAsksToRedoEveryYearEndEntry) {
  // Sales 4.000 and expenses 200: the regularisation carries 3.800 to 129.
  afegir({
      {1, 1, 1, false, "2026-03-01", "N", "4300001", 4000, 0},
      {1, 1, 2, false, "2026-03-01", "N", "7000001", 0, 4000},
      {1, 2, 1, false, "2026-04-01", "N", "6000001", 200, 0},
      {1, 2, 2, false, "2026-04-01", "N", "5720001", 0, 200},
      {1, 3, 1, false, "2026-12-31", "R", "6000001", 0, 200},
      {1, 3, 2, false, "2026-12-31", "R", "7000001", 4000, 0},
      {1, 3, 3, false, "2026-12-31", "R", "1290000", 0, 3800},
      {1, 4, 1, false, "2026-12-31", "T", "1290000", 3800, 0},
      {1, 4, 2, false, "2026-12-31", "T", "4300001", 0, 4000},
      {1, 4, 3, false, "2026-12-31", "T", "5720001", 200, 0},
      // The special series has no regularisation: its result balances are no fault.
      {1, 1, 1, true, "2026-05-01", "N", "5720001", 30, 0},
      {1, 1, 2, true, "2026-05-01", "N", "7000001", 0, 30},
  });
  const auto comprovar = [this] {
    ProcessosTriats p{false, true, false};
    return ExecutarProcessos(comptabilitat(), 1, 2026, 2, p);
  };
  const QString correcte = QStringLiteral("Assentaments correctes i en ordre\nFi dels processos.");
  ResultatRegAss r = comprovar();
  ASSERT_TRUE(r.ok) << r.Error.toStdString();
  EXPECT_EQ(missatgesResultat(r), QStringList{correcte});

  const auto canviar = [this](const char* sql) {
    ASSERT_TRUE(data::executar(comptabilitat(), QString::fromLatin1(sql)));
  };
  struct Cas {
    const char* nom;
    const char* canvi;
    const char* desfer;
    QStringList regularitzacio;
    QStringList tancament;
  };
  const Cas casos[] = {
      // The result stays 3.800, so the closing still balances every subaccount.
      {"an amount moved between two expense subaccounts",
       "UPDATE \"Apunts\" SET \"Subcompte\" = '6290001' WHERE \"Assentament\" = 2 AND "
       "\"Subcompte\" = '6000001' AND \"TipusAssentament\" = 'N'",
       "UPDATE \"Apunts\" SET \"Subcompte\" = '6000001' WHERE \"Subcompte\" = '6290001'",
       {" (6000001)", " (6290001)"},
       {}},
      {"a sale changed",
       "UPDATE \"Apunts\" SET \"Deure\" = \"Deure\" + 80 * (\"Deure\" <> 0), \"Haver\" = "
       "\"Haver\" + 80 * (\"Haver\" <> 0) WHERE \"Assentament\" = 1 AND \"Esp\" = 0",
       "UPDATE \"Apunts\" SET \"Deure\" = \"Deure\" - 80 * (\"Deure\" <> 0), \"Haver\" = "
       "\"Haver\" - 80 * (\"Haver\" <> 0) WHERE \"Assentament\" = 1 AND \"Esp\" = 0",
       {" (7000001)"},
       {" (4300001)"}},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.nom);
    canviar(c.canvi);
    r = comprovar();
    ASSERT_TRUE(r.ok) << r.Error.toStdString();
    EXPECT_EQ(r.Tancaments.Regularitzacio, c.regularitzacio);
    EXPECT_EQ(r.Tancaments.Tancament, c.tancament);
    const QStringList m = missatgesResultat(r);
    EXPECT_FALSE(m.contains(correcte));
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m.first(),
              QStringLiteral("La regularització de l'exercici ja no deixa a zero els subcomptes "
                             "de resultats (s'han de tornar a fer la regularització, el "
                             "tancament i l'obertura de l'exercici següent):") +
                  c.regularitzacio.join(QString()));
    canviar(c.desfer);
    EXPECT_EQ(missatgesResultat(comprovar()), QStringList{correcte});
  }
}

TEST_F(RegAssTest, ListsMissingSubaccountsAndHeadings) {
  afegirComptes({"4300001", "7000001"});
  afegir({{1, 1, 1, false, "2026-01-01", "N", "4300001", 1, 0},
          {1, 1, 2, false, "2026-01-01", "N", "4300002", 0, 1},
          {1, 2, 1, false, "2026-01-02", "N", "7000001", 1, 0},
          {1, 2, 2, false, "2026-01-02", "N", "5720001", 0, 1}});
  afegirEstructura("MP", 1, "4300");  // its four-digit prefix will do for 430
  afegirEstructura("MP", 1, "700");
  afegirEstructura("MP", 2, "572");  // another company's headings never count
  afegirEstructura("MPAbreujat", 1, "430");
  afegirEstructura("MPAbreujat", 1, "572");
  afegirEstructura("MPAbreujat", 1, "700");
  Inexistents r;
  ASSERT_TRUE(BuscarInexistents(comptabilitat(), 1, 2026, &r));
  EXPECT_EQ(r.Subcomptes, (QStringList{"(4300002) ", "(5720001) "}));
  EXPECT_EQ(r.MP, (QStringList{"(572) "}));
  EXPECT_TRUE(r.MPAbreujat.isEmpty());

  ResultatRegAss res;
  res.Falten = r;
  EXPECT_EQ(missatgesResultat(res),
            (QStringList{"Falten els subcomptes: (4300002) (5720001) ",
                         "Falten les masses patrimonials dels comptes: (572) "}));
}

TEST_F(RegAssTest, TheResultBoxesFollowTheLists) {
  const QString correcte = QStringLiteral("Assentaments correctes i en ordre\nFi dels processos.");
  ResultatRegAss buit;
  EXPECT_EQ(missatgesResultat(buit), QStringList{correcte});
  ResultatRegAss abreujat;
  abreujat.Falten.MPAbreujat = QStringList{"(430) ", "(430) "};
  EXPECT_EQ(missatgesResultat(abreujat),
            (QStringList{"Falten les masses patrimonials abreujades dels comptes: (430) (430) ",
                         correcte}));
  ResultatRegAss desquadrat;
  desquadrat.Desquadrats = QStringList{" (2)", " (E2)"};
  EXPECT_EQ(missatgesResultat(desquadrat), QStringList{"Assentaments desquadrats:  (2) (E2)"});
}

TEST_F(RegAssTest, RenumberingAYearWithoutLinesSaysSo) {
  afegir({{1, 1, 1, false, "2025-01-01", "N", "4300001", 1, 0}});
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"AnyTreball\" = 2025")));
  EXPECT_FALSE(hiHaApunts(comptabilitat(), 1, 2026));
  const ResultatRegAss r = ExecutarProcessos(comptabilitat(), 1, 2026, 2, {true, true, true});
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.SenseApunts);
}

}  // namespace
