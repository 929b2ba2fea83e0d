#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <tuple>

#include "data/BaseDades.h"
#include "journal/AnyTancat.h"
#include "journal/AssentamentLogica.h"
#include "journal/Assentaments.h"
#include "journal/EntrarFactura.h"
#include "journal/Esborrar.h"
#include "journal/Patrons.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"
#include "tests/support/Llibre.h"

namespace {

using tessimor::test::linia;

// Message boxes and lookups would block a test, so both are replaced for its whole run. Each
// message is kept in missatges as "title: text" and each lookup in cerques, and the hooks return
// whatever resposta and triat hold at that moment. A test therefore sets the answer before the key
// that raises the question.
class FinestraAssentaments : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    // Each seven-digit subaccount comes with its three-digit parent, so the tests can read posted
    // totals at both levels.
    afegirComptes({"430", "4300001", "572", "5720001", "600", "6000001", "700", "7000001"});
    // The lambda reads resposta when the question is asked, not when it is installed, so assigning
    // the member between two keystrokes changes the next answer.
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges << titol + QStringLiteral(": ") + text;
      return resposta;
    });
    setBuscadorAssentaments([this](const ParametresBuscar& p, QWidget*) {
      cerques << p.Titol + QStringLiteral(": ") + p.Busca;
      return triat;
    });
  }
  // The window goes first, while the hooks are still in place. Deleting a null w is harmless,
  // which is why a test that closes the window itself must set w to null. The hooks capture the
  // fixture, so they are cleared before it is destroyed.
  void TearDown() override {
    delete w;
    setRespostesMissatge({});
    setBuscadorAssentaments({});
    // Tests register openers that capture their own local variables by reference. Putting back the
    // ones found at construction keeps later tests from calling into a stack frame that is gone.
    registrarEntradaCC(obridorRegistrat);
    registrarFactures(facturesRegistrat);
    BaseDadesTest::TearDown();
  }

  // Typed keys are sent to the focused widget, and the application has one only when a window is
  // active, so the window is shown, activated and waited for. A failed ASSERT here leaves only
  // this helper; the calling test goes on.
  void obrir() {
    w = new Assentaments;
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }

  // Needs an open editor: the child is looked up by name on each call, and findChild returns null
  // when there is none. Tests assert editorObert() before relying on it.
  QString editorText() const { return editor()->text(); }
  QTableWidget* graella() const { return w->graella(); }
  QLineEdit* editor() const { return w->findChild<QLineEdit*>(QStringLiteral("Text")); }
  QLineEdit* numero() const { return w->findChild<QLineEdit*>(QStringLiteral("teAssentament")); }
  QLineEdit* dataBox() const { return w->findChild<QLineEdit*>(QStringLiteral("teData")); }
  // The name must belong to an existing label, as the result is used unchecked.
  QString label(const char* nom) const {
    return w->findChild<QLabel*>(QString::fromLatin1(nom))->text();
  }
  QAction* accio(const char* nom) const { return w->findChild<QAction*>(QString::fromLatin1(nom)); }

  // Keys go to whatever has the focus: the grid or its open editor.
  void teclejar(const QString& text) {
    // The focus is asked for again at each character because a key can move it. In "4300001\n" the
    // 4 reaches the grid and opens the editor, the other digits go into that editor, and Enter
    // commits it.
    for (QChar c : text) {
      QWidget* f = QApplication::focusWidget();
      ASSERT_TRUE(f) << "nobody has the focus";
      // A newline in the test strings stands for the Enter key, so a single string can walk
      // through several cells.
      if (c == u'\n')
        QTest::keyClick(f, Qt::Key_Return);
      else
        QTest::keyClicks(f, QString(c));
    }
  }
  // For single keys that have no character or need a modifier, such as F12, Delete or Ctrl+C.
  void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f);
    QTest::keyClick(f, k, m);
  }

  // An entry of 7 on 1 June, saved outside the window.
  static bool desarAssentamentDeSet() {
    // No number is set: saving assigns it. On empty books the first entry saved this way is
    // afterwards loaded as 1 and the next as 2.
    Assentament a;
    a.Data = QDate(2026, 6, 1);
    a.Linies = {linia("6000001", 7, 0, "U"), linia("5720001", 0, 7, "U")};
    return ::DesarAssentament(ContextAssentaments::deEstat(), a).ok();
  }

  // Counts the lines of all companies, years and series together, so an expected value is the sum
  // of the lines of everything stored, not a number of entries.
  int apunts() const {
    return data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")).toInt();
  }

  // Null until obrir() runs and owned by the fixture. A test that opens a second window or closes
  // this one must delete it and reset the pointer itself.
  Assentaments* w = nullptr;
  // These two are initialised when the fixture is constructed, before any test body registers its
  // own opener, so they hold what TearDown has to put back.
  const ObridorEntradaCC obridorRegistrat = obridorEntradaCC();
  const ObridorFactures facturesRegistrat = obridorFactures();
  QStringList missatges;
  QStringList cerques;
  // The answer given to every question, Yes unless a test changes it. Tests that need different
  // answers in a row install a hook of their own with a list.
  int resposta = QMessageBox::Yes;
  // The code the lookup returns; left empty, it plays a lookup the user cancelled.
  QString triat;
  tessimor::test::AvisosQt avisos_;
};

// Follows one entry through its whole life. The debit of 1.234,50 on 4300001 is met by 1.000,00 on
// 7000001 and 234,50 on 5720001. It is then loaded, moved from March to May and raised to
// 1.234.567,50, and the posted totals must follow each change.
TEST_F(FinestraAssentaments, AnEntryIsTypedBalancedSavedFoundAgainAndChanged) {
  obrir();
  EXPECT_EQ(label("lbEstat"), QStringLiteral("AFEGIR "));
  dataBox()->setText(QStringLiteral("15/03/26"));
  graella()->setFocus();
  // Line 1: the code, Enter to the debit, the amount, Enter on to the text.
  teclejar(QStringLiteral("4300001\n"));
  EXPECT_EQ(w->cela(1, kColDescripcio), QStringLiteral("TITOL 4300001"));
  EXPECT_EQ(w->columnaActual(), kColDeure);
  teclejar(QStringLiteral("1234,5\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("1.234,50"));
  EXPECT_EQ(w->cela(1, kColHaver), QStringLiteral("0,00"));
  EXPECT_EQ(w->columnaActual(), kColHaver);
  teclejar(QStringLiteral("\nVENDA\n\n\n"));
  EXPECT_EQ(w->cela(1, kColConcepte), QStringLiteral("VENDA"));
  ASSERT_EQ(w->filaActual(), 2);
  // files() is one more than the number of lines, since lines count from 1: two lines give 3. The
  // same rule explains the other counts checked in these tests.
  EXPECT_EQ(w->files(), 3);
  // Line 2: a short code is padded, and refused when the chart lacks it.
  resposta = QMessageBox::No;
  teclejar(QStringLiteral("7\n"));
  EXPECT_EQ(missatges.takeFirst(),
            QStringLiteral("Subcompte inexistent: Aquest subcompte no existeix.\nDonar d'alta?"));
  EXPECT_EQ(w->cela(2, kColSubcompte), QString());
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  // Empties the list so that the check after F12 sees only what the save itself raises.
  missatges.clear();
  resposta = QMessageBox::Yes;
  // The lookup fills the code and the debit cell opens.
  triat = QStringLiteral("7000001");
  teclejar(QStringLiteral("+"));
  EXPECT_EQ(w->cela(2, kColSubcompte), QStringLiteral("7000001"));
  EXPECT_TRUE(w->editorObert());
  EXPECT_EQ(w->columnaActual(), kColDeure);
  teclejar(QStringLiteral("\n1000\n"));
  EXPECT_EQ(w->cela(2, kColHaver), QStringLiteral("1.000,00"));
  EXPECT_EQ(w->cela(2, kColConcepte), QStringLiteral("VENDA"));
  teclejar(QStringLiteral("\n\n\n"));
  // Line 3: balanced with "C" on the credit side.
  triat = QStringLiteral("5720001");
  // The lookup opens the debit cell and Enter moves on to the credit, the side that still lacks
  // money.
  teclejar(QStringLiteral("+\n"));
  EXPECT_EQ(w->columnaActual(), kColHaver);
  // "C" writes the missing amount without being typed into the cell: 1.234,50 of debit less
  // 1.000,00 of credit leaves 234,50.
  teclejar(QStringLiteral("C"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("234,50"));
  teclejar(QStringLiteral("\n"));
  EXPECT_EQ(w->cela(3, kColConcepte), QStringLiteral("VENDA"));
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("1.234,50"));

  tecla(Qt::Key_F12);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  EXPECT_EQ(apunts(), 3);
  // The line was posted to 4300001, but its amount also shows in the March debit of the parent
  // 430. The credit below is read on the subaccount itself, so both levels are covered.
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD03")), 1234.5);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5720001"), QStringLiteral("SH03")), 234.5);
  // A new entry follows.
  EXPECT_TRUE(w->assNou());
  EXPECT_EQ(w->files(), 2);
  EXPECT_EQ(numero()->text(), QString());

  // Down on a blank number finds the highest entry.
  w->findChild<QToolButton*>(QStringLiteral("udAssAvall"))->click();
  EXPECT_FALSE(w->assNou());
  EXPECT_EQ(numero()->text(), QStringLiteral("1"));
  EXPECT_EQ(label("lbEstat"), QStringLiteral("MODIFICAR "));
  // Three stored lines and a blank one below them for going on, so files() is 5.
  EXPECT_EQ(w->files(), 5);
  // Loaded amounts take the form of the amounts typed.
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("1.234,50"));
  // A loaded entry opens read-only: saving becomes available only after the edit button is
  // pressed.
  EXPECT_FALSE(accio("Guardar")->isEnabled());

  // Changed: another month and a debit of a million.
  w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click();
  EXPECT_TRUE(accio("Guardar")->isEnabled());
  // The month changes so that the save has to take the amounts out of March as well as add them to
  // May.
  dataBox()->setText(QStringLiteral("02/05/26"));
  w->setCelaActual(1, kColDeure);
  graella()->setFocus();
  // Typing one digit opens the editor. The full amount is then set directly and left uncommitted,
  // so that the save action meets an open editor.
  teclejar(QStringLiteral("1"));
  ASSERT_TRUE(w->editorObert());
  EXPECT_EQ(editor()->text(), QStringLiteral("1"));
  editor()->setText(QStringLiteral("1234567,5"));
  accio("Guardar")->trigger();  // commits the open editor first
  ASSERT_FALSE(missatges.isEmpty());
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: Per guardar l'assentament el saldo ha de ser zero."));
  // The save was refused, since 1.234.567,50 of debit faces 1.234,50 of credit, yet the typed
  // amount is in the cell. The commit thus came before the balance was checked, and it is not
  // undone.
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("1.234.567,50"));
  w->setCelaActual(3, kColHaver);
  graella()->setFocus();
  teclejar(QStringLiteral("c"));
  // Reopened, the million is edited as a plain number.
  w->setCelaActual(1, kColDeure);
  graella()->setFocus();
  tecla(Qt::Key_Backspace);
  // The cell shows 1.234.567,50, but the editor holds the number without thousands points.
  EXPECT_EQ(editor()->text(), QStringLiteral("1234567,5"));
  editor()->setText(QStringLiteral("1234567,5"));
  tecla(Qt::Key_F12);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  // Unlike a new entry, a changed one stays on screen after the save, under the same number and
  // still in the modify state.
  EXPECT_EQ(numero()->text(), QStringLiteral("1"));
  EXPECT_EQ(label("lbEstat"), QStringLiteral("MODIFICAR "));
  // Three lines as before: the changed entry replaced its old lines instead of adding to them.
  EXPECT_EQ(apunts(), 3);
  // The March total has to go back to exactly zero. Anything else would mean that the old lines
  // were left posted when the entry moved to May.
  EXPECT_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD03")), 0.0);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("430"), QStringLiteral("SD05")), 1234567.5);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("572"), QStringLiteral("SH05")), 1233567.5);
}

