// The keyboard of the windows inside the main window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <tuple>

#include "data/BaseDades.h"
#include "journal/EntradaCC.h"
#include "shell/Comu.h"
#include "shell/Estat.h"
#include "shell/Estil.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "shell/Teclat.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

// A child window with a text box and the two buttons of most windows.
struct Filla {
  // Goes null by itself once the widget is destroyed, so a test can ask whether the window is
  // still there. The three raw pointers below belong to the same window and get no such warning:
  // they may be used only while it lives.
  QPointer<QWidget> w;
  QLineEdit* text;
  QPushButton* acceptar;
  QPushButton* cancelar;
  // Counts rather than flags, so that a key that pressed a button twice would fail a test
  // expecting 1.
  int acceptades = 0;
  int cancelades = 0;
};

// Gives each test a company, a loaded main window that is active, and code in place of the user
// wherever a message would need an answer. Tests then open windows, send keys through the focus
// widget and look at what closed, what was counted and whether a menu dropped down.
class Teclat : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVES"));
    estat().Historic = u'N';
    setPasClau([] { return true; });
    // Messages are answered No and their text kept in `missatges_`. A test can so check which
    // question was asked, and that a window stays open when its question is refused.
    setRespostesMissatge([this](const QString&, const QString& text) {
      missatges_ << text;
      return int(QMessageBox::No);
    });
    // Built after the hooks above, so a message raised while the window is created or loaded
    // already finds its answer.
    principal_ = std::make_unique<MDIPrincipal>();
    principal_->Carregar();
    principal_->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // tests start from it. A fatal failure here keeps the test body from running at all.
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal_.get()));
  }
  void TearDown() override {
    // The order matters. The window goes first, while the hooks still answer for it; the message
    // hook holds `this` and has to be gone before the fixture is. Deletions left to deleteLater()
    // are then run before the base class takes down what it set up.
    principal_.reset();
    setRespostesMissatge({});
    setPasClau({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    BaseDadesTest::TearDown();
  }

  // Opens a child window through MostrarFilla, which may change the captions passed in:
  // "&Eliminar" next to "&Editar" comes back as "E&liminar". The caller has to keep the result for
  // as long as the buttons can be clicked.
  std::unique_ptr<Filla> obrirFilla(const QString& acceptar, const QString& cancelar) {
    auto f = std::make_unique<Filla>();
    f->w = new QWidget;
    f->w->setWindowTitle(QStringLiteral("Filla"));
    auto* capa = new QVBoxLayout(f->w);
    f->text = new QLineEdit(f->w);
    f->acceptar = new QPushButton(acceptar, f->w);
    f->cancelar = new QPushButton(cancelar, f->w);
    capa->addWidget(f->text);
    capa->addWidget(f->acceptar);
    capa->addWidget(f->cancelar);
    // The lambdas hold the address of the heap object, which stays the same when the unique_ptr is
    // handed to the caller. A pointer to the local `f` would dangle after the return.
    Filla* p = f.get();
    QObject::connect(f->acceptar, &QPushButton::clicked, [p] { ++p->acceptades; });
    QObject::connect(f->cancelar, &QPushButton::clicked, [p] { ++p->cancelades; });
    MostrarFilla(f->w);
    f->text->setFocus();
    QCoreApplication::processEvents();
    return f;
  }

  // Sends the key where a keyboard would, to the widget that has the focus, so its window and the
  // menu bar take part in deciding who gets it. The assertion leaves this function only: the
  // calling test goes on after a failure and runs its own checks.
  static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, k, m);
    // This does not carry out deleteLater(). Tests that expect a window to be gone therefore send
    // the DeferredDelete events themselves after the key.
    QCoreApplication::processEvents();
  }

  static bool menuObert() {
    // The active popup may also be the list of a combo box, so the cast lets only a real menu
    // count.
    QWidget* p = QApplication::activePopupWidget();
    return p && qobject_cast<QMenu*>(p);
  }

  // The buttons Tab reaches from the focus, going once round the window.
  static QSet<QWidget*> botonsAmbTab(QWidget* finestra) {
    // Starts with the widget that has the focus and stops when Tab leaves the window or comes back
    // to the start; with a text box and buttons A and B, the third Tab is back at the box and the
    // result is {A, B}. The limit of 80 ends a walk that circles without meeting its start again.
    // The focus may end up outside the window, so callers check it before the next key.
    QSet<QWidget*> r;
    QWidget* inici = QApplication::focusWidget();
    for (int i = 0; i < 80 && QApplication::focusWidget(); ++i) {
      QWidget* f = QApplication::focusWidget();
      if (!finestra->isAncestorOf(f)) break;
      if (qobject_cast<QAbstractButton*>(f)) r.insert(f);
      QTest::keyClick(f, Qt::Key_Tab);
      QCoreApplication::processEvents();
      if (QApplication::focusWidget() == inici) break;
    }
    return r;
  }

  std::unique_ptr<MDIPrincipal> principal_;
  // Filled by the message hook in the order the messages come. Tests empty it just before the step
  // they examine, so that earlier messages do not enter the comparison.
  QStringList missatges_;
  tessimor::test::AvisosQt avisos_;
};

