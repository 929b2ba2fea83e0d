#include <gtest/gtest.h>

#include <QSqlQuery>
#include <functional>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "ledger/SumesSaldos.h"
#include "masters/Context.h"
#include "platform/reports/Informe.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Llibre.h"

using namespace ledger;
using tessimor::test::linia;

namespace {

class SumesSaldos : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("EMPRESA PROVA"), 7, false);
    afegirComptes({"1",       "10",      "100",     "1000001", "4",   "43",      "430",
                   "4300001", "4300002", "5",       "57",      "572", "5720001", "6",
                   "60",      "600",     "6000001", "7",       "70",  "700",     "7000001"});
  }

  void entrada(const char* data, bool oficial, QList<LiniaAssentament> linies,
               bool inicial = false) {
    Assentament a;
    a.Data = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
    a.Oficial = oficial;
    a.Inicial = inicial;
    a.Linies = linies;
    const ResultatDesar r = DesarAssentament(ContextAssentaments::deEstat(), a);
    ASSERT_TRUE(r.ok()) << r.Missatge.toStdString();
  }

  // The fixture book: an opening entry, sales and a collection over three
  // months, a special entry and an entry of a few cents.
  void llibre() {
    entrada("2026-01-01", true, {linia("5720001", 1000, 0), linia("1000001", 0, 1000)}, true);
    entrada("2026-01-15", true, {linia("4300001", 121, 0), linia("7000001", 0, 121)});
    entrada("2026-02-10", true, {linia("5720001", 121, 0), linia("4300001", 0, 121)});
    entrada("2026-03-20", true, {linia("4300002", 50.55, 0), linia("7000001", 0, 50.55)});
    entrada("2026-02-05", false, {linia("5720001", 30, 0), linia("7000001", 0, 30)});
    entrada("2026-04-10", true,
            {linia("4300001", 0.1, 0), linia("4300002", 0.2, 0), linia("7000001", 0, 0.3)});
  }

  CriterisBSS criteris() const {
    CriterisBSS c;
    c.Empresa = 1;
    c.AnyTreball = 2026;
    c.Digits = 7;
    c.Decimals = 2;
    c.SubcI = QStringLiteral("1");
    c.SubcF = QStringLiteral("7999999");
    c.DataI = QDate(2026, 1, 1);
    c.DataF = QDate(2026, 12, 31);
    return c;
  }

  // Temporal as the report reads it: code order, "code|title|amounts...".
  QStringList files(int camps = 8) const {
    QSqlQuery q(temporal());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"Temporal\" ORDER BY \"Camp1\"")));
    QStringList r;
    while (q.next()) {
      EXPECT_EQ(q.value(0).toInt(), 1);
      QStringList f;
      for (int i = 1; i <= camps; ++i) f << q.value(i).toString();
      r << f.join(QLatin1Char('|'));
    }
    return r;
  }

  TotalsBSS calcular(const CriterisBSS& c) {
    TotalsBSS t;
    QString error;
    EXPECT_TRUE(CalcularBSS(c, comptabilitat(), temporal(), &t, {}, &error)) << error.toStdString();
    EXPECT_FALSE(estat().Ocupat);
    return t;
  }

  void posarSaldo(const char* codi, const char* columna, double valor) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("UPDATE \"Pla\" SET \"%1\" = ? WHERE \"Empresa\" = 1 AND \"Codi\" = ?")
            .arg(QString::fromLatin1(columna)),
        {valor, QString::fromLatin1(codi)}));
  }
};