// A save processes events while it runs, so keys pressed meanwhile can reach the grid in the
// middle of it. An F12 and a Delete are queued beforehand, and the outcome must be a single entry
// with both its lines.
TEST_F(FinestraAssentaments, NoSecondSaveStartsWhileASaveRuns) {
  obrir();
  dataBox()->setText(QStringLiteral("15/03/26"));
  w->setCela(1, kColSubcompte, QStringLiteral("6000001"));
  w->setCela(1, kColDeure, QStringLiteral("10"));
  w->setCela(1, kColConcepte, QStringLiteral("X"));
  w->setFiles(3);
  w->setCela(2, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(2, kColHaver, QStringLiteral("10"));
  w->setCela(2, kColConcepte, QStringLiteral("X"));
  // The cells were written directly rather than typed, so the totals are worked out here before
  // the save has to judge the balance.
  w->CalcularSumes();
  // Keys that arrive while the save yields to repaint its progress.
  for (Qt::Key k : {Qt::Key_F12, Qt::Key_Delete})
    QCoreApplication::postEvent(graella(), new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
  // The two posted presses wait in Qt's queue, which owns them, until events are processed: inside
  // the save, or at the latest in the processEvents call below.
  graella()->setFocus();
  tecla(Qt::Key_F12);
  QCoreApplication::processEvents();
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  // Two lines under a highest number of 1 show that the second F12 stored nothing more and the
  // Delete took nothing away.
  EXPECT_EQ(apunts(), 2);
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT MAX(\"Assentament\") FROM "
                                                        "\"Apunts\""))
                .toInt(),
            1);
}

TEST_F(FinestraAssentaments, OpensOnTheLatestDateOfTheYearSpecialLinesIncluded) {
  // Three rows compete: a special one of 7 October 2026, an official one of 1 February 2026 and
  // one stored under the year 2025. The date box must take the first, so the special series counts
  // in the choice.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", "
                                            "\"Apunt\", \"Esp\", \"AnyTreball\", \"Data\") VALUES "
                                            "(1, 1, 1, 1, 2026, '2026-10-07'), (1, 1, 1, 0, 2026, "
                                            "'2026-02-01'), (1, 9, 1, 0, 2025, '2025-12-31')")));
  obrir();
  EXPECT_EQ(dataBox()->text(), QStringLiteral("07/10/26"));
}

// Two ways in which a save could do harm. A date outside the working year must be refused without
// losing the entry, and a number typed over a new entry must not lead the save to overwrite the
// stored entry of that number.
TEST_F(FinestraAssentaments, ASaveThatIsRefusedKeepsTheWindowAsItWas) {
  obrir();
  // The rest of the entry is balanced and complete, so the year 2025 is the only reason left to
  // refuse it.
  dataBox()->setText(QStringLiteral("15/03/25"));
  w->setCela(1, kColSubcompte, QStringLiteral("4300001"));
  w->setCela(1, kColDeure, QStringLiteral("10"));
  w->setCela(1, kColConcepte, QStringLiteral("X"));
  w->setFiles(3);
  w->setCela(2, kColSubcompte, QStringLiteral("7000001"));
  w->setCela(2, kColHaver, QStringLiteral("10"));
  w->setCela(2, kColConcepte, QStringLiteral("X"));
  w->CalcularSumes();
  graella()->setFocus();
  tecla(Qt::Key_F12);
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges.first().startsWith(QStringLiteral("Tessimor: L'any de traball actual")));
  EXPECT_EQ(label("lbEstat"), QStringLiteral("AFEGIR "));
  EXPECT_EQ(apunts(), 0);
  EXPECT_TRUE(w->assNou());
  // Typed over a new entry, a number never makes it replace a stored entry.
  dataBox()->setText(QStringLiteral("15/03/26"));
  // Saved from outside while the window still holds the refused entry, so it takes number 1, the
  // very number typed below.
  Assentament u;
  u.Data = QDate(2026, 1, 1);
  u.Linies = {linia("6000001", 5, 0, "U"), linia("5720001", 0, 5, "U")};
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), u).ok());
  numero()->setText(QStringLiteral("1"));
  numero()->setFocus();
  tecla(Qt::Key_F12);
  // Two lines of the outside entry and two of the window's: the typed 1 was not taken as the entry
  // to replace, and the window's lines were stored as another entry.
  EXPECT_EQ(apunts(), 4);
  std::optional<Assentament> un = ::CarregarAssentament(ContextAssentaments::deEstat(), 1, true);
  // The optional is asserted before it is dereferenced, so a missing entry ends the test instead
  // of crashing it.
  ASSERT_TRUE(un);
  EXPECT_EQ(un->Linies.first().Subcompte, QStringLiteral("6000001"));
}

// A subaccount code is digits only: other characters are not typed, and a
// code pasted with one names no subaccount.
TEST_F(FinestraAssentaments, ASubaccountCodeTakesDigitsOnly) {
  obrir();
  graella()->setFocus();
  teclejar(QStringLiteral("x"));
  EXPECT_FALSE(w->editorObert());
  // The point is dropped as it is typed, so the digits around it join into 5720001.
  teclejar(QStringLiteral("572.0001\n"));
  EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("5720001"));
  w->setCelaActual(1, kColSubcompte);
  teclejar(QStringLiteral("4"));
  ASSERT_TRUE(w->editorObert());
  // setText bypasses the key filter, as a paste would, so the point reaches the commit. The cell
  // then takes "0" and the cursor stays in the column.
  editor()->setText(QStringLiteral("430.1"));
  missatges.clear();
  teclejar(QStringLiteral("\n"));
  EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("0"));
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  // A code the chart lacks, not added: the cursor stays on it, one question.
  resposta = QMessageBox::No;
  w->setCelaActual(1, kColSubcompte);
  teclejar(QStringLiteral("9999999\n"));
  // The list was last emptied before the pasted code was committed, so a single message here also
  // proves that the pasted code raised none.
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Subcompte inexistent: Aquest subcompte no "
                                                  "existeix.\nDonar d'alta?")});
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  // A lookup cancelled on a blank cell leaves it blank.
  missatges.clear();
  w->setCela(1, kColSubcompte, QString());
  triat.clear();
  teclejar(QStringLiteral("+"));
  // The cancelled lookup may or may not leave an editor open; either is accepted, and Enter closes
  // it if it is there. What matters is the blank cell and the cursor still on it.
  if (w->editorObert()) teclejar(QStringLiteral("\n"));
  EXPECT_EQ(w->cela(1, kColSubcompte), QString());
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

TEST_F(FinestraAssentaments, TheGridsTypingRulesPerColumnAndType) {
  obrir();
  graella()->setFocus();
  // Leaving the subaccount for another column needs a full code.
  w->setCelaActual(1, kColConcepte);
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Falta el subcompte: Primer s'ha d'entrar el "
                                                 "subcompte."));
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  w->setCela(1, kColSubcompte, QStringLiteral("5720001"));
  w->setCelaActual(1, kColDeure);
  teclejar(QStringLiteral("x"));
  EXPECT_FALSE(w->editorObert());      // a letter is refused in an amount column
  teclejar(QStringLiteral("5,,5\n"));  // two commas are no number: refused, left to mend
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: Ha de ser un valor numèric"));
  ASSERT_TRUE(w->editorObert());
  // The refused text stays selected in the editor, so the 0 replaces it. Added to its end it would
  // give "5,,50" and be refused again.
  teclejar(QStringLiteral("0\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("0,00"));
  w->setCelaActual(1, kColHaver);
  // A minus sign is accepted in an amount, and the cell keeps the amount on the side where it was
  // typed.
  teclejar(QStringLiteral("-7\n"));
  EXPECT_EQ(w->cela(1, kColHaver), QStringLiteral("-7,00"));
  // "M" is the invoice key in any cell; it never reaches the cell.
  w->setCelaActual(1, kColConcepte);
  // The line holds 5720001, neither a customer nor a supplier, so the key is answered with a
  // refusal instead of the invoice window.
  teclejar(QStringLiteral("M"));
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: En els assentaments de facturació només es poden posar "
                           "subcomptes de clients o proveïdors."));
  EXPECT_EQ(w->cela(1, kColConcepte), QString());
  EXPECT_FALSE(w->editorObert());
  // An apostrophe in a text becomes "´"; Backspace takes a character off.
  teclejar(QStringLiteral("L'U\n"));
  EXPECT_EQ(w->cela(1, kColConcepte), QStringLiteral("L´U"));
  w->setCelaActual(1, kColConcepte);
  // Pressed with no editor open, Backspace opens the cell's text already one character shorter:
  // "L´U" becomes "L´".
  tecla(Qt::Key_Backspace);
  EXPECT_EQ(editor()->text(), QStringLiteral("L´"));
  tecla(Qt::Key_Return);
  // Delete empties a cell and the totals follow.
  w->setCelaActual(1, kColHaver);
  tecla(Qt::Key_Delete);
  // Delete leaves an empty cell rather than "0,00". Without the -7,00 the balance is zero, as the
  // debit was already 0,00.
  EXPECT_EQ(w->cela(1, kColHaver), QString());
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
  // Ctrl held alone changes nothing; Ctrl+C copies the cell above, from
  // line 2 on, into the editor, whose commit fetches the title.
  w->setFiles(3);
  w->setCelaActual(2, kColSubcompte);
  // Pressing Ctrl sends a key press of its own before the C arrives. That press must not open an
  // editor or copy anything, which is checked before the combination is sent.
  tecla(Qt::Key_Control);
  EXPECT_EQ(w->cela(2, kColSubcompte), QString());
  EXPECT_FALSE(w->editorObert());
  tecla(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(w->cela(2, kColSubcompte), QStringLiteral("5720001"));
  ASSERT_TRUE(w->editorObert());
  tecla(Qt::Key_Return);
  EXPECT_FALSE(w->cela(2, kColDescripcio).isEmpty());
  // The project is checked against the company's projects.
  w->setCelaActual(1, kColProjecte);
  // The company has no projects in this test, so any code is refused and the cell ends up blank.
  teclejar(QStringLiteral("P1\n"));
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: Projecte inextistent"));
  EXPECT_EQ(w->cela(1, kColProjecte), QString());
}