TEST_F(Teclat, MnemonicsOfTheActiveChildWinOverTheMenuBar) {
  // "&Arxiu" and "Treballs &Anuals" share the letter with "&Acceptar".
  auto f = obrirFilla(QStringLiteral("&Acceptar"), QStringLiteral("&Cancelar"));
  ASSERT_TRUE(f->text->hasFocus());
  tecla(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(f->acceptades, 1);
  EXPECT_FALSE(menuObert());
  // Enter that follows stays in the window.
  f->text->setFocus();
  // The focus is back in the text box, so this Enter does not land on the button pressed by Alt+A.
  // An active but closed menu bar would open a menu on it.
  tecla(Qt::Key_Return);
  EXPECT_FALSE(menuObert());
  EXPECT_TRUE(f->w);
  tecla(Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(f->cancelades, 1);
  // A letter the window does not use is still the menu bar's.
  f->text->setFocus();
  // Neither "Acceptar" nor "Cancelar" has a U, so whichever letters the window gives its buttons,
  // this one stays free for the menu bar.
  tecla(Qt::Key_U, Qt::AltModifier);
  EXPECT_TRUE(menuObert());
  // An open popup takes the keys that follow and would outlive the check, so it is closed before
  // the test ends.
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

TEST_F(Teclat, EscapePressesTheCancelOrCloseButtonAndEnterPressesTheFocusedButton) {
  struct Cas {
    const char* acceptar;
    const char* cancelar;
  };
  // The way out is called Cancelar, Tancar or Sortir, with and without a mnemonic of its own, and
  // Escape has to find it in all three. The buttons only count their clicks, so the window is
  // still open for the Enter check.
  for (const Cas& c :
       {Cas{"Acceptar", "Cancelar"}, Cas{"&Acceptar", "&Tancar"}, Cas{"Imprimir", "&Sortir"}}) {
    SCOPED_TRACE(c.cancelar);
    auto f = obrirFilla(QString::fromUtf8(c.acceptar), QString::fromUtf8(c.cancelar));
    tecla(Qt::Key_Escape);
    EXPECT_EQ(f->cancelades, 1);
    EXPECT_EQ(f->acceptades, 0);
    f->acceptar->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(f->acceptades, 1);
    // Deleted while `f` still exists, because the buttons' lambdas write into it. The next case
    // then opens its window without this one beside it.
    delete f->w.data();
  }
}

TEST_F(Teclat, YearEndWindowAnswersAltCAndEscape) {
  // The window is opened anew for each key, since the first round has to close it.
  for (Qt::Key k : {Qt::Key_C, Qt::Key_Escape}) {
    executarMenu(QStringLiteral("&Regularització, Tancament i Inici"));
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = principal_->area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QPointer<QWidget> w = sub->widget();
    ASSERT_EQ(w->objectName(), QStringLiteral("TFiAny"));
    // isAncestorOf() is false for null too, so this covers both no focus at all and a focus left
    // elsewhere, such as in the main window. Without it the key could go to a widget outside the
    // window being tested.
    if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
    tecla(k, k == Qt::Key_C ? Qt::AltModifier : Qt::NoModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A closed window may be hidden or already destroyed. The QPointer lets one expression accept
    // both without touching a dead widget.
    EXPECT_FALSE(w && w->isVisible()) << "key " << k;
    EXPECT_FALSE(menuObert());
  }
}

}  // namespace

namespace {

TEST_F(Teclat, RecordWindowsAreLeftWithEscapeAndConfirmedWithEnterOnAcceptar) {
  for (const char* nom : {"Subcomptes", "Departaments", "Projectes", "CentresCost", "Conceptes"}) {
    SCOPED_TRACE(nom);
    bool tancada = false;
    // The handler is set before Engegar because `tancada` is read as soon as Engegar returns. It
    // starts as false, so a window that never appears fails the check just as one that ignores
    // Escape does.
    tessimor::test::quanModal([&](QWidget* w) {
      QWidget* focus = w->focusWidget() ? w->focusWidget() : w;
      QTest::keyClick(focus, Qt::Key_Escape);
      // Read straight after the key, with no events processed in between: Escape has to hide the
      // window within the key press itself.
      tancada = !w->isVisible();
    });
    auto r = crearFinestraRegistre(QString::fromLatin1(nom), principal_.get());
    ASSERT_NE(r, nullptr);
    r->Engegar(true, QString());
    EXPECT_TRUE(tancada);
  }
  // Acceptar reached with the keyboard takes Enter.
  bool acceptada = false;
  // Both boxes are filled before Enter so that the record has a code and a description. The focus
  // is put on the button itself here; Enter on other controls is the matter of a later test.
  tessimor::test::quanModal([&](QWidget* w) {
    w->findChild<QLineEdit*>(QStringLiteral("teCodi"))->setText(QStringLiteral("007"));
    w->findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->setText(QStringLiteral("VENDES"));
    auto* b = w->findChild<QPushButton*>(QStringLiteral("btAceptar"));
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
    acceptada = !w->isVisible();
  });
  crearFinestraRegistre(QStringLiteral("Departaments"), principal_.get())->Engegar(true, QString());
  EXPECT_TRUE(acceptada);
}

}  // namespace

namespace {

TEST_F(Teclat, CompanyChooserFromTheMenuTakesTheKeyboard) {
  principal_->setFocus();
  executarMenu(QStringLiteral("Especi&ficar empresa"));
  // Several rounds, because work queued in one of them, such as a zero timer started by another,
  // may not run until the next. The focus is examined only when such a chain has had time to
  // finish.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), QString::fromUtf8("BotóTriar"));
}

}  // namespace

namespace {

TEST_F(Teclat, JournalCommandsHaveKeysAndKeepTheirCaptions) {
  executarMenu(QStringLiteral("&Assentaments"));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QPointer<QWidget> w = principal_->area()->activeSubWindow()->widget();
  ASSERT_EQ(w->objectName(), QStringLiteral("Assentaments"));
  // Each caption draws its key's letter underlined.
  for (const auto& [clau, tecla, dibuix] :
       {std::tuple{"Editar", "Alt+E", "&Editar"}, std::tuple{"Esborrar", "Alt+B", "Es&borrar"},
        std::tuple{"Anular", "Alt+N", "A&nular"}, std::tuple{"Sortir", "Alt+S", "&Sortir"}}) {
    // The same word is the action's object name and its expected text, so a "&" slipped into the
    // text would fail. The underline comes from RotulAmbTecla instead: "Esborrar" with Alt+B gives
    // "Es&borrar".
    auto* a = w->findChild<QAction*>(QString::fromLatin1(clau));
    ASSERT_NE(a, nullptr) << clau;
    EXPECT_EQ(a->text(), QString::fromLatin1(clau));
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(tecla))) << clau;
    EXPECT_EQ(RotulAmbTecla(a->text(), a), QString::fromLatin1(dibuix));
  }
  // Every toolbar command with a key shows it; a caption's own "&" stays one.
  for (QToolButton* b : w->findChildren<QToolButton*>()) {
    QAction* a = b->defaultAction();
    if (!a || a->shortcut().isEmpty()) continue;
    EXPECT_TRUE(RotulAmbTecla(b->text(), a).contains(u'&')) << b->text().toStdString();
  }
  // Two kinds of "&" meet here. The one in the caption is doubled so that it is drawn as a
  // character, and a single one is then put before the key's letter: P, "&&", "&", G. Without a
  // shortcut there is no letter to mark and "Anular" comes back as it was.
  QAction prova(QStringLiteral("P&G"));
  prova.setShortcut(QKeySequence(QStringLiteral("Alt+G")));
  EXPECT_EQ(RotulAmbTecla(QStringLiteral("P&G"), &prova), QStringLiteral("P&&&G"));
  prova.setShortcut({});
  EXPECT_EQ(RotulAmbTecla(QStringLiteral("Anular"), &prova), QStringLiteral("Anular"));
  // "&Sobre ..." of the menu bar shares Alt+S: the window's command wins,
  // also while nothing has the focus (as a dialog closing may leave it).
  ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
  QApplication::focusWidget()->clearFocus();
  ASSERT_EQ(QApplication::focusWidget(), nullptr);
  // Sent to the main window directly, because `tecla` needs a focus widget and here there is
  // deliberately none.
  QTest::keyClick(principal_.get(), Qt::Key_S, Qt::AltModifier);
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w && w->isVisible());
  EXPECT_FALSE(menuObert());
}

TEST_F(Teclat, EscapeInTheJournalLeavesTheCellThenTheWindowAskingFirst) {
  executarMenu(QStringLiteral("&Assentaments"));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QPointer<QWidget> w = principal_->area()->activeSubWindow()->widget();
  auto* graella = w->findChild<QWidget*>(QStringLiteral("gdLinies"));
  ASSERT_TRUE(graella->hasFocus());
  // A typed code: the editor is open over the cell.
  tecla(Qt::Key_5);
  QWidget* editor = w->findChild<QWidget*>(QStringLiteral("Text"));
  ASSERT_TRUE(editor && editor->hasFocus());
  tecla(Qt::Key_Escape);  // the code is checked as it is left
  EXPECT_TRUE(graella->hasFocus());
  EXPECT_TRUE(w && w->isVisible());
  // The entry has changes: Sortir's question, answered No, keeps it.
  missatges_.clear();
  tecla(Qt::Key_Escape);
  EXPECT_EQ(missatges_, QStringList{QString::fromUtf8("Està segur de sortir sense gravar?")});
  EXPECT_TRUE(w && w->isVisible());
  // The part below needs a journal without changes, so the changed one is closed and its pending
  // deletion run before the menu opens another.
  principal_->area()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Untouched, it leaves at once.
  executarMenu(QStringLiteral("&Assentaments"));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  w = principal_->area()->activeSubWindow()->widget();
  missatges_.clear();
  tecla(Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w && w->isVisible());
  EXPECT_TRUE(missatges_.isEmpty());
}

TEST_F(Teclat, TheJournalOpensWithTheFocusInItsGrid) {
  executarMenu(QStringLiteral("&Assentaments"));
  // The menu that ran the command hands the focus back to the main window.
  principal_->setFocus();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), QStringLiteral("gdLinies"));
  auto* data = principal_->findChild<QLineEdit*>(QStringLiteral("teData"));
  ASSERT_NE(data, nullptr);
  // A line edit selects its text when the focus enters it by Tab or a shortcut. Selected text in
  // the date box would show that the focus had been there on its way to the grid.
  EXPECT_FALSE(data->hasSelectedText());
}