// With the accumulated columns every code with an accumulated amount is
// written, moved in the month or not, and counts in the accumulated totals.
TEST_F(SumesSaldos, MesDeFebrerDelsSaldosDelPla) {
  llibre();
  CriterisBSS c = criteris();
  c.Tipus = kMesos;
  c.Llista = QStringLiteral("Febrer");
  c.PosicioLlista = 1;
  ASSERT_EQ(triarCami(c), CamiBSS::Saldos);
  TotalsBSS t = calcular(c);
  const QStringList febrer{
      "100|TITOL 100|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
      "1000001|TITOL 1000001|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
      "430|TITOL 430|0,00|121,00|-121,00|121,00|121,00|0,00",
      "4300001|TITOL 4300001|0,00|121,00|-121,00|121,00|121,00|0,00",
      "572|TITOL 572|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
      "5720001|TITOL 5720001|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
      "700|TITOL 700|0,00|0,00|0,00|0,00|121,00|-121,00",
      "7000001|TITOL 7000001|0,00|0,00|0,00|0,00|121,00|-121,00",
  };
  EXPECT_EQ(files(), febrer);
  const QMap<int, QString> f =
      formulesBSS(c, t, QStringLiteral("FEBRER 2026"), QStringLiteral("3"));
  EXPECT_EQ(f.value(0), QStringLiteral("Empresa=1"));
  EXPECT_EQ(f.value(1), QStringLiteral("Titol='FEBRER 2026'"));
  EXPECT_EQ(f.value(2), QStringLiteral("Pagina=3"));
  EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='121,00'"));
  EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='121,00'"));
  EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='0,00'"));
  EXPECT_EQ(f.value(6), QStringLiteral("SumaDA='1.242,00'"));
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA='1.242,00'"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA='0,00'"));
  EXPECT_EQ(f.value(9), QStringLiteral("Negreta='S'"));
  EXPECT_FALSE(f.contains(10));
  // Zero rows hidden: a row stays while its period or its accumulated
  // balance is not zero.
  c.Zeros = false;
  t = calcular(c);
  EXPECT_EQ(files(), febrer);
  EXPECT_EQ(t.SumaDeureA, 1242.0);
  EXPECT_EQ(t.SumaHaverA, 1242.0);
  // Without the accumulated columns only the month's movements are listed.
  c.Acumulats = false;
  t = calcular(c);
  EXPECT_EQ(files(5),
            (QStringList{
                "430|TITOL 430|0,00|121,00|-121,00", "4300001|TITOL 4300001|0,00|121,00|-121,00",
                "572|TITOL 572|121,00|0,00|121,00", "5720001|TITOL 5720001|121,00|0,00|121,00"}));
}

TEST_F(SumesSaldos, PeriodesDelsSaldosDelPla) {
  llibre();
  struct Cas {
    TipusPeriode tipus;
    const char* llista;
    int posicio;
    const char* fila572;  // the row of 572
  };
  const Cas casos[] = {
      // January takes the opening columns into the period.
      {kMesos, "Gener", 0, "572|TITOL 572|1.000,00|0,00|1.000,00|1.000,00|0,00|1.000,00"},
      {kMesos, "Març", 2, "572|TITOL 572|0,00|0,00|0,00|1.121,00|0,00|1.121,00"},
      {kTrimestres, "Primer", 0, "572|TITOL 572|1.121,00|0,00|1.121,00|1.121,00|0,00|1.121,00"},
      {kTrimestres, "Segon", 1, "572|TITOL 572|0,00|0,00|0,00|1.121,00|0,00|1.121,00"},
      {kAnual, "", -1, "572|TITOL 572|1.121,00|0,00|1.121,00|1.121,00|0,00|1.121,00"},
  };
  for (const Cas& k : casos) {
    CriterisBSS c = criteris();
    c.Tipus = k.tipus;
    c.Llista = QString::fromUtf8(k.llista);
    c.PosicioLlista = k.posicio;
    c.Nivells = {false, false, true, false};
    calcular(c);
    const QStringList r = files().filter(QRegularExpression(QStringLiteral("^572\\|")));
    EXPECT_EQ(r.join(QString()), QString::fromUtf8(k.fila572)) << k.llista;
  }
  // Both series add the special columns; the year's groups sum their accounts.
  CriterisBSS c = criteris();
  c.Especial = true;
  c.Nivells = {true, true, false, false};
  c.Acumulats = false;
  TotalsBSS t = calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|TITOL 1|0,00|1.000,00|-1.000,00|||",
                         "10|TITOL 10|0,00|1.000,00|-1.000,00|||",
                         "4|TITOL 4|171,85|121,00|50,85|||",
                         "43|TITOL 43|171,85|121,00|50,85|||",
                         "5|TITOL 5|1.151,00|0,00|1.151,00|||",
                         "57|TITOL 57|1.151,00|0,00|1.151,00|||",
                         "7|TITOL 7|0,00|201,85|-201,85|||",
                         "70|TITOL 70|0,00|201,85|-201,85|||",
                     }));
  const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("x"));
  EXPECT_EQ(f.value(2), QStringLiteral("Pagina=1"));
  EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='1.322,85'"));
  EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='1.322,85'"));
  EXPECT_EQ(f.value(6), QStringLiteral("SumaDA=''"));
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA=''"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA=''"));
  EXPECT_EQ(f.value(9), QStringLiteral("Negreta='N'"));
}

