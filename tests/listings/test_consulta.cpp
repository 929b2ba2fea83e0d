#include <gtest/gtest.h>

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>

#include "data/BaseDades.h"
#include "listings/ConsultaLlistat.h"
#include "listings/ConsultaSegura.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace listings;

class ConsultaTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirCompte(QStringLiteral("5700001"), QStringLiteral("Caixa"));
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("Client d'Osona"));
    afegirCompte(QStringLiteral("7000001"), QStringLiteral("Vendes"));
    linia(1, 1, "1998-12-31", "5700001", 100, 0, "Cobrament", "P1", 7);
    linia(1, 2, "1998-12-31", "4300001", 0, 100, "Cobrament", "", 0);
    linia(2, 1, "2026-03-01", "4300001", 250, 0, "Factura d'abril", "P1", 0);
    linia(2, 2, "2026-03-01", "7000001", 0, 250, "Factura d'abril", "", 0);
    exec(R"(INSERT INTO "AssCC" ("Empresa", "NumeroCC", "CentreCost", "Import")
            VALUES (1, 7, 'C1', 100))");
    exec(
        R"(INSERT INTO "Centres Cost" ("Empresa", "CentreCost", "Nom") VALUES (1, 'C1', 'Botiga'))");
    exec(
        R"(INSERT INTO "Projectes" ("Empresa", "Projecte", "Descripcio") VALUES (1, 'P1', 'Obra'))");
  }

  void exec(const char* sql, const QVariantList& v = {}) {
    QString error;
    ASSERT_TRUE(data::executar(comptabilitat(), QString::fromUtf8(sql), v, &error))
        << error.toStdString();
  }

  void linia(int ass, int apunt, const char* data, const char* subcompte, double deure,
             double haver, const char* concepte, const char* projecte, int cc) {
    exec(R"(INSERT INTO "Apunts" ("Empresa", "Assentament", "Apunt", "Esp", "AnyTreball", "Data",
            "Subcompte", "Deure", "Haver", "Concepte", "Projecte", "NumeroCC")
            VALUES (1, ?, ?, 0, 2026, ?, ?, ?, ?, ?, ?, ?))",
         {ass, apunt, QString::fromLatin1(data), QString::fromLatin1(subcompte), deure, haver,
          QString::fromUtf8(concepte), QString::fromLatin1(projecte), cc});
  }

  // Rows of a built query, each column as text joined by "|".
  std::vector<QString> files(const Consulta& c) {
    std::vector<QString> r;
    QSqlQuery q(comptabilitat());
    EXPECT_TRUE(q.prepare(c.sql)) << c.sql.toStdString();
    EXPECT_TRUE(data::executar(q, c.valors)) << c.sql.toStdString();
    while (q.next()) {
      QStringList cols;
      for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
      r.push_back(cols.join(u'|'));
    }
    return r;
  }

  static DefinicioLlistat def(QStringList camps) {
    DefinicioLlistat d;
    d.camps = std::move(camps);
    d.valorsParametres = QStringList(kFilesFiltre, kSenseParametre);
    return d;
  }
};

TEST_F(ConsultaTest, TheNineTablesGiveTheirFieldsAsItemsInFieldOrder) {
  ASSERT_EQ(taulesLlistat().size(), 9);
  for (int i = 1; i < taulesLlistat().size(); ++i)
    EXPECT_LT(taulesLlistat()[i - 1].mostrat, taulesLlistat()[i].mostrat);
  const QStringList mp = campsDeTaula(comptabilitat(), QStringLiteral("MASSES PATRIMONIALS"));
  const QStringList mpa =
      campsDeTaula(comptabilitat(), QStringLiteral("MASSES PATRIMONIALS ABREUJADES"));
  ASSERT_FALSE(mp.isEmpty());
  EXPECT_EQ(mp.first(), u"MP.Empresa");
  EXPECT_EQ(mpa.first(), u"MPAbreujat.Empresa");
  const QStringList apunts = campsDeTaula(comptabilitat(), QStringLiteral("ASSENTAMENTS"));
  EXPECT_EQ(apunts.mid(0, 3),
            (QStringList{"Apunts.Empresa", "Apunts.Assentament", "Apunts.Apunt"}));
  EXPECT_EQ(campsDeTaula(comptabilitat(), QStringLiteral("CENTRES COST")).value(2),
            u"CENTRES COST.Nom");
  EXPECT_TRUE(campsDeTaula(comptabilitat(), QStringLiteral("Opcions")).isEmpty());
}