TEST_F(Teclat, EveryWindowIsAcceptedWithTabAndEnterAndLeftWithEscape) {
  struct Cas {
    const char* menu;
    const char* acceptar;  // the button that does the window's work
  };
  for (const Cas& c :
       {Cas{"Llibre &Diari", "Acceptar"}, Cas{"Balanç de &Sumes i Saldos", "Acceptar"},
        Cas{"Balanç de Situació (Actiu/Passiu)", "Acceptar"},
        Cas{"&Resums per Centres de Cost", "Acceptar"}, Cas{"Llistat Factures &Vendes", "Acceptar"},
        Cas{"Control de &Cartera", "Marcar"},
        Cas{"&Regularització, Tancament i Inici", "&Acceptar"},
        Cas{"Passar dades a històric", "Passar dades a Històric"},
        Cas{"Assistent per llistats personalitzats", "Següent >>"},
        Cas{"&Buscar Assentaments", "&Filtrar"}, Cas{"&Opcions ...", "Acceptar"},
        Cas{"Copia de seguretat", "Copiar"}}) {
    SCOPED_TRACE(c.menu);
    ASSERT_TRUE(executarMenu(QString::fromUtf8(c.menu)));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QMdiSubWindow* sub = principal_->area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QPointer<QWidget> w = sub->widget();
    ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
    QAbstractButton* acceptar = nullptr;
    // Captions are compared without "&", since a mnemonic may be added or moved when the window is
    // shown: "&Acceptar" and "Acceptar" are the same button. isVisibleTo() leaves out buttons on
    // hidden pages; if several match, the last one found is used.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(w) &&
          QString(b->text()).remove(u'&') == QString(QString::fromUtf8(c.acceptar)).remove(u'&'))
        acceptar = b;
    ASSERT_NE(acceptar, nullptr);
    EXPECT_TRUE(botonsAmbTab(w).contains(acceptar));
    // Escape from a box of the window leaves it.
    if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
    tecla(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w && w->isVisible());
    // Does nothing when Escape worked. If it did not, the window left open would otherwise still
    // be there for the next case.
    principal_->area()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The record windows: Tab reaches "Acceptar".
  for (const char* nom : {"Subcomptes", "Departaments", "CentresCost", "Conceptes"}) {
    SCOPED_TRACE(nom);
    bool arribat = false;
    tessimor::test::quanModal([&](QWidget* d) {
      if (!d->isAncestorOf(QApplication::focusWidget())) d->nextInFocusChain()->setFocus();
      // A dialog without "btAceptar" gives a null pointer here, and the set never holds null, so
      // it counts as not reached.
      arribat =
          botonsAmbTab(d).contains(d->findChild<QAbstractButton*>(QStringLiteral("btAceptar")));
      // Ends the dialog after the walk, so that Engegar can return and `arribat` be read.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    crearFinestraRegistre(QString::fromLatin1(nom), principal_.get())->Engegar(true, QString());
    EXPECT_TRUE(arribat);
  }
  // The distribution of a line: Escape closes the cell editor, then leaves.
  RepartimentsAssentament reps;
  bool tancada = false;
  tessimor::test::quanModal([&](QWidget* d) {
    // Two Escapes at most: one for the open cell editor and one for the window. If the window is
    // gone after the first, the loop stops before sending a key to a hidden dialog.
    for (int i = 0; i < 2 && d->isVisible(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QCoreApplication::processEvents();
    }
    tancada = !d->isVisible();
  });
  EntradaCC::Obrir(reps, 1, QStringLiteral("6000001"), QStringLiteral("COMPRES"), 200,
                   QDate(2026, 2, 15), principal_.get());
  EXPECT_TRUE(tancada);
}

TEST_F(Teclat, ListWindowsTakeTheirCommandsAndEnterFromTheKeyboard) {
  // Puts one row in the table, so that the last part of the test has a row to press Enter on.
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("INSERT INTO \"Departaments\" VALUES "
                                                             "(1, 'ADM', 'ADMIN')")));
  for (const char* menu : {"&Departaments", "Manteniment &Pla Comptable", "&Masses Patrimonials"}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(executarMenu(QString::fromUtf8(menu)));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QPointer<QWidget> w = principal_->area()->activeSubWindow()->widget();
    for (const auto& [clau, tecla] :
         {std::pair{"Afegir", "Alt+A"}, std::pair{"Editar", "Alt+E"},
          std::pair{"Esborrar", "Alt+B"}, std::pair{"Sortir", "Alt+S"}}) {
      auto* a = w->findChild<QAction*>(QString::fromLatin1(clau));
      ASSERT_NE(a, nullptr) << clau;
      EXPECT_EQ(a->text(), QString::fromLatin1(clau));
      EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(tecla))) << clau;
    }
    // Alt+A is "&Arxiu" on the menu bar too: the window's command wins.
    QString obert;
    // Answers the dialog that Alt+A opens: its name is noted as proof that it appeared, and Escape
    // closes it. An empty `obert` after the key means that no dialog came up.
    tessimor::test::quanModal([&](QWidget* d) {
      obert = d->objectName();
      QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
    });
    // Needed before both keys: once the dialog has closed, the active window and the focus may not
    // be back in the list. The focus is moved only when it is outside the window, so a control
    // that already has it keeps it.
    const auto enfocar = [&] {
      QApplication::setActiveWindow(principal_.get());
      if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
      QCoreApplication::processEvents();
    };
    enfocar();
    tecla(Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(obert.isEmpty());
    EXPECT_FALSE(menuObert());
    // If the menu bar did win, its open menu would swallow the Alt+S below and hide what that key
    // does.
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    enfocar();
    tecla(Qt::Key_S, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w && w->isVisible());
  }
  // Enter on a row edits it, as a double click does.
  ASSERT_TRUE(executarMenu(QStringLiteral("&Departaments")));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  auto* graella = principal_->area()->activeSubWindow()->widget()->findChild<QTableView*>(
      QStringLiteral("gdlTaula"));
  ASSERT_NE(graella, nullptr);
  graella->setFocus();
  // Enter works on the current cell, so one is chosen explicitly: first row, second column. The
  // handler must be in place before the key, since the dialog opens from within it.
  graella->setCurrentIndex(graella->model()->index(0, 1));
  QString titol;
  tessimor::test::quanModal([&](QWidget* d) {
    titol = d->windowTitle();
    QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape);
  });
  QTest::keyClick(graella, Qt::Key_Return);
  EXPECT_FALSE(titol.isEmpty());
}

}  // namespace