// The concept brought from the line above is replaced by what is typed
// first; Backspace edits it instead.
TEST_F(FinestraAssentaments, ATypedConceptReplacesTheOneBroughtFromAbove) {
  obrir();
  // Three lines, the first with a concept and the other two without, so moving down brings the
  // text from above each time.
  w->setFiles(4);
  for (int f = 1; f <= 3; ++f) w->setCela(f, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(1, kColConcepte, QStringLiteral("VENDA"));
  graella()->setFocus();
  w->setCelaActual(2, kColConcepte);
  // Arriving at the blank concept is enough to copy the one above into the cell.
  ASSERT_EQ(w->cela(2, kColConcepte), QStringLiteral("VENDA"));
  teclejar(QStringLiteral("COBRAMENT\n"));
  EXPECT_EQ(w->cela(2, kColConcepte), QStringLiteral("COBRAMENT"));
  w->setCelaActual(3, kColConcepte);
  ASSERT_EQ(w->cela(3, kColConcepte), QStringLiteral("COBRAMENT"));
  // Backspace turns the brought COBRAMENT into COBRAMEN and leaves the editor open, so "T 2" is
  // added to the end and gives "COBRAMENT 2".
  tecla(Qt::Key_Backspace);
  teclejar(QStringLiteral("T 2\n"));
  EXPECT_EQ(w->cela(3, kColConcepte), QStringLiteral("COBRAMENT 2"));
  // A concept the line had already is added to, as before.
  w->setCelaActual(2, kColConcepte);
  teclejar(QStringLiteral(" X\n"));
  EXPECT_EQ(w->cela(2, kColConcepte), QStringLiteral("COBRAMENT X"));
}

TEST_F(FinestraAssentaments, TheBalanceColourFollowsTheDifferenceOfTheAmountsShown) {
  obrir();
  // The palette is read afresh on each call, so the same lambda serves after each recalculation.
  auto color = [&] {
    return w->findChild<QLabel*>(QStringLiteral("lbSaldo"))->palette().color(QPalette::WindowText);
  };
  w->setCela(1, kColDeure, QStringLiteral("10"));
  w->CalcularSumes();
  // Blue stands for more debit than credit, red for more credit and black for a balanced entry.
  EXPECT_EQ(color(), QColor(0, 0, 255));
  // One hundredth is enough to change the colour: 10,00 less 10,01 is -0,01.
  w->setCela(1, kColHaver, QStringLiteral("10,01"));
  w->CalcularSumes();
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("-0,01"));
  EXPECT_EQ(color(), QColor(255, 0, 0));
  // A figure finer than the working decimals enters rounded: the balance is
  // that of the amounts shown.
  w->setCela(1, kColHaver, QStringLiteral("10,001"));
  w->CalcularSumes();
  EXPECT_EQ(w->cela(1, kColHaver), QStringLiteral("10,00"));
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
  EXPECT_EQ(color(), QColor(0, 0, 0));
}

// The type may change freely while no line has a subaccount. Once one has, the change is refused
// and the check marks must stay with the type in force.
TEST_F(FinestraAssentaments, TypeButtonsRefuseAChangeOnceLinesExist) {
  obrir();
  auto* f = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(1)"));
  // A concept alone does not make it a line that blocks the change; the subaccount written further
  // down does.
  w->setCela(1, kColConcepte, QStringLiteral("NOMÉS TEXT"));
  // Only the press is sent, without a release: the type changes as soon as the button goes down.
  QTest::mousePress(f, Qt::LeftButton);
  EXPECT_EQ(w->tipusAss(), QStringLiteral("F"));
  EXPECT_EQ(label("lbTipusA"), QStringLiteral("ASSENTAMENT DE FACTURACIO"));
  EXPECT_FALSE(accio("Copiar")->isEnabled());
  EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("picFactura"))->isVisible());
  auto* n = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(0)"));
  QTest::mousePress(n, Qt::LeftButton);
  EXPECT_EQ(w->tipusAss(), QStringLiteral("N"));
  w->setCela(1, kColSubcompte, QStringLiteral("4300001"));
  QTest::mousePress(f, Qt::LeftButton);
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: No es pot canviar de tipus "
                                                 "d'assentament quan ja hi han línies entrades"));
  EXPECT_EQ(w->tipusAss(), QStringLiteral("N"));
  // The refused press must not leave the pressed button looking chosen, so both check marks are
  // read as well as the type.
  EXPECT_TRUE(n->isChecked());
  EXPECT_FALSE(f->isChecked());
  // In an invoice entry the subaccount lookup of a blank line 1 starts at "4".
  w->setCela(1, kColSubcompte, QString());
  QTest::mousePress(f, Qt::LeftButton);
  w->setCelaActual(1, kColSubcompte);
  graella()->setFocus();
  teclejar(QStringLiteral("+"));
  EXPECT_EQ(cerques.takeLast(), QStringLiteral("Buscar subcomptes: 4"));
  QTest::mousePress(n, Qt::LeftButton);
  // The opening entry is only a normal one.
  auto* inicial = w->findChild<QCheckBox*>(QStringLiteral("ckInicial"));
  EXPECT_TRUE(inicial->isVisible());
  // The cell is blanked again because a subaccount in it would make the change to an invoice entry
  // fail, and the check box would then be tried on a normal one.
  w->setCela(1, kColSubcompte, QString());
  QTest::mousePress(f, Qt::LeftButton);
  inicial->click();
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: L'assentament inicial només ho pot "
                                                 "ser un assentament normal."));
  // The click ticked the box, so the refusal also has to untick it.
  EXPECT_FALSE(inicial->isChecked());
}

// Cost centre distributions are held in the window under a number written on the line, and are
// renumbered when stored. The test checks that a pasted line gets its own number, that a second
// window does not disturb the first, and that saving a loaded entry keeps its distributions.
TEST_F(FinestraAssentaments, DistributionsBelongToTheirWindowAndLinesNeverShareOne) {
  estat().AmbCentresCost = true;
  QList<PeticioEntradaCC> peticions;
  // Plays the distribution window: it records the request and puts the whole amount on one cost
  // centre, under the number the request carries.
  registrarEntradaCC([&](QWidget*, RepartimentsAssentament& r, const PeticioEntradaCC& p) {
    peticions << p;
    r.posar(p.Row, {{QStringLiteral("CC1"), p.Subc, {}, 100, p.Impo, p.dat}});
  });
  obrir();
  dataBox()->setText(QStringLiteral("10/09/26"));
  graella()->setFocus();
  teclejar(QStringLiteral("6000001\n80\n\nLLUM\n\n\n"));
  ASSERT_EQ(peticions.size(), 1);
  EXPECT_EQ(peticions[0].Row, 4);  // 1 to 3 stay for an invoice's bases
  EXPECT_EQ(peticions[0].Subc, QStringLiteral("6000001"));
  EXPECT_EQ(peticions[0].Descripcio, QStringLiteral("TITOL 6000001"));
  EXPECT_DOUBLE_EQ(peticions[0].Impo, 80);
  EXPECT_EQ(peticions[0].dat, QDate(2026, 9, 10));
  // A credit on a "5" subaccount is numbered but opens no window.
  teclejar(QStringLiteral("5720001\n\n80\n"));
  EXPECT_EQ(w->cela(2, kColNumeroCC), QStringLiteral("5"));
  EXPECT_EQ(peticions.size(), 1);

  // Line 1 copied and pasted through the line menu: the copy gets a
  // distribution of its own.
  auto menu = [&](int fila, int avall) {
    QTimer::singleShot(0, [avall] {
      QWidget* m = QApplication::activePopupWidget();
      ASSERT_TRUE(m);
      for (int i = 0; i < avall; ++i) QTest::keyClick(m, Qt::Key_Down);
      QTest::keyClick(m, Qt::Key_Return);
    });
    // Lines count from 1 in the window's own methods but from 0 in the model, hence fila - 1.
    const QRect r = graella()->visualRect(graella()->model()->index(fila - 1, kColAp));
    QTest::mousePress(graella()->viewport(), Qt::RightButton, {}, r.center());
  };
  menu(1, 3);  // &Copiar
  menu(2, 4);  // &Enganxar
  ASSERT_EQ(w->files(), 4);
  EXPECT_EQ(w->cela(2, kColSubcompte), QStringLiteral("6000001"));
  // Numbers 4 and 5 are in use, so the copy takes 6 and carries one distribution row of its own,
  // as the copied line has.
  EXPECT_EQ(w->cela(2, kColNumeroCC), QStringLiteral("6"));
  EXPECT_EQ(w->repartiments().files(6).size(), 1);
  EXPECT_EQ(w->cela(3, kColAp), QStringLiteral("3"));
  // The popup menus took the activation away, and typed keys need a focused widget, so the window
  // is made active again.
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->setCelaActual(3, kColHaver);
  graella()->setFocus();
  teclejar(QStringLiteral("C"));
  // The cell already held 80,00. "C" replaces it with the full difference from the other lines,
  // two debits of 80, and does not add to it.
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("160,00"));
  tecla(Qt::Key_F12);
  ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  // Lists the stored distributions as number:centre=amount. The inner query sorts the rows so that
  // the joined text comes out in the same order each time.
  auto distribucions = [&] {
    return data::valor(comptabilitat(),
                       QStringLiteral("SELECT group_concat(\"NumeroCC\" || ':' || "
                                      "\"CentreCost\" || '=' || \"Import\", ' ') FROM (SELECT * "
                                      "FROM \"AssCC\" ORDER BY \"NumeroCC\")"))
        .toString();
  };
  // Numbers 4 and 6 of the window become 1 and 2 when stored. The bank line's number 5 has no
  // distribution, so nothing appears for it.
  EXPECT_EQ(distribucions(), QStringLiteral("1:CC1=80.0 2:CC1=80.0"));

  // Shown in this window and then a second journal window opened: the second
  // one starting a new entry leaves this window's distributions alone.
  w->carregarNumero(1);
  EXPECT_EQ(label("lbEstat"), QStringLiteral("MODIFICAR (Centres Cost)"));
  auto* segona = new Assentaments;
  segona->show();
  EXPECT_TRUE(segona->assNou());
  delete segona;
  QApplication::setActiveWindow(w);
  w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click();
  accio("Guardar")->trigger();
  ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  // The same text after a second save: the distributions loaded with the entry were written again,
  // neither lost nor doubled.
  EXPECT_EQ(distribucions(), QStringLiteral("1:CC1=80.0 2:CC1=80.0"));
}