TEST_F(ConsultaTest, OneTableSelectsFromItAlone) {
  DefinicioLlistat d = def({"Pla.Codi", "Pla.Titol"});
  d.ordre = {{"Pla.Codi", true}};
  const Construccio c = construirConsulta(comptabilitat(), d);
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
  EXPECT_EQ(
      c.consulta.sql,
      u"SELECT \"Pla\".\"Codi\", \"Pla\".\"Titol\" FROM \"Pla\" ORDER BY \"Pla\".\"Codi\" DESC");
  EXPECT_EQ(files(c.consulta),
            (std::vector<QString>{"7000001|Vendes", "5700001|Caixa", "4300001|Client d'Osona"}));
}

// Two joined tables, a fixed filter and a parameter, in either order of choice.
TEST_F(ConsultaTest, JoinedTablesWithFilterAndParameterGiveTheRightRows) {
  for (const QStringList& camps :
       {QStringList{"Apunts.Assentament", "Pla.Titol", "Apunts.Deure"},
        QStringList{"Pla.Titol", "Apunts.Assentament", "Apunts.Deure"}}) {
    DefinicioLlistat d = def(camps);
    d.campsA = {"Apunts.Assentament", "Pla.Titol", "Apunts.Deure"};
    d.filtre = {{"Apunts.Deure", ">", "50", ""}, {"Pla.Titol", "=", "[Compte]", "I"}};
    d.valorsParametres[1] = QStringLiteral("client d'osona");
    d.ambParametres = true;
    const Construccio c = construirConsulta(comptabilitat(), d);
    ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
    EXPECT_EQ(c.intents, 1);
    EXPECT_TRUE(c.consulta.sql.contains(
        u"FROM (\"Apunts\" INNER JOIN \"Pla\" ON \"Apunts\".\"Empresa\"=\"Pla\".\"Empresa\" AND "
        u"\"Apunts\".\"AnyTreball\"=\"Pla\".\"AnyTreball\" AND "
        u"\"Apunts\".\"Subcompte\"=\"Pla\".\"Codi\") WHERE"))
        << c.consulta.sql.toStdString();
    EXPECT_FALSE(c.consulta.sql.contains(u"osona", Qt::CaseInsensitive));
    EXPECT_EQ(files(c.consulta), (std::vector<QString>{"2|Client d'Osona|250"}));
    // The template keeps the placeholder's row as a marker.
    EXPECT_TRUE(c.sqlPlantilla.contains(u"COALESCE(\"Pla\".\"Titol\", '') COLLATE JET = :r1t"));
    EXPECT_TRUE(c.sqlPlantilla.contains(u"\"Apunts\".\"Deure\" > 50"));
  }
}

TEST_F(ConsultaTest, TablesRelatedThroughAThirdAreJoinedByIt) {
  const Construccio c =
      construirConsulta(comptabilitat(), def({"Apunts.Subcompte", "CENTRES COST.Nom"}));
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
  EXPECT_TRUE(c.consulta.sql.contains(u"\"AssCC\"")) << c.consulta.sql.toStdString();
  EXPECT_EQ(files(c.consulta), (std::vector<QString>{"5700001|Botiga"}));
}

TEST_F(ConsultaTest, UnrelatedTablesFailAfterEveryAttempt) {
  int draws = 0;
  const Construccio c = construirConsulta(comptabilitat(), def({"Pla.Codi", "MP.Descripcio"}),
                                          [&] { return (draws++ % 2) * 0.9; });
  EXPECT_EQ(c.resultat, ResultatLlistat::SenseRelacions);
  EXPECT_EQ(c.intents, 62);
  EXPECT_GT(draws, 0);
}