namespace {

// The controls of `w` that show a caption a mnemonic could be given to.
QList<QWidget*> controlsAmbRotul(QWidget* w) {
  QList<QWidget*> r;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    // Tool buttons are left out because their letters come from their actions and are checked
    // apart. Names starting with "qt_" are those Qt gives to inner parts of its own widgets, which
    // the window does not caption.
    if (qobject_cast<QToolButton*>(b) || b->objectName().startsWith(QLatin1String("qt_"))) continue;
    if (!b->isVisibleTo(w) || !b->isEnabled()) continue;
    bool lletra = false;
    // One plain letter or digit is enough: "Següent >>" counts through its S, while ">>" alone has
    // nothing to underline. Accented letters are above 127 and do not count.
    for (QChar c : b->text()) lletra = lletra || (c.isLetterOrNumber() && c.unicode() < 128);
    if (lletra) r << b;
  }
  return r;
}

// The letters the mnemonics and command keys of `w` take, shown or not.
QSet<QChar> lletresPreses(QWidget* w) {
  QSet<QChar> r;
  // Takes a key only if its first stroke is a letter with Alt and nothing else; Ctrl+S or
  // Alt+Shift+B leave the letter free. Letters are kept in upper case, so callers have to look
  // them up with toUpper().
  const auto afegir = [&r](const QKeySequence& s) {
    if (!s.isEmpty() && s[0].keyboardModifiers() == Qt::AltModifier)
      r.insert(QChar(s[0].key()).toUpper());
  };
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    // "E&liminar" gives Alt+L and so adds L; a caption without "&" gives an empty sequence, which
    // `afegir` skips. Hidden and disabled buttons are included, as are the tabs below, because
    // they hold their letters too.
    afegir(QKeySequence::mnemonic(b->text()));
    if (auto* e = qobject_cast<QToolButton*>(b); e && e->defaultAction())
      for (const QKeySequence& s : e->defaultAction()->shortcuts()) afegir(s);
  }
  for (QTabBar* t : w->findChildren<QTabBar*>())
    for (int i = 0; i < t->count(); ++i) afegir(QKeySequence::mnemonic(t->tabText(i)));
  return r;
}

