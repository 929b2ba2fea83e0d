/*
 * Checks the input helpers of the forms: dates read and written, the masked date box, Enter moving
 * through the fields, key filters, F12 and the search picture. The fixture resets the shared state
 * around a test and collects the message boxes in a list, so a test can compare what the user
 * would have been told. Apart from the date reading, the tests build a small window, show it and
 * send it key, mouse and focus events, because the rules act on those events. The window must be
 * active first, or no field in it can hold the focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

// Fixes the working year at 2026, from which two-digit years take their century, and keeps the
// messages shown during a test.
class Entrada : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    reiniciarEstat();
    estat().AnyTreball = 2026;
    tessimor::test::anotarMissatges(missatges_);
  }
  // The message hook lives outside the fixture, so it is cleared here, before the list that it
  // fills is destroyed.
  void TearDown() override {
    setRespostesMissatge({});
    reiniciarEstat();
  }

  // A shown, active window with the given fields one under the other.
  void mostrar(QWidget& finestra) {
    // hasFocus() is true only in an active window, hence the wait. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra));
  }

  // The messages in the order shown, as "title|text".
  QStringList missatges_;
};

TEST_F(Entrada, DatesAreReadDayFirstInTheWorkingYearsCentury) {
  // An invalid QDate as the expected value means that the text must be refused. Two invalid dates
  // compare equal, so one comparison serves both outcomes.
  struct Cas {
    const char* text;
    QDate data;
  };
  const Cas casos[] = {
      {"15/03/26", QDate(2026, 3, 15)},
      {"1/2/26", QDate(2026, 2, 1)},
      {"29/02/24", QDate(2024, 2, 29)},
      {"29/02/25", QDate()},
      {"31/04/26", QDate()},
      {"15/03/2026", QDate(2026, 3, 15)},
      {"15/03/99", QDate(2099, 3, 15)},
      {" 15/03/26 ", QDate(2026, 3, 15)},
      {"15/03", QDate()},
      {"15/03/026", QDate()},
      {"aa/bb/cc", QDate()},
      {"", QDate()},
      {"//", QDate()},
      {"15/13/26", QDate()},
      // The digits alone, as the journal's masked box takes them.
      {"010126", QDate(2026, 1, 1)},
      {"31122026", QDate(2026, 12, 31)},
      {"310426", QDate()},
      {"01012", QDate()},
      {"0101266", QDate()},
  };
  for (const Cas& c : casos) EXPECT_EQ(llegirData(QString::fromUtf8(c.text)), c.data) << c.text;
  // The century is the working year's, not the nearest one: 99 gave 2099 under 2026, and 97 gives
  // 1997 under 1998.
  estat().AnyTreball = 1998;
  EXPECT_EQ(llegirData(QStringLiteral("31/12/97")), QDate(1997, 12, 31));
  EXPECT_EQ(textData(QDate(2026, 3, 5)), QStringLiteral("05/03/26"));
  EXPECT_EQ(textData(QDate()), QString());
}

TEST_F(Entrada, DateBoxIsValidatedWhenLeft) {
  QWidget finestra;
  auto* capa = new QVBoxLayout(&finestra);
  auto* data = new CaixaData;
  auto* altre = new QLineEdit;
  capa->addWidget(data);
  capa->addWidget(altre);
  mostrar(finestra);
  // The spies count from here on, so the numbers below are totals for the whole test.
  QSignalSpy validada(data, &CaixaData::dataValidada);
  QSignalSpy invalida(data, &CaixaData::dataInvalida);

  data->setData(QDate(2026, 6, 30));
  EXPECT_EQ(data->text(), QStringLiteral("30/06/26"));
  EXPECT_TRUE(data->esValida());

  // Typed digits fill the mask.
  data->setFocus();
  data->clear();
  QTest::keyClicks(data, QStringLiteral("310226"));
  EXPECT_EQ(data->text(), QStringLiteral("31/02/26"));
  // Leaving the box runs the check within the focus change: 31 February is refused, the message is
  // shown and the focus returns to the box, all before the next line.
  altre->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(missatges_, QStringList{QStringLiteral("Tessimor|Data incorrecte.")});
  EXPECT_TRUE(data->hasFocus());
  EXPECT_EQ(invalida.count(), 1);

  data->clear();
  QTest::keyClicks(data, QStringLiteral("280226"));
  altre->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(altre->hasFocus());
  // Must stop the test on failure, since the next line reads the first recorded signal.
  ASSERT_EQ(validada.count(), 1);
  EXPECT_EQ(validada.at(0).at(0).toDate(), QDate(2026, 2, 28));

  // Empty is no date, and no message.
  data->setFocus();
  data->clear();
  EXPECT_TRUE(data->esBuida());
  altre->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(altre->hasFocus());
  EXPECT_EQ(missatges_.size(), 1);

  // Each window may have its own message, or only the signal.
  data->setMissatgeInvalida(QStringLiteral("La data ha de ser de la forma 'dd/mm/yy'."));
  data->setFocus();
  // The box is empty here, so these four keys leave a date with day 32, month 13 and no year.
  QTest::keyClicks(data, QStringLiteral("3213"));
  altre->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(missatges_.last(),
            QStringLiteral("Tessimor|La data ha de ser de la forma 'dd/mm/yy'."));
  // Without a message the box still refuses the text and keeps the focus. The messages stay at 2,
  // while the signal reaches 3: once for 31/02/26 and twice for the unfinished date.
  data->setMissatgeInvalida(QString());
  altre->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(missatges_.size(), 2);
  EXPECT_EQ(invalida.count(), 3);
  EXPECT_TRUE(data->hasFocus());
}

TEST_F(Entrada, EnterMovesOnAndEnteringSelectsTheWholeText) {
  QWidget finestra;
  auto* capa = new QVBoxLayout(&finestra);
  auto* primer = new QLineEdit(QStringLiteral("primer"));
  auto* xifra = new QSpinBox;
  xifra->setValue(42);
  auto* llista = new QComboBox;
  llista->setEditable(true);
  llista->addItems({QStringLiteral("u"), QStringLiteral("dos")});
  auto* darrer = new QLineEdit(QStringLiteral("darrer"));
  // The casts give the braced list one element type, which three different widget classes would
  // not.
  for (QWidget* w : {static_cast<QWidget*>(primer), static_cast<QWidget*>(xifra),
                     static_cast<QWidget*>(llista), static_cast<QWidget*>(darrer)})
    capa->addWidget(w);
  InstallarConvencions(&finestra);
  mostrar(finestra);

  primer->setFocus(Qt::MouseFocusReason);
  // The selection may be made by an event still in the queue, so the queue is emptied before
  // looking.
  QCoreApplication::processEvents();
  EXPECT_EQ(primer->selectedText(), QStringLiteral("primer"));
  QTest::keyClick(primer, Qt::Key_Return);
  EXPECT_TRUE(xifra->hasFocus());
  // Key_Enter is the keypad's key and Key_Return the main one; both must move on.
  QTest::keyClick(xifra, Qt::Key_Enter);
  EXPECT_TRUE(llista->hasFocus());
  QTest::keyClick(llista, Qt::Key_Return);
  EXPECT_TRUE(darrer->hasFocus());
  QCoreApplication::processEvents();
  EXPECT_EQ(darrer->selectedText(), QStringLiteral("darrer"));
  // Typing replaces the selected text.
  QTest::keyClicks(darrer, QStringLiteral("nou"));
  EXPECT_EQ(darrer->text(), QStringLiteral("nou"));
}

// A prefilled date box selects its date when entered, by Tab, by the window
// opening on it or by a click, so that the digits typed replace it.
TEST_F(Entrada, APrefilledDateBoxIsReplacedByTheDateTyped) {
  {
    // The inner block destroys the window before the final check, so a message raised while it
    // closes would be noticed too.
    QWidget finestra;
    auto* capa = new QVBoxLayout(&finestra);
    auto* data = new CaixaData;
    auto* altre = new QLineEdit;
    capa->addWidget(data);
    capa->addWidget(altre);
    data->setData(QDate(2026, 3, 5));
    mostrar(finestra);
    ASSERT_TRUE(data->hasFocus());  // the window opens on it
    QTest::keyClicks(data, QStringLiteral("010226"));
    EXPECT_EQ(data->text(), QStringLiteral("01/02/26"));

    QTest::keyClick(data, Qt::Key_Tab);
    ASSERT_TRUE(altre->hasFocus());
    QTest::keyClick(altre, Qt::Key_Backtab);
    ASSERT_TRUE(data->hasFocus());
    EXPECT_EQ(data->selectedText(), QStringLiteral("01/02/26"));
    // Replaces the whole selected date; 27 is read as 2027 in the working year's century.
    QTest::keyClicks(data, QStringLiteral("150127"));
    EXPECT_EQ(data->text(), QStringLiteral("15/01/27"));
    EXPECT_EQ(data->data(), QDate(2027, 1, 15));

    altre->setFocus(Qt::TabFocusReason);
    // A click normally places the cursor and drops the selection, so the box has to select its
    // text after the click is handled.
    QTest::mouseClick(data, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(data->hasFocus());
    EXPECT_EQ(data->selectedText(), QStringLiteral("15/01/27"));
    QTest::keyClicks(data, QStringLiteral("311226"));
    EXPECT_EQ(data->text(), QStringLiteral("31/12/26"));

    // A year typed with four digits, slashes or none, is the year typed.
    data->selectAll();
    // Taking only the first two digits of the year would leave 01/01/20 instead of 01/01/26.
    QTest::keyClicks(data, QStringLiteral("01/01/2026"));
    EXPECT_EQ(data->text(), QStringLiteral("01/01/26"));
    EXPECT_EQ(data->data(), QDate(2026, 1, 1));
    data->selectAll();
    QTest::keyClicks(data, QStringLiteral("15031999"));
    EXPECT_EQ(data->text(), QStringLiteral("15/03/99"));
  }
  EXPECT_TRUE(missatges_.isEmpty()) << missatges_.join(u'\n').toStdString();
}

TEST_F(Entrada, FreeTextAndNumericBoxesFilterTheirKeys) {
  QWidget finestra;
  auto* capa = new QVBoxLayout(&finestra);
  auto* lliure = new QLineEdit;
  auto* import = new QLineEdit;
  auto* enter = new QLineEdit;
  capa->addWidget(lliure);
  capa->addWidget(import);
  capa->addWidget(enter);
  TextLliure(lliure);
  // The second argument names the characters allowed besides digits.
  NomesNumeric(import, QStringLiteral(",-"));
  NomesNumeric(enter);
  mostrar(finestra);

  // The apostrophe is not refused but replaced by an acute accent, so the text keeps its length.
  QTest::keyClicks(lliure, QStringLiteral("l'any d'en Pere"));
  EXPECT_EQ(lliure->text(), QString::fromUtf8("l´any d´en Pere"));
  // The letters, the point and the space are dropped one by one, and the rest closes up to -123,5.
  QTest::keyClicks(import, QStringLiteral("-1a2.3,5 x"));
  EXPECT_EQ(import->text(), QStringLiteral("-123,5"));
  QTest::keyClick(import, Qt::Key_Backspace);
  EXPECT_EQ(import->text(), QStringLiteral("-123,"));
  QTest::keyClicks(enter, QStringLiteral("4-2,1"));
  EXPECT_EQ(enter->text(), QStringLiteral("421"));
}

TEST_F(Entrada, F12AnywhereInTheWindowAndTheSearchPicture) {
  QWidget finestra;
  auto* capa = new QVBoxLayout(&finestra);
  auto* camp = new QLineEdit;
  auto* pic = new PicBuscar;
  pic->setObjectName(QStringLiteral("picBuscarS"));
  capa->addWidget(camp);
  capa->addWidget(pic);
  int desats = 0;
  TeclaF12(&finestra, [&] { ++desats; });
  mostrar(finestra);
  // The key goes to the field, not to the window, so this shows that the handler also hears keys
  // sent to its children.
  QTest::keyClick(camp, Qt::Key_F12);
  EXPECT_EQ(desats, 1);
  QTest::keyClick(camp, Qt::Key_F11);
  EXPECT_EQ(desats, 1);

  QSignalSpy clic(pic, &PicBuscar::clicat);
  // Only the press is sent: the signal must not wait for the release.
  QTest::mousePress(pic, Qt::LeftButton);
  EXPECT_EQ(clic.count(), 1);
  EXPECT_FALSE(pic->pixmap().isNull());
}

}  // namespace