// Names not in the schema are refused before any text is built.
TEST_F(ConsultaTest, IdentifierNotInTheSchemaIsRefused) {
  struct Cas {
    QStringList camps;
    FilaFiltre filtre;
    FilaOrdre ordre;
  };
  const std::vector<Cas> casos{
      {{"Pla.Titol\" FROM \"Opcions\" --"}, {}, {}},
      {{"Opcions.Empresa"}, {}, {}},
      {{"Plantilles Llistats.SQL"}, {}, {}},
      {{"Pla"}, {}, {}},
      {{"Pla.Codi"}, {"Pla.Inexistent", "=", "1", ""}, {}},
      {{"Pla.Codi"}, {"Pla.Codi", "= 1 OR 1 =", "1", ""}, {}},
      {{"Pla.Codi"}, {}, {"Pla.Codi; DROP TABLE \"Pla\"", false}},
  };
  for (const Cas& cas : casos) {
    DefinicioLlistat d = def(cas.camps);
    if (!cas.filtre.camp.isEmpty()) d.filtre = {cas.filtre};
    if (!cas.ordre.camp.isEmpty()) d.ordre = {cas.ordre};
    EXPECT_EQ(construirConsulta(comptabilitat(), d).resultat, ResultatLlistat::CampDesconegut)
        << cas.camps.join(u',').toStdString();
  }
  EXPECT_EQ(construirConsulta(comptabilitat(), def({})).resultat, ResultatLlistat::SenseCamps);
}

TEST_F(ConsultaTest, FilterValuesAreBoundByTheFieldsType) {
  struct Cas {
    std::vector<FilaFiltre> filtre;
    std::vector<QString> esperat;
  };
  const std::vector<Cas> casos{
      // A typed date; "NO" reads AND NOT.
      {{{"Apunts.Data", "=", "31/12/1998", ""}, {"Apunts.Deure", "=", "0", "NO"}}, {"1|1"}},
      // An amount as typed; an apostrophe needs nothing.
      {{{"Apunts.Haver", "=", "250,00", ""}, {"Apunts.Concepte", "=", "factura d'abril", "I"}},
       {"2|2"}},
      {{{"Apunts.Concepte", "LIKE", "%abril", ""}, {"Apunts.Apunt", "=", "1", "O"}},
       {"1|1", "2|1", "2|2"}},
      // Case and accents folded as the text columns compare.
      {{{"Apunts.Concepte", "LIKE", "FACTURA D'ÀBRIL", ""}}, {"2|1", "2|2"}},
      // "(Tots)" with a number leaves the dates out and compares the rest.
      {{{"(Tots)", "=", "250", ""}}, {"2|1"}},
      {{{"(Tots)", "=", "31/12/1998", ""}}, {"1|1", "1|2"}},
  };
  for (const Cas& cas : casos) {
    DefinicioLlistat d = def(
        {"Apunts.Assentament", "Apunts.Apunt", "Apunts.Data", "Apunts.Deure", "Apunts.Concepte"});
    d.campsA = {"Apunts.Assentament", "Apunts.Apunt"};
    d.filtre = QVector<FilaFiltre>(cas.filtre.begin(), cas.filtre.end());
    d.ordre = {{"Apunts.Assentament", false}, {"Apunts.Apunt", false}};
    const Construccio c = construirConsulta(comptabilitat(), d);
    ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
    EXPECT_EQ(files(c.consulta), cas.esperat) << c.consulta.sql.toStdString();
  }
  EXPECT_EQ(valorFiltre(u'd', QStringLiteral("31/12/1998")).toString(), u"1998-12-31");
  EXPECT_EQ(valorFiltre(u'n', QStringLiteral("12,5")).toDouble(), 12.5);
  EXPECT_EQ(valorFiltre(u'n', QStringLiteral("1.234,5")).toDouble(), 1234.5);
}