TEST_F(Teclat, EveryChildWindowHasOneMnemonicAControlAndKeepsItsLettersFromTheMenuBar) {
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("INSERT INTO \"Departaments\" VALUES "
                                                             "(1, 'ADM', 'ADMIN')")));
  for (const char* menu : {"&Entrada i Edició",
                           "Manteniment &Pla Comptable",
                           "&Masses Patrimonials",
                           "&Assentaments",
                           "Llibre &Diari",
                           "Control de &Cartera",
                           "Llibre &Major",
                           "Balanç de &Sumes i Saldos",
                           "Balanç de Situació (Actiu/Passiu)",
                           "Balanç d'Explotació (Pèrdues/Guanys)",
                           "&Regularització, Tancament i Inici",
                           "Balanç de &Situació Anual",
                           "Balanç d'&Explotació Anual",
                           "&Departaments",
                           "&Projectes",
                           "&Centres de Cost",
                           "&Resums per Centres de Cost",
                           "Llistat Factures &Vendes",
                           "Llistat Factures &Compres",
                           "Llibre d'&Ingressos",
                           "Llibre de &Despeses",
                           "Assentaments &Patro",
                           "Regenerador de &Balanços",
                           "Regenerador d'&Assentaments",
                           "&Buscar Assentaments",
                           "Passar dades a històric",
                           "&Opcions ...",
                           "Copia de seguretat",
                           "Assistent per llistats personalitzats",
                           "Configuració"}) {
    SCOPED_TRACE(menu);
    ASSERT_TRUE(executarMenu(QString::fromUtf8(menu)));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QMdiSubWindow* sub = principal_->area()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    QWidget* w = sub->widget();
    if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(w->isAncestorOf(focus));
    for (QWidget* c : controlsAmbRotul(w)) {
      const QString text = qobject_cast<QAbstractButton*>(c)->text();
      const QKeySequence m = QKeySequence::mnemonic(text);
      // A control may go without a mnemonic only when there was none left to give. A caption "No"
      // passes if both N and O are taken in this window; if O were free, the check on that letter
      // would fail.
      if (m.isEmpty()) {
        // Only where every letter of the caption is another control's.
        for (QChar l : text) {
          if (l.isLetterOrNumber() && l.unicode() < 128) {
            EXPECT_TRUE(lletresPreses(w).contains(l.toUpper()))
                << "no mnemonic: " << text.toStdString();
          }
        }
        continue;
      }
      // The letter is the control's alone, and it is the window's, not the menu bar's.
      EXPECT_EQ(ControlMnemonic(w, m[0]), c) << text.toStdString();
      QKeyEvent sobre(QEvent::ShortcutOverride, m[0].key(), Qt::AltModifier);
      QCoreApplication::sendEvent(focus, &sobre);
      EXPECT_TRUE(sobre.isAccepted()) << text.toStdString();
    }
    // The toolbar's commands answer a key of theirs, before the menu bar.
    for (QToolButton* b : w->findChildren<QToolButton*>()) {
      QAction* a = b->defaultAction();
      // Buttons without an action, hidden in the window, disabled or without a caption are passed
      // over, as no key is expected of them.
      if (!a || !b->isVisibleTo(w) || !a->isEnabled() || a->text().isEmpty()) continue;
      const QKeySequence k = a->shortcut();
      // Any key that is not Alt with a letter counts as having none here, since it would give no
      // letter to underline. The same rule then applies as for the captions above.
      if (k.isEmpty() || k[0].keyboardModifiers() != Qt::AltModifier) {
        // Only where every letter of the caption is taken.
        for (QChar l : QString(a->text()).remove(u'&')) {
          if (l.isLetterOrNumber() && l.unicode() < 128) {
            EXPECT_TRUE(lletresPreses(w).contains(l.toUpper()))
                << "no key: " << a->text().toStdString();
          }
        }
        continue;
      }
      EXPECT_EQ(ControlMnemonic(w, k[0]), b) << a->text().toStdString();
      QKeyEvent sobre(QEvent::ShortcutOverride, k[0].key(), Qt::AltModifier);
      QCoreApplication::sendEvent(focus, &sobre);
      EXPECT_TRUE(sobre.isAccepted()) << a->text().toStdString();
    }
    EXPECT_FALSE(menuObert());
    // Tool buttons follow their own handling: the journal's type buttons
    // change the type only through its rules, never by a letter of theirs.
    for (QToolButton* b : w->findChildren<QToolButton*>()) {
      if (b->objectName().startsWith(QLatin1String("obTipusAss"))) {
        EXPECT_FALSE(b->text().contains(u'&')) << b->text().toStdString();
      }
    }
    principal_->area()->closeAllSubWindows();
    // Runs the deletions now, so that windows do not pile up over the list and the next one is
    // examined without the earlier ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(Teclat, AltAInTheSalesListPressesItsAcceptarAndOpensNoMenu) {
  ASSERT_TRUE(executarMenu(QStringLiteral("Llistat Factures &Vendes")));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QWidget* w = principal_->area()->activeSubWindow()->widget();
  auto* acceptar = w->findChild<QPushButton*>(QStringLiteral("btAceptar"));
  ASSERT_NE(acceptar, nullptr);
  EXPECT_EQ(QKeySequence::mnemonic(acceptar->text()), QKeySequence(QStringLiteral("Alt+A")));
  // The letter must be unique among all buttons of the window, hidden ones too, not merely present
  // on "btAceptar".
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b != acceptar)
      EXPECT_NE(QKeySequence::mnemonic(b->text()), QKeySequence(QStringLiteral("Alt+A")))
          << b->text().toStdString();
  // Counted instead of printed.
  QObject::disconnect(acceptar, &QPushButton::clicked, nullptr, nullptr);
  int premuts = 0;
  QObject::connect(acceptar, &QPushButton::clicked, [&] { ++premuts; });
  if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
  tecla(Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(premuts, 1);
  EXPECT_FALSE(menuObert());
  if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

TEST_F(Teclat, SharedLettersAreMovedAndCaptionsWithoutOneGetOne) {
  // The first button keeps its E. The second wants the same letter and moves to the next one in
  // its caption that is free, L.
  auto f = obrirFilla(QStringLiteral("&Editar"), QStringLiteral("&Eliminar"));
  EXPECT_EQ(f->acceptar->text(), QStringLiteral("&Editar"));
  EXPECT_EQ(f->cancelar->text(), QStringLiteral("E&liminar"));
  // Letters are shared out per window, and a caption without "&" gets one too. "Acceptar" takes A,
  // so "Anul·lar" has to go on to its N.
  auto g = obrirFilla(QStringLiteral("Acceptar"), QStringLiteral("Anul·lar"));
  EXPECT_EQ(g->acceptar->text(), QStringLiteral("&Acceptar"));
  EXPECT_EQ(g->cancelar->text(), QString::fromUtf8("A&nul·lar"));
  // The second window is still open, and its captions also contain an L. The key has to go by the
  // mnemonics of the window that holds the focus, which is the first one again.
  f->text->setFocus();
  tecla(Qt::Key_L, Qt::AltModifier);
  EXPECT_EQ(f->cancelades, 1);
}

TEST_F(Teclat, EnterThatNoBoxTakesPressesTheDefaultButtonOfRecordAndOptionWindows) {
  // "Opcions": Enter on a tick box saves the options and closes the window.
  ASSERT_TRUE(executarMenu(QStringLiteral("&Opcions ...")));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QPointer<QWidget> w = principal_->area()->activeSubWindow()->widget();
  QCheckBox* casella = w->findChild<QCheckBox*>();
  ASSERT_NE(casella, nullptr);
  casella->setFocus();
  tecla(Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w && w->isVisible());
  // "Configuració": the page showing takes Enter on its own Acceptar.
  ASSERT_TRUE(executarMenu(QString::fromUtf8("Configuració")));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  w = principal_->area()->activeSubWindow()->widget();
  auto* pestanyes = w->findChild<QTabWidget*>();
  ASSERT_NE(pestanyes, nullptr);
  // Holds the index of the page whose default button was pressed, or -1 for none. Each page's
  // button is connected with its own index, so the check tells the right button from that of
  // another page.
  int premut = -1;
  for (int p = 0; p < pestanyes->count(); ++p)
    for (QPushButton* b : pestanyes->widget(p)->findChildren<QPushButton*>())
      if (b->isDefault()) QObject::connect(b, &QPushButton::pressed, [&premut, p] { premut = p; });
  // The last page is used because a search that stopped at the first default button in the window
  // would look right on page 0. With three pages, `premut` has to be 2.
  const int darrera = pestanyes->count() - 1;
  pestanyes->setCurrentIndex(darrera);
  pestanyes->currentWidget()->setFocus();
  tecla(Qt::Key_Return);
  EXPECT_EQ(premut, darrera);
  principal_->area()->closeAllSubWindows();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The record windows: Enter on a control that does not take it accepts.
  for (const char* nom : {"Subcomptes", "Departaments", "CentresCost", "Conceptes", "Empreses"}) {
    SCOPED_TRACE(nom);
    bool premut = false;
    tessimor::test::quanModal([&](QWidget* d) {
      auto* acceptar = d->findChild<QPushButton*>(QStringLiteral("btAceptar"));
      ASSERT_NE(acceptar, nullptr);
      EXPECT_TRUE(acceptar->isDefault());
      QObject::connect(acceptar, &QPushButton::pressed, [&premut] { premut = true; });
      // Looks for a check box or tab bar that can take the focus, as these do not use Enter
      // themselves; the last one found is kept. A dialog with neither gets the key itself.
      QWidget* cap = nullptr;
      for (QWidget* c : d->findChildren<QWidget*>())
        if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(d) && c->isEnabled() &&
            (qobject_cast<QCheckBox*>(c) || qobject_cast<QTabBar*>(c)))
          cap = c;
      if (!cap) cap = d;
      cap->setFocus();
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                      Qt::Key_Return);
      // Whatever Enter did, the dialog must not stay open, or Engegar would not return. Escape is
      // tried first and close() is the last resort.
      if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
      if (d->isVisible()) d->close();
    });
    auto r = crearFinestraRegistre(QString::fromLatin1(nom), principal_.get());
    ASSERT_NE(r, nullptr);
    r->Engegar(true, QString());
    EXPECT_TRUE(premut);
  }
}

}  // namespace