TEST_F(SumesSaldos, DatesLliuresDelsApuntsAmbTotsElsNivells) {
  llibre();
  CriterisBSS c = criteris();
  c.Tipus = kDates;
  c.DataI = QDate(2026, 2, 1);
  c.DataF = QDate(2026, 3, 31);
  c.Nivells = {true, true, true, true};
  c.Zeros = false;
  ASSERT_EQ(triarCami(c), CamiBSS::Apunts);
  TotalsBSS t = calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "1|TITOL 1|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
                         "10|TITOL 10|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
                         "100|TITOL 100|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
                         "1000001|TITOL 1000001|0,00|0,00|0,00|0,00|1.000,00|-1.000,00",
                         "4|TITOL 4|50,55|121,00|-70,45|171,55|121,00|50,55",
                         "43|TITOL 43|50,55|121,00|-70,45|171,55|121,00|50,55",
                         "430|TITOL 430|50,55|121,00|-70,45|171,55|121,00|50,55",
                         "4300001|TITOL 4300001|0,00|121,00|-121,00|121,00|121,00|0,00",
                         "4300002|TITOL 4300002|50,55|0,00|50,55|50,55|0,00|50,55",
                         "5|TITOL 5|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                         "57|TITOL 57|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                         "572|TITOL 572|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                         "5720001|TITOL 5720001|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                         "7|TITOL 7|0,00|50,55|-50,55|0,00|171,55|-171,55",
                         "70|TITOL 70|0,00|50,55|-50,55|0,00|171,55|-171,55",
                         "700|TITOL 700|0,00|50,55|-50,55|0,00|171,55|-171,55",
                         "7000001|TITOL 7000001|0,00|50,55|-50,55|0,00|171,55|-171,55",
                     }));
  const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("1"));
  EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='171,55'"));
  EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='171,55'"));
  EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='0,00'"));
  EXPECT_EQ(f.value(6), QStringLiteral("SumaDA='1.292,55'"));
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA='1.292,55'"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA='0,00'"));
}

// Lines saved by the journal window with no project, and one stored with an
// empty text by another writer: the default range takes all of them.
TEST_F(SumesSaldos, ProjecteBuitDinsDelRangPerDefecte) {
  LiniaAssentament amb = linia("4300002", 5, 0);
  amb.Projecte = QStringLiteral("P1");
  entrada("2026-05-02", true, {amb, linia("7000001", 0, 5)});
  entrada("2026-05-03", true, {linia("4300001", 7, 0), linia("7000001", 0, 7)});
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"Apunts\" SET \"Projecte\" = '' WHERE "
                                            "\"Subcompte\" = '7000001' AND \"Deure\" = 0 AND "
                                            "\"Haver\" = 7")));
  CriterisBSS c = criteris();
  c.Tipus = kDates;
  c.Nivells = {false, false, false, true};
  c.Acumulats = false;
  c.Projecte = true;
  struct Cas {
    const char *inici, *fi;
    QStringList esperades;
  };
  const Cas casos[] = {
      {"",
       "ZZZ",
       {"4300001|TITOL 4300001|7,00|0,00|7,00", "4300002|TITOL 4300002|5,00|0,00|5,00",
        "7000001|TITOL 7000001|0,00|12,00|-12,00"}},
      {"P1", "P1", {"4300002|TITOL 4300002|5,00|0,00|5,00"}},
      {"", "", {"4300001|TITOL 4300001|7,00|0,00|7,00", "7000001|TITOL 7000001|0,00|12,00|-12,00"}},
  };
  for (const Cas& k : casos) {
    c.ProjectI = QString::fromLatin1(k.inici);
    c.ProjectF = QString::fromLatin1(k.fi);
    ASSERT_EQ(triarCami(c), CamiBSS::Apunts);
    calcular(c);
    EXPECT_EQ(files(5), k.esperades) << k.inici << " - " << k.fi;
  }
}

