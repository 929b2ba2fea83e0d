/*
 * Drives the window of the structure through its named actions, its tree and its modal editor, and
 * checks the result in the tree, the message boxes and the database. A test first selects a node,
 * then hands `quanModal` the steps to carry out in the dialog, and only then triggers the action
 * that opens it. `estat().Comptador` tells how the editor ended: 0 after a successful accept, 2
 * after a cancel. Message boxes are answered by a function set beforehand, which records their
 * title and text in `missatges`.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

#include "data/BaseDades.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "shell/Sembra.h"
#include "statements/ControlMP.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

using tessimor::test::anotarMissatges;
using tessimor::test::quanModal;

namespace {

class FinestraMP : public tessimor::test::BaseDadesTest {
 protected:
  // Qt needs an application object before the first widget is built, and the window fills its tree
  // on opening, so the application, the company and both structures come before `crearFinestra`.
  void SetUp() override {
    BaseDadesTest::SetUp();
    tessimor::test::assegurarAplicacio();
    crearEmpresa(1, QStringLiteral("PROVA SL"), 7, false);
    ASSERT_EQ(
        sembrarEstructura(comptabilitat(), 1, QStringLiteral("MP"), QStringLiteral("MPInicial")),
        ResultatSembra::Sembrat);
    ASSERT_EQ(sembrarEstructura(comptabilitat(), 1, QStringLiteral("MPAbreujat"),
                                QStringLiteral("MPAbreujatInicial")),
              ResultatSembra::Sembrat);
    finestra.reset(crearFinestra(QStringLiteral("MP")));
    ASSERT_TRUE(finestra);
    // The unique_ptr owns the window. If closing it also deleted it, the reset in TearDown would
    // delete it a second time.
    finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    finestra->show();
    // The tree belongs to the window, so this pointer is valid only until `finestra` is reset and
    // is never deleted here.
    arbre = finestra->findChild<QTreeWidget*>(QStringLiteral("Arbre"));
    ASSERT_TRUE(arbre);
  }
  // The answer function set by `respondre` captures the fixture, so it is dropped before the
  // fixture goes away. The window is destroyed before the base class tears down what it works on.
  void TearDown() override {
    setRespostesMissatge({});
    finestra.reset();
    BaseDadesTest::TearDown();
  }

  // The action is found by its object name, and triggering it runs the command before the call
  // returns, including any modal dialog. That is why dialog steps must be registered first. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void ordre(const char* clau) {
    QAction* a = finestra->findChild<QAction*>(QString::fromLatin1(clau));
    ASSERT_TRUE(a) << clau;
    a->trigger();
  }
  // Each tree item keeps its node key in the user data of column 0. With no current item the
  // result is an empty string, which matches no key.
  QString actual() const {
    return arbre->currentItem() ? arbre->currentItem()->data(0, Qt::UserRole).toString()
                                : QString();
  }
  // Tests look items up by key each time instead of keeping pointers, because a command may fill
  // the tree again and the old items are then gone.
  QTreeWidgetItem* node(const QString& clau) const {
    for (QTreeWidgetItemIterator it(arbre); *it; ++it)
      if ((*it)->data(0, Qt::UserRole).toString() == clau) return *it;
    return nullptr;
  }
  void triar(const char* clau) {
    QTreeWidgetItem* n = node(QString::fromLatin1(clau));
    ASSERT_TRUE(n) << clau;
    arbre->setCurrentItem(n);
  }
  int files(const char* taula, const char* on) const {
    return data::valor(comptabilitat(),
                       QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"Empresa\" = 1 AND %2")
                           .arg(QString::fromLatin1(taula), QString::fromUtf8(on)))
        .toInt();
  }
  // Answers every box with `resposta`, noting "title|text".
  void respondre(int resposta) {
    // Each call replaces the previous answer, but `missatges` keeps growing until a test clears
    // it.
    setRespostesMissatge([this, resposta](const QString& t, const QString& text) {
      missatges << t + QLatin1Char('|') + text;
      return resposta;
    });
  }

  std::unique_ptr<QWidget> finestra;
  QTreeWidget* arbre = nullptr;
  tessimor::test::AvisosQt avisos_;
  QStringList missatges;
};

// Finds a control by object name and type, and gives null when either does not match, so a wrong
// type looks the same as a missing control.
template <typename T>
T* fill(QWidget* w, const char* nom) {
  return w->findChild<T*>(QString::fromUtf8(nom));
}

TEST_F(FinestraMP, OpensOnTheBalanceSheetWithTheRootSelected) {
  EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Masses Patrimonials"));
  EXPECT_EQ(actual(), QStringLiteral("MP0"));
  EXPECT_EQ(arbre->topLevelItemCount(), 1);
  EXPECT_EQ(arbre->topLevelItem(0)->text(0), QStringLiteral("ACTIU/PASSIU"));
  // The account line must hang from its heading as a real child item, not just follow it in the
  // list.
  EXPECT_EQ(node(QStringLiteral("C3AA(190)"))->parent(), node(QStringLiteral("MP211AA")));
  EXPECT_TRUE(node(QStringLiteral("MP211AA"))->isExpanded());

  // Both trees have a root with the key MP0, so the selected key cannot tell them apart. The
  // root's text and the presence of MP111A or MP121D can.
  ordre("PG");
  EXPECT_EQ(arbre->topLevelItem(0)->text(0), QStringLiteral("PERDUES/GUANYS"));
  EXPECT_EQ(actual(), QStringLiteral("MP0"));
  EXPECT_FALSE(node(QStringLiteral("MP111A")));
  EXPECT_TRUE(node(QStringLiteral("MP121D")));
}

TEST_F(FinestraMP, AddingUnderAnAccountLineIsRefused) {
  anotarMissatges(missatges);
  triar("C3AA(190)");
  // Neither an accept nor a cancel leaves 5 in the counter, so finding it unchanged shows that the
  // editor never ran.
  estat().Comptador = 5;
  // The editor is not opened: it would set the counter on closing.
  ordre("Afegir");
  EXPECT_EQ(estat().Comptador, 5);
  EXPECT_EQ(missatges,
            QStringList{QStringLiteral("Tessimor|No es poden afegir nivells en un compte.")});
}

TEST_F(FinestraMP, AddingASubHeadingThroughTheEditorRefillsTheTree) {
  anotarMissatges(missatges);
  triar("MP211AB");
  const int abans = files("MP", "1 = 1");
  quanModal([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Comtrol masses patrimonials"));
    EXPECT_EQ(fill<QLineEdit>(w, "TeCodiA")->text(), QStringLiteral("AB"));
    EXPECT_TRUE(fill<QLineEdit>(w, "teCodi")->isEnabled());
    EXPECT_FALSE(fill<QLineEdit>(w, "teCompte")->isEnabled());
    // AB holds sub-headings, so the account choice is locked and only the code box is open. Typing
    // 9 gives the code AB9, whose node is MP311AB9.
    EXPECT_FALSE(fill<QRadioButton>(w, "obTipus(1)")->isEnabled());
    fill<QLineEdit>(w, "teCodi")->setText(QStringLiteral("9"));
    fill<QLineEdit>(w, "teDescripcio")->setText(QStringLiteral("NOVA"));
    fill<QPushButton>(w, "btAceptar")->click();
  });
  ordre("Afegir");
  EXPECT_EQ(estat().Comptador, 0);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u';').toStdString();
  EXPECT_EQ(files("MP", "1 = 1"), abans + 1);
  ASSERT_TRUE(node(QStringLiteral("MP311AB9")));
  EXPECT_EQ(node(QStringLiteral("MP311AB9"))->parent(), node(QStringLiteral("MP211AB")));
  // After the refill the selection returns to the heading the command started from, not to the new
  // line.
  EXPECT_EQ(actual(), QStringLiteral("MP211AB"));
}

TEST_F(FinestraMP, EditorRefusalsKeepItOpenAndCancelWritesNothing) {
  respondre(QMessageBox::Ok);
  triar("MP211AA");
  const int abans = files("MP", "1 = 1");
  bool obertDespres = false;
  quanModal([&](QWidget* w) {
    // Under a heading holding account lines only an account line.
    EXPECT_TRUE(fill<QRadioButton>(w, "obTipus(1)")->isChecked());
    EXPECT_FALSE(fill<QPlainTextEdit>(w, "teFormula")->isEnabled());
    // Three accepts in a row each meet the next check: both boxes empty reports only the
    // description, then the blank account, then 430, which already stands in the same balance. The
    // expected messages depend on that order.
    fill<QPushButton>(w, "btAceptar")->click();
    fill<QLineEdit>(w, "teDescripcio")->setText(QStringLiteral("NOVA"));
    fill<QPushButton>(w, "btAceptar")->click();
    fill<QLineEdit>(w, "teCompte")->setText(QStringLiteral("430"));
    fill<QPushButton>(w, "btAceptar")->click();
    // Visibility is noted inside the callback, after the third refusal and before the cancel,
    // because by the time the command returns the dialog has been closed either way.
    obertDespres = w->isVisible();
    fill<QPushButton>(w, "Command5")->click();
  });
  ordre("Afegir");
  EXPECT_TRUE(obertDespres);
  EXPECT_EQ(estat().Comptador, 2);
  EXPECT_EQ(missatges,
            (QStringList{QStringLiteral("Tessimor|La descripció no pot estar en blanc."),
                         QStringLiteral("Tessimor|El compte no pot estar en blanc."),
                         QStringLiteral("Tessimor|Compte ja present en el mateix balanç.")}));
  EXPECT_EQ(files("MP", "1 = 1"), abans);
}

TEST_F(FinestraMP, ARootLineOutsideBothTreesIsRefused) {
  respondre(QMessageBox::Ok);
  triar("MP0");
  const int abans = files("MP", "1 = 1");
  bool obertDespres = false;
  quanModal([&](QWidget* w) {
    // At the root the typed character is the whole code, and X names neither tree. A saved row
    // like this would show up in neither AP nor PG, so the editor refuses it and stays open.
    fill<QLineEdit>(w, "teCodi")->setText(QStringLiteral("X"));
    fill<QLineEdit>(w, "teDescripcio")->setText(QStringLiteral("ALTRES"));
    fill<QPushButton>(w, "btAceptar")->click();
    obertDespres = w->isVisible();
    fill<QPushButton>(w, "Command5")->click();
  });
  ordre("Afegir");
  EXPECT_TRUE(obertDespres);
  EXPECT_EQ(estat().Comptador, 2);
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|") + statements::kCostatDesconegut});
  EXPECT_EQ(files("MP", "1 = 1"), abans);
}

TEST_F(FinestraMP, LeavingTheAccountBoxChecksItAndFillsABlankText) {
  // Account 190 gets a title in the chart and 199 does not, so the steps below cover both a known
  // and an unknown account.
  afegirCompte(QStringLiteral("190"), QStringLiteral("ACCIONISTES"));
  triar("MP211AA");
  quanModal([](QWidget* w) {
    auto* compte = fill<QLineEdit>(w, "teCompte");
    auto* descripcio = fill<QLineEdit>(w, "teDescripcio");
    // The event is sent straight to the box, so the check runs at once and does not depend on
    // which window really has the focus.
    const auto sortir = [compte] {
      QFocusEvent e(QEvent::FocusOut);
      QApplication::sendEvent(compte, &e);
    };
    // An entry that is not a valid account is wiped, and the description is left alone, so no
    // placeholder text appears for it.
    compte->setText(QStringLiteral("4x"));
    sortir();
    EXPECT_TRUE(compte->text().isEmpty());
    EXPECT_TRUE(descripcio->text().isEmpty());
    compte->setText(QStringLiteral("199"));
    sortir();
    EXPECT_EQ(descripcio->text(), QStringLiteral("*Inexistent *"));
    // The placeholder counts as text like any other, so it has to be cleared before the title of
    // 190 can be filled in.
    descripcio->clear();
    compte->setText(QStringLiteral("190"));
    sortir();
    EXPECT_EQ(descripcio->text(), QStringLiteral("ACCIONISTES"));
    // A text already typed is kept.
    compte->setText(QStringLiteral("199"));
    sortir();
    EXPECT_EQ(descripcio->text(), QStringLiteral("ACCIONISTES"));
    fill<QPushButton>(w, "Command5")->click();
  });
  ordre("Afegir");
  EXPECT_EQ(estat().Comptador, 2);
}

TEST_F(FinestraMP, DuplicateAnsweredYesMarksBothLines) {
  // The same Yes would answer any box, so the exact list of messages below is what proves that
  // only the duplicate question was asked.
  respondre(QMessageBox::Yes);
  triar("MP211AA");
  quanModal([](QWidget* w) {
    fill<QLineEdit>(w, "teCompte")->setText(QStringLiteral("400"));
    fill<QLineEdit>(w, "teDescripcio")->setText(QStringLiteral("Proveïdors deutors"));
    fill<QPushButton>(w, "btAceptar")->click();
  });
  ordre("Afegir");
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|Compte ja present en el balanç "
                                                  "complementari.\nCrear un compte duplicat?")});
  // The row already in liabilities and the new one under AA.
  EXPECT_EQ(files("MP", "\"Compte\" = '400' AND \"Duplicat\" = 'S'"), 2);
  EXPECT_TRUE(node(QStringLiteral("C3AA(400)")));
}

TEST_F(FinestraMP, EditingAnAccountLineChangesOnlyItsText) {
  triar("C5AD31(430)");
  quanModal([](QWidget* w) {
    EXPECT_EQ(fill<QLineEdit>(w, "teCompte")->text(), QStringLiteral("430"));
    EXPECT_FALSE(fill<QLineEdit>(w, "teCompte")->isEnabled());
    EXPECT_EQ(fill<QLineEdit>(w, "teDescripcio")->text(), QStringLiteral("Clients"));
    fill<QLineEdit>(w, "teDescripcio")->setText(QStringLiteral("Clients nacionals"));
    fill<QPushButton>(w, "btAceptar")->click();
  });
  ordre("Editar");
  // The item text is built from the account in brackets and the description. The key holds no
  // description, so it is unchanged and the same line can be selected again after the edit.
  EXPECT_EQ(node(QStringLiteral("C5AD31(430)"))->text(0),
            QStringLiteral("(430) Clients nacionals"));
  EXPECT_EQ(actual(), QStringLiteral("C5AD31(430)"));
}

TEST_F(FinestraMP, DeleteRefusesDescendantsAndAsksBeforeDeleting) {
  respondre(QMessageBox::No);
  triar("MP411AD31");
  ordre("Esborrar");
  // AD31 still has the line of 430 below it. The refusal is the only message, so the confirmation
  // was not asked first.
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|No es pot esborrar aquest element")});

  missatges.clear();
  triar("C5AD31(430)");
  // The key of the item shown just above is read before the command, as this is where the
  // selection is expected to land.
  const QString abans =
      arbre->itemAbove(node(QStringLiteral("C5AD31(430)")))->data(0, Qt::UserRole).toString();
  ordre("Esborrar");
  EXPECT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges.value(0).startsWith(
      QStringLiteral("Tessimor|Està segur d'eliminar aquesta massa patrimonial?")));
  EXPECT_EQ(files("MP", "\"Compte\" = '430'"), 1);
  // Even after a No the selection moves to the item above, although the row is still there. The
  // line must therefore be selected again before the second attempt.
  EXPECT_EQ(actual(), abans);

  respondre(QMessageBox::Yes);
  triar("C5AD31(430)");
  ordre("Esborrar");
  EXPECT_EQ(files("MP", "\"Compte\" = '430'"), 0);
  EXPECT_FALSE(node(QStringLiteral("C5AD31(430)")));
}

TEST_F(FinestraMP, DeleteOnTheAbridgedStructureLeavesTheFullOne) {
  respondre(QMessageBox::Yes);
  // Clicking the box switches to the abridged structure and fills the tree again, which puts the
  // selection back on the root.
  fill<QCheckBox>(finestra.get(), "ckAbreujat")->click();
  EXPECT_EQ(actual(), QStringLiteral("MP0"));
  QTreeWidgetItem* linia = nullptr;
  // Heading keys start with MP and account lines with C, so this stops at the first account line,
  // an element with nothing below it that can be deleted.
  for (QTreeWidgetItemIterator it(arbre); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toString().startsWith(QLatin1Char('C'))) {
      linia = *it;
      break;
    }
  ASSERT_TRUE(linia);
  arbre->setCurrentItem(linia);
  const int mp = files("MP", "1 = 1");
  const int abreujat = files("MPAbreujat", "1 = 1");
  ordre("Esborrar");
  EXPECT_EQ(files("MPAbreujat", "1 = 1"), abreujat - 1);
  EXPECT_EQ(files("MP", "1 = 1"), mp);
}

TEST_F(FinestraMP, SearchFindsTheFirstNodeOrSaysSo) {
  respondre(QMessageBox::Ok);
  triar("C5AD31(430)");
  // The first round starts from a line deep in the tree, the second from the root itself. Both
  // must end on MP0, so the search begins at the top each time and does not continue after the
  // current node.
  for (int i = 0; i < 2; ++i) {
    quanModal([](QWidget* w) {
      auto* d = qobject_cast<QInputDialog*>(w);
      ASSERT_TRUE(d);
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Buscar element"));
      d->setTextValue(QStringLiteral("actiu"));
      d->accept();
    });
    ordre("Buscar");
    EXPECT_EQ(actual(), QStringLiteral("MP0"));
  }
  quanModal([](QWidget* w) {
    auto* d = qobject_cast<QInputDialog*>(w);
    ASSERT_TRUE(d);
    d->setTextValue(QStringLiteral("enlloc del món"));
    d->accept();
  });
  ordre("Buscar");
  EXPECT_EQ(missatges,
            QStringList{QStringLiteral("Tessimor|No s'ha trobat cap element com el especificat.")});
}

}  // namespace
