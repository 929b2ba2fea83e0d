/*
 * Saves listing templates for company 1 or 2, reads them back, and for some of them runs the query
 * they hold against the accounting database. The early tests work on a ready-made template and
 * look at names, case and company. The later ones follow the whole path: a definition is built
 * into SQL, its template text is saved and loaded, the parameters are asked through a callback,
 * and the resulting text and bound values are executed. Database state is shared through the
 * fixture, which needs its base set up before it can add the company, two accounts and the
 * template table.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "data/BaseDades.h"
#include "listings/ConsultaLlistat.h"
#include "listings/PlantillesLlistat.h"
#include "shell/Estat.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace listings;

class PlantillesTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("Client d'Osona"));
    afegirCompte(QStringLiteral("5700001"), QStringLiteral("Caixa"));
    ASSERT_TRUE(assegurarTaulaPlantilles(comptabilitat()));
  }

  // A template with awkward contents on purpose: a line break in the description and quoted names
  // in the SQL. The tests that take it change just the part they are about.
  static Plantilla exemple(const QString& nom) {
    Plantilla p;
    p.nom = nom;
    p.descripcio = QStringLiteral("Comptes\nd'un client");
    p.agrupament = {"Pla.Codi", "Pla.Titol"};
    // The position is the filter row counted from zero, so "[Nom]" at index 2 belongs to the
    // placeholder :r2t in the SQL below. Moving one without the other breaks the pair.
    p.parametres = {"/@/", "/@/", "[Nom]", "/@/", "/@/"};
    // The last total has no flag set. It must still come back as a third entry, so an all-false
    // total is not the same as an absent one.
    p.totals = {{"Pla.SDOB", true, false, false, true},
                {"Pla.SHOB", false, true, true, false},
                {"Pla.SD01", false, false, false, false}};
    p.perAgrupament = false;
    p.sql = QStringLiteral("SELECT \"Pla\".\"Codi\" FROM \"Pla\" WHERE \"Pla\".\"Titol\" = :r2t");
    p.ambParametres = true;
    return p;
  }

  // Counts over all companies, since the query has no condition on the company. A zero therefore
  // means the name was stored nowhere.
  int files(const QString& nom) {
    return data::valor(
               comptabilitat(),
               QStringLiteral("SELECT COUNT(*) FROM \"Plantilles Llistats\" WHERE \"Nom\" = ?"),
               {nom})
        .toInt();
  }
};

TEST_F(PlantillesTest, SavedTemplateLoadsBackWhole) {
  const Plantilla p = exemple(QStringLiteral("L'extracte"));
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, p));
  EXPECT_EQ(nomsPlantilles(comptabilitat(), 1), QStringList{"L'extracte"});
  EXPECT_TRUE(nomsPlantilles(comptabilitat(), 2).isEmpty());
  // Looked up in another case and with an apostrophe, yet the result must carry the name as it was
  // saved, not as it was asked for.
  const auto l = llegirPlantilla(comptabilitat(), 1, QStringLiteral("l'EXTRACTE"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->nom, p.nom);
  EXPECT_EQ(l->descripcio, p.descripcio);
  EXPECT_EQ(l->agrupament, p.agrupament);
  EXPECT_EQ(l->parametres, p.parametres);
  ASSERT_EQ(l->totals.size(), 3);
  EXPECT_EQ(textTotals(l->totals[0]), u"Pla.SDOB,SI,NO,NO,SI");
  EXPECT_EQ(textTotals(l->totals[1]), u"Pla.SHOB,NO,SI,SI,NO");
  EXPECT_FALSE(l->perAgrupament);
  EXPECT_EQ(l->sql, p.sql);
  EXPECT_TRUE(l->ambParametres);
  // Three totals leave the fourth column blank. A null QString equals an empty one, so NULL and ''
  // both pass here.
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT \"Totals4\" FROM \"Plantilles Llistats\""))
                .toString(),
            QString());
  EXPECT_FALSE(llegirPlantilla(comptabilitat(), 2, p.nom));
}

TEST_F(PlantillesTest, SavingUnderANameInOtherCaseRewritesThatRow) {
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, exemple(QStringLiteral("Extracte"))));
  Plantilla nova = exemple(QStringLiteral("EXTRACTE"));
  nova.descripcio = QStringLiteral("nova");
  nova.totals.clear();
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, nova));
  // One name is left, in its new spelling: the second save replaced the row instead of adding a
  // sibling that differs in case.
  EXPECT_EQ(nomsPlantilles(comptabilitat(), 1), QStringList{"EXTRACTE"});
  const auto l = llegirPlantilla(comptabilitat(), 1, QStringLiteral("extracte"));
  ASSERT_TRUE(l);
  EXPECT_EQ(l->descripcio, u"nova");
  // The totals of the first save must be wiped too. A rewrite that skipped empty lists would leave
  // three old ones here.
  EXPECT_TRUE(l->totals.isEmpty());
}

TEST_F(PlantillesTest, TooLongATextStoresNothing) {
  Plantilla p = exemple(QStringLiteral("Llarga"));
  // One grouping field of 51 characters is enough to refuse the whole template, and the count
  // below shows that no shortened row was stored.
  p.agrupament = {QString(51, u'x')};
  EXPECT_FALSE(guardarPlantilla(comptabilitat(), 1, p));
  EXPECT_EQ(files(QStringLiteral("Llarga")), 0);
}

TEST_F(PlantillesTest, DeletingRemovesEveryRowOfThatName) {
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, exemple(QStringLiteral("D'un"))));
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 2, exemple(QStringLiteral("D'un"))));
  // The same name exists in both companies, so this shows that deletion ignores case but stays
  // within the company it is given.
  ASSERT_TRUE(eliminarPlantilla(comptabilitat(), 1, QStringLiteral("d'UN")));
  EXPECT_TRUE(nomsPlantilles(comptabilitat(), 1).isEmpty());
  EXPECT_EQ(nomsPlantilles(comptabilitat(), 2), QStringList{"D'un"});
}

// Built, saved, opened: the parameter is asked and the fixed value comes back
// as the same bound value, however long it is.
TEST_F(PlantillesTest, BuiltListingRunsAgainFromItsTemplate) {
  // 65 characters in all. As a LIKE pattern the run of % signs matches like a single one, so it
  // selects both fixture accounts, whose codes end in 0001.
  const QString llarg = QStringLiteral("%") + QString(60, u'%') + QStringLiteral("0001");
  DefinicioLlistat d;
  d.camps = {"Pla.Codi", "Pla.Titol"};
  d.filtre = {{"Pla.Codi", "LIKE", llarg, ""},
              {"Pla.Titol", "=", "[Nom]", "I"},
              {"Pla.Titol", "<>", "[Nom]", "I"}};
  // With these values the two title conditions contradict each other (equal to and different from
  // "caixa"). Rows can come back later only if the answers given at run time replace them.
  d.valorsParametres = {"/@/", "caixa", "caixa", "/@/", "/@/"};
  d.ambParametres = true;
  const Construccio c = construirConsulta(comptabilitat(), d);
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);
  Plantilla p;
  p.nom = QStringLiteral("Per nom");
  p.descripcio = QStringLiteral("x");
  p.sql = c.sqlPlantilla;
  p.ambParametres = true;
  p.parametres = parametresDe(d);
  // The template keeps the parameter's name where the definition held its value: "caixa" becomes
  // "[Nom]" in rows 1 and 2.
  EXPECT_EQ(p.parametres, (QStringList{"/@/", "[Nom]", "[Nom]", "/@/", "/@/"}));
  ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, p));

  const auto l = llegirPlantilla(comptabilitat(), 1, p.nom);
  ASSERT_TRUE(l);
  QStringList preguntes;
  const QStringList respostes{"client d'osona", "zzz"};
  const auto run = consultaDePlantilla(
      comptabilitat(), *l,
      [&](const QString& nom) {
        preguntes << nom;
        // The name is appended first, so the first call has size 1 and takes answer 0. There is an
        // answer for two questions and no more.
        return respostes[preguntes.size() - 1];
      },
      Ambit{1, true});
  ASSERT_TRUE(run);
  // The same name in two filter rows is asked twice, without its brackets, and each row gets its
  // own answer.
  EXPECT_EQ(preguntes, (QStringList{"Nom", "Nom"}));
  EXPECT_TRUE(run->valors.contains(llarg));
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(q.prepare(run->sql)) << run->sql.toStdString();
  ASSERT_TRUE(data::executar(q, run->valors));
  QStringList codis;
  while (q.next()) codis << q.value(0).toString();
  // The pattern lets both accounts through; the title condition keeps 4300001, matching "client
  // d'osona" with "Client d'Osona" despite the capitals.
  EXPECT_EQ(codis, QStringList{"4300001"});

  DefinicioLlistat sense = d;
  sense.ambParametres = false;
  sense.valorsParametres = QStringList(kFilesFiltre, kSenseParametre);
  // Without parameters the list keeps its full length but holds empty strings, not the "/@/" mark.
  EXPECT_EQ(parametresDe(sense), QStringList(kFilesFiltre, QString()));
}

// A missing project reads as the blank one, from a template saved now and from
// one that keeps the bare comparison of older versions.
TEST_F(PlantillesTest, TemplatesOldAndNewReadAMissingTextAsTheBlankOne) {
  QString error;
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral(R"(INSERT INTO "Apunts" ("Empresa", "Assentament", "Apunt", "Esp",
          "AnyTreball", "Data", "Subcompte", "Deure", "Haver", "Projecte") VALUES
          (1, 1, 1, 0, 2026, '2026-01-02', '5700001', 1, 0, NULL),
          (1, 1, 2, 0, 2026, '2026-01-02', '5700001', 2, 0, ''),
          (1, 1, 3, 0, 2026, '2026-01-02', '4300001', 0, 3, 'P1'))"),
      {}, &error))
      << error.toStdString();
  DefinicioLlistat d;
  d.camps = {"Apunts.Apunt", "Apunts.Projecte"};
  d.filtre = {{"Apunts.Projecte", "=", "[Projecte]", ""}, {"Apunts.Subcompte", "<>", "", "I"}};
  d.ordre = {{"Apunts.Apunt", false}};
  d.valorsParametres = {"", "/@/", "/@/", "/@/", "/@/"};
  d.ambParametres = true;
  const Construccio c = construirConsulta(comptabilitat(), d);
  ASSERT_EQ(c.resultat, ResultatLlistat::Correcte);

  // The checks are EXPECT because a lambda that returns a value cannot use ASSERT; the early
  // return keeps an empty optional from being dereferenced.
  auto apunts = [&](const std::optional<ConsultaSegura>& s) {
    QStringList r;
    EXPECT_TRUE(s);
    if (!s) return r;
    QSqlQuery q(comptabilitat());
    EXPECT_TRUE(q.prepare(s->sql)) << s->sql.toStdString();
    EXPECT_TRUE(data::executar(q, s->valors));
    while (q.next()) r << q.value(0).toString();
    return r;
  };
  const QStringList esperat{"1", "2"};
  EXPECT_EQ(
      apunts(consultaSegura(comptabilitat(), c.consulta.sql, c.consulta.valors, {}, {1, true})),
      esperat);

  Plantilla nova;
  nova.nom = QStringLiteral("Nova");
  nova.sql = c.sqlPlantilla;
  nova.parametres = parametresDe(d);
  nova.ambParametres = true;
  Plantilla antiga = nova;
  antiga.nom = QStringLiteral("Antiga");
  antiga.sql = QStringLiteral(
      R"(SELECT "Apunts"."Apunt", "Apunts"."Projecte" FROM "Apunts" WHERE )"
      R"("Apunts"."Projecte" = :r0t AND "Apunts"."Subcompte" <> '' ORDER BY "Apunts"."Apunt" ASC)");
  for (const Plantilla& p : {nova, antiga}) {
    ASSERT_TRUE(guardarPlantilla(comptabilitat(), 1, p));
    const auto l = llegirPlantilla(comptabilitat(), 1, p.nom);
    ASSERT_TRUE(l);
    // The stored text comes back unchanged, so the bare comparison is adapted when the template is
    // run, not when it is saved or loaded.
    EXPECT_EQ(l->sql, p.sql);
    // The answer is a null QString, which must count as the blank project just as an empty one
    // does.
    EXPECT_EQ(apunts(consultaDePlantilla(
                  comptabilitat(), *l, [](const QString&) { return QString(); }, Ambit{1, true})),
              esperat)
        << p.sql.toStdString();
  }
}

}  // namespace
