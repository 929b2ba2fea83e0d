/*
 * Tests the list window and the deletion rules behind it on databases with two companies, 1 and 2,
 * so that a rule reaching into the wrong company is noticed. The first tests call the rules
 * directly. The later ones open the window, choose a row, run a button and compare the messages
 * with the rows left. The fixtures build on one another: the first adds rows and counts them, the
 * second puts a row per company in the tables that have a company column, and the third scripts
 * the answers to message boxes and deletes the windows it opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "data/BaseDades.h"
#include "data/Esquema.h"
#include "shell/Biblioteques.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/LlistaTaulesFinestra.h"
#include "shell/LlistaTaulesLogica.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::BaseDadesTest;

// Offers short ways to insert and count rows. Tests that do not set the working company themselves
// expect to work in company 1.
class LlistaTest : public BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(2, QStringLiteral("SEGONA"), 7, false);
    crearEmpresa(1, QStringLiteral("PRIMERA"), 7, false);
  }
  // The password hook is static and would outlive the test, and the one set below refers to local
  // variables of its test. Both hooks are therefore cleared before the base class finishes.
  void TearDown() override {
    setRespostesMissatge({});
    LlistaTaules::setDemanaClau({});
    BaseDadesTest::TearDown();
  }
  // Runs a statement that must succeed. The ASSERT ends this helper only, so after a failure the
  // test continues and may report further errors that follow from the first.
  void sql(QSqlDatabase db, const QString& text, const QVariantList& valors = {}) {
    QString error;
    ASSERT_TRUE(data::executar(db, text, valors, &error)) << error.toStdString();
  }
  // Passes -1 for the case without a value. No COUNT(*) gives that number, so a query that fails
  // is not taken for an empty table.
  qlonglong compta(QSqlDatabase db, const QString& text, const QVariantList& valors = {}) const {
    return data::valor(db, text, valors, -1).toLongLong();
  }
  // Adds an entry with a single line, numbered 1, so a test needs a different entry number for
  // another line. numeroCC links the line to the rows of AssCC with the same company and number; 0
  // links it to none.
  void apunt(int empresa, int assentament, const QString& projecte, int numeroCC) {
    sql(comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Subcompte\", \"Deure\", \"Haver\", \"Projecte\", "
                       "\"NumeroCC\") VALUES (?, ?, 1, 0, 2026, '6000000', 10, 0, ?, ?)"),
        {empresa, assentament, projecte, numeroCC});
  }
  // Adds one share of a distribution. The date and Esp are fixed, so a test that wants the same
  // centre twice in one distribution writes its second row by hand.
  void repartiment(int empresa, int numero, const QString& centre) {
    sql(comptabilitat(),
        QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                       "\"CentreCost\", \"Import\") VALUES (?, ?, '2026-03-01', 0, ?, 5)"),
        {empresa, numero, centre});
  }
  void centre(int empresa, const QString& codi) {
    sql(comptabilitat(),
        QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\") "
                       "VALUES (?, ?, ?)"),
        {empresa, codi, QStringLiteral("CENTRE ") + codi});
  }
  // Expects one line per entry, as apunt() makes them.
  qlonglong numeroCC(int empresa, int assentament) const {
    return compta(comptabilitat(),
                  QStringLiteral("SELECT \"NumeroCC\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                 "\"Assentament\" = ?"),
                  {empresa, assentament});
  }
};

// ---- Rules ----------------------------------------------------------------------

TEST_F(LlistaTest, TitlesChooseTheirRules) {
  using llista::Regla;
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Departaments")), Regla::Departaments);
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Projectes")), Regla::Projectes);
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Patrons")), Regla::Patrons);
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Empreses")), Regla::Empreses);
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Centres Cost")), Regla::CentresCost);
  // The title must match exactly, letter case included. A longer title or a lower-case one gets no
  // rule.
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("Manteniment Centres de Cost")), Regla::Cap);
  EXPECT_EQ(llista::reglaDeTitol(QStringLiteral("empreses")), Regla::Cap);
}

// A project belongs to a department when its code starts with the department's code. The refusal
// is the text to show, and a null string means that the department may go.
TEST_F(LlistaTest, ADepartmentThatStartsAProjectCodeStays) {
  const QString refus = QString::fromUtf8(
      "Aquest departament no es pot esborrar perquè hi han projectes assignats a ell.");
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Departaments\" VALUES (1, 'ADM', 'ADMIN'), "
                                      "(1, 'VEN', 'VENDES'), (1, 'COM', 'COMPRES')"));
  // One project per case: a lower-case code still holds ADM, VEN-01 belongs to company 2, and
  // XCOM-1 has COM only from its second letter.
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\") "
                                      "VALUES (1, 'adm-01'), (2, 'VEN-01'), (1, 'XCOM-1')"));
  EXPECT_EQ(llista::refusDepartament(comptabilitat(), 1, QStringLiteral("ADM")), refus);
  // Another company's projects, and a code found later in a project code, do not count.
  EXPECT_EQ(llista::refusDepartament(comptabilitat(), 1, QStringLiteral("VEN")), QString());
  EXPECT_EQ(llista::refusDepartament(comptabilitat(), 1, QStringLiteral("COM")), QString());
  ASSERT_TRUE(llista::esborrarDepartament(comptabilitat(), 1, QStringLiteral("VEN")));
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Departaments\"")), 2);
}

// Lines count only within their own company: company 2 uses its ADM-02, which does not hold the
// ADM-02 of company 1.
TEST_F(LlistaTest, AProjectUsedByAJournalLineStays) {
  const QString refus = QString::fromUtf8(
      "Aquest projectet no es pot esborrar perquè hi han apunts referenciats a ell.");
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\") "
                                      "VALUES (1, 'ADM-01'), (1, 'ADM-02'), (2, 'ADM-02')"));
  apunt(1, 1, QStringLiteral("ADM-01"), 0);
  apunt(2, 1, QStringLiteral("ADM-02"), 0);
  EXPECT_EQ(llista::refusProjecte(comptabilitat(), 1, QStringLiteral("ADM-01")), refus);
  EXPECT_EQ(llista::refusProjecte(comptabilitat(), 1, QStringLiteral("ADM-02")), QString());
  ASSERT_TRUE(llista::esborrarProjecte(comptabilitat(), 1, QStringLiteral("ADM-02")));
  EXPECT_EQ(compta(comptabilitat(),
                   QStringLiteral("SELECT COUNT(*) FROM \"Projectes\" WHERE \"Projecte\" = "
                                  "'ADM-02'")),
            1);  // the other company's project of the same code
}

// A template is the set of rows with the same number, one per line, so deleting number 5 takes
// three rows and leaves the one of number 6. The call takes no company.
TEST_F(LlistaTest, DeletingATemplateRemovesAllItsLines) {
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\", \"Descripcio\", "
                                      "\"Apunt\") VALUES (5, 'LLOGUER', 1), (5, 'LLOGUER', 2), "
                                      "(5, 'LLOGUER', 3), (6, 'NOMINA', 1)"));
  ASSERT_TRUE(llista::esborrarPatro(comptabilitat(), 5));
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Patrons\" WHERE "
                                                   "\"Patro\" = 5")),
            0);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Patrons\"")), 1);
}

// A distribution number on a journal line must point to at least one share. When the deleted
// centre had the last shares, the number goes back to 0; otherwise it stays.
TEST_F(LlistaTest, DeletingACostCentreClearsOnlyTheDistributionsLeftEmpty) {
  centre(1, QStringLiteral("A"));
  centre(1, QStringLiteral("B"));
  centre(2, QStringLiteral("A"));
  apunt(1, 1, QString(), 5);  // over A and B
  repartiment(1, 5, QStringLiteral("A"));
  repartiment(1, 5, QStringLiteral("B"));
  apunt(1, 2, QString(), 6);  // over A alone, twice
  repartiment(1, 6, QStringLiteral("A"));
  // The code is in lower case, with another date and Esp. It must go with 'A', or distribution 6
  // would keep a share of a deleted centre.
  sql(comptabilitat(),
      QStringLiteral("INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", "
                     "\"CentreCost\", \"Import\") VALUES (1, 6, '2026-04-01', 1, 'a', 5)"));
  // Tells apart clearing by number alone from clearing by company and number.
  apunt(2, 1, QString(), 6);  // the same number in another company
  repartiment(2, 6, QStringLiteral("A"));

  ASSERT_TRUE(llista::esborrarCentreCost(comptabilitat(), 1, QStringLiteral("A")));
  EXPECT_EQ(numeroCC(1, 1), 5);  // still distributed over B
  EXPECT_EQ(numeroCC(1, 2), 0);
  EXPECT_EQ(numeroCC(2, 1), 6);
  // Of the four shares of company 1, two of number 6 and one of number 5 are gone; B's share of
  // number 5 is left.
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"AssCC\" WHERE "
                                                   "\"Empresa\" = 1")),
            1);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"AssCC\" WHERE "
                                                   "\"Empresa\" = 2")),
            1);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Centres Cost\" WHERE "
                                                   "\"Empresa\" = 1")),
            1);
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Centres Cost\" WHERE "
                                                   "\"Empresa\" = 2")),
            1);
}

// One row of companies 1 and 2 in every table that keeps rows per company.
class EmpresaTest : public LlistaTest {
 protected:
  void SetUp() override {
    LlistaTest::SetUp();
    omplirTaules();
  }
  // Asks the databases for their tables instead of naming them, so a table added later with a
  // company column is covered without a change here. The tables filled are noted in taules_ for
  // esperarFiles().
  void omplirTaules() {
    for (const bool deComptabilitat : {true, false}) {
      QSqlDatabase db = deComptabilitat ? comptabilitat() : facturacio();
      const QStringList taules =
          deComptabilitat ? data::taulesComptabilitat() : data::taulesFacturacio();
      for (const QString& t : taules) {
        // Tables without a company hold data common to all companies, which a deletion must leave
        // alone.
        if (!data::columnesDe(db, t).contains(QStringLiteral("Empresa"))) continue;
        if (t == QLatin1String("Empreses")) continue;  // made by crearEmpresa
        // Only the company is given; the other columns keep their defaults.
        for (int empresa : {1, 2})
          sql(db, QStringLiteral("INSERT INTO \"%1\" (\"Empresa\") VALUES (?)").arg(t), {empresa});
        taules_ << qMakePair(db.connectionName(), t);
      }
    }
    // The loop skipped this table, but its rows must be counted too.
    taules_ << qMakePair(data::kConnFacturacio, QStringLiteral("Empreses"));
    // A row that belongs to no company, to prove later that the deletion spares it.
    sql(comptabilitat(), QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\") VALUES (9)"));
  }
  // A table name cannot be bound as a value, so it is put into the text; the company is bound.
  qlonglong files(const QString& connexio, const QString& taula, int empresa) const {
    return compta(data::bd(connexio),
                  QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Empresa\" = ?").arg(taula),
                  {empresa});
  }
  // Compares exact counts in the tables noted by omplirTaules(). Before that call the list is
  // empty and nothing is checked.
  void esperarFiles(int empresa1, int empresa2) const {
    for (const auto& [connexio, taula] : taules_) {
      EXPECT_EQ(files(connexio, taula, 1), empresa1) << taula.toStdString();
      EXPECT_EQ(files(connexio, taula, 2), empresa2) << taula.toStdString();
    }
  }
  // Connection name and table name; the connection is needed because the tables are spread over
  // two databases.
  QList<QPair<QString, QString>> taules_;
};

TEST_F(EmpresaTest, DeletingACompanyEmptiesEveryTableOfItAndNothingElse) {
  // Options, cost centres and distributions go too: a later company of the
  // same code starts clean.
  for (const char* t : {"Opcions", "Centres Cost", "AssCC", "Pla", "Apunts", "MP"})
    EXPECT_TRUE(taules_.contains(qMakePair(data::kConnComptabilitat, QString::fromUtf8(t)))) << t;
  // Guards the check below: with a short or empty list it would pass without proving much.
  EXPECT_GE(taules_.size(), 30);
  llista::ErrorBD error;
  ASSERT_TRUE(llista::esborrarEmpresa(comptabilitat(), facturacio(), 1, &error))
      << error.descripcio.toStdString();
  esperarFiles(0, 1);
  // Row 9, which has no company, is still there.
  EXPECT_EQ(compta(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Patrons\"")), 1);
  EXPECT_GE(compta(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Moneda\"")), 1);
}

// The trigger refuses the deletion in Empreses, so the whole operation fails. Rows already deleted
// in either database must come back, and the trigger's own text must reach the caller.
TEST_F(EmpresaTest, AFailureHalfWayDeletesNothingInEitherDatabase) {
  sql(facturacio(), QStringLiteral("CREATE TRIGGER \"bloqueig\" BEFORE DELETE ON \"Empreses\" "
                                   "BEGIN SELECT RAISE(ABORT, 'bloquejada'); END"));
  llista::ErrorBD error;
  EXPECT_FALSE(llista::esborrarEmpresa(comptabilitat(), facturacio(), 1, &error));
  EXPECT_TRUE(error.descripcio.contains(QStringLiteral("bloquejada")));
  esperarFiles(1, 1);
}

// ---- Window ---------------------------------------------------------------------

// A record window that notes its calls and adds a department when adding.
struct Crides {
  // "A:" for adding or "M:" for editing, followed by the code received.
  QStringList llista;
};
// The list window creates the record window itself, so a test has no pointer to it. The calls are
// therefore kept in one object that outlives the windows.
Crides& crides() {
  static Crides c;
  return c;
}

class RegistreProva : public FinestraRegistre {
 public:
  // Adding writes a department of the working company straight to the database, so a list that
  // queries again afterwards shows one row more.
  void Engegar(bool Afeg, const QString& Subc) override {
    crides().llista << (Afeg ? QStringLiteral("A:") : QStringLiteral("M:")) + Subc;
    if (Afeg)
      data::executar(estat().BDComptabilitat(),
                     QStringLiteral("INSERT INTO \"Departaments\" VALUES (?, 'NOU', 'NOU')"),
                     {estat().Empresa});
  }
  QString titol() const override { return QStringLiteral("Prova"); }
};
// Registers the window while the program's static objects are set up, before any test runs. Tests
// choose it by putting this name in Formulari; the constant itself is not read.
const bool kRegistreProva = registrarFinestraRegistre(
    QStringLiteral("ProvaLlista"), [](QWidget*) { return std::make_unique<RegistreProva>(); });

// Opens list windows and answers their message boxes from a queue, so no test waits for a user.
class FinestraLlistaTest : public EmpresaTest {
 protected:
  void SetUp() override {
    // The tables are filled only by the tests that need a row in each.
    LlistaTest::SetUp();
    // The record is static and still holds the calls of the previous test.
    crides().llista.clear();
    // Notes the message, then gives the next answer in the queue, or Yes when the queue is empty.
    // A test that leaves an answer out therefore agrees to the question.
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges_ << titol + u'|' + text;
      const int r = respostes_.isEmpty() ? int(QMessageBox::Yes) : respostes_.takeFirst();
      return r;
    });
  }
  // Takes the menu text, with its "&", as the key of the list. The window is noted so that
  // TearDown() can delete it.
  LlistaTaules* obrir(const QString& ordre) {
    ParametresLlista p = parametresLlista(ordre);
    auto* w = new LlistaTaules;
    w->Engegar(p);
    finestres_ << w;
    return w;
  }
  void TearDown() override {
    // A window that was already destroyed leaves a null pointer here, and deleting null does
    // nothing. The windows go before the base class ends its work with the databases.
    for (const QPointer<LlistaTaules>& w : finestres_) delete w.data();
    EmpresaTest::TearDown();
  }
  static int filaActual(LlistaTaules* w) {
    return w->findChild<QTableView*>(QStringLiteral("gdlTaula"))->currentIndex().row();
  }
  // Selects by column 1, because column 0 is hidden in the lists.
  static void triarFila(LlistaTaules* w, int fila) {
    auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
    g->setCurrentIndex(g->model()->index(fila, 1));
  }
  static int files(LlistaTaules* w) {
    return w->findChild<QTableView*>(QStringLiteral("gdlTaula"))->model()->rowCount();
  }

  QStringList missatges_;
  // Answers still to give, first one first.
  QList<int> respostes_;
  QList<QPointer<LlistaTaules>> finestres_;
};

TEST_F(FinestraLlistaTest, TheListShowsItsColumnsAndAddsAndEditsThroughTheRecordWindow) {
  sql(comptabilitat(), QStringLiteral("DELETE FROM \"Departaments\""));
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Departaments\" VALUES (1, 'ADM', 'ADMIN'), "
                                      "(1, 'VEN', 'VENDES'), (2, 'ALT', 'ALTRA')"));
  // Keeps the real list and changes only the record window that it opens.
  ParametresLlista p = parametresLlista(QStringLiteral("&Departaments"));
  p.Formulari = QStringLiteral("ProvaLlista");
  auto* w = new LlistaTaules;
  finestres_ << w;
  w->Engegar(p);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Departaments"));
  auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
  // Three departments were inserted, but the one of company 2 is not listed.
  EXPECT_EQ(files(w), 2);
  EXPECT_TRUE(g->isColumnHidden(0));
  EXPECT_FALSE(g->isColumnHidden(1));
  // Whole-number division: 1000 / 15 gives 66 pixels.
  EXPECT_EQ(g->columnWidth(1), 1000 / 15);
  for (const char* b : {"Afegir", "Editar", "Esborrar", "Buscar", "Sortir"})
    EXPECT_TRUE(w->findChild<QAction*>(QString::fromLatin1(b))) << b;

  // Row 1 is VEN, the code the edit call must receive. Adding receives no code.
  triarFila(w, 1);
  w->executarBoto(QStringLiteral("Editar"));
  w->executarBoto(QStringLiteral("Afegir"));
  EXPECT_EQ(crides().llista, (QStringList{QStringLiteral("M:VEN"), QStringLiteral("A:")}));
  EXPECT_EQ(files(w), 3);  // requeried
  // Querying again resets the model, so the window has to choose the earlier row once more.
  EXPECT_EQ(filaActual(w), 1);
}

TEST_F(FinestraLlistaTest, EveryHeadingShowsWhole) {
  // The two checks pull against each other: columns wide enough for their headings, yet together
  // no wider than the grid without its frame and a vertical scroll bar.
  for (const char* ordre :
       {"&Entrada i Edició", "&Departaments", "&Projectes", "&Centres de Cost"}) {
    LlistaTaules* w = obrir(QString::fromUtf8(ordre));
    auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
    for (int c = 0; c < g->model()->columnCount(); ++c) {
      if (g->isColumnHidden(c)) continue;
      EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c))
          << ordre << " " << g->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    // All of them in the grid, without scrolling sideways.
    EXPECT_LE(
        g->horizontalHeader()->length(),
        g->width() - 2 * g->frameWidth() - g->style()->pixelMetric(QStyle::PM_ScrollBarExtent))
        << ordre;
  }
}

TEST_F(FinestraLlistaTest, AmountsShowInTheWorkingFormRightAligned) {
  estat().DecimalsTreball = 2;
  sql(comptabilitat(), QStringLiteral("DELETE FROM \"Projectes\""));
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                      "\"Descripcio\", \"Pressupost\") VALUES "
                                      "(1, 'P1', 'OBRA', 1000), (1, 'P2', 'ALTRA', -500.5)"));
  LlistaTaules* w = obrir(QStringLiteral("&Projectes"));
  auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
  int pressupost = -1;
  // The column is found by its heading, so the test does not depend on its position.
  for (int c = 0; c < g->model()->columnCount(); ++c)
    if (g->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Pressupost"))
      pressupost = c;
  ASSERT_GE(pressupost, 0);
  // Returns the text shown and its alignment, both read from the model as the view would read
  // them.
  const auto mostrat = [&](int fila, int columna) {
    const QModelIndex i = g->model()->index(fila, columna);
    return std::pair{i.data().toString(), i.data(Qt::TextAlignmentRole).value<Qt::Alignment>()};
  };
  QStringList textos;
  for (int f = 0; f < 2; ++f) {
    const auto [text, alineacio] = mostrat(f, pressupost);
    textos << text;
    EXPECT_TRUE(alineacio & Qt::AlignRight);
  }
  // Sorted because the order of the rows is not what is tested; '-' comes before '1'.
  textos.sort();
  EXPECT_EQ(textos, (QStringList{QStringLiteral("-500,50"), QStringLiteral("1.000,00")}));
  EXPECT_FALSE(mostrat(0, 1).second & Qt::AlignRight);  // the code stays a text
}

TEST_F(FinestraLlistaTest, TemplatesAreEditedByDoubleClickOnly) {
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\", \"Descripcio\", "
                                      "\"Apunt\") VALUES (5, 'LLOGUER', 1), (5, 'LLOGUER', 2)"));
  ParametresLlista p = parametresLlista(QStringLiteral("Assentaments &Patro"));
  p.Formulari = QStringLiteral("ProvaLlista");
  auto* w = new LlistaTaules;
  finestres_ << w;
  w->Engegar(p);
  EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("Editar"))->isEnabled());
  auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
  int fila5 = -1;
  // Looks the template up by its number, since its row is not fixed.
  for (int i = 0; i < files(w); ++i)
    if (g->model()->index(i, 1).data().toInt() == 5) fila5 = i;
  ASSERT_GE(fila5, 0);
  triarFila(w, fila5);
  // Runs the command directly, past the disabled button: the command itself must do nothing as
  // well.
  w->executarBoto(QStringLiteral("Editar"));
  EXPECT_TRUE(crides().llista.isEmpty());
  // Sends the view's signal without a mouse, which needs no position on the screen.
  emit g->doubleClicked(g->model()->index(fila5, 1));
  EXPECT_EQ(crides().llista, QStringList{QStringLiteral("M:5")});
}

// Goes through refusal, question and deletion for a project and its department. A refusal must
// come alone, without asking first.
TEST_F(FinestraLlistaTest, EachRuleAsksAndRefusesWithItsMessages) {
  sql(comptabilitat(), QStringLiteral("DELETE FROM \"Departaments\""));
  sql(comptabilitat(), QStringLiteral("DELETE FROM \"Projectes\""));
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Departaments\" VALUES (1, 'ADM', 'ADMIN')"));
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                      "\"Descripcio\") VALUES (1, 'ADM-01', 'OBRA')"));
  LlistaTaules* d = obrir(QStringLiteral("&Departaments"));
  triarFila(d, 0);
  d->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(missatges_, QStringList{QString::fromUtf8(
                            "Tessimor|Aquest departament no es pot esborrar perquè hi han "
                            "projectes assignats a ell.")});

  missatges_.clear();
  // This line uses the project and so holds it, as the project holds its department.
  apunt(1, 1, QStringLiteral("ADM-01"), 0);
  LlistaTaules* p = obrir(QStringLiteral("&Projectes"));
  triarFila(p, 0);
  p->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(missatges_, QStringList{QString::fromUtf8(
                            "Tessimor|Aquest projectet no es pot esborrar perquè hi han apunts "
                            "referenciats a ell.")});

  // Without the journal line, "No" keeps the project and "Yes" deletes it.
  sql(comptabilitat(), QStringLiteral("DELETE FROM \"Apunts\""));
  missatges_.clear();
  // One answer only: the second press below finds the queue empty and gets Yes.
  respostes_ = {QMessageBox::No};
  p->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(missatges_, QStringList{QStringLiteral("Tessimor|Segur d'esborrar el projecte OBRA?")});
  EXPECT_EQ(estat().Comptador, 7);
  EXPECT_EQ(files(p), 1);
  p->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(files(p), 0);

  // Now the department goes, after its question.
  missatges_.clear();
  // The window was opened while the project still existed. The rule looks at the database when the
  // button is pressed, so the deletion is now allowed.
  d->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(missatges_,
            QStringList{QStringLiteral("Tessimor|Segur d'esborrar el departament ADMIN?")});
  EXPECT_EQ(files(d), 0);

  // An empty list acts on no row, whatever its rule.
  missatges_.clear();
  d->executarBoto(QStringLiteral("Esborrar"));
  p->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_TRUE(missatges_.isEmpty());
}

// Three boxes come one after another, and the deletion starts only after the last is accepted.
TEST_F(FinestraLlistaTest, CancellingAnyOfTheThreeBoxesKeepsTheCostCentre) {
  centre(1, QStringLiteral("TALLER"));
  LlistaTaules* w = obrir(QStringLiteral("&Centres de Cost"));
  ASSERT_EQ(files(w), 1);
  triarFila(w, 0);
  const QStringList textos = {
      QStringLiteral("Tessimor|Segur que vol esborrar el centre de cost TALLER ?"),
      QStringLiteral("Tessimor|ATENCIO!!! AL esborrar el centre de cost s'esborraran totes les "
                     "referencies a ell?"),
      QString::fromUtf8("Tessimor|El procés d'esborrar pot durar varis minuts.")};
  // Each row stops one box later than the one before.
  const QList<QList<int>> cancels = {{QMessageBox::No},
                                     {QMessageBox::Yes, QMessageBox::No},
                                     {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Cancel}};
  for (const QList<int>& r : cancels) {
    missatges_.clear();
    respostes_ = r;
    w->executarBoto(QStringLiteral("Esborrar"));
    // As many boxes appear as there are answers: with Yes and No, the first two texts and no
    // third.
    EXPECT_EQ(missatges_, textos.mid(0, r.size()));
    EXPECT_EQ(files(w), 1);
  }
  missatges_.clear();
  // The third box is a notice, accepted with Ok instead of Yes.
  respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
  w->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_EQ(missatges_, textos);
  EXPECT_EQ(files(w), 0);
}

TEST_F(FinestraLlistaTest, ACompanyWithAPasswordIsDeletedOnlyWithIt) {
  // The column holds the MD5 sum of the password, while the prompt returns the password as typed.
  sql(facturacio(),
      QStringLiteral("UPDATE \"Empreses\" SET \"Password\" = ? WHERE \"Empresa\" = 1"),
      {CalcularMD5(QStringLiteral("secret"))});
  // This fixture does not fill the tables in SetUp(), and the counts below need them filled.
  omplirTaules();
  // Makes company 1, deleted first, a different one from the working company.
  estat().Empresa = 2;
  LlistaTaules* w = obrir(QStringLiteral("&Entrada i Edició"));
  // The list of companies shows both, whichever is the working one.
  ASSERT_EQ(files(w), 2);
  int fila1 = -1;
  auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
  for (int i = 0; i < 2; ++i)
    if (g->model()->index(i, 1).data().toInt() == 1) fila1 = i;
  triarFila(w, fila1);
  const QStringList preguntes = {
      QStringLiteral("Tessimor|Segur que vol esborrar l'empresa PRIMERA ?"),
      QString::fromUtf8("Tessimor|ATENCIO!!! AL esborrar l'empresa s'esborraran totes les dades "
                        "referents a ella: Assentaments, Pla comptable, Clients, Proveïdors, "
                        "Factures, ... Segur que es vol esborrar l'empresa?"),
      QString::fromUtf8("Tessimor|El procés d'esborrar pot durar varis minuts.")};

  // Cancelling any box deletes nothing.
  for (const QList<int>& r :
       QList<QList<int>>{{QMessageBox::No},
                         {QMessageBox::Yes, QMessageBox::No},
                         {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Cancel}}) {
    missatges_.clear();
    respostes_ = r;
    w->executarBoto(QStringLiteral("Esborrar"));
    EXPECT_EQ(missatges_, preguntes.mid(0, r.size()));
  }
  esperarFiles(1, 1);

  // A wrong or cancelled password deletes nothing.
  QStringList demanades;
  // No value stands for a prompt that was cancelled.
  std::optional<QString> clau = QStringLiteral("dolenta");
  // Holds the variables by reference, so changing clau later changes the next reply without
  // setting the hook again.
  LlistaTaules::setDemanaClau([&](const QString& nom) {
    demanades << nom;
    return clau;
  });
  missatges_.clear();
  // The fourth answer closes the message about the wrong password.
  respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Ok};
  w->executarBoto(QStringLiteral("Esborrar"));
  // The password is asked for after the three boxes, so their texts come first and the error last.
  EXPECT_EQ(missatges_, preguntes + QStringList{QStringLiteral("Tessimor|Password incorrecte.")});
  EXPECT_EQ(demanades, QStringList{QStringLiteral("PRIMERA")});
  clau.reset();
  respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
  w->executarBoto(QStringLiteral("Esborrar"));
  esperarFiles(1, 1);
  EXPECT_EQ(estat().Empresa, 2);

  // The right one deletes it; another company than the working one goes
  // without touching the working one or its windows.
  QPointer<LlistaTaules> centres = obrir(QStringLiteral("&Centres de Cost"));
  // Opened with company 2 as the working one; the QPointer becomes null if closing destroys the
  // window.
  ASSERT_TRUE(centres->isVisible());
  clau = QStringLiteral("secret");
  respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
  w->executarBoto(QStringLiteral("Esborrar"));
  esperarFiles(0, 1);
  EXPECT_EQ(files(w), 1);
  EXPECT_EQ(estat().Empresa, 2);
  EXPECT_TRUE(centres->isVisible());

  // A window of the working company that will not close keeps the company.
  {
    // Refuses to close by ignoring the event.
    struct Tossuda : QWidget {
      void closeEvent(QCloseEvent* e) override { e->ignore(); }
    } tossuda;
    tossuda.show();
    // Company 2 is now the only row. Its deletion must stop at the window that stays open, before
    // any row is touched.
    triarFila(w, 0);
    respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
    w->executarBoto(QStringLiteral("Esborrar"));
    esperarFiles(0, 1);
    EXPECT_EQ(estat().Empresa, 2);
  }

  // The working company's windows close before it goes (a company without a
  // password is not asked for one), and the program is left with no company.
  demanades.clear();
  // The stubborn window was destroyed with its block, so nothing holds the company now.
  triarFila(w, 0);
  respostes_ = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok};
  w->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_TRUE(demanades.isEmpty());
  esperarFiles(0, 0);
  // The window may have been destroyed or only hidden, and either will do.
  EXPECT_FALSE(centres && centres->isVisible());
  // The list of companies itself must not be closed with the working company's windows.
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(files(w), 0);
  // Number 0 and the name "*" are the state without a company.
  EXPECT_EQ(estat().Empresa, 0);
  EXPECT_EQ(estat().NomEmpresa, QStringLiteral("*"));
  // An empty list deletes nothing and asks nothing.
  missatges_.clear();
  w->executarBoto(QStringLiteral("Esborrar"));
  EXPECT_TRUE(missatges_.isEmpty());
}

// The lookup appends its own condition to a list's query, so the query must come back in a form
// that can take a further AND. A statement the database refuses fails at prepare().
TEST_F(FinestraLlistaTest, TheLookupTakesEveryListWithItsFilter) {
  sql(comptabilitat(), QStringLiteral("INSERT INTO \"Patrons\" (\"Patro\", \"Descripcio\", "
                                      "\"Apunt\") VALUES (5, 'LLOGUER', 1), (5, 'LLOGUER', 2), "
                                      "(7, 'NOMINA', 1)"));
  for (const char* ordre : {"Assentaments &Patro", "&Entrada i Edició", "&Centres de Cost"}) {
    const ParametresLlista p = parametresLlista(QString::fromUtf8(ordre));
    QSqlQuery q(data::bd(p.connexio));
    // The lookup adds its filter on the list's second and third fields.
    QSqlQuery camps(data::bd(p.connexio));
    // Runs the list once just to learn its column names.
    ASSERT_TRUE(camps.prepare(p.SQL) && data::executar(camps, p.valors));
    QVariantList valors = p.valors;
    // The filter's placeholders come last in the text, so their values follow the list's own.
    valors << QStringLiteral("%") << QStringLiteral("%");
    // Fields count from 0, so 1 and 2 are the second and third.
    const QString sql = llista::sqlBuscarLlista(p.SQL) +
                        QStringLiteral(" AND (\"%1\" LIKE ? OR \"%2\" LIKE ?)")
                            .arg(camps.record().fieldName(1), camps.record().fieldName(2));
    ASSERT_TRUE(q.prepare(sql)) << ordre;
    EXPECT_TRUE(data::executar(q, valors)) << ordre;
  }
  const ParametresLlista p = parametresLlista(QStringLiteral("Assentaments &Patro"));
  QSqlQuery q(comptabilitat());
  ASSERT_TRUE(
      q.prepare(llista::sqlBuscarLlista(p.SQL) + QStringLiteral(" AND (\"Descripcio\" LIKE ?)")));
  // Only NOMINA starts with NOM, so template 7 is the single row and the two lines of LLOGUER stay
  // out.
  ASSERT_TRUE(data::executar(q, {QStringLiteral("NOM%")}));
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(1).toInt(), 7);
  EXPECT_FALSE(q.next());
}

}  // namespace