namespace {

// Pixels of `amb` that differ from `sense` and stand out against the window's
// background as text does.
int puntsDeFocus(const QImage& amb, const QImage& sense, const QColor& fons) {
  // Brightness from 0 to 255, weighted by how strongly the eye sees each colour. The weights add
  // up to 1, so a grey keeps its own value: on white, a grey of 128 differs by 127 and counts,
  // while one of 200 differs by 55 and does not.
  const auto llum = [](const QColor& c) {
    return 0.2126 * c.red() + 0.7152 * c.green() + 0.0722 * c.blue();
  };
  int n = 0;
  // Goes over the area common to both pictures, so a difference in size cannot lead to reading
  // outside either.
  for (int y = 0; y < amb.height() && y < sense.height(); ++y)
    for (int x = 0; x < amb.width() && x < sense.width(); ++x) {
      const QColor a = amb.pixelColor(x, y);
      if (a != sense.pixelColor(x, y) && std::abs(llum(a) - llum(fons)) > 90) ++n;
    }
  return n;
}

TEST_F(Teclat, TheFocusedControlShowsAFrameOnTheWindowsOwnColours) {
  const QString anterior = QApplication::style()->name();
  QApplication::setStyle(crearEstil());
  ASSERT_TRUE(executarMenu(QStringLiteral("&Opcions ...")));
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QWidget* w = principal_->area()->activeSubWindow()->widget();
  const QColor fons = w->palette().color(w->backgroundRole());
  if (!w->isAncestorOf(QApplication::focusWidget())) w->nextInFocusChain()->setFocus();
  QSet<QWidget*> vistos;
  for (int i = 0; i < 12; ++i) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(w->isAncestorOf(f));
    vistos.insert(f);
    // The same control is pictured with the focus and then without it, so what differs is what the
    // focus draws. The events between the two let the control react to losing it.
    const QImage amb = f->grab().toImage();
    f->clearFocus();
    QCoreApplication::processEvents();
    const QImage sense = f->grab().toImage();
    // Given back before Tab is sent, because `tecla` needs a focus widget and the walk has to go
    // on from this control.
    f->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_GT(puntsDeFocus(amb, sense, fons), 20)
        << f->metaObject()->className() << " " << f->objectName().toStdString();
    tecla(Qt::Key_Tab);
  }
  // Twelve steps have to meet at least ten different controls. A Tab that stayed on one control,
  // or went round a few, would otherwise pass while testing hardly anything.
  EXPECT_GE(vistos.size(), 10);
  principal_->area()->closeAllSubWindows();
  QApplication::setStyle(anterior);  // by name: the style set before is gone
}

}  // namespace
