#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>

#include "platform/reports/Informe.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "statements/AnualLogica.h"
#include "statements/BAnuals.h"
#include "tests/statements/LlibreBalanc.h"
#include "tests/support/Finestres.h"

using namespace statements;

namespace {

// The book of the statements' fixture as the working year 2026, and a year
// 2025 that ends in a loss: opening, a sale, wages, then its regularisation
// and closing. 2025: income 1.000,41, wages 1.300,20, loss 299,79; assets
// 6.699,80 + 1.210,50 = 7.910,30.
class Anual : public tessimor::test::Balanc {
 protected:
  void SetUp() override {
    Balanc::SetUp();
    posar2025(1, QDate(2025, 1, 1), "A", {{"5720001", 8000, 0}, {"1000001", 0, 8000}});
    posar2025(2, QDate(2025, 6, 10), "N",
              {{"4300001", 1210.50, 0}, {"7000001", 0, 1000.41}, {"4770001", 0, 210.09}});
    posar2025(3, QDate(2025, 7, 1), "N", {{"6400001", 1300.20, 0}, {"5720001", 0, 1300.20}});
    posar2025(4, QDate(2025, 12, 31), "R",
              {{"7000001", 1000.41, 0}, {"6400001", 0, 1300.20}, {"1290000", 299.79, 0}});
    posar2025(5, QDate(2025, 12, 31), "T",
              {{"1000001", 8000, 0},
               {"4770001", 210.09, 0},
               {"5720001", 0, 6699.80},
               {"4300001", 0, 1210.50},
               {"1290000", 0, 299.79}});
  }

  void posar2025(int numero, const QDate& data, const char* tipus,
                 std::initializer_list<tessimor::test::Linia> linies, int empresa = 1) {
    int apunt = 0;
    for (const tessimor::test::Linia& l : linies) {
      QString error;
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                         "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                         "\"TipusAssentament\", \"NumeroCC\") "
                         "VALUES (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 0)"),
          {empresa, numero, ++apunt, data.year(), data::dataSql(data),
           QString::fromLatin1(l.subcompte), l.deure, l.haver, QString::fromLatin1(tipus)},
          &error))
          << error.toStdString();
    }
  }

  CriterisAnual anual(bool codis = true) const {
    CriterisAnual c;
    c.Empresa = 1;
    c.AnyTreball = 2026;
    c.DataI = QDate(2026, 1, 1);
    c.DataF = QDate(2026, 12, 31);
    c.Codis = codis;
    return c;
  }

  void balanc(const CriterisAnual& c) {
    QString error;
    ASSERT_TRUE(
        CalcularBalancAnual(c, comptabilitat(), comptabilitat(), temporal(), &anuals, {}, &error))
        << error.toStdString();
    EXPECT_FALSE(estat().Ocupat);
  }

  void explotacio(const CriterisAnual& c) {
    QString error;
    ASSERT_TRUE(CalcularExplotacioAnual(c, comptabilitat(), comptabilitat(), temporal(), &anuals,
                                        {}, &error))
        << error.toStdString();
  }

  // "Camp6 | Camp7" of the total row of a code, or of the account row of a
  // code and account; "-" when there is none.
  QString columnes(const char* codi, const char* compte = "") const {
    QSqlQuery q(temporal());
    q.prepare(
        QStringLiteral("SELECT \"Camp6\", \"Camp7\", \"Camp1\" FROM \"Temporal\" WHERE "
                       "\"Empresa\" = 1 AND \"Camp3\" = ? AND \"Camp5\" = ?"));
    q.addBindValue(QString::fromLatin1(codi));
    q.addBindValue(QString::fromLatin1(compte));
    if (!q.exec() || !q.next()) return QStringLiteral("-");
    return q.value(0).toString() + QStringLiteral(" | ") + q.value(1).toString();
  }

  TotalsAnual anuals;
};