// A value that is no date for a date field, or no amount for a numeric one,
// runs nothing and names the field; an "(Tots)" row leaves such fields out.
TEST_F(ConsultaTest, FilterValuesThatDoNotFitTheirFieldAreRefused) {
  struct Cas {
    FilaFiltre fila;
    const char* parametre;  // the value typed for a parameter row
    const char* camp;       // refused for this field; null: runs
  };
  const Cas casos[]{
      {{"Apunts.Data", "=", "no", ""}, nullptr, "Apunts.Data"},
      {{"Apunts.Data", "<", "31/02/1998", ""}, nullptr, "Apunts.Data"},
      {{"Apunts.Deure", ">", "res", ""}, nullptr, "Apunts.Deure"},
      {{"Apunts.Deure", ">", "", ""}, nullptr, "Apunts.Deure"},
      {{"Apunts.Deure", ">", "1,2,3", ""}, nullptr, "Apunts.Deure"},
      {{"Apunts.Deure", ">", "[Minim]", ""}, "cent", "Apunts.Deure"},
      {{"Apunts.Data", "=", "[Dia]", ""}, "demà", "Apunts.Data"},
      {{"Apunts.Deure", "LIKE", "1%", ""}, nullptr, nullptr},
      {{"(Tots)", "=", "Cobrament", ""}, nullptr, nullptr},
      {{"Apunts.Deure", ">", "[Minim]", ""}, "50", nullptr},
  };
  for (const Cas& cas : casos) {
    SCOPED_TRACE(cas.fila.valor.toStdString());
    DefinicioLlistat d = def({"Apunts.Assentament", "Apunts.Data", "Apunts.Deure"});
    d.filtre = {cas.fila};
    if (cas.parametre) {
      d.ambParametres = true;
      d.valorsParametres[0] = QString::fromUtf8(cas.parametre);
    }
    const Construccio c = construirConsulta(comptabilitat(), d);
    if (!cas.camp) {
      EXPECT_EQ(c.resultat, ResultatLlistat::Correcte);
      continue;
    }
    ASSERT_EQ(c.resultat, ResultatLlistat::ValorIncorrecte);
    EXPECT_TRUE(c.consulta.sql.isEmpty());
    EXPECT_EQ(c.refusat.camp, QString::fromLatin1(cas.camp));
    EXPECT_TRUE(missatgeValorRefusat(c.refusat).contains(QString::fromLatin1(cas.camp)));
  }
  EXPECT_EQ(missatgeValorRefusat({"Apunts.Deure", "res", u'n'}),
            u"El valor 'res' no és vàlid per al camp Apunts.Deure, que demana un número.");
  EXPECT_EQ(missatgeValorRefusat({"Apunts.Data", "no", u'd'}),
            u"El valor 'no' no és vàlid per al camp Apunts.Data, que demana una data.");

  // A template's parameter answered with what its field cannot take.
  struct CasPlantilla {
    FilaFiltre fila;
    const char* resposta;
    const char* camp;  // refused for this field; null: these rows
    std::vector<QString> files;
  };
  const CasPlantilla plantilles[]{
      {{"Apunts.Deure", ">", "[Minim]", ""}, "res", "Apunts.Deure", {}},
      {{"Apunts.Data", "=", "[Dia]", ""}, "no", "Apunts.Data", {}},
      {{"Apunts.Data", "=", "[Dia]", ""}, "31/12/1998", nullptr, {"1", "1"}},
      // An "(Tots)" row compares its dates only with a date.
      {{"(Tots)", "=", "[Valor]", ""}, "31/12/1998", nullptr, {"1", "1"}},
      {{"(Tots)", "=", "[Valor]", ""}, "Cobrament", nullptr, {"1", "1"}},
      {{"(Tots)", "<>", "[Valor]", ""}, "Cobrament", nullptr, {"2", "2"}},
  };
  for (const CasPlantilla& cas : plantilles) {
    SCOPED_TRACE(cas.resposta);
    DefinicioLlistat d = def({"Apunts.Assentament", "Apunts.Data", "Apunts.Concepte"});
    d.campsA = {"Apunts.Assentament"};
    d.filtre = {cas.fila};
    d.ordre = {{"Apunts.Assentament", false}};
    d.ambParametres = true;
    d.valorsParametres[0] = cas.fila.camp == u"Apunts.Deure" ? u"50"_qs : u"31/12/98"_qs;
    const Construccio c = construirConsulta(comptabilitat(), d);
    ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
    QStringList valors(kFilesFiltre);
    valors[0] = QString::fromUtf8(cas.resposta);
    ValorRefusat refusat;
    const auto s = consultaSegura(comptabilitat(), c.sqlPlantilla, {}, valors, {1, true}, &refusat);
    if (cas.camp) {
      EXPECT_FALSE(s) << c.sqlPlantilla.toStdString();
      EXPECT_EQ(refusat.camp, QString::fromLatin1(cas.camp));
      EXPECT_EQ(refusat.valor, QString::fromUtf8(cas.resposta));
      continue;
    }
    ASSERT_TRUE(s) << c.sqlPlantilla.toStdString();
    EXPECT_EQ(files({s->sql, s->valors}), cas.files) << c.sqlPlantilla.toStdString();
  }
}