// The distribution window is handed the amount the cell shows after the
// commit, rounded to two decimals, which is the amount the save stores.
TEST_F(FinestraAssentaments, TheDistributionIsMadeOverTheCommittedAmount) {
  estat().AmbCentresCost = true;
  QList<PeticioEntradaCC> peticions;
  registrarEntradaCC(
      [&](QWidget*, RepartimentsAssentament&, const PeticioEntradaCC& p) { peticions << p; });
  struct Cas {
    // tecleig is what is typed and cela what the cell must show after the commit.
    const char* tecleig;
    const char* cela;
    double impo;  // 0: no window opens and the line gets no number
  } const casos[] = {{"12,346", "12,35", 12.35}, {"0,001", "0,00", 0}, {"-7,004", "-7,00", -7}};
  obrir();
  for (const Cas& c : casos) {
    peticions.clear();
    // A fresh entry for each case, so that a line or number left by the previous one cannot affect
    // the next.
    w->NouAssentament();
    dataBox()->setText(QStringLiteral("10/09/26"));
    graella()->setFocus();
    // The amount is committed on an expense account, where a distribution is wanted. 12,346 is
    // handed over as 12,35 and -7,004 as -7, while 0,001 rounds to nothing and asks for none.
    teclejar(QStringLiteral("6000001\n") + QString::fromLatin1(c.tecleig) + QStringLiteral("\n"));
    EXPECT_EQ(w->cela(1, kColDeure), QString::fromLatin1(c.cela)) << c.tecleig;
    if (c.impo == 0) {
      EXPECT_TRUE(peticions.isEmpty()) << c.tecleig;
      EXPECT_EQ(w->cela(1, kColNumeroCC), QString()) << c.tecleig;
    } else {
      ASSERT_EQ(peticions.size(), 1) << c.tecleig;
      EXPECT_DOUBLE_EQ(peticions[0].Impo, c.impo) << c.tecleig;
    }
  }
}

TEST_F(FinestraAssentaments, ALockedClosingEntryIsNeitherSavedNorDeleted) {
  // The first row is a closing line of 31 December 2026 and the second an opening line of 1
  // January 2027. The existence of that opening is what locks the closing.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                     "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                     "\"Concepte\", \"TipusAssentament\", \"NumeroCC\") VALUES (1, 1, 1, 0, 2026, "
                     "'2026-12-31', '4300001', 0, 5, 'T', 'T', 0), (1, 1, 1, 0, 2027, "
                     "'2027-01-01', '4300001', 5, 0, 'A', 'A', 0)")));
  obrir();
  w->carregarNumero(1);
  EXPECT_FALSE(w->modificable());
  EXPECT_EQ(label("lbTipusA"), QStringLiteral("ASSENTAMENT DE TANCAMENT"));
  // A disabled action ignores trigger(), so it is enabled by force. The refusal then has to come
  // from the save itself and not from a greyed button.
  accio("Guardar")->setEnabled(true);
  accio("Guardar")->trigger();
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: No es pot desar l'assentament de tancament, perquè "
                           "exixsteix l'assentament d'obertura del proper any. Per modificar les "
                           "dades primer s'hauria d'esborrar l'assentament inicial del proper "
                           "any."));
  accio("Esborrar")->trigger();
  EXPECT_TRUE(missatges.takeLast().startsWith(
      QStringLiteral("Tessimor: No es pot esborrar l'assentament de tancament")));
  EXPECT_EQ(apunts(), 2);
  // "Sortir" right after a load closes without asking.
  QPointer<Assentaments> p(w);
  accio("Sortir")->trigger();
  // The window is deleted later, through the event loop. No loop is running here, so the pending
  // deletions are carried out by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(missatges.isEmpty());
  EXPECT_TRUE(p.isNull());
  // The window is gone, so TearDown must not delete it again.
  w = nullptr;
}

// Changing or deleting an official entry of a year that has a closing entry needs a second
// consent. The cases cover a closing in the other series, an unbalanced change, both answers to
// save and to delete, and the closing entry itself, which is exempt.
TEST_F(FinestraAssentaments, ChangingOrDeletingAnEntryOfAClosedYearAsksFirst) {
  Assentament a;
  a.Data = QDate(2026, 6, 1);
  a.Linies = {linia("6000001", 7, 0, "U"), linia("5720001", 0, 7, "U")};
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), a).ok());
  // Tells whether a save took place. An entry's lines are written again as new rows, so the
  // highest rowid grows even though the number of lines stays the same.
  const auto darreraFila = [this] {
    return data::valor(comptabilitat(), QStringLiteral("SELECT MAX(rowid) FROM \"Apunts\""))
        .toInt();
  };
  // Inserts a closing line straight into the table under number 9; esp selects the series, "0" for
  // the official one and "1" for the special one.
  const auto tancar = [this](const char* esp) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                       "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", "
                       "\"Haver\", \"Concepte\", \"TipusAssentament\", \"NumeroCC\") VALUES "
                       "(1, 9, 1, ?, 2026, '2026-12-31', '5720001', 7, 0, 'T', 'T', 0)"),
        {QString::fromLatin1(esp).toInt()}));
  };
  // Answers are taken from the front of this list, and Yes is given once it is empty. This
  // replaces the fixture's single answer for actions that ask two questions.
  QList<int> respostes;
  setRespostesMissatge([&](const QString& titol, const QString& text) {
    missatges << titol + QStringLiteral(": ") + text;
    return respostes.isEmpty() ? int(QMessageBox::Yes) : respostes.takeFirst();
  });
  // The expected texts come from the function that composes the question, so the test fixes when
  // it is asked rather than its wording. The next year, 2027, has to be named in it.
  const QString preguntaDesar = QStringLiteral("Tessimor: ") + preguntaAnyTancat(2026, false);
  const QString preguntaEsborrar = QStringLiteral("Tessimor: ") + preguntaAnyTancat(2026, true);
  EXPECT_TRUE(preguntaDesar.contains(QStringLiteral("2027")));

  // The special series' closing does not close the official one.
  tancar("1");
  const auto editar = [this] { w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click(); };
  obrir();
  w->carregarNumero(1);
  editar();
  int abans = darreraFila();
  accio("Guardar")->trigger();
  EXPECT_FALSE(missatges.contains(preguntaDesar));
  // With only a special closing in place, the official entry is saved without the question.
  EXPECT_GT(darreraFila(), abans);

  tancar("0");
  // An unbalanced change is refused before the closed year's question.
  w->carregarNumero(1);
  editar();
  // 8 of debit against 7 of credit. A single message must follow, the one about the balance:
  // asking about the closed year first would be pointless for an entry that cannot be saved.
  w->setCela(1, kColDeure, QStringLiteral("8"));
  missatges.clear();
  abans = darreraFila();
  accio("Guardar")->trigger();
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges.first().endsWith(
      QStringLiteral("Per guardar l'assentament el saldo ha de ser zero.")));
  EXPECT_EQ(darreraFila(), abans);

  w->carregarNumero(1);
  editar();
  missatges.clear();
  abans = darreraFila();
  respostes = {QMessageBox::No};
  accio("Guardar")->trigger();
  EXPECT_EQ(missatges, QStringList{preguntaDesar});
  EXPECT_EQ(darreraFila(), abans);  // nothing saved, the entry still shown
  // Two lines and the blank one below them are still there, and saving is still enabled, so the
  // user can try again without loading the entry.
  EXPECT_EQ(w->files(), 4);
  EXPECT_TRUE(accio("Guardar")->isEnabled());

  respostes = {QMessageBox::Yes};
  // The same edit as the refused one is saved now, without reloading, which proves that No left it
  // intact.
  accio("Guardar")->trigger();
  EXPECT_GT(darreraFila(), abans);

  w->carregarNumero(1);
  missatges.clear();
  // Deleting asks twice: first whether to delete at all, then about the closed year. No to the
  // second must keep the entry although the first was accepted.
  respostes = {QMessageBox::Yes, QMessageBox::No};
  accio("Esborrar")->trigger();
  ASSERT_EQ(missatges.size(), 2);
  EXPECT_EQ(missatges.last(), preguntaEsborrar);
  EXPECT_TRUE(::CarregarAssentament(ContextAssentaments::deEstat(), 1, true));

  respostes = {QMessageBox::Yes, QMessageBox::Yes};
  accio("Esborrar")->trigger();
  EXPECT_FALSE(::CarregarAssentament(ContextAssentaments::deEstat(), 1, true));

  // The closing entry itself is saved without the question.
  w->carregarNumero(9);
  editar();
  missatges.clear();
  accio("Guardar")->trigger();
  EXPECT_FALSE(missatges.contains(preguntaDesar));
}