TEST_F(SumesSaldos, RangDeCodisIUnSubcompteSensePla) {
  llibre();
  // A line of a subaccount missing from the chart, in the special series.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                     "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\") VALUES "
                     "(1, 99, 1, 1, 2026, '2026-03-01', '4310001', 10, 0)")));
  CriterisBSS c = criteris();
  c.SubcI = QStringLiteral("430");
  c.SubcF = QStringLiteral("4319999");
  c.Nivells = {true, true, false, true};
  c.Acumulats = false;
  // The stored columns: the groups of the subaccounts in the range, though
  // their codes sort below 430.
  calcular(c);
  EXPECT_EQ(files(5),
            (QStringList{"4|TITOL 4|171,85|121,00|50,85", "43|TITOL 43|171,85|121,00|50,85",
                         "4300001|TITOL 4300001|121,10|121,00|0,10",
                         "4300002|TITOL 4300002|50,75|0,00|50,75"}));
  // The journal lines build the groups from the lines of the range.
  c.Tipus = kDates;
  c.Oficial = false;
  c.Especial = true;
  calcular(c);
  EXPECT_EQ(files(), (QStringList{"4|TITOL 4|10,00|0,00|10,00|0,00|0,00|0,00",
                                  "43|TITOL 43|10,00|0,00|10,00|0,00|0,00|0,00",
                                  "4310001|*Inexistent* |10,00|0,00|10,00|0,00|0,00|0,00"}));
}

// The stored columns, the journal lines and the distributions of the same
// lines give the same rows and totals, for any code range and period.
TEST_F(SumesSaldos, ElsTresCaminsDonenLesMateixesFiles) {
  llibre();
  // Every line also distributed whole to one cost centre.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                     "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                     "SELECT \"Empresa\", 1, \"Data\", \"Esp\", 'A', \"Subcompte\", CASE WHEN "
                     "\"Deure\" <> 0 THEN 'D' ELSE 'H' END, 100, \"Deure\" + \"Haver\" FROM "
                     "\"Apunts\"")));
  struct Periode {
    TipusPeriode tipus;
    const char* llista;
    int posicio;
    QDate inici, fi;
  };
  const Periode periodes[] = {
      {kAnual, "", -1, QDate(2026, 1, 1), QDate(2026, 12, 31)},
      {kMesos, "Febrer", 1, QDate(2026, 2, 1), QDate(2026, 2, 28)},
      {kTrimestres, "Segon", 1, QDate(2026, 4, 1), QDate(2026, 6, 30)},
  };
  const std::pair<const char*, const char*> rangs[] = {
      {"1", "7999999"}, {"430", "4309999"}, {"4300002", "5720001"}};
  for (const Periode& p : periodes)
    for (const auto& [inici, fi] : rangs)
      for (bool zeros : {true, false}) {
        SCOPED_TRACE(testing::Message() << p.llista << " " << inici << "-" << fi << " " << zeros);
        CriterisBSS c = criteris();
        c.Tipus = p.tipus;
        c.Llista = QString::fromUtf8(p.llista);
        c.PosicioLlista = p.posicio;
        c.DataI = p.inici;
        c.DataF = p.fi;
        c.SubcI = QString::fromLatin1(inici);
        c.SubcF = QString::fromLatin1(fi);
        c.Nivells = {true, true, true, true};
        c.Zeros = zeros;
        c.CCI = QStringLiteral("A");
        c.CCF = QStringLiteral("A");
        ASSERT_EQ(triarCami(c), CamiBSS::Saldos);
        const TotalsBSS ts = calcular(c);
        const QStringList saldos = files();
        EXPECT_FALSE(saldos.isEmpty());
        c.Tipus = kDates;
        const TotalsBSS ta = calcular(c);
        EXPECT_EQ(files(), saldos);
        c.CentresCost = true;
        const TotalsBSS tc = calcular(c);
        EXPECT_EQ(files(), saldos);
        for (const TotalsBSS& t : {ta, tc}) {
          EXPECT_DOUBLE_EQ(t.SumaDeureP, ts.SumaDeureP);
          EXPECT_DOUBLE_EQ(t.SumaHaverP, ts.SumaHaverP);
          EXPECT_DOUBLE_EQ(t.SumaDeureA, ts.SumaDeureA);
          EXPECT_DOUBLE_EQ(t.SumaHaverA, ts.SumaHaverA);
        }
        // The whole chart balances from the opening to any month.
        if (c.SubcI == QLatin1String("1")) {
          EXPECT_DOUBLE_EQ(ts.SumaDeureA, ts.SumaHaverA);
        }
      }
}

