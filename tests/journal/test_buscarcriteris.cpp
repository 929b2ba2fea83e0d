/*
 * Drives the criteria search window as a user would, finding its child widgets by object name,
 * clicking and typing into them, and reading the criteria, results and messages back. The fixture
 * seeds a small journal and installs two hooks that outlive a window: one records the message text
 * and answers Ok, the other records which entry would be opened. Combo boxes are set by index, so
 * the tests depend on list order: in the field list 1 is the entry, 2 the subaccount, 3 the debit
 * and 4 the credit. The mode in estat() is chosen before a window is built, and it decides which
 * rows and columns the results have.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

#include "data/BaseDades.h"
#include "journal/Assentaments.h"
#include "journal/BuscarCriteris.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

// Special entry 2 shares its number with a normal one but has another subaccount, 6000001 against
// 6290001, so a test can tell which of the two sets was read.
class FinestraBuscarCriteris : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().ModeOficial = true;
    linia(1, 1, false, "6000001", 150, 0);
    linia(1, 2, false, "5720001", 0, 150);
    linia(2, 1, false, "6290001", 50, 0);
    linia(2, 2, false, "4000001", 0, 50);
    linia(2, 1, true, "6000001", 20, 0);
    // The hook captures this and is kept outside the fixture, so it must not outlive the fixture
    // object; TearDown replaces it.
    setRespostesMissatge([this](const QString&, const QString& text) {
      missatges << text;
      return int(QMessageBox::Ok);
    });
    BuscarCriteris::setObridorAssentament([this](int32_t ass, bool espe) {
      obert = QStringLiteral("%1 %2").arg(ass).arg(espe ? "ESP" : "NOR");
    });
  }
  // Both hooks go before the base class tears down, because their lambdas write to members of this
  // fixture.
  void TearDown() override {
    setRespostesMissatge({});
    BuscarCriteris::setObridorAssentament({});
    BaseDadesTest::TearDown();
  }
  // The lines all go to company 1, year 2026 and 1 March, so the tests here tell rows apart by
  // entry, set, subaccount and amount. The ASSERT ends only this helper, not the test that called
  // it.
  void linia(int ass, int apunt, bool esp, const char* subc, double deure, double haver) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                       "\"Concepte\", \"Factura\", \"TipusAssentament\", \"NumeroCC\") "
                       "VALUES (1, ?, ?, ?, 2026, '2026-03-01', ?, ?, ?, 'X', 0, 'N', 0)"),
        {ass, apunt, esp, QString::fromLatin1(subc), deure, haver}));
  }
  // Returns null after a non-fatal failure, and callers use the pointer at once, so a renamed
  // widget shows its name in the output before the test breaks. Names are read as UTF-8 because
  // "cbEnllaç" is not ASCII.
  template <class T>
  T* fill(BuscarCriteris& w, const char* nom) {
    T* c = w.findChild<T*>(QString::fromUtf8(nom));
    EXPECT_TRUE(c) << nom;
    return c;
  }
  void clicar(BuscarCriteris& w, const char* boto) {
    QTest::mouseClick(fill<QPushButton>(w, boto), Qt::LeftButton);
  }
  // Adds one criterion through the criterion panel.
  void afegir(BuscarCriteris& w, int enllac, int camp, int condicio, const QString& valor) {
    clicar(w, "btAfegir");
    // A negative link leaves the combo box as the panel set it, which is what the first criterion
    // needs since it has nothing before it to link to.
    if (enllac >= 0) fill<QComboBox>(w, "cbEnllaç")->setCurrentIndex(enllac);
    fill<QComboBox>(w, "cbCamp")->setCurrentIndex(camp);
    fill<QComboBox>(w, "cbCondicio")->setCurrentIndex(condicio);
    fill<QLineEdit>(w, "teValor")->setText(valor);
    clicar(w, "btOk");
  }
  // Reads one column from top to bottom, so a comparison checks the order of the rows as well as
  // their content. Each row must have an item in that column.
  QStringList resultats(BuscarCriteris& w, int columna) {
    QTableWidget* g = fill<QTableWidget>(w, "gdlResultats");
    QStringList r;
    for (int f = 0; f < g->rowCount(); ++f) r << g->item(f, columna)->text();
    return r;
  }

  QStringList missatges;
  QString obert;
  tessimor::test::AvisosQt avisosQt_;
};

TEST_F(FinestraBuscarCriteris, BuildsCriteriaLinksThemAndFilters) {
  BuscarCriteris w;
  w.show();
  // With no criteria the list still has one row, the blank one where the next criterion would go.
  EXPECT_EQ(fill<QTableWidget>(w, "gdlCondicions")->rowCount(), 1);
  EXPECT_TRUE(resultats(w, 1).isEmpty());

  clicar(w, "btFiltrar");
  EXPECT_EQ(missatges, QStringList{kNoHiHaCriteris});
  // The current row is the blank one, so both edit and delete answer that the line is not created
  // yet. The filter message came first, hence mid(1) below.
  clicar(w, "btEditar");
  clicar(w, "btEliminar");
  EXPECT_EQ(missatges.mid(1), (QStringList{kLiniaNoCreada, kLiniaNoCreada}));

  // Deure > 100, then (link left to its default "I" ... changed to "O") Haver > 100.
  afegir(w, -1, 3, 1, QStringLiteral("100"));
  afegir(w, 1, 4, 1, QStringLiteral("100"));
  const QList<Criteri> c = w.criteris();
  ASSERT_EQ(c.size(), 2);
  EXPECT_EQ(c[0].Enllac, QString());
  EXPECT_EQ(c[1].Enllac, QStringLiteral("O"));
  EXPECT_EQ(c[1].Camp, QStringLiteral("Haver"));
  EXPECT_EQ(c[1].Condicio, QStringLiteral(">"));
  clicar(w, "btFiltrar");
  EXPECT_EQ(resultats(w, 1), (QStringList{"1", "1"}));
  EXPECT_EQ(resultats(w, 3), (QStringList{"6000001", "5720001"}));

  // A panel with no field refuses; a wrong value keeps the results shown.
  clicar(w, "btAfegir");
  // Index -1 clears the field. The refusal leaves the panel open, so the next lines complete the
  // same criterion without pressing btAfegir again.
  fill<QComboBox>(w, "cbCamp")->setCurrentIndex(-1);
  clicar(w, "btOk");
  EXPECT_EQ(missatges.last(), kCampsBlanc);
  fill<QComboBox>(w, "cbCamp")->setCurrentIndex(1);
  fill<QComboBox>(w, "cbCondicio")->setCurrentIndex(0);
  fill<QLineEdit>(w, "teValor")->setText(QStringLiteral("u"));
  clicar(w, "btOk");
  clicar(w, "btFiltrar");
  // The panel accepts "u" for the entry number; it is the filter that refuses it. The two rows of
  // the earlier search must still be there.
  EXPECT_EQ(missatges.last(), kFiltreFallit);
  EXPECT_EQ(resultats(w, 1).size(), 2);

  // Removing it and opening the entry of the current result.
  fill<QTableWidget>(w, "gdlCondicions")->setCurrentCell(2, 0);
  // Row 2 is the third criterion, the one with the unreadable value, so the two good ones remain.
  clicar(w, "btEliminar");
  EXPECT_EQ(w.criteris().size(), 2);
  // No result row is selected by the test. Both rows belong to normal entry 1, so either gives "1
  // NOR".
  clicar(w, "btAssentament");
  EXPECT_EQ(obert, QStringLiteral("1 NOR"));
}

// Escape in an open criterion drops it and gives the list back.
TEST_F(FinestraBuscarCriteris, EscapeDropsTheOpenCriterion) {
  BuscarCriteris w;
  w.show();
  // Keyboard focus is only given inside an active window, and the last check reads the
  // application's focus widget, so activation has to come first.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  clicar(w, "btAfegir");
  fill<QComboBox>(w, "cbCamp")->setCurrentIndex(3);
  QLineEdit* valor = fill<QLineEdit>(w, "teValor");
  valor->setFocus();
  valor->setText(QStringLiteral("100"));
  QTest::keyClick(valor, Qt::Key_Escape);
  EXPECT_TRUE(w.criteris().isEmpty());
  EXPECT_EQ(fill<QTableWidget>(w, "gdlCondicions")->rowCount(), 1);
  // The box counts as closed whether it is disabled itself or its parent widget is.
  EXPECT_FALSE(valor->isEnabled() && valor->parentWidget()->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btAfegir")->isEnabled());
  EXPECT_TRUE(fill<QPushButton>(w, "btSortir")->isEnabled());
  EXPECT_EQ(QApplication::focusWidget(), fill<QTableWidget>(w, "gdlCondicions"));
}

// Outside official mode both sets are listed and column 3 holds the NOR or ESP mark, which moves
// the subaccount from column 3 to column 4.
TEST_F(FinestraBuscarCriteris, SpecialModeShowsTheSetAndOpensASpecialEntry) {
  estat().ModeOficial = false;
  BuscarCriteris w;
  w.show();
  afegir(w, -1, 1, 0, QStringLiteral("2"));
  clicar(w, "btFiltrar");
  EXPECT_EQ(resultats(w, 3), (QStringList{"NOR", "NOR", "ESP"}));
  EXPECT_EQ(resultats(w, 4), (QStringList{"6290001", "4000001", "6000001"}));
  // Row 2 is the special line. Its number, 2, is also that of the normal entry above it, so the
  // button must pass on the mark as well as the number.
  fill<QTableWidget>(w, "gdlResultats")->setCurrentCell(2, 0);
  clicar(w, "btAssentament");
  EXPECT_EQ(obert, QStringLiteral("2 ESP"));
}

TEST_F(FinestraBuscarCriteris, TheEntryButtonOpensANewJournalWindowOnTheEntry) {
  // Clearing the hook brings back the window's own way of opening an entry, which is what this
  // test is about.
  BuscarCriteris::setObridorAssentament({});
  estat().ModeOficial = false;
  BuscarCriteris w;
  w.show();
  afegir(w, -1, 2, 0, QStringLiteral("6000001"));
  clicar(w, "btFiltrar");
  // Subaccount 6000001 is in normal entry 1 and special entry 2, in that order, so row 1 is the
  // special one.
  fill<QTableWidget>(w, "gdlResultats")->setCurrentCell(1, 0);
  clicar(w, "btAssentament");
  Assentaments* obert = nullptr;
  // The button hands nothing back, so the new window is looked for among the top-level widgets.
  // The local obert hides the fixture's string of the same name.
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* a = qobject_cast<Assentaments*>(t)) obert = a;
  ASSERT_TRUE(obert);
  EXPECT_EQ(obert->numeroCarregat(), 2);
  EXPECT_FALSE(obert->oficial());
  // This tells the sets apart: normal entry 2 has 6290001 on its first line, special entry 2 has
  // 6000001.
  EXPECT_EQ(obert->cela(1, kColSubcompte), QStringLiteral("6000001"));
  obert->close();
  // No event loop runs here, so a deletion queued by close() is carried out by hand, before the
  // fixture takes the database down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Results show dates, amounts in the working form and headings whole, the
// amounts right-aligned; the comparison items are whole and no two buttons
// share a key.
TEST_F(FinestraBuscarCriteris, ResultsAndListsShowTheirValuesWhole) {
  // 12100 is large enough to need a thousands separator, and it makes the widest amount in the
  // grid.
  linia(3, 1, false, "6000001", 12100, 0);
  BuscarCriteris w;
  w.show();
  afegir(w, -1, 3, 1, QStringLiteral("100"));
  clicar(w, "btFiltrar");
  EXPECT_EQ(resultats(w, 4), (QStringList{"150,00", "12.100,00"}));
  EXPECT_EQ(resultats(w, 5), (QStringList{"0,00", "0,00"}));
  EXPECT_EQ(resultats(w, 0).first(), QStringLiteral("01/03/26"));

  for (const char* nom : {"gdlResultats", "gdlCondicions"}) {
    QTableWidget* g = fill<QTableWidget>(w, nom);
    const QFontMetrics fm(g->font());
    for (int c = 0; c < g->columnCount(); ++c) {
      SCOPED_TRACE(g->horizontalHeaderItem(c)->text().toStdString());
      EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c));
      for (int f = 0; f < g->rowCount(); ++f) {
        if (const QTableWidgetItem* i = g->item(f, c)) {
          // Strictly greater, since a column exactly as wide as its text would leave no room for
          // the cell margins.
          EXPECT_GT(g->columnWidth(c), fm.horizontalAdvance(i->text())) << i->text().toStdString();
        }
      }
    }
  }
  QTableWidget* r = fill<QTableWidget>(w, "gdlResultats");
  EXPECT_TRUE(r->item(1, 4)->textAlignment() & Qt::AlignRight);
  EXPECT_TRUE(r->item(1, 5)->textAlignment() & Qt::AlignRight);

  QComboBox* condicio = fill<QComboBox>(w, "cbCondicio");
  EXPECT_EQ(condicio->itemText(4), QStringLiteral("<=    Més petit o igual"));
  EXPECT_EQ(condicioDeItem(condicio->itemText(4)), QStringLiteral("<="));

  QSet<QChar> tecles;
  // The character after the first & is the shortcut. Case is folded because &A and &a answer to
  // the same key; a button with no & or with one at the very end has no key to compare.
  for (const QPushButton* b : w.findChildren<QPushButton*>()) {
    const qsizetype i = b->text().indexOf(u'&');
    if (i < 0 || i + 1 >= b->text().size()) continue;
    const QChar tecla = b->text().at(i + 1).toLower();
    EXPECT_FALSE(tecles.contains(tecla)) << b->text().toStdString();
    tecles.insert(tecla);
  }
}

}  // namespace