TEST_F(Anual, BalanceSheetComparesBothYearsToTheCent) {
  for (bool abreujat : {false, true}) {
    CriterisAnual c = anual();
    c.Abreujat = abreujat;
    balanc(c);
    EXPECT_EQ(columnes("AE"), QStringLiteral("16.599,80 | 7.910,30")) << abreujat;
    // The second pass puts the result into the liabilities.
    EXPECT_EQ(columnes("PG"), QStringLiteral("16.599,80 | 7.910,30")) << abreujat;
    EXPECT_EQ(columnes("PA6", "129"), QStringLiteral("499,62 | -299,79")) << abreujat;
    EXPECT_EQ(columnes("AD6", "572"), QStringLiteral("11.499,45 | 6.699,80")) << abreujat;
    EXPECT_EQ(files("\"Camp4\" = '129. PERDUES I GUANYS' AND \"Camp2\" = '4' AND "
                    "\"Camp1\" = 'P' AND \"Camp5\" = '129'"),
              1);
    EXPECT_DOUBLE_EQ(anuals.ActiuActual, 16599.80);
    EXPECT_DOUBLE_EQ(anuals.ActiuAnterior, 7910.30);
    EXPECT_DOUBLE_EQ(anuals.PassiuAnterior, 7910.30);
    EXPECT_EQ(files("\"Camp1\" NOT IN ('A', 'P')"), 0);
  }

  // Without the account rows the result stays within PA6's total.
  balanc(anual(false));
  EXPECT_EQ(files("\"Camp5\" <> ''"), 0);
  EXPECT_EQ(columnes("PA6"), QStringLiteral("499,62 | -299,79"));
  EXPECT_EQ(columnes("PG"), QStringLiteral("16.599,80 | 7.910,30"));
}

TEST_F(Anual, LinesWithoutAProjectOrATypeAreInTheDefaultRanges) {
  // No line of either year has a project; one line of 2026 has no type.
  posar(6, QDate(2026, 6, 1), "N", {{"5720001", 10, 0}, {"1000001", 0, 10}});
  ASSERT_TRUE(data::executar(
      comptabilitat(), QStringLiteral("UPDATE \"Apunts\" SET \"TipusAssentament\" = NULL "
                                      "WHERE \"Assentament\" = 6 AND \"AnyTreball\" = 2026")));
  CriterisAnual c = anual();
  c.Projecte = true;
  c.ProjectF = QStringLiteral("ZZZ");
  balanc(c);
  EXPECT_EQ(columnes("AE"), QStringLiteral("16.609,80 | 7.910,30"));
  EXPECT_EQ(columnes("PA6", "129"), QStringLiteral("499,62 | -299,79"));
  explotacio(c);
  EXPECT_EQ(columnes("DAM"), QStringLiteral("499,62 | 0,00"));
  // A range that starts after the blank project takes nothing.
  c.ProjectI = QStringLiteral("A");
  balanc(c);
  EXPECT_EQ(columnes("AE"), QStringLiteral("-"));
}

TEST_F(Anual, PeriodMovesToThePreviousYearAndPreviousYearMayBeEmpty) {
  // Up to the end of February: 2026 has the opening and the purchase, 2025
  // only its opening.
  CriterisAnual c = anual();
  c.DataF = QDate(2026, 2, 28);
  balanc(c);
  EXPECT_EQ(columnes("AD6", "572"), QStringLiteral("10.000,00 | 8.000,00"));
  EXPECT_EQ(columnes("AE"), QStringLiteral("10.840,02 | 8.000,00"));

  // A history source without the year gives zero in every previous column.
  c = anual();
  QString error;
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Apunts\" WHERE \"AnyTreball\" = 2025"),
                             {}, &error))
      << error.toStdString();
  balanc(c);
  EXPECT_EQ(files("\"Camp7\" <> '0,00'"), 0);
  EXPECT_EQ(columnes("AE"), QStringLiteral("16.599,80 | 0,00"));
}

TEST_F(Anual, ProfitAndLossLeavesRegularisationOutAndClampsResults) {
  explotacio(anual());
  EXPECT_EQ(columnes("DA3A", "640"), QStringLiteral("1.500,55 | 1.300,20"));
  EXPECT_EQ(columnes("HB1A", "700"), QStringLiteral("6.000,27 | 1.000,41"));
  EXPECT_EQ(files("\"Camp5\" = '640' AND \"Camp1\" = 'D'"), 1);
  EXPECT_EQ(files("\"Camp5\" = '700' AND \"Camp1\" = 'H'"), 1);
  // Profit this year, loss the year before: each result line keeps its own
  // column and shows 0 in the other.
  EXPECT_EQ(columnes("DAM"), QStringLiteral("499,62 | 0,00"));
  EXPECT_EQ(columnes("HBJ"), QStringLiteral("0,00 | 299,79"));
  EXPECT_EQ(files("\"Camp3\" = 'DAM'"), 1);
  EXPECT_EQ(files("\"Camp3\" = 'HBJ'"), 1);
  EXPECT_EQ(files("\"Camp1\" NOT IN ('D', 'H')"), 0);
}