// The printed totals are those of the books, whatever rows are shown: an
// account that balances to zero and is hidden keeps its amounts in them.
TEST_F(SumesSaldos, TotalsSonElsDelsLlibres) {
  entrada("2026-03-10", true, {linia("4300001", 100, 0), linia("4300002", 0, 100)});
  entrada("2026-03-11", true, {linia("5720001", 50, 0), linia("7000001", 0, 50)});
  struct Cas {
    TipusPeriode tipus;
    bool zeros;
    std::array<bool, 4> nivells;
    int files;
  };
  const Cas casos[] = {
      {kAnual, false, {false, false, true, true}, 6},
      {kAnual, true, {false, false, true, true}, 7},
      {kAnual, false, {true, true, true, true}, 10},
      {kAnual, false, {true, false, false, false}, 2},
      {kAnual, false, {false, false, false, true}, 4},
      {kDates, false, {false, false, true, true}, 6},
      {kDates, true, {true, true, true, true}, 13},
      {kDates, false, {true, false, false, false}, 2},
  };
  for (const Cas& k : casos) {
    CriterisBSS c = criteris();
    c.Tipus = k.tipus;
    c.Zeros = k.zeros;
    c.Nivells = k.nivells;
    const TotalsBSS t = calcular(c);
    EXPECT_EQ(files().size(), k.files) << k.tipus << k.zeros;
    const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("1"));
    EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='150,00'")) << k.tipus << k.zeros;
    EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='150,00'")) << k.tipus << k.zeros;
    EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='0,00'")) << k.tipus << k.zeros;
    EXPECT_EQ(f.value(6), QStringLiteral("SumaDA='150,00'")) << k.tipus << k.zeros;
    EXPECT_EQ(f.value(7), QStringLiteral("SumaHA='150,00'")) << k.tipus << k.zeros;
  }
}