// A save that finds the database locked must say so in its own words, leave the entry ready on
// screen and succeed when repeated, with nothing posted twice.
TEST_F(FinestraAssentaments, ASaveMeetingAnotherWorkstationsLockSaysSoAndKeepsTheEntry) {
  Assentament a;
  a.Data = QDate(2026, 6, 1);
  a.Linies = {linia("6000001", 7, 0, "U"), linia("5720001", 0, 7, "U")};
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), a).ok());
  obrir();
  w->carregarNumero(1);
  w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click();
  const QString altra = QStringLiteral("altraEstacio");
  // A second connection to the same database file plays the other workstation.
  ASSERT_TRUE(data::obrir(altra, comptabilitat().databaseName()));
  {
    // The open write transaction holds the lock for as long as the block lasts. Its end releases
    // it, and only then can the connection be closed and the save repeated.
    data::Transaccio escrivint(data::bd(altra));
    ASSERT_TRUE(escrivint.ok());
    accio("Guardar")->trigger();
    ASSERT_EQ(missatges.size(), 1);
    EXPECT_TRUE(missatges.first().contains(data::kMissatgeBloqueig))
        << missatges.first().toStdString();
    // The lock must not be reported as a problem with the chart of accounts.
    EXPECT_FALSE(missatges.first().contains(QStringLiteral("pla Comptable")));
    EXPECT_EQ(w->files(), 4);
    EXPECT_TRUE(accio("Guardar")->isEnabled());
  }
  data::tancar(altra);
  missatges.clear();
  accio("Guardar")->trigger();
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  EXPECT_EQ(apunts(), 2);
  // Exactly 7, not 14: the attempt that failed left nothing in the June total.
  EXPECT_EQ(saldo(QStringLiteral("600"), QStringLiteral("SD06")), 7.0);
}

TEST_F(FinestraAssentaments, DeletingTakesTheEntryShownNotANumberTypedOverIt) {
  // Two equal entries, numbered 1 and 2, post 14 to account 600 in June. Only one of them may go,
  // which brings the total down to 7.
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(desarAssentamentDeSet());
  obrir();
  w->carregarNumero(1);
  numero()->setFocus();
  numero()->setText(QStringLiteral("2"));  // typed, not yet left
  // Triggered while the number box still has the focus and its new text has not been acted on. The
  // question has to name entry 1, the one on screen, and that one must be deleted.
  accio("Esborrar")->trigger();
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: Segur d'esborrar l'assentament '1'?"));
  EXPECT_FALSE(::CarregarAssentament(ContextAssentaments::deEstat(), 1, true));
  EXPECT_TRUE(::CarregarAssentament(ContextAssentaments::deEstat(), 2, true));
  EXPECT_EQ(saldo(QStringLiteral("600"), QStringLiteral("SD06")), 7.0);
  EXPECT_TRUE(w->assNou());
  EXPECT_EQ(label("lbEstat"), QStringLiteral("AFEGIR "));
}

// A number typed over unsaved lines asks before it loads; No keeps the lines.
TEST_F(FinestraAssentaments, ANumberTypedOverUnsavedLinesAsksFirst) {
  ASSERT_TRUE(desarAssentamentDeSet());
  // The whole scenario runs once for each answer, in a new window each time. The trace names the
  // answer in a failure report.
  for (const int r : {int(QMessageBox::No), int(QMessageBox::Yes)}) {
    SCOPED_TRACE(r);
    obrir();
    dataBox()->setText(QStringLiteral("15/03/26"));
    graella()->setFocus();
    teclejar(QStringLiteral("4300001\n1234,5\n"));
    ASSERT_TRUE(w->canvis());
    numero()->setFocus();
    numero()->setText(QStringLiteral("1"));
    missatges.clear();
    resposta = r;
    // Moving the focus out of the number box is what makes the window act on the typed number, so
    // the question appears here.
    graella()->setFocus();
    ASSERT_EQ(missatges.size(), 1);
    EXPECT_EQ(missatges.first(),
              QStringLiteral("Tessimor: Segur que vols anular els canvis fets S/N?"));
    if (r == QMessageBox::No) {
      EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("4300001"));
      // After No the box goes back to blank, as the new entry has no number; a 1 left there would
      // not match the lines on screen.
      EXPECT_EQ(numero()->text(), QString());
      EXPECT_TRUE(w->assNou());
    } else {
      EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("6000001"));
      EXPECT_FALSE(w->assNou());
    }
    // Each round opens its own window, so this one is deleted here, and the null pointer keeps
    // TearDown from doing it again after the last round.
    delete w;
    w = nullptr;
  }
}

TEST_F(FinestraAssentaments, TheUpArrowPastTheLastEntryShowsABlankEntry) {
  obrir();
  // No entry is stored at all, so moving up from 7 finds nothing and the window falls back to a
  // blank new entry.
  numero()->setText(QStringLiteral("7"));
  w->findChild<QToolButton*>(QStringLiteral("udAssAmunt"))->click();
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: Assentament inexistent."));
  EXPECT_EQ(numero()->text(), QString());
  EXPECT_EQ(label("lbEstat"), QStringLiteral("AFEGIR "));
  // On a year without lines the down arrow does nothing.
  w->findChild<QToolButton*>(QStringLiteral("udAssAvall"))->click();
  EXPECT_TRUE(missatges.isEmpty());
}

TEST_F(FinestraAssentaments, TheSpecialSeriesToggleAndEngegar) {
  // Set before the window is created. In this mode the button of the special series stays out of
  // sight until an entry of that series is opened.
  estat().ModeOficial = true;
  Assentament e;
  e.Oficial = false;
  e.Data = QDate(2026, 4, 4);
  e.Linies = {linia("6000001", 5, 0, "E"), linia("5720001", 0, 5, "E")};
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), e).ok());
  w = new Assentaments;
  // The window has not been shown, so isVisible() would be false for every child. isVisibleTo
  // tells whether the button would appear along with the window.
  EXPECT_FALSE(w->findChild<QToolButton*>(QStringLiteral("ckOficial"))->isVisibleTo(w));
  // Opens entry 1 of the special series directly, as the label and the loaded line confirm.
  w->Engegar(1, true);
  EXPECT_FALSE(w->oficial());
  EXPECT_EQ(label("lbEstat"), QStringLiteral("MODIFICAR (ESP)"));
  EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("6000001"));
  // Unticked, the number is looked up in the official series.
  auto* serie = w->findChild<QToolButton*>(QStringLiteral("ckOficial"));
  serie->setChecked(false);
  // setChecked does not emit clicked, which a user's click would, so the signal is emitted
  // separately.
  QMetaObject::invokeMethod(serie, "clicked", Q_ARG(bool, false));
  EXPECT_TRUE(w->oficial());
  // Entry 1 exists only in the special series. The same number looked up in the official one finds
  // nothing.
  EXPECT_EQ(missatges.takeLast(), QStringLiteral("Tessimor: Assentament inexistent."));
}

TEST_F(FinestraAssentaments, TheLineMenuAndToolbarCopyAndPasteLines) {
  obrir();
  w->setCela(1, kColSubcompte, QStringLiteral("4300001"));
  w->setCela(1, kColDeure, QStringLiteral("10"));
  // A distribution number is put on the line only to see whether it travels with the copy.
  w->setCela(1, kColNumeroCC, QStringLiteral("4"));
  w->setCelaActual(1, kColDeure);
  accio("Copiar")->trigger();
  EXPECT_TRUE(accio("Enganxar")->isEnabled());
  accio("Enganxar")->trigger();
  EXPECT_EQ(w->files(), 3);
  EXPECT_EQ(w->cela(1, kColSubcompte), QStringLiteral("4300001"));
  EXPECT_EQ(w->cela(1, kColNumeroCC), QString());  // the toolbar leaves the distribution out
  EXPECT_EQ(w->cela(2, kColAp), QStringLiteral("2"));
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("20,00"));
  accio("EsbLinia")->trigger();
  EXPECT_EQ(w->files(), 2);
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("10,00"));
  // The only line is emptied, never removed.
  accio("EsbLinia")->trigger();
  EXPECT_EQ(w->files(), 2);
  EXPECT_EQ(w->cela(1, kColSubcompte), QString());
}

// Runs the template window through its three uses: adding one from the grid's lines, finding the
// description already taken, and renaming. Patrons gets the lines from the journal window and is
// never shown.
TEST_F(FinestraAssentaments, TheTemplateWindowSavesTheGridLines) {
  obrir();
  w->setCela(1, kColSubcompte, QStringLiteral("6000001"));
  w->setCela(1, kColDeure, QStringLiteral("1.500,25"));
  w->setCela(1, kColConcepte, QStringLiteral("LLOGUER"));
  w->setFiles(4);
  w->setCela(3, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(3, kColHaver, QStringLiteral("1.500,25"));
  Patrons p;
  p.setLinies(w->linies());
  // true prepares a new template and false, used further down with a code, an existing one.
  p.preparar(true, QString());
  EXPECT_EQ(p.windowTitle(), QStringLiteral("Afegir patro"));
  EXPECT_FALSE(p.acceptar());
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Comptabilitat: La descripció del concepte no pot estar en blanc"));
  p.findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->setText(QStringLiteral("Lloguer"));
  EXPECT_TRUE(p.acceptar());
  EXPECT_EQ(p.findChild<QLineEdit*>(QStringLiteral("teCodi"))->text(), QStringLiteral("1"));
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT group_concat(\"Apunt\" || \"Subcompte\" || '=' || "
                                       "\"Deure\" || '/' || \"Haver\", ' ') FROM \"Patrons\""))
                .toString(),
            QStringLiteral("16000001=1500.25/0.0 25720001=0.0/1500.25"));
  // Again under the same description: asked, and No keeps the old one.
  Patrons q;
  q.setLinies({});
  q.preparar(true, QString());
  // Written in capitals, while "Lloguer" was typed the first time. Descriptions are kept in upper
  // case, so the two count as the same.
  q.findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->setText(QStringLiteral("LLOGUER"));
  q.acceptar();
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: No hi ha cap línia amb subcompte per guardar com a patró."));
  q.setLinies(w->linies());
  resposta = QMessageBox::No;
  q.acceptar();
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: Descripció de Patró ja existent.\nSubstituir per el nou?"));
  // Still the two lines of the first template: nothing was replaced or added after No.
  EXPECT_EQ(
      data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Patrons\"")).toInt(), 2);
  // Renamed.
  Patrons r;
  r.preparar(false, QStringLiteral("1"));
  EXPECT_EQ(r.windowTitle(), QStringLiteral("Modificar patro 1"));
  EXPECT_EQ(r.findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->text(),
            QStringLiteral("LLOGUER"));
  r.findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->setText(QStringLiteral("local"));
  EXPECT_TRUE(r.acceptar());
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT DISTINCT \"Descripcio\" FROM "
                                                        "\"Patrons\""))
                .toString(),
            QStringLiteral("LOCAL"));
}

}  // namespace