TEST_F(Anual, DuplicatedAccountsCountOnTheSideOfTheirBalance) {
  // Account 572 twice on the balance sheet, marked duplicated on both sides.
  QString error;
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("UPDATE \"MP\" SET \"Duplicat\" = 'S' WHERE "
                                            "\"Empresa\" = 1 AND trim(\"Compte\") = '572'"),
                             {}, &error));
  ASSERT_TRUE(
      data::executar(comptabilitat(),
                     QStringLiteral("INSERT INTO \"MP\" (\"Empresa\", \"CodiBalanç\", \"Nivell\", "
                                    "\"Descripcio\", \"Compte\", \"ActiuPassiu\", \"Duplicat\") "
                                    "VALUES (1, 'PE9', 4, 'Bancs creditors', '572', 'P', 'S')"),
                     {}, &error))
      << error.toStdString();
  // 2026 ends with 572 in debit; the previous year is made credit.
  posar2025(9, QDate(2025, 8, 1), "N", {{"4000001", 7000, 0}, {"5720001", 0, 7000}});
  balanc(anual());
  EXPECT_EQ(columnes("AD6", "572"), QStringLiteral("11.499,45 | 0,00"));
  EXPECT_EQ(columnes("PE9", "572"), QStringLiteral("0,00 | 300,20"));
}

TEST(FormulesAnuals, TermsSignsMissingHeadingsAndTheClamp) {
  FilesAnual files;
  files.afegir({"A", "3", "X1", "Un", "", "100,00", "50,00"});
  files.afegir({"A", "3", "X2", "Dos", "", "30,00", "80,00"});
  files.afegir({"A", "3", "X3", "Tres", "", "10,00", "5,00"});
  files.afegir({"D", "3", "DZ", "Zero", "", "1,00", "1,00"});
  auto linia = [](const char* codi, const char* formula) {
    LiniaEstructura l;
    l.CodiBalanc = QString::fromLatin1(codi);
    l.Nivell = 3;
    l.Descripcio = QStringLiteral("Línia ") + l.CodiBalanc;
    l.Formula = QString::fromLatin1(formula);
    return l;
  };
  const std::vector<LiniaEstructura> linies{
      linia("AF", "X1+X2-X3"), linia("AG", "X1-X2+X3"), linia("DR", "X1-X2+NOPE"),
      linia("HR", "X2-X1"),    linia("AS", "X1 +X2"),   linia("DZ", "X3-X1"),
      linia("AT", "")};
  CriterisAnual c;
  TotalsAnual t;
  CalcularFormulesAnual(files, linies, c, &t);
  CalcularFormulesAnual(files, linies, c, &t);  // a second pass rewrites
  struct Cas {
    const char* codi;
    const char* s6;
    const char* s7;
  };
  for (const Cas& k :
       {Cas{"AF", "120,00", "125,00"}, Cas{"AG", "80,00", "-25,00"}, Cas{"DR", "70,00", "0,00"},
        Cas{"HR", "0,00", "30,00"}, Cas{"AS", "30,00", "80,00"}}) {
    const QString codi = QString::fromLatin1(k.codi);
    const FilaAnual* f = files.total(codi);
    ASSERT_NE(f, nullptr) << k.codi;
    EXPECT_EQ(f->Camp6, QString::fromLatin1(k.s6)) << k.codi;
    EXPECT_EQ(f->Camp7, QString::fromLatin1(k.s7)) << k.codi;
    EXPECT_EQ(f->Camp4, QStringLiteral("Línia ") + codi);
    EXPECT_EQ(std::count_if(files.files().begin(), files.files().end(),
                            [&](const FilaAnual& r) { return r.Camp3 == codi; }),
              1)
        << k.codi;
  }
  // Both columns clamped to zero: the earlier row goes and none is written;
  // a range total with nothing below it writes no row.
  EXPECT_EQ(files.total(QStringLiteral("DZ")), nullptr);
  EXPECT_EQ(files.total(QStringLiteral("AT")), nullptr);

  c.Zeros = true;
  CalcularFormulesAnual(files, linies, c, &t);
  ASSERT_NE(files.total(QStringLiteral("AT")), nullptr);
  EXPECT_EQ(files.total(QStringLiteral("AT"))->Camp6, QStringLiteral("0,00"));
  EXPECT_EQ(files.total(QStringLiteral("AT"))->Camp7, QStringLiteral("0,00"));
  ASSERT_NE(files.total(QStringLiteral("DZ")), nullptr);
}