TEST_F(SumesSaldos, CentresDeCost) {
  const char* files_[][5] = {
      {"A", "2026-02-10", "D", "80", "0"}, {"B", "2026-02-11", "H", "20", "0"},
      {"B", "2026-01-11", "X", "5", "0"},  {"C", "2026-02-12", "D", "1000", "0"},
      {"A", "2026-02-13", "D", "7", "1"},
  };
  for (const auto& r : files_)
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                       "\"CentreCost\", \"Subcompte\", \"Tipus\", \"Percentatge\", \"Import\") "
                       "VALUES (1, 1, ?, ?, ?, '6000001', ?, 100, ?)"),
        {QString::fromLatin1(r[1]), QString::fromLatin1(r[4]).toInt(), QString::fromLatin1(r[0]),
         QString::fromLatin1(r[2]), QString::fromLatin1(r[3]).toDouble()}));
  CriterisBSS c = criteris();
  c.CentresCost = true;
  c.CCI = QStringLiteral("a");
  c.CCF = QStringLiteral("B");
  c.DataI = QDate(2026, 2, 1);
  c.DataF = QDate(2026, 2, 28);
  c.Nivells = {false, false, false, true};
  c.Acumulats = false;
  ASSERT_EQ(triarCami(c), CamiBSS::CentresCost);
  TotalsBSS t = calcular(c);
  // "X" counts as credit; the January row only in the accumulated amounts.
  EXPECT_EQ(files(), (QStringList{"6000001|TITOL 6000001|80,00|20,00|60,00|0,00|0,00|0,00"}));
  const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("1"));
  EXPECT_EQ(f.value(10), QStringLiteral("llistat='BALANÇ DE SUMES I SALDOS PER CENTRES DE COST'"));
}

TEST_F(SumesSaldos, SenseMovimentsBuidaTemporalIPosaTotalsAZero) {
  ASSERT_TRUE(
      data::executar(temporal(), QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\") "
                                                "VALUES (2, 'ALTRA')")));
  CriterisBSS c = criteris();
  for (TipusPeriode tipus : {kAnual, kDates}) {
    c.Tipus = tipus;
    TotalsBSS t = calcular(c);
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(t.SumaDeureP, 0.0);
    EXPECT_EQ(formulesBSS(c, t, QString(), QStringLiteral("1")).value(5),
              QStringLiteral("SaldoP='0,00'"));
  }
}

// Sums of the official journal lines by code, level by level, as a plain
// reference for the computed rows and totals.
struct Sumes {
  double dp = 0, hp = 0, da = 0, ha = 0;
};

QStringList filesReferencia(QSqlDatabase db, const CriterisBSS& c,
                            const std::function<bool(const QDate&, bool)>& periode,
                            const std::function<bool(const QDate&, bool)>& acumulat) {
  std::array<QMap<QString, Sumes>, 4> nivells;
  QSqlQuery q(db);
  EXPECT_TRUE(
      q.exec(QStringLiteral("SELECT \"Subcompte\", \"Data\", \"Deure\", \"Haver\", "
                            "\"TipusAssentament\" FROM \"Apunts\" WHERE \"Esp\" = 0")));
  while (q.next()) {
    const QString sc = q.value(0).toString();
    const QDate d = QDate::fromString(q.value(1).toString(), Qt::ISODate);
    const bool obertura = q.value(4).toString() == QLatin1String("A");
    for (int n = 0; n < 4; ++n) {
      Sumes& s = nivells[static_cast<size_t>(n)][n < 3 ? sc.left(n + 1) : sc];
      if (periode(d, obertura)) {
        s.dp += q.value(2).toDouble();
        s.hp += q.value(3).toDouble();
      }
      if (acumulat(d, obertura)) {
        s.da += q.value(2).toDouble();
        s.ha += q.value(3).toDouble();
      }
    }
  }
  auto t = [](double v) { return masters::formatMascara(v, QStringLiteral("#,##0.00")); };
  QStringList r;
  Sumes totals;
  for (int n = 0; n < 4; ++n) {
    if (!c.Nivells[static_cast<size_t>(n)]) continue;
    totals = Sumes();
    for (auto it = nivells[static_cast<size_t>(n)].cbegin();
         it != nivells[static_cast<size_t>(n)].cend(); ++it) {
      const Sumes& s = it.value();
      auto zero = [](double v) { return data::arrodonir(v, 2) == 0; };
      if (zero(s.dp) && zero(s.hp) && (!c.Acumulats || (zero(s.da) && zero(s.ha)))) continue;
      totals.dp += s.dp;
      totals.hp += s.hp;
      totals.da += s.da;
      totals.ha += s.ha;
      if (!c.Zeros && zero(s.dp - s.hp) && (!c.Acumulats || zero(s.da - s.ha))) continue;
      r << QStringList{it.key(),       QStringLiteral("TITOL ") + it.key(),
                       t(s.dp),        t(s.hp),
                       t(s.dp - s.hp), t(s.da),
                       t(s.ha),        t(s.da - s.ha)}
               .join(QLatin1Char('|'));
    }
  }
  r.sort();
  // The totals of the finest level ticked, last.
  r << QStringList{t(totals.dp), t(totals.hp), t(totals.da), t(totals.ha)}.join(QLatin1Char('|'));
  return r;
}