// A missing text and a blank one are one value, whether the filter runs at
// once or from the template's text.
TEST_F(ConsultaTest, MissingAndBlankTextsAreOneValueInEveryFilter) {
  exec(R"(UPDATE "Apunts" SET "Projecte" = NULL WHERE "Assentament" = 1 AND "Apunt" = 2)");
  exec(R"(UPDATE "Apunts" SET "Projecte" = '' WHERE "Assentament" = 2 AND "Apunt" = 2)");
  struct Cas {
    std::vector<FilaFiltre> filtre;
    const char* parametre;  // the value of a parameter row 0, if it is one
    std::vector<QString> esperat;
  };
  const std::vector<QString> tots{"1|1", "1|2", "2|1", "2|2"}, sense{"1|2", "2|2"};
  const std::vector<Cas> casos{
      {{{"Apunts.Projecte", "=", "", ""}}, nullptr, sense},
      {{{"Apunts.Projecte", "<>", "P1", ""}}, nullptr, sense},
      {{{"Apunts.Projecte", "<", "p1", ""}}, nullptr, sense},
      {{{"Apunts.Projecte", ">=", "", ""}, {"Apunts.Projecte", "<=", "ZZZ", "I"}}, nullptr, tots},
      {{{"Apunts.Projecte", "LIKE", "%", ""}}, nullptr, tots},
      {{{"Apunts.Projecte", "=", "p1", ""}}, nullptr, {"1|1", "2|1"}},
      {{{"(Tots)", "=", "", ""}}, nullptr, sense},
      {{{"(Tots)", "<>", "P1", ""}}, nullptr, sense},
      {{{"Apunts.Projecte", "=", "[Projecte]", ""}}, "", sense},
      {{{"Apunts.Projecte", "<>", "[Projecte]", ""}}, "p1", sense},
      {{{"Apunts.Deure", "=", "0", ""}, {"Apunts.Projecte", "=", "P1", "NO"}}, nullptr, sense},
  };
  for (const Cas& cas : casos) {
    DefinicioLlistat d = def({"Apunts.Assentament", "Apunts.Apunt", "Apunts.Projecte"});
    d.campsA = {"Apunts.Assentament", "Apunts.Apunt"};
    d.filtre = QVector<FilaFiltre>(cas.filtre.begin(), cas.filtre.end());
    d.ordre = {{"Apunts.Assentament", false}, {"Apunts.Apunt", false}};
    if (cas.parametre) {
      d.ambParametres = true;
      d.valorsParametres[0] = QString::fromLatin1(cas.parametre);
    }
    const Construccio c = construirConsulta(comptabilitat(), d);
    ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
    const std::string que = c.sqlPlantilla.toStdString();
    const auto ara =
        consultaSegura(comptabilitat(), c.consulta.sql, c.consulta.valors, {}, {1, true});
    const auto plantilla =
        consultaSegura(comptabilitat(), c.sqlPlantilla, {}, d.valorsParametres, {1, true});
    ASSERT_TRUE(ara && plantilla) << que;
    EXPECT_EQ(files({ara->sql, ara->valors}), cas.esperat) << que;
    EXPECT_EQ(files({plantilla->sql, plantilla->valors}), cas.esperat) << que;
  }
}

TEST_F(ConsultaTest, GroupingLevelsSortBeforeTheOrderRows) {
  DefinicioLlistat d = def({"Apunts.Subcompte", "Apunts.Assentament"});
  d.agrupament = {"Apunts.Subcompte"};
  d.campsA = {"Apunts.Assentament"};
  d.ordre = {{"Apunts.Assentament", true}, {"(Cap)", false}, {"Apunts.Apunt", false}};
  const Construccio c = construirConsulta(comptabilitat(), d);
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
  EXPECT_TRUE(c.consulta.sql.endsWith(
      u"ORDER BY \"Apunts\".\"Subcompte\", \"Apunts\".\"Assentament\" DESC"));
  EXPECT_EQ(files(c.consulta).front(), u"4300001|2");
}

TEST_F(ConsultaTest, OnlyNumericFieldsGetSummaryRows) {
  EXPECT_EQ(campsResum(comptabilitat(), {"Apunts.Data", "Apunts.Deure", "Apunts.Esp",
                                         "Apunts.Concepte", "Apunts.Assentament"}),
            (QStringList{"Apunts.Deure", "Apunts.Assentament"}));
  QStringList deu;
  for (int i = 1; i <= 10; ++i) deu << QStringLiteral("Pla.SD%1").arg(i, 2, 10, QChar(u'0'));
  EXPECT_EQ(campsResum(comptabilitat(), deu), deu.mid(0, 8));
  EXPECT_TRUE(campsResum(comptabilitat(), {"Pla.Codi", "Pla.Titol"}).isEmpty());
}