namespace {

TEST_F(FinestraAssentaments, EnterOnATypedProjectGoesOnToTheNextLine) {
  // A typed project is accepted only if the company has it, so one is stored first.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                            "\"Descripcio\") VALUES (1, 'P1', 'OBRA')")));
  obrir();
  graella()->setFocus();
  teclejar(QStringLiteral("4300001\n100\n\nVENDA\n\n"));
  ASSERT_EQ(w->columnaActual(), kColProjecte);
  teclejar(QStringLiteral("P1\n"));
  EXPECT_EQ(w->cela(1, kColProjecte), QStringLiteral("P1"));
  EXPECT_EQ(w->filaActual(), 2);
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  // The next code typed lands in the next line's subaccount cell.
  teclejar(QStringLiteral("7000001\n"));
  EXPECT_EQ(w->cela(2, kColSubcompte), QStringLiteral("7000001"));
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

TEST_F(FinestraAssentaments, AmountsShowInOneFormAndFitTheirColumns) {
  obrir();
  w->setFiles(4);
  // As the loading, the invoice window and the typing write them.
  w->setCela(1, kColDeure, QStringLiteral("1.234.567,89"));
  w->setCela(2, kColHaver, QStringLiteral("1000"));
  w->setCela(3, kColHaver, QStringLiteral("1.000,00"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("1.234.567,89"));
  EXPECT_EQ(w->cela(2, kColHaver), QStringLiteral("1.000,00"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("1.000,00"));
  w->CalcularSumes();
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("1.234.567,89"));
  EXPECT_EQ(label("lbSHaver"), QStringLiteral("2.000,00"));
  // 1.234.567,89 of debit less 2.000,00 of credit. Amounts written with and without thousands
  // points are added alike.
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("1.232.567,89"));
  const QFontMetrics fm(graella()->font());
  // Measured with the grid's own font, so the check holds whatever font the machine has.
  for (int c : {kColDeure, kColHaver})
    EXPECT_GT(graella()->columnWidth(c), fm.horizontalAdvance(QStringLiteral("-999.999.999,99")));
}

// Amounts up to the largest the books hold are typed whole, with or without
// their thousands points, and stored and shown with every digit.
TEST_F(FinestraAssentaments, LargeTypedAmountsKeepEveryDigit) {
  struct Cas {
    const char* tecleig;
    const char* cela;
    double valor;
  } const casos[] = {
      {"98.765.432,11", "98.765.432,11", 98765432.11},
      {"98765432,11", "98.765.432,11", 98765432.11},
      {"999.999.999,99", "999.999.999,99", 999999999.99},
      {"999999999,99", "999.999.999,99", 999999999.99},
      {"-999.999.999,99", "-999.999.999,99", -999999999.99},
      {"12.345.678,9", "12.345.678,90", 12345678.9},
      {"999.999.999.999,99", "999.999.999.999,99", 999999999999.99},
      {"2500,5", "2.500,50", 2500.5},
      {"1000", "1.000,00", 1000},
      // A point is the decimal sign unless it groups three digits.
      {"1234.56", "1.234,56", 1234.56},
      {"12.5", "12,50", 12.5},
      {"1.234", "1.234,00", 1234},
  };
  obrir();
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.tecleig);
    missatges.clear();
    // Every round saves an entry, so the next starts from a blank one and the stored entries add
    // up.
    w->NouAssentament();
    dataBox()->setText(QStringLiteral("15/03/26"));
    graella()->setFocus();
    teclejar(QStringLiteral("4300001\n") + QString::fromLatin1(c.tecleig) + QStringLiteral("\n"));
    EXPECT_EQ(w->cela(1, kColDeure), QString::fromLatin1(c.cela));
    EXPECT_EQ(label("lbSDeure"), QString::fromLatin1(c.cela));
    teclejar(QStringLiteral("\nVENDA\n\n\n"));
    triat = QStringLiteral("5720001");
    // The lookup supplies the bank account and "C" balances the entry on the credit side.
    teclejar(QStringLiteral("+\nC\n"));
    // Credit less debit gives the signed balancing amount whichever column holds it, so the
    // negative case is compared in the same way as the others.
    EXPECT_DOUBLE_EQ(importDe(w->cela(2, kColHaver)) - importDe(w->cela(2, kColDeure)), c.valor);
    EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
    tecla(Qt::Key_F12);
    ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
    // Earlier rounds left lines on the same subaccount, so the highest entry number picks the one
    // just saved.
    const QVariant desat = data::valor(
        comptabilitat(),
        QStringLiteral("SELECT \"Deure\" FROM \"Apunts\" WHERE \"Subcompte\" = '4300001' "
                       "ORDER BY \"Assentament\" DESC LIMIT 1"));
    EXPECT_DOUBLE_EQ(desat.toDouble(), c.valor);
    // Loaded again, it shows in the same form and its editor holds every digit.
    w->findChild<QToolButton*>(QStringLiteral("udAssAvall"))->click();
    EXPECT_EQ(w->cela(1, kColDeure), QString::fromLatin1(c.cela));
    w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click();
    w->setCelaActual(1, kColDeure);
    graella()->setFocus();
    QTest::mouseClick(graella()->viewport(), Qt::LeftButton, {},
                      graella()->visualRect(graella()->model()->index(0, kColDeure)).center());
    ASSERT_TRUE(w->editorObert());
    double v = 0;
    // The editor's text is parsed back rather than compared, so only its value counts here and not
    // its form.
    EXPECT_TRUE(llegirImport(editorText(), &v)) << editorText().toStdString();
    EXPECT_DOUBLE_EQ(v, c.valor);
    // Closes the editor without a commit before the next round starts a new entry.
    tecla(Qt::Key_Escape);
  }
}

TEST_F(FinestraAssentaments, SearchPicturesSitOverTheirColumns) {
  obrir();
  // Lets the pending layout and resize events run before positions are measured.
  QCoreApplication::processEvents();
  QTableWidget* g = graella();
  // The order matters: picture number i belongs to the column at index i of this list.
  const int columnes[] = {kColSubcompte, kColDescripcio, kColConcepte, kColProjecte};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    auto* p = w->findChild<QWidget*>(QStringLiteral("picBuscarS(%1)").arg(i));
    ASSERT_NE(p, nullptr);
    // The picture and the grid's viewport have different parents, so both positions are converted
    // to the window's coordinates before they are compared.
    const int x = p->mapTo(w, QPoint(0, 0)).x();
    const int inici =
        g->viewport()->mapTo(w, QPoint(g->columnViewportPosition(columnes[i]), 0)).x();
    EXPECT_GE(x, inici);
    EXPECT_LE(x + p->width(), inici + g->columnWidth(columnes[i]));
  }
}

TEST_F(FinestraAssentaments, ADateBoxLeftShowsNoSelection) {
  obrir();
  QCoreApplication::processEvents();
  ASSERT_TRUE(graella()->hasFocus());
  // Text selected in a box without the focus would look like the place where typing goes, so the
  // box must show none while the grid has it.
  EXPECT_FALSE(dataBox()->hasSelectedText());
  // Entered and left before its select-all has run.
  dataBox()->setFocus();
  graella()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_FALSE(dataBox()->hasSelectedText());
  dataBox()->setFocus();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dataBox()->hasSelectedText());
  graella()->setFocus();
  EXPECT_FALSE(dataBox()->hasSelectedText());
}

}  // namespace