// A generated year posted through the journal's save, computed by both paths
// at every level, against the reference.
TEST_F(SumesSaldos, AnyGeneratIgualALaSumaDeLesLinies) {
  const char* codis[] = {"1000001", "4300001", "4300002", "5720001", "6000001", "7000001"};
  entrada("2026-01-01", true, {linia("5720001", 5000, 0), linia("1000001", 0, 5000)}, true);
  for (int n = 1; n <= 90; ++n) {
    const int centims = 1000 + n * 3137 % 90000;
    const double import = centims / 100.0, meitat = centims / 2 / 100.0;
    const QByteArray dia = QDate(2026, 1, 2).addDays(n * 4 % 363).toString(Qt::ISODate).toLatin1();
    const int a = n % 6, b = (a + 1 + n % 5) % 6, k = (a + 1 + n * 7 % 5) % 6;
    entrada(dia.constData(), n % 9 != 0,
            {linia(codis[a], import, 0), linia(codis[b], 0, meitat),
             linia(codis[k], 0, (centims - centims / 2) / 100.0)});
  }
  // A subaccount, and its groups, that move only in January: after it they
  // hold accumulated amounts alone.
  afegirComptes({"2", "21", "210", "2100001"});
  entrada("2026-01-20", true, {linia("2100001", 800, 0), linia("1000001", 0, 800)});
  // Account 430 balances to zero in the year.
  entrada("2026-06-30", true, {linia("4300001", 77.7, 0), linia("4300002", 0, 77.7)});
  struct Cas {
    TipusPeriode tipus;
    const char* llista;
    int posicio;
    std::function<bool(const QDate&, bool)> periode, acumulat;
  };
  const QDate inici(2026, 3, 15), fi(2026, 9, 30);
  const Cas casos[] = {
      {kAnual, "", -1, [](const QDate&, bool) { return true; },
       [](const QDate&, bool) { return true; }},
      {kTrimestres, "Segon", 1,
       [](const QDate& d, bool o) { return !o && d.month() >= 4 && d.month() <= 6; },
       [](const QDate& d, bool o) { return o || d.month() <= 6; }},
      {kDates, "", -1, [&](const QDate& d, bool) { return d >= inici && d <= fi; },
       [&](const QDate& d, bool) { return d <= fi; }},
  };
  const std::array<bool, 4> nivells[] = {
      {true, true, true, true}, {false, false, true, true}, {true, false, false, false}};
  for (const Cas& k : casos)
    for (const std::array<bool, 4>& n : nivells)
      for (bool zeros : {false, true}) {
        CriterisBSS c = criteris();
        c.Tipus = k.tipus;
        c.Llista = QString::fromLatin1(k.llista);
        c.PosicioLlista = k.posicio;
        c.DataI = k.tipus == kDates ? inici : QDate(2026, 1, 1);
        c.DataF = k.tipus == kDates ? fi : QDate(2026, 12, 31);
        c.Nivells = n;
        c.Zeros = zeros;
        const TotalsBSS t = calcular(c);
        QStringList r = files();
        r.sort();
        const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("1"));
        auto valor = [&f](int i) { return f.value(i).section(QLatin1Char('\''), 1, 1); };
        r << QStringList{valor(3), valor(4), valor(6), valor(7)}.join(QLatin1Char('|'));
        EXPECT_EQ(r, filesReferencia(comptabilitat(), c, k.periode, k.acumulat))
            << k.tipus << " " << n[0] << n[1] << n[2] << n[3] << " " << zeros;
      }
}