TEST(FormulesAnuals, RangeTotalTakesEveryCodeBeginningWithTheHeadings) {
  FilesAnual files;
  files.afegir({"A", "4", "AE1", "Un", "600", "100,00", "10,00"});
  files.afegir({"A", "6", "AEZZZ", "Fons", "610", "50,00", "5,00"});
  files.afegir({"A", "5", "aezz", "Minúscules", "620", "0,50", "0,25"});
  files.afegir({"A", "4", "AF", "Altre", "630", "7,00", "7,00"});
  LiniaEstructura l;
  l.CodiBalanc = QStringLiteral("AE");
  l.Nivell = 2;
  l.Descripcio = QStringLiteral("TOTAL AE");
  CriterisAnual c;
  TotalsAnual t;
  CalcularFormulesAnual(files, {l}, c, &t);
  const FilaAnual* f = files.total(QStringLiteral("AE"));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Camp6, QStringLiteral("150,50"));
  EXPECT_EQ(f->Camp7, QStringLiteral("15,25"));
  EXPECT_EQ(t.ActiuActual, 150.5);
}

TEST_F(Anual, PreviousYearSourceAndReportFormulas) {
  EXPECT_TRUE(anyAnteriorEnComptabilitat(comptabilitat(), 2026));
  EXPECT_FALSE(anyAnteriorEnComptabilitat(comptabilitat(), 2025));
  // Lines of any company keep the previous year in the accounting database.
  posar2025(1, QDate(2024, 3, 1), "N", {{"5720001", 1, 0}, {"1000001", 0, 1}}, 2);
  EXPECT_TRUE(anyAnteriorEnComptabilitat(comptabilitat(), 2025));
  EXPECT_EQ(camiHistoric(QStringLiteral("/dades/Tessimor.mdb")),
            QStringLiteral("/dades/Historic Tessimor.mdb"));

  EXPECT_EQ(dataAnyAnterior(QDate(2024, 2, 29)), QDate(2023, 2, 28));
  EXPECT_EQ(dataAnyAnterior(QDate(2026, 12, 31)), QDate(2025, 12, 31));

  CriterisAnual c = anual(false);
  const QMap<int, QString> f = formulesAnual(c, QStringLiteral("L'EXERCICI"));
  EXPECT_EQ(f.value(0), QStringLiteral("Empresa=1"));
  EXPECT_EQ(f.value(1), QStringLiteral("Titol='L''EXERCICI'"));
  EXPECT_EQ(f.value(2), QStringLiteral("Negreta='N'"));
  EXPECT_EQ(f.value(3), QStringLiteral("Any='EXERCICI 2026'"));
  EXPECT_EQ(f.value(4), QStringLiteral("AnyA='EXERCICI 2025'"));
}

// The printed lines of the last report, each as its texts joined by "|".
QStringList impres() {
  QStringList linies;
  for (const informes::Pagina& p : informes::darreraImpressio().pagines)
    for (const QStringList& f : p.files()) linies << f.join(QLatin1Char('|'));
  return linies;
}