namespace {

// In a whole-unit currency a typed fraction enters the line rounded: the
// lines, their totals, the balance the save checks and the posted totals
// are the same whole figures.
TEST_F(FinestraAssentaments, AWholeUnitCurrencyTakesTypedAmountsInWholeUnits) {
  // Set before the window opens, so every amount in this test is handled with no decimals.
  estat().DecimalsTreball = 0;
  obrir();
  dataBox()->setText(QStringLiteral("15/03/26"));
  graella()->setFocus();
  // Two expense lines of 100,4 each; the second takes its concept from the first. Unrounded, they
  // would match the credit of 200,8 typed below.
  teclejar(QStringLiteral("6000001\n100,4\n\nLLUM\n\n\n6000001\n100,4\n\n\n\n\n"));
  triat = QStringLiteral("5720001");
  teclejar(QStringLiteral("+\n200,8\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("100"));
  EXPECT_EQ(w->cela(2, kColDeure), QStringLiteral("100"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("201"));
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("200"));
  // Each line was rounded as it entered: 100 and 100 against 201. The balance comes from those
  // figures, so the entry is off by one and the save refuses it.
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("-1"));
  tecla(Qt::Key_F12);
  EXPECT_EQ(missatges.takeLast(),
            QStringLiteral("Tessimor: Per guardar l'assentament el saldo ha de ser zero."));
  EXPECT_EQ(apunts(), 0);
  // Balanced in what it shows, it is stored and posted as shown.
  w->setCelaActual(3, kColHaver);
  graella()->setFocus();
  // "C" replaces 201 with 200, the difference between the whole amounts shown.
  teclejar(QStringLiteral("C"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("200"));
  tecla(Qt::Key_F12);
  ASSERT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  EXPECT_EQ(data::valor(comptabilitat(),
                        QStringLiteral("SELECT group_concat(\"Deure\" || '/' || \"Haver\", ' ') "
                                       "FROM (SELECT * FROM \"Apunts\" ORDER BY \"Apunt\")"))
                .toString(),
            QStringLiteral("100.0/0.0 100.0/0.0 0.0/200.0"));
  EXPECT_EQ(saldo(QStringLiteral("600"), QStringLiteral("SD03")), 200.0);
  EXPECT_EQ(saldo(QStringLiteral("572"), QStringLiteral("SH03")), 200.0);
  // The invoice and template windows write their amounts through the same door.
  w->setCela(1, kColDeure, QStringLiteral("121,5"));
  // Written directly into the cell and not typed, the amount is rounded all the same, with a half
  // going up.
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("122"));
}

// The amount editor opens with the caret at the end and takes the standard
// editing keys, so a shown amount is replaced or corrected, not appended to.
TEST_F(FinestraAssentaments, TheAmountEditorTakesTheStandardEditingKeys) {
  obrir();
  w->setCela(1, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(1, kColDeure, QStringLiteral("3000"));
  const auto obrirCela = [&] {
    QTest::mouseClick(graella()->viewport(), Qt::LeftButton, {},
                      graella()->visualRect(graella()->model()->index(0, kColDeure)).center());
    ASSERT_TRUE(w->editorObert());
  };
  obrirCela();
  // The cell shows 3.000,00, but the editor drops the thousands point and the empty decimals. The
  // caret stands after the fourth and last character.
  EXPECT_EQ(editorText(), QStringLiteral("3000"));
  EXPECT_EQ(editor()->cursorPosition(), 4);
  tecla(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("3000"));
  teclejar(QStringLiteral("3500\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("3.500,00"));

  obrirCela();
  teclejar(QStringLiteral("9"));
  EXPECT_EQ(editorText(), QStringLiteral("35009"));
  // Undo takes back the 9 just typed and keeps the text the editor opened with.
  tecla(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(editorText(), QStringLiteral("3500"));
  // Two steps left from the end put the caret between 35 and 00, so Shift+Home selects "35" and
  // the 1 typed over it gives "100".
  tecla(Qt::Key_Left);
  tecla(Qt::Key_Left);
  tecla(Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("35"));
  teclejar(QStringLiteral("1"));
  EXPECT_EQ(editorText(), QStringLiteral("100"));
  // The caret stands after the 1, so Shift+End selects "00". The 7 replaces it and gives "17".
  tecla(Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("00"));
  teclejar(QStringLiteral("7\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("17,00"));
  EXPECT_EQ(label("lbSDeure"), QStringLiteral("17,00"));

  // Reached by keyboard, with no editor open: Ctrl+A opens it all selected.
  graella()->setFocus();
  w->setCelaActual(1, kColDeure);
  ASSERT_FALSE(w->editorObert());
  // Sent to the grid itself and not through the focused editor, since here it is the grid that has
  // to open the editor and select its text.
  QTest::keyClick(graella(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(w->editorObert());
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("17"));
  teclejar(QStringLiteral("3500\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("3.500,00"));

  // On a later line too: Ctrl+A never brings the line above's value.
  w->setFiles(3);
  w->setCela(2, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(2, kColHaver, QStringLiteral("3000"));
  graella()->setFocus();
  w->setCelaActual(2, kColHaver);
  QTest::keyClick(graella(), Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(w->editorObert());
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("3000"));
  teclejar(QStringLiteral("3500\n"));
  EXPECT_EQ(w->cela(2, kColHaver), QStringLiteral("3.500,00"));
  EXPECT_EQ(label("lbSHaver"), QStringLiteral("3.500,00"));
}

// An amount that reads as none is refused where it is typed; the cell never
// takes a figure the user did not type.
TEST_F(FinestraAssentaments, AnAmountThatIsNoneIsRefusedAndKeptToMend) {
  obrir();
  graella()->setFocus();
  teclejar(QStringLiteral("5720001\n"));
  ASSERT_EQ(w->columnaActual(), kColDeure);
  teclejar(QStringLiteral("1.2.3\n"));
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor: Ha de ser un valor numèric")});
  ASSERT_TRUE(w->editorObert());
  // The refused text is kept and selected, so the next key replaces it and the user can still
  // correct it with the arrows.
  EXPECT_EQ(editor()->selectedText(), QStringLiteral("1.2.3"));
  teclejar(QStringLiteral("12.5\n"));
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("12,50"));
  // Left by a click elsewhere, the cell keeps what it had.
  missatges.clear();
  w->setCelaActual(1, kColDeure);
  QTest::keyClick(graella(), Qt::Key_1);
  // With the 1 before it, the editor holds "1..2", which is no number.
  teclejar(QStringLiteral("..2"));
  ASSERT_TRUE(w->editorObert());
  // Losing the focus commits as Enter does, but a refusal here closes the editor instead of
  // keeping it open, and the cell goes on showing 12,50.
  dataBox()->setFocus();
  EXPECT_FALSE(w->editorObert());
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor: Ha de ser un valor numèric")});
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("12,50"));
}

// Amounts sit right, under their right-aligned totals; a concept of the 30
// characters the column takes shows whole.
TEST_F(FinestraAssentaments, AmountsAlignRightAndConceptsShowWhole) {
  obrir();
  w->setCela(1, kColDeure, QStringLiteral("12,5"));
  w->setCela(1, kColHaver, QStringLiteral("0"));
  for (int c : {kColDeure, kColHaver}) {
    EXPECT_TRUE(graella()->item(0, c)->textAlignment() & Qt::AlignRight) << c;
    EXPECT_TRUE(graella()->horizontalHeaderItem(c)->textAlignment() & Qt::AlignRight) << c;
  }
  const QFontMetrics fm(graella()->font());
  for (const char* concepte : {"MANTENIMENT MAQUINA (Fra 1234)", "IVA Fra 123456789 - 31/12/26"})
    EXPECT_GT(graella()->columnWidth(kColConcepte),
              fm.horizontalAdvance(QString::fromLatin1(concepte)))
        << concepte;
  // Every heading shows whole, also drawn bold over the current column, and
  // the lines fit the grid without scrolling.
  QFont negreta = graella()->horizontalHeader()->font();
  // Bold text is wider, so the headings are measured in bold to cover the current column as well.
  negreta.setBold(true);
  const QFontMetrics fmTitol(negreta);
  for (int c = 0; c < graella()->columnCount(); ++c) {
    if (graella()->isColumnHidden(c)) continue;
    const QString titol = graella()->horizontalHeaderItem(c)->text();
    // The 6 pixels leave some room around the heading, so one that only just fits does not pass.
    EXPECT_GT(graella()->columnWidth(c), fmTitol.horizontalAdvance(titol) + 6)
        << titol.toStdString();
  }
  // A scroll bar whose maximum is 0 has nothing to scroll: the visible columns fit in the width of
  // the grid.
  EXPECT_EQ(graella()->horizontalScrollBar()->maximum(), 0);
}

// A greyed type button does nothing, whether pressed or given a key.
TEST_F(FinestraAssentaments, TheDisabledCollectionsTypeButtonDoesNothing) {
  obrir();
  auto* c = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(2)"));
  ASSERT_FALSE(c->isEnabled());
  // The button is tried in every way a user or the code could press it: mouse, Space and click().
  QTest::mousePress(c, Qt::LeftButton);
  QTest::mouseRelease(c, Qt::LeftButton);
  QTest::keyClick(c, Qt::Key_Space);
  c->click();
  EXPECT_EQ(w->tipusAss(), QStringLiteral("N"));
  EXPECT_EQ(label("lbTipusA"), QStringLiteral("ASSENTAMENT PER DEFECTE"));
  EXPECT_FALSE(c->isChecked());
  EXPECT_TRUE(w->findChild<QToolButton*>(QStringLiteral("obTipusAss(0)"))->isChecked());
  EXPECT_TRUE(missatges.isEmpty());
}

// The type buttons are reached by Tab and pressed by Space; Tab passes the
// greyed one.
TEST_F(FinestraAssentaments, TheTypeButtonsTakeTheKeyboard) {
  obrir();
  // F12 saves from a type button too, once.
  w->setCela(1, kColSubcompte, QStringLiteral("5720001"));
  w->setCela(1, kColDeure, QStringLiteral("5"));
  w->setCela(1, kColConcepte, QStringLiteral("U"));
  w->setFiles(3);
  w->setCela(2, kColSubcompte, QStringLiteral("6000001"));
  w->setCela(2, kColHaver, QStringLiteral("5"));
  w->setCela(2, kColConcepte, QStringLiteral("U"));
  w->CalcularSumes();
  // F12 is sent to the focused widget, so this checks that the save also works when neither the
  // grid nor its editor has the focus.
  w->findChild<QToolButton*>(QStringLiteral("obTipusAss(0)"))->setFocus();
  tecla(Qt::Key_F12);
  // Two lines mean the entry was stored, and stored once, although the key passed through a button
  // first.
  EXPECT_EQ(apunts(), 2);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
  auto* n = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(0)"));
  auto* f = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(1)"));
  auto* p = w->findChild<QToolButton*>(QStringLiteral("obTipusAss(3)"));
  n->setFocus();
  ASSERT_TRUE(n->hasFocus());
  tecla(Qt::Key_Tab);
  // From button 0 to 1 and then straight to 3: the disabled button 2 is left out of the Tab order.
  EXPECT_TRUE(f->hasFocus());
  tecla(Qt::Key_Tab);
  EXPECT_TRUE(p->hasFocus());
  tecla(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(f->hasFocus());
  tecla(Qt::Key_Space);
  // The save left a blank entry, so the type may change, and Space has the same effect as a mouse
  // press.
  EXPECT_EQ(w->tipusAss(), QStringLiteral("F"));
  EXPECT_TRUE(f->isChecked());
  EXPECT_FALSE(n->isChecked());
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

class FinestraAssentamentsFactura : public FinestraAssentaments {
 protected:
  // The invoice window as it answers: accepted, its lines written with its
  // number; cancelled (no lines), the grid left alone.
  void SetUp() override {
    // The base set-up comes first, as it prepares the company and the message hooks. The opener
    // registered after it is undone by the inherited TearDown.
    FinestraAssentaments::SetUp();
    registrarFactures([this](QWidget* pare, const PeticioFactura& p) {
      peticions << p;
      if (liniesFactura.isEmpty()) return;
      // The opener receives a plain widget. The cast gives back the journal window that asked,
      // whose public methods the lines are written with.
      auto* a = qobject_cast<Assentaments*>(pare);
      ASSERT_TRUE(a);
      QList<QStringList> files;
      for (const auto& [subc, deure, haver] : liniesFactura) {
        // Every row has all the columns of a line, blank except for those set below.
        QStringList c(kColumnesLinia, QString());
        c[kColSubcompte] = QString::fromLatin1(subc);
        c[kColDeure] = QString::fromLatin1(deure);
        c[kColHaver] = QString::fromLatin1(haver);
        c[kColConcepte] = QStringLiteral("Fra 7 - 10/03/26");
        c[kColFactura] = QStringLiteral("7");
        files << c;
      }
      // The rows go in at the line the window is on when it opens the invoice, and the invoice
      // number is set after them.
      a->escriureLiniesFactura(a->filaActual(), files);
      a->setFactura(QStringLiteral("7"));
    });
  }
  // Sums up the grid as "number:subaccount" for each line, so one comparison checks order,
  // numbering and content. A trailing "4:" is a blank line that already has its number, and ":"
  // one that has none yet.
  QString subcomptes() const {
    QStringList r;
    for (int f = 1; f < w->files(); ++f) r << w->cela(f, kColAp) + u':' + w->cela(f, kColSubcompte);
    return r.join(u' ');
  }

  QList<PeticioFactura> peticions;
  // Subaccount, debit and credit as plain pointers, so they must come from string literals or
  // other text that outlives the call.
  QList<std::tuple<const char*, const char*, const char*>> liniesFactura;
};

// In an invoice entry the invoice writes the lines: a character typed in a
// cell it locks is refused with a word of what to do.
TEST_F(FinestraAssentamentsFactura, TypingWhereTheInvoiceWritesSaysWhy) {
  obrir();
  QTest::mousePress(w->findChild<QToolButton*>(QStringLiteral("obTipusAss(1)")), Qt::LeftButton);
  liniesFactura = {{"4300001", "121", "0"}, {"7000001", "0", "100"}, {"4770021", "0", "21"}};
  graella()->setFocus();
  // In an invoice entry, committing a customer's code is enough to open the invoice window, with
  // no "M" pressed.
  teclejar(QStringLiteral("4300001\n"));
  ASSERT_EQ(peticions.size(), 1);
  ASSERT_EQ(subcomptes(), QStringLiteral("1:4300001 2:7000001 3:4770021 4:"));
  w->setCelaActual(4, kColSubcompte);
  missatges.clear();
  teclejar(QStringLiteral("5"));
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor: En els assentaments de facturació "
                                                  "les línies les escriu la factura (tecla M). "
                                                  "Per afegir-hi altres línies, entreu "
                                                  "l'assentament com a normal (N) i obriu-hi la "
                                                  "factura amb la tecla M.")});
  EXPECT_EQ(w->cela(4, kColSubcompte), QString());
  EXPECT_FALSE(w->editorObert());
}

// The invoice replaces only its own lines: lines typed under its line stay.
TEST_F(FinestraAssentamentsFactura, AnAcceptedInvoiceKeepsTheEntrysOtherLines) {
  obrir();
  dataBox()->setText(QStringLiteral("10/03/26"));
  graella()->setFocus();
  teclejar(QStringLiteral("4300001\n\n\nFRA\n\n\n6000001\n5\n\nCOMISSIO\n\n\n"));
  teclejar(QStringLiteral("5720001\n\n5\n\n\n\n"));
  ASSERT_EQ(subcomptes(), QStringLiteral("1:4300001 2:6000001 3:5720001 :"));
  liniesFactura = {{"4300001", "121", "0"}, {"7000001", "0", "100"}, {"4770021", "0", "21"}};
  graella()->setFocus();
  teclejar(QStringLiteral("M"));
  ASSERT_EQ(peticions.size(), 1);
  // The customer's line gives way to the invoice's three, and the two typed lines move down to 4
  // and 5 with their amounts. Debits of 121 and 5 meet credits of 100, 21 and 5.
  EXPECT_EQ(subcomptes(), QStringLiteral("1:4300001 2:7000001 3:4770021 4:6000001 5:5720001 6:"));
  // Typed as a normal entry, it now holds an invoice: it is saved as one.
  EXPECT_EQ(w->tipusAss(), QStringLiteral("F"));
  EXPECT_EQ(w->cela(4, kColDeure), QStringLiteral("5,00"));
  EXPECT_EQ(w->cela(5, kColHaver), QStringLiteral("5,00"));
  EXPECT_EQ(w->filaActual(), 6);
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
  // Accepted again with fewer lines: its three give way to its two.
  liniesFactura = {{"4300001", "100", "0"}, {"7000001", "0", "100"}};
  teclejar(QStringLiteral("M"));
  ASSERT_EQ(peticions.size(), 2);
  // The request carries the number set by the first acceptance, so the window can open on the same
  // invoice.
  EXPECT_EQ(peticions[1].Factura, QStringLiteral("7"));
  EXPECT_EQ(subcomptes(), QStringLiteral("1:4300001 2:7000001 3:6000001 4:5720001 5:"));
  EXPECT_EQ(label("lbSaldo"), QStringLiteral("0,00"));
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

// The invoice window spreads its bases under distributions 1 to 3: a line
// typed in an invoice entry never takes one of them.
TEST_F(FinestraAssentamentsFactura, ATypedLineLeavesTheInvoicesDistributionNumbersFree) {
  estat().AmbCentresCost = true;
  QList<PeticioEntradaCC> repartides;
  registrarEntradaCC([&](QWidget*, RepartimentsAssentament& r, const PeticioEntradaCC& p) {
    repartides << p;
    // As the distribution window would, it fills the number it is asked for, with the whole amount
    // on one centre.
    r.posar(p.Row, {{QStringLiteral("CC1"), p.Subc, {}, 100, p.Impo, p.dat}});
  });
  resposta = QMessageBox::No;
  obrir();
  dataBox()->setText(QStringLiteral("10/03/26"));
  graella()->setFocus();
  teclejar(QStringLiteral("4300001\n\n\nFRA\n\n\n6000001\n5\n\nCOMISSIO\n\n\n"));
  ASSERT_EQ(w->cela(2, kColSubcompte), QStringLiteral("6000001"));
  ASSERT_EQ(repartides.size(), 1);
  EXPECT_GT(repartides[0].Row, 3);
  // The number on the line has to be the one the distribution was made under, as it is the only
  // link between the two.
  EXPECT_EQ(w->cela(2, kColNumeroCC), QString::number(repartides[0].Row));
}

// Enter on an invoice entry's code opens its invoice window again, as typing
// the code did, also after that window was cancelled.
TEST_F(FinestraAssentamentsFactura, EnterOnTheInvoiceCodeReopensTheInvoiceWindow) {
  obrir();
  QTest::mousePress(w->findChild<QToolButton*>(QStringLiteral("obTipusAss(1)")), Qt::LeftButton);
  graella()->setFocus();
  teclejar(QStringLiteral("4300001\n"));
  ASSERT_EQ(peticions.size(), 1);  // cancelled: no lines
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
  teclejar(QStringLiteral("\n"));
  EXPECT_EQ(peticions.size(), 2);
  EXPECT_EQ(peticions.last().Subc, QStringLiteral("4300001"));
  EXPECT_EQ(w->filaActual(), 1);
  EXPECT_EQ(w->columnaActual(), kColSubcompte);
}

// An invoice entry loaded again shows its invoice's number, whatever lines
// were typed above or below the invoice's own.
TEST_F(FinestraAssentamentsFactura, ALoadedInvoiceEntryShowsItsInvoiceAmongTypedLines) {
  Assentament a;
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  a.Data = QDate(2026, 3, 10);
  // Two lines belong to invoice 7 and two do not. The number shown has to come from the lines that
  // carry one, wherever they stand.
  a.Linies = {linia("4300001", 121, 0, "Fra 7"), linia("7000001", 0, 121, "Fra 7"),
              linia("6000001", 5, 0, "COMISSIO"), linia("5720001", 0, 5, "COMISSIO")};
  a.Linies[0].Factura = a.Linies[1].Factura = 7;
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), a).ok());
  obrir();
  w->carregarNumero(1);
  EXPECT_EQ(label("lbFactura"), QStringLiteral("7"));
  EXPECT_EQ(w->tipusAss(), QStringLiteral("F"));
  // A plain entry loaded after it shows none.
  Assentament n;
  n.Data = QDate(2026, 3, 11);
  n.Linies = {linia("6000001", 5, 0, "U"), linia("5720001", 0, 5, "U")};
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), n).ok());
  w->carregarNumero(2);
  // "0" is how the label shows that there is no invoice. A 7 left here would belong to the entry
  // loaded before.
  EXPECT_EQ(label("lbFactura"), QStringLiteral("0"));
}

// The entry of an invoice whose due items the portfolio has settled is
// deleted only when the user agrees, told what stays; its date stays.
TEST_F(FinestraAssentamentsFactura, AnInvoiceWithSettledDueItemsAsksBeforeItsEntryGoes) {
  Assentament a;
  a.Tipus = QStringLiteral("F");
  a.FacturaClient = true;
  a.Data = QDate(2026, 3, 10);
  a.Linies = {linia("4300001", 121, 0, "Fra 7"), linia("7000001", 0, 121, "Fra 7")};
  a.Linies[0].Factura = a.Linies[1].Factura = 7;
  ASSERT_TRUE(::DesarAssentament(ContextAssentaments::deEstat(), a).ok());
  // Stores a settled due item of invoice 7 in the invoicing database, with the same company,
  // number and date as the entry's invoice. This is what makes the date fixed and the deletion ask
  // again.
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral(
          "INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", "
          "\"DataFactura\", \"Venciment\", \"FacturaClient\", \"Cobrada/Pagada\", "
          "\"Comptabilitzat\", \"Descomptat\") VALUES (1, 7, 0, '2026-03-10', 1, 1, 1, 1, "
          "0)")));
  QList<int> respostes;
  setRespostesMissatge([&](const QString& titol, const QString& text) {
    missatges << titol + QStringLiteral(": ") + text;
    return respostes.isEmpty() ? int(QMessageBox::Yes) : respostes.takeFirst();
  });
  obrir();
  w->carregarNumero(1);
  // A new date is refused with the invoice window's words.
  w->findChild<QToolButton*>(QStringLiteral("btEditar"))->click();
  // Only the date changes, within the same month and year, so the settled item is the one reason
  // for the refusal.
  dataBox()->setText(QStringLiteral("20/03/26"));
  missatges.clear();
  accio("Guardar")->trigger();
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor: ") + kVencimentsLiquidats});
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT DISTINCT \"Data\" FROM "
                                                        "\"Apunts\""))
                .toString(),
            QStringLiteral("2026-03-10"));
  // The focus goes to the box that has to be put right.
  EXPECT_TRUE(dataBox()->hasFocus());

  w->carregarNumero(1);
  missatges.clear();
  // The first Yes agrees to delete the entry, and No then answers the question about the settled
  // item. Both lines must still be stored.
  respostes = {QMessageBox::Yes, QMessageBox::No};
  accio("Esborrar")->trigger();
  EXPECT_EQ(missatges, (QStringList{QStringLiteral("Tessimor: Segur d'esborrar l'assentament '1'?"),
                                    QStringLiteral("Tessimor: ") + kPreguntaEsborrarLiquidada}));
  EXPECT_EQ(apunts(), 2);
  respostes = {QMessageBox::Yes, QMessageBox::Yes};
  accio("Esborrar")->trigger();
  EXPECT_EQ(apunts(), 0);
  // The entry is gone, but its settled due item stays in the portfolio.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\"")).toInt(),
            1);
}

}  // namespace