TEST(Parametres, AreNamesBetweenBracketsThatAreNoChosenField) {
  struct Cas {
    const char* text;
    QString nom;
  };
  const Cas casos[]{
      {"[Import]", "Import"},
      {" [Import]", QString()},
      {"[Import] ", "Import]"},
      {"Import", QString()},
      {"[]", ""},
  };
  for (const Cas& c : casos) EXPECT_EQ(nomParametre(QString::fromLatin1(c.text)), c.nom) << c.text;
  EXPECT_TRUE(nomParametre(QStringLiteral("[]")).isEmpty() &&
              !nomParametre(QStringLiteral("[]")).isNull());
  EXPECT_TRUE(parametreEsCamp(QStringLiteral("[titol] "), {"Pla.Codi", "Pla.Titol"}));
  EXPECT_FALSE(parametreEsCamp(QStringLiteral("[Nom]"), {"Pla.Codi", "Pla.Titol"}));
}

TEST(Marcadors, AreBoundByRowSkippingQuotedNames) {
  const Consulta c = resoldreMarcadors(
      QStringLiteral("SELECT \"a:r0t\" FROM \"T\" WHERE \"x\" = :r0t AND \"d\" < :r1d OR :r2n"),
      {QStringLiteral("ab'c"), QStringLiteral("01/02/03"), QStringLiteral("1.234,5")});
  EXPECT_EQ(c.sql, u"SELECT \"a:r0t\" FROM \"T\" WHERE \"x\" = ? AND \"d\" < ? OR ?");
  EXPECT_EQ(c.valors, (QVariantList{"ab'c", "2003-02-01", 1234.5}));
  EXPECT_TRUE(resoldreMarcadors(QStringLiteral("SELECT :r7t"), {}).sql.isEmpty());
  // A value that does not fit its marker binds nothing.
  EXPECT_TRUE(resoldreMarcadors(QStringLiteral("SELECT :r0n"), {"ab'c"}).sql.isEmpty());
  EXPECT_TRUE(resoldreMarcadors(QStringLiteral("SELECT :r0d"), {"ab'c"}).sql.isEmpty());
}

// What runs is checked and bounded to the working company and, in the
// official mode, to the official set, whatever the text asked for.
TEST_F(ConsultaTest, CheckedQueryShowsOnlyTheCompanysOfficialRows) {
  exec(R"(INSERT INTO "Apunts" ("Empresa", "Assentament", "Apunt", "Esp", "AnyTreball", "Data",
          "Subcompte", "Deure", "Haver") VALUES (2, 9, 1, 0, 2026, '2026-01-01', '5700001', 5, 0),
          (1, 9, 1, 1, 2026, '2026-01-01', '5700001', 7, 0),
          (1, 9, 2, NULL, 2026, '2026-01-01', '5700001', 3, 0))");
  const Construccio c = construirConsulta(comptabilitat(), def({"Apunts.Deure"}));
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
  auto deures = [&](const Ambit& a) {
    const auto s = consultaSegura(comptabilitat(), c.consulta.sql, c.consulta.valors, {}, a);
    EXPECT_TRUE(s) << c.consulta.sql.toStdString();
    QStringList r;
    if (!s) return r;
    QSqlQuery q(comptabilitat());
    EXPECT_TRUE(q.prepare(s->sql)) << s->sql.toStdString();
    EXPECT_TRUE(data::executar(q, s->valors));
    while (q.next()) r << q.value(0).toString();
    r.sort();
    return r;
  };
  EXPECT_EQ(deures({1, true}), (QStringList{"0", "0", "100", "250", "3"}));
  EXPECT_EQ(deures({1, false}), (QStringList{"0", "0", "100", "250", "3", "7"}));
  EXPECT_EQ(deures({2, true}), QStringList{"5"});
}