TEST_F(Anual, WindowPrintsBothYearsInEitherMode) {
  informes::setSortida(informes::Sortida::Cap);
  informes::oblidarDarreraImpressio();
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("BAnuals"), QStringLiteral("BAP")));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Balanç de Situació (Actiu/Passiu) Anual"));
  auto* finestra = qobject_cast<BAnuals*>(w.get());
  ASSERT_NE(finestra, nullptr);
  EXPECT_FALSE(finestra->anteriorHistoric());
  auto* acceptar = w->findChild<QPushButton*>(QStringLiteral("btAceptar"));
  auto* abreujat = w->findChild<QCheckBox*>(QStringLiteral("ckBalançAbreviat"));
  ASSERT_TRUE(acceptar && abreujat);
  abreujat->setChecked(true);
  acceptar->click();
  EXPECT_TRUE(finestra->criteris().Abreujat);
  const informes::Impressio& i = informes::darreraImpressio();
  EXPECT_EQ(i.fitxer.compare(QStringLiteral("bapAnual.rpt"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(i.formules.value(3), QStringLiteral("Any='EXERCICI 2026'"));
  EXPECT_EQ(i.formules.value(4), QStringLiteral("AnyA='EXERCICI 2025'"));
  const QStringList linies = impres();
  EXPECT_TRUE(linies.contains(QStringLiteral("Descripció|EXERCICI 2026|EXERCICI 2025")))
      << linies.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(linies.contains(QStringLiteral("TOTAL GENERAL (A+B+C+D)|16.599,80|7.910,30")))
      << linies.join(QLatin1Char('\n')).toStdString();
  // Unticked for the next run: the full structure again.
  abreujat->setChecked(false);
  acceptar->click();
  EXPECT_FALSE(finestra->criteris().Abreujat);
  EXPECT_TRUE(acceptar->isEnabled());

  std::unique_ptr<QWidget> pg(crearFinestra(QStringLiteral("BAnuals"), QStringLiteral("BPG")));
  ASSERT_NE(pg, nullptr);
  EXPECT_EQ(pg->windowTitle(), QStringLiteral("Balanç d'Explotació (Pèrdues i Guanys) Anual"));
  pg->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  EXPECT_EQ(informes::darreraImpressio().fitxer.compare(QStringLiteral("bpgAnual.rpt"),
                                                        Qt::CaseInsensitive),
            0);

  // Any other mode keeps the design caption and prints nothing.
  informes::oblidarDarreraImpressio();
  std::unique_ptr<QWidget> x(crearFinestra(QStringLiteral("BAnuals"), QStringLiteral("XX")));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->windowTitle(), QStringLiteral("Balanç Actiu / Passiu Anual"));
  x->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  EXPECT_TRUE(informes::darreraImpressio().fitxer.isEmpty());
}

TEST_F(Anual, WindowComparesAgainstTheHistoryFileWhenTheYearHasMoved) {
  informes::setSortida(informes::Sortida::Cap);
  // The year 2025 moved: only its opening is in the history file.
  QString error;
  const QString cami = camiHistoric(estat().CamiComptabilitat);
  ASSERT_TRUE(data::crear(QStringLiteral("HistoricProva"), cami, &error)) << error.toStdString();
  data::tancar(QStringLiteral("HistoricProva"));
  ASSERT_TRUE(
      data::executar(comptabilitat(), QStringLiteral("ATTACH DATABASE ? AS h"), {cami}, &error))
      << error.toStdString();
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("CREATE TABLE h.\"Apunts\" AS SELECT * FROM "
                                            "main.\"Apunts\" WHERE \"AnyTreball\" = 2025 AND "
                                            "\"Assentament\" = 1"),
                             {}, &error))
      << error.toStdString();
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("DETACH DATABASE h"), {}, &error))
      << error.toStdString();
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Apunts\" WHERE \"AnyTreball\" = 2025"),
                             {}, &error))
      << error.toStdString();

  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("BAnuals"), QStringLiteral("BAP")));
  auto* finestra = qobject_cast<BAnuals*>(w.get());
  ASSERT_NE(finestra, nullptr);
  EXPECT_TRUE(finestra->anteriorHistoric());
  w->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  EXPECT_EQ(columnes("AE"), QStringLiteral("16.599,80 | 8.000,00"));
  EXPECT_EQ(informes::darreraImpressio().formules.value(4), QStringLiteral("AnyA='EXERCICI 2025'"));
}

TEST_F(Anual, WindowWithoutTheHistoryFileSaysSoAndComparesWithZero) {
  informes::setSortida(informes::Sortida::Cap);
  QStringList missatges;
  tessimor::test::anotarMissatges(missatges);
  QString error;
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("DELETE FROM \"Apunts\" WHERE \"AnyTreball\" = 2025"),
                             {}, &error))
      << error.toStdString();
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("BAnuals"), QStringLiteral("BAP")));
  auto* finestra = qobject_cast<BAnuals*>(w.get());
  ASSERT_NE(finestra, nullptr);
  EXPECT_FALSE(finestra->anteriorHistoric());
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges.first().contains(QStringLiteral("Historic Tessimor.mdb")))
      << missatges.first().toStdString();
  w->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  EXPECT_EQ(columnes("AE"), QStringLiteral("16.599,80 | 0,00"));
  setRespostesMissatge({});
}

}  // namespace
