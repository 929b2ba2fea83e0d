#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "ledger/SumesSaldos.h"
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

TEST_F(SumesSaldos, MesDeFebrerDelsSaldosDelPla) {
  llibre();
  CriterisBSS c = criteris();
  c.Tipus = kMesos;
  c.Llista = QStringLiteral("Febrer");
  c.PosicioLlista = 1;
  ASSERT_EQ(triarCami(c), CamiBSS::Saldos);
  TotalsBSS t = calcular(c);
  EXPECT_EQ(files(), (QStringList{
                         "430|TITOL 430|0,00|121,00|-121,00|121,00|121,00|0,00",
                         "4300001|TITOL 4300001|0,00|121,00|-121,00|121,00|121,00|0,00",
                         "572|TITOL 572|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                         "5720001|TITOL 5720001|121,00|0,00|121,00|1.121,00|0,00|1.121,00",
                     }));
  const QMap<int, QString> f =
      formulesBSS(c, t, QStringLiteral("FEBRER 2026"), QStringLiteral("3"));
  EXPECT_EQ(f.value(0), QStringLiteral("Empresa=1"));
  EXPECT_EQ(f.value(1), QStringLiteral("Titol='FEBRER 2026'"));
  EXPECT_EQ(f.value(2), QStringLiteral("Pagina=3"));
  EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='121,00'"));
  EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='121,00'"));
  EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='0,00'"));
  EXPECT_EQ(f.value(6), QStringLiteral("SumaDA='1.242,00'"));
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA='121,00'"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA='1.121,00'"));
  EXPECT_EQ(f.value(9), QStringLiteral("Negreta='S'"));
  EXPECT_FALSE(f.contains(10));
}

TEST_F(SumesSaldos, PeriodesDelsSaldosDelPla) {
  llibre();
  struct Cas {
    TipusPeriode tipus;
    const char* llista;
    int posicio;
    const char* fila572;  // the row of 572, or "" when it is not written
  };
  const Cas casos[] = {
      // January takes the opening columns into the period.
      {kMesos, "Gener", 0, "572|TITOL 572|1.000,00|0,00|1.000,00|1.000,00|0,00|1.000,00"},
      {kMesos, "Març", 2, ""},
      {kTrimestres, "Primer", 0, "572|TITOL 572|1.121,00|0,00|1.121,00|1.121,00|0,00|1.121,00"},
      {kTrimestres, "Segon", 1, ""},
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
  EXPECT_EQ(f.value(7), QStringLiteral("SumaHA='292,55'"));
  EXPECT_EQ(f.value(8), QStringLiteral("SaldoA='1.000,00'"));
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
  // The stored columns: groups sort below 430 and are out of the range.
  calcular(c);
  EXPECT_EQ(files(5), (QStringList{"4300001|TITOL 4300001|121,10|121,00|0,10",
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

// The example of the printed totals: an account that balances to zero is
// left out without "zero balances", so the totals are the mean of the levels.
TEST_F(SumesSaldos, TotalsDividitsPelsNivells) {
  posarSaldo("430", "SD03", 100);
  posarSaldo("430", "SH03", 100);
  posarSaldo("4300001", "SD03", 100);
  posarSaldo("4300002", "SH03", 100);
  posarSaldo("572", "SD03", 50);
  posarSaldo("5720001", "SD03", 50);
  struct Cas {
    bool zeros;
    int files;
    const char *dp, *hp, *saldo;
  };
  for (const Cas& k :
       {Cas{false, 4, "100,00", "50,00", "50,00"}, Cas{true, 5, "150,00", "100,00", "50,00"}}) {
    CriterisBSS c = criteris();
    c.Zeros = k.zeros;
    TotalsBSS t = calcular(c);
    EXPECT_EQ(files().size(), k.files);
    EXPECT_EQ(t.SumaDeureP, k.zeros ? 300 : 200);
    const QMap<int, QString> f = formulesBSS(c, t, QString(), QStringLiteral("1"));
    EXPECT_EQ(f.value(3), QStringLiteral("SumaDP='%1'").arg(QString::fromLatin1(k.dp)));
    EXPECT_EQ(f.value(4), QStringLiteral("SumaHP='%1'").arg(QString::fromLatin1(k.hp)));
    EXPECT_EQ(f.value(5), QStringLiteral("SaldoP='%1'").arg(QString::fromLatin1(k.saldo)));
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

TEST(MascaraBSS, Decimals) {
  EXPECT_EQ(textImportBSS(1234567.891, 2), QStringLiteral("1.234.567,89"));
  EXPECT_EQ(textImportBSS(-0.005, 2), QStringLiteral("-0,01"));
  EXPECT_EQ(textImportBSS(-1234.5, 0), QStringLiteral("-1.235"));
  EXPECT_EQ(textImportBSS(0, 3), QStringLiteral("0,000"));
  EXPECT_EQ(mascaraBSS(0), QStringLiteral("#,##0."));
}

}  // namespace