// The chart's special monthly totals are figures of the special set.
TEST_F(ConsultaTest, CheckedQueryKeepsTheSpecialTotalsToTheSpecialMode) {
  struct Cas {
    const char* sql;
    bool oficial;  // accepted in the official mode
  };
  const Cas casos[]{
      {R"(SELECT "Pla"."ND01" FROM "Pla")", false},
      {R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "nhob" > 0)", false},
      {R"(SELECT "Pla"."Codi" FROM "Pla" ORDER BY "Pla"."Nh12" DESC)", false},
      {R"(SELECT "Pla"."SD01", "Pla"."SHOB" FROM "Pla" WHERE "SD12" > 0)", true},
      {R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "Pla"."Titol" = 'ND01')", true},
  };
  for (const Cas& c : casos) {
    const QString sql = QString::fromUtf8(c.sql);
    EXPECT_EQ(consultaSegura(comptabilitat(), sql, {}, {}, {1, true}).has_value(), c.oficial)
        << c.sql;
    EXPECT_TRUE(consultaSegura(comptabilitat(), sql, {}, {}, {1, false})) << c.sql;
  }
}

TEST_F(ConsultaTest, CheckedQueryRefusesWhatTheBuilderNeverWrites) {
  const char* refusats[]{
      R"(SELECT "Pla"."Codi" FROM "Pla"; DELETE FROM "Pla")",
      R"(SELECT "Opcions"."Empresa" FROM "Opcions")",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE length("Codi") = 1)",
      R"(SELECT * FROM "Pla")",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "Codi" IN (SELECT "Codi" FROM "Pla"))",
      R"(SELECT "Pla"."Nohi" FROM "Pla")",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "Codi" = 'x)",
      R"(DELETE FROM "Pla")",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "Codi" = :r7t)",
      // The text comparison's form, and nothing near it.
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Codi", 'x') COLLATE JET = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Codi", :r0t) COLLATE JET = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Codi", '') = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Codi", '', "Titol") COLLATE JET = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Pla"."SDOB", '') COLLATE JET > 1)",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE("Codi", '') COLLATE JET AND 1 = 1)",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE "Codi" COLLATE JET = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" WHERE COALESCE(COALESCE("Codi", '') COLLATE JET, '') )"
      R"(COLLATE JET = 'a')",
      R"(SELECT "Pla"."Codi" FROM "Pla" ORDER BY COALESCE("Codi", '') COLLATE JET)",
      R"(SELECT "Pla"."Codi" FROM "Pla" COLLATE JET)",
  };
  for (const char* sql : refusats)
    EXPECT_FALSE(consultaSegura(comptabilitat(), QString::fromUtf8(sql), {}, {"a"}, {1, true}))
        << sql;
  const auto ok = consultaSegura(
      comptabilitat(),
      QStringLiteral(
          R"(select "pla"."titol", "Pla"."SDOB" from "PLA" where "Titol" = 'l''x' )"
          R"(OR "Pla"."SDOB" > -2.5 AND NOT "Codi" LIKE :r0t order by "Pla"."Codi" desc)"),
      {}, {"57%"}, {1, true});
  ASSERT_TRUE(ok);
  // A text column compared bare, as older templates keep it, reads a missing
  // text as the blank one.
  const QString esperat = QStringLiteral(
      R"(SELECT "Pla"."Titol" , "Pla"."SDOB" FROM "Pla" WHERE "Pla"."Empresa" = ? AND )"
      R"(( COALESCE ( "Titol" , '' ) COLLATE JET = ? OR "Pla"."SDOB" > ? AND NOT )"
      R"(COALESCE ( "Codi" , '' ) COLLATE JET LIKE ? ) ORDER BY "Pla"."Codi" DESC)");
  EXPECT_EQ(ok->sql, esperat);
  EXPECT_EQ(ok->valors, (QVariantList{1, "l'x", -2.5, "57%"}));
  // The builder's form gives the same statement.
  const auto coalesce = consultaSegura(
      comptabilitat(),
      QStringLiteral(
          R"(SELECT "Pla"."Titol", "Pla"."SDOB" FROM "Pla" WHERE COALESCE("Titol", '') COLLATE )"
          R"(JET = 'l''x' OR "Pla"."SDOB" > -2.5 AND NOT coalesce("Codi", '') collate jet )"
          R"(LIKE :r0t ORDER BY "Pla"."Codi" DESC)"),
      {}, {"57%"}, {1, true});
  ASSERT_TRUE(coalesce);
  EXPECT_EQ(coalesce->sql, esperat);
  EXPECT_EQ(coalesce->valors, ok->valors);
  ASSERT_EQ(ok->columnes.size(), 2);
  EXPECT_EQ(ok->columnes[0].tipus, kTipusText);
  EXPECT_EQ(ok->columnes[0].mida, 50);
  EXPECT_EQ(ok->columnes[1].tipus, kTipusDoble);
}

}  // namespace