// More rows than one write statement takes: every row in chart order with
// its own amounts, from 1 January and from a later quarter.
TEST_F(SumesSaldos, MoltesFilesDelsSaldosDelPlaEnOrdre) {
  constexpr int kSubcomptes = 150;
  double dp430 = 0, dp430Segon = 0;
  for (int i = 0; i < kSubcomptes; ++i) {
    const QByteArray codi = QByteArray::number(4300100 + i);
    afegirComptes({codi.constData()});
    posarSaldo(codi.constData(), "SD03", i + 0.25);
    posarSaldo(codi.constData(), "SD05", i % 7);
    posarSaldo(codi.constData(), "SH05", 0.5);
    dp430 += i + 0.25 + i % 7;
    dp430Segon += i % 7;
  }
  posarSaldo("430", "SD03", dp430 - dp430Segon);
  posarSaldo("430", "SD05", dp430Segon);
  posarSaldo("430", "SH05", 0.5 * kSubcomptes);
  auto t = [](double v) { return masters::formatMascara(v, QStringLiteral("#,##0.00")); };
  struct Cas {
    TipusPeriode tipus;
    const char* llista;
    int posicio;
  };
  for (const Cas& k : {Cas{kAnual, "", -1}, Cas{kTrimestres, "Segon", 1}}) {
    SCOPED_TRACE(k.tipus);
    CriterisBSS c = criteris();
    c.Tipus = k.tipus;
    c.Llista = QString::fromLatin1(k.llista);
    c.PosicioLlista = k.posicio;
    c.Nivells = {true, true, true, true};
    calcular(c);
    const bool anual = k.tipus == kAnual;
    QStringList esperat;
    auto fila = [&](const QString& codi, double dp, double hp, double da, double ha) {
      esperat << QStringList{codi,       QStringLiteral("TITOL ") + codi,
                             t(dp),      t(hp),
                             t(dp - hp), t(da),
                             t(ha),      t(da - ha)}
                     .join(QLatin1Char('|'));
    };
    const double g = anual ? dp430 : dp430Segon, gh = 0.5 * kSubcomptes;
    for (const char* codi : {"4", "43", "430"}) fila(QString::fromLatin1(codi), g, gh, dp430, gh);
    for (int i = 0; i < kSubcomptes; ++i)
      fila(QString::number(4300100 + i), anual ? i + 0.25 + i % 7 : i % 7, 0.5, i + 0.25 + i % 7,
           0.5);
    QSqlQuery q(temporal());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM \"Temporal\" ORDER BY rowid")));
    QStringList r;
    while (q.next()) {
      QStringList f;
      for (int i = 1; i <= 8; ++i) f << q.value(i).toString();
      r << f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(r, esperat);
  }
}

TEST(MascaraBSS, IgualQueLaMascaraGeneral) {
  const double imports[] = {0,          0.004,         -0.004,    0.005,   -0.005, 1.005,
                            2.675,      -2.675,        999.995,   1000,    -1000,  123456.785,
                            -999999.99, 1234567890.12, 0.1 + 0.2, 12345.5, -0.5,   99999999999.995};
  for (int decimals = 0; decimals <= 3; ++decimals)
    for (double v : imports)
      EXPECT_EQ(textImportBSS(v, decimals), masters::formatMascara(v, mascaraBSS(decimals)))
          << v << " " << decimals;
}

TEST(MascaraBSS, Decimals) {
  EXPECT_EQ(textImportBSS(1234567.891, 2), QStringLiteral("1.234.567,89"));
  EXPECT_EQ(textImportBSS(-0.005, 2), QStringLiteral("-0,01"));
  EXPECT_EQ(textImportBSS(-1234.5, 0), QStringLiteral("-1.235"));
  EXPECT_EQ(textImportBSS(0, 3), QStringLiteral("0,000"));
  EXPECT_EQ(mascaraBSS(0), QStringLiteral("#,##0."));
}

}  // namespace
