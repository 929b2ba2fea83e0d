/*
 * Drives the "Cartera" window through its widgets, looked up by object name, and checks the
 * outcome in the databases and in the recorded messages. The fixture seeds one client and invoice
 * 12 with two pending due items. A test first adds the data its case needs, then creates the
 * window, selects rows in the grid and presses btCobrar. That click hands the selection over
 * through the temporary database and, if the invoice is posted, opens a modal dialog whose
 * handling has to be registered beforehand with quanModal. Accepting the dialog writes type 'C'
 * lines to "Apunts" and updates the item in "Cartera".
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <memory>

#include "data/BaseDades.h"
#include "journal/AnyTancat.h"
#include "portfolio/Cartera.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::BaseDadesTest;

// Shared starting state: company 1, client 4300001 and invoice 12, whose two items are
// uncollected, unposted and not discounted. The invoice has no accounting entry at this point, so
// a test that wants the dialog to open calls comptabilitzarFactura() first.
class FinestraCarteraTest : public BaseDadesTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the statements below write to the databases it provides.
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVES"), 7, false);
    // These are the client and cash accounts a plain collection needs. The tests that book
    // interest add 626 and 6260000 themselves.
    afegirComptes({"430", "4300001", "570", "5700000"});
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", "
                                              "\"CodiDeClient\", \"Nom\") VALUES (1, 4300001, "
                                              "'CLIENT U')")));
    // v is both the item number and the multiplier: item 1 falls due on 2026-03-11 for 50 and item
    // 2 on 2026-03-12 for 100. The totals and dates expected further down (150,00 and 11/03/26)
    // come from here.
    for (int v : {1, 2})
      ASSERT_TRUE(data::executar(
          facturacio(),
          QStringLiteral("INSERT INTO \"Cartera\" (\"Empresa\", \"Factura\", \"Esp\", "
                         "\"DataFactura\", \"Venciment\", \"FacturaClient\", \"Codi\", "
                         "\"DataVenciment\", \"ImportVenciment\", \"Cobrada/Pagada\", "
                         "\"Comptabilitzat\", \"Descomptat\") VALUES (1, 12, 0, '2026-02-01', ?, "
                         "1, 4300001, ?, ?, 0, 0, 0)"),
          {v, QStringLiteral("2026-03-1%1").arg(v), 50.0 * v}));
    // The invoice's own row starts with "Cobrada" at 0, so that a test can see it turn to 1 once
    // both items are collected.
    ASSERT_TRUE(data::executar(facturacio(),
                               QStringLiteral("INSERT INTO \"Històric Factures Clients\" "
                                              "(\"Empresa\", \"Factura\", \"Esp\", \"Data\", "
                                              "\"CodiDeClient\", \"Cobrada\") VALUES (1, 12, 0, "
                                              "'2026-02-01', 4300001, 0)")));
    // From here on each message is appended to missatges instead of waiting for a user to answer
    // it.
    tessimor::test::anotarMissatges(missatges);
  }
  void TearDown() override {
    // The message handler refers to missatges, and in one test to locals of the test body as well,
    // so it is dropped here before the fixture's members are destroyed.
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }

  // Posts invoice 12 by inserting a single type 'F' line on the client's subaccount. Without it
  // btCobrar answers with a message that lists the invoice, and no dialog opens. A failing ASSERT
  // here leaves just this helper, not the test that called it, though the test is still marked as
  // failed.
  void comptabilitzarFactura() {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
                       "\"AnyTreball\", \"Subcompte\", \"Factura\", \"TipusAssentament\") VALUES "
                       "(1, 1, 1, 0, 2026, '4300001', 12, 'F')")));
  }

  // Messages in order of appearance, each stored as "title|text".
  QStringList missatges;
  tessimor::test::AvisosQt avisos;
};

TEST_F(FinestraCarteraTest, LlistaElsPendentsIElTotal) {
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  ASSERT_NE(grid, nullptr);
  // The grid is already filled when crearFinestra returns, which is why tests change the data
  // before they create the window.
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_TRUE(grid->isColumnHidden(4));  // official mode
  // 50 + 100, written with a decimal comma.
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbTotal"))->text(), QStringLiteral("150,00"));
  // Emitting the header's signal stands in for a mouse click on column 8; the asterisk in its
  // title then marks that column.
  emit grid->horizontalHeader()->sectionClicked(8);
  EXPECT_EQ(grid->horizontalHeaderItem(8)->text(), QStringLiteral("Cob. *"));
  // One click changes three boxes: asking for posted items also ticks ckCobrats and unticks
  // ckPCobrar. Neither seeded item is collected or posted, so the list empties and the total falls
  // to 0,00.
  w->findChild<QCheckBox*>(QStringLiteral("ckComptabilitzats"))->click();
  EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("ckCobrats"))->isChecked());
  EXPECT_FALSE(w->findChild<QCheckBox*>(QStringLiteral("ckPCobrar"))->isChecked());
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbTotal"))->text(), QStringLiteral("0,00"));
}

// Covers the two refusals that come before the dialog: nothing selected, and items whose invoice
// has no accounting entry. comptabilitzarFactura() is left out on purpose here.
TEST_F(FinestraCarteraTest, MarcarSenseSeleccioONoComptabilitzada) {
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  auto* marcar = w->findChild<QPushButton*>(QStringLiteral("btCobrar"));
  marcar->click();
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_EQ(missatges.at(0), QStringLiteral("Tessimor|No s'ha seleccionat cap venciment"));
  w->findChild<QPushButton*>(QStringLiteral("SelTotGrid"))->click();
  marcar->click();
  ASSERT_EQ(missatges.size(), 2);
  // The invoice number appears once per selected item, hence 12 twice for the two items of the
  // same invoice.
  EXPECT_TRUE(missatges.at(1).contains(QStringLiteral("' (12)  (12) '")));
  // The selection has already been copied to the temporary database when the refusal is shown, one
  // row per item.
  EXPECT_EQ(data::valor(temporal(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\"")).toInt(), 2);
}

// The full path: select all rows, fill in the cash subaccount, accept, and check entries, balance,
// invoice and grid.
TEST_F(FinestraCarteraTest, CobrarLaSeleccioDesDelDialeg) {
  comptabilitzarFactura();
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  w->findChild<QPushButton*>(QStringLiteral("SelTotGrid"))->click();
  bool vist = false;
  // The callback has to be registered before btCobrar is clicked, because that click does not
  // return until the modal dialog is closed.
  tessimor::test::quanModal([&](QWidget* d) {
    vist = true;
    EXPECT_EQ(d->objectName(), QStringLiteral("ActualitzarCartera"));
    d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->setText(QStringLiteral("5700000"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  // Guards against a pass by omission: if no dialog had opened, the expectations inside the
  // callback would not have run at all.
  EXPECT_TRUE(vist);
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join('\n').toStdString();
  // Two lines per collected item, so 2 x 2 = 4.
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE "
                                                        "\"TipusAssentament\" = 'C'"))
                .toInt(),
            4);
  EXPECT_DOUBLE_EQ(saldo(QStringLiteral("5700000"), QStringLiteral("SD03")), 150);
  // The invoice counts as collected here because both of its items were booked together.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT \"Cobrada\" FROM \"Històric "
                                                     "Factures Clients\""))
                .toInt(),
            1);
  // Pending items only: the grid is empty once both are collected.
  EXPECT_EQ(w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"))->rowCount(), 0);
}

}  // namespace

namespace {

// With one row selected, the dialog takes its date and cash subaccount from what the item has
// stored. A registration date outside the working year 2026 is then refused without closing the
// dialog or booking anything.
TEST_F(FinestraCarteraTest, DialegOmpleDesDunVencimentIRefusaUnAltreAny) {
  comptabilitzarFactura();
  // "DataRegistre" is text in the form dd/MM/yy, unlike the ISO dates of "DataVenciment".
  ASSERT_TRUE(data::executar(facturacio(),
                             QStringLiteral("UPDATE \"Cartera\" SET \"CompteCaixa\" = '5700000', "
                                            "\"DataRegistre\" = '05/03/26', \"TipusPagament\" = "
                                            "'C/C' WHERE \"Venciment\" = 1")));
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  grid->selectRow(0);
  tessimor::test::quanModal([&](QWidget* d) {
    auto* data = d->findChild<QLineEdit*>(QStringLiteral("teDataR"));
    EXPECT_EQ(data->text(), QStringLiteral("05/03/26"));
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->text(),
              QStringLiteral("5700000"));
    // The item has no "CompteDemores" stored, and the field then shows 626.
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("teInteressos"))->text(),
              QStringLiteral("626"));
    data->setText(QStringLiteral("05/03/25"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
    EXPECT_TRUE(d->isVisible());  // refused: the dialog stays open
    // Since the refusal left the dialog open, it has to be closed here; otherwise the btCobrar
    // click below would not return.
    d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_EQ(missatges.at(0),
            QStringLiteral("Tessimor|L'Any de treball es diferent al de la data de registre."));
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE "
                                                        "\"TipusAssentament\" = 'C'"))
                .toInt(),
            0);
}

}  // namespace

namespace {

// Counts the accounting lines that meet a condition. The condition is appended to the SQL as it
// stands, so the caller quotes column names and values itself.
int apunts(QSqlDatabase db, const QString& criteri) {
  return data::valor(db, QStringLiteral("SELECT COUNT(*) FROM \"Apunts\" WHERE ") + criteri)
      .toInt();
}

// A bound typed without Enter changes the criteria but not the rows selected:
// the booking marks exactly the item it booked.
TEST_F(FinestraCarteraTest, BookingMarksTheSelectedItemWhateverTheBoxesHold) {
  comptabilitzarFactura();
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"))->selectRow(0);
  // setText changes the box without an Enter key press. The value 11 differs from invoice 12, to
  // which both rows belong, so a booking that relied on the box rather than on the selection would
  // be exposed.
  w->findChild<QLineEdit*>(QStringLiteral("teFacturaF"))->setText(QStringLiteral("11"));
  tessimor::test::quanModal([&](QWidget* d) {
    d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->setText(QStringLiteral("5700000"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join('\n').toStdString();
  EXPECT_EQ(apunts(comptabilitat(), QStringLiteral("\"TipusAssentament\" = 'C'")), 2);
  // Reads as item:collected-posted, so "1:11 2:00" means item 1 has both flags set and item 2 has
  // neither. The subquery sorts by item to give the joined text a fixed order.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT group_concat(\"Venciment\" || ':' || "
                                                     "\"Cobrada/Pagada\" || "
                                                     "\"Comptabilitzat\", ' ') FROM (SELECT * FROM "
                                                     "\"Cartera\" ORDER BY \"Venciment\")"))
                .toString(),
            QStringLiteral("1:11 2:00"));
}

// A discounted bill booked before with interest 12,5: the dialog shows it in
// the Catalan form, and its interest lines go through a cash subaccount typed
// and checked like any other.
TEST_F(FinestraCarteraTest, InterestOfADiscountedBillIsReadAsStored) {
  comptabilitzarFactura();
  afegirComptes({"626", "6260000"});
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("UPDATE \"Cartera\" SET \"Descomptat\" = 1, \"Descomptes\" = "
                                   "12.5, \"CompteDemores\" = '6260000' WHERE \"Venciment\" = 1")));
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  grid->selectRow(0);
  // 12.5 in the database is shown with a comma and two decimals, both here and in the dialog.
  EXPECT_EQ(grid->item(0, 14)->text(), QStringLiteral("12,50"));
  // Filled in by the callback and compared after the dialog has closed.
  QString interes;
  bool caixaActiva = false;
  tessimor::test::quanModal([&](QWidget* d) {
    interes = d->findChild<QLineEdit*>(QStringLiteral("teTPInteres"))->text();
    auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"));
    caixaActiva = caixa->isEnabled();
    // The first attempt leaves the cash field as the dialog opened it. The check refuses it with
    // one message and keeps the dialog open, so the same dialog can be corrected and accepted.
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();  // "57" is no subaccount
    EXPECT_TRUE(d->isVisible());
    caixa->setText(QStringLiteral("5700000"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  EXPECT_EQ(interes, QStringLiteral("12,50"));
  EXPECT_TRUE(caixaActiva);
  EXPECT_EQ(
      missatges,
      QStringList{QStringLiteral("Veltara|El subcompte de caixa o el d'interessos és inexistent")});
  // Interest is a pair of lines for the same 12.5: credit on the cash subaccount, debit on the
  // interest subaccount.
  EXPECT_EQ(
      apunts(comptabilitat(), QStringLiteral("\"Subcompte\" = '5700000' AND \"Haver\" = 12.5")), 1);
  EXPECT_EQ(
      apunts(comptabilitat(), QStringLiteral("\"Subcompte\" = '6260000' AND \"Deure\" = 12.5")), 1);
  // The refused attempt left no line behind on the short account.
  EXPECT_EQ(apunts(comptabilitat(), QStringLiteral("\"Subcompte\" = '57'")), 0);
}

// Booking into a year whose closing is written asks first; No books nothing
// and leaves the dialog as typed.
TEST_F(FinestraCarteraTest, BookingIntoAClosedYearAsksFirst) {
  comptabilitzarFactura();
  // A type 'T' line dated on the last day of 2026 is what makes that year count as closed.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                     "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", "
                     "\"Haver\", \"TipusAssentament\") VALUES (1, 9, 1, 0, 2026, "
                     "'2026-12-31', '5700000', 1, 0, 'T')")));
  // Answers are used up in order: No for the first accept, Yes for the second. Any later message
  // would get Ok, which also avoids calling takeFirst() on an empty list.
  QList<int> respostes{QMessageBox::No, QMessageBox::Yes};
  // Replaces the recorder installed in SetUp, so it has to append to missatges itself in the same
  // "title|text" form.
  setRespostesMissatge([&](const QString& titol, const QString& text) {
    missatges << titol + u'|' + text;
    return respostes.isEmpty() ? int(QMessageBox::Ok) : respostes.takeFirst();
  });
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"))->selectRow(0);
  bool obertDespresDeNo = false;
  // Starts at -1 so that a callback that never ran cannot be mistaken for the expected count of 0.
  int apuntsDespresDeNo = -1;
  tessimor::test::quanModal([&](QWidget* d) {
    d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->setText(QStringLiteral("5700000"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
    // State is sampled between the two accepts, as the second one books and closes the dialog.
    obertDespresDeNo = d->isVisible();
    apuntsDespresDeNo = apunts(comptabilitat(), QStringLiteral("\"TipusAssentament\" = 'C'"));
    d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  const QString pregunta = QStringLiteral("Tessimor|") + preguntaAnyTancatVenciments(2026);
  // The question is asked again on the second accept; the earlier No is not remembered. The
  // parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(missatges, (QStringList{pregunta, pregunta}));
  EXPECT_TRUE(obertDespresDeNo);
  EXPECT_EQ(apuntsDespresDeNo, 0);
  EXPECT_EQ(apunts(comptabilitat(), QStringLiteral("\"TipusAssentament\" = 'C'")), 2);
}

}  // namespace

namespace {

// A shown and active window, as the main window leaves it.
void activar(QWidget* w) {
  // Simulated shortcuts and focus checks depend on an active window: without one,
  // QApplication::focusWidget() may be null and the Alt+M below would have no target. The ASSERT
  // ends this helper only, so the calling test goes on after a failure.
  w->show();
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// "Marcar" answers its own key, and the grid's rows are chosen by keyboard:
// Space or Ctrl+Space toggles the current row, Shift+arrows extend a range,
// Tab leaves the grid.
TEST_F(FinestraCarteraTest, RowsAreChosenAndMarkedByKeyboard) {
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  activar(w.get());
  // Collects the letter after '&' in each button's text, in lower case, so "&Marcar" would give
  // 'm'. A letter used twice makes the shortcut ambiguous, and Qt then presses neither button.
  // Texts without '&', or with it at the very end, are skipped.
  QSet<QChar> tecles;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    const qsizetype i = b->text().indexOf(u'&');
    if (i < 0 || i + 1 >= b->text().size()) continue;
    const QChar lletra = b->text().at(i + 1).toLower();
    EXPECT_FALSE(tecles.contains(lletra)) << b->text().toStdString();
    tecles.insert(lletra);
  }
  EXPECT_TRUE(tecles.contains(u'm'));

  // A mnemonic presses its button after a short animation.
  auto marcar = [&] {
    // The count is taken before the key press, and the wait ends once it has grown. A shortcut
    // that does nothing returns false after two seconds.
    const qsizetype abans = missatges.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    return QTest::qWaitFor([&] { return missatges.size() > abans; }, 2000);
  };
  EXPECT_TRUE(marcar());
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|No s'ha seleccionat cap venciment")});

  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  // Focus that does not come from the mouse gives the grid a current row without selecting it. The
  // toggling below starts from that state: row 0 current, nothing selected.
  grid->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(grid->hasFocus());
  ASSERT_EQ(grid->currentRow(), 0);
  // Selected row numbers in ascending order; they are sorted because selectedRows() promises no
  // order.
  auto files = [grid] {
    QList<int> r;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
  };
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(files(), QList<int>{0});
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(files(), QList<int>{});
  QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(files(), QList<int>{0});
  // Shift+Down extends the selection to row 1 and makes it the current row. The next two toggles
  // therefore act on row 1: off leaves {0}, on gives {0, 1} again.
  QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(files(), (QList<int>{0, 1}));
  QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(files(), QList<int>{0});
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(files(), (QList<int>{0, 1}));

  // Both rows go to the hand-over: their invoice is not posted yet.
  EXPECT_TRUE(marcar());
  ASSERT_EQ(missatges.size(), 2);
  EXPECT_TRUE(missatges.at(1).contains(QStringLiteral("' (12)  (12) '")));
  EXPECT_EQ(data::valor(temporal(), QStringLiteral("SELECT COUNT(*) FROM \"Cartera\"")).toInt(), 2);

  // By default a table view uses Tab to move between cells, so losing the focus here shows that
  // this grid lets the key through.
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_FALSE(grid->hasFocus());
}

// Amounts stand right-aligned and a name on one line, its column wide enough.
TEST_F(FinestraCarteraTest, AmountsRightAlignedAndNamesOnOneLine) {
  // Long enough to wrap or be cut off in a narrow column. There is a single client, so the UPDATE
  // below needs no condition.
  const QString nom = QStringLiteral("DISTRIBUCIONS I SERVEIS INTEGRALS DEL PENEDÈS SL");
  ASSERT_TRUE(
      data::executar(facturacio(), QStringLiteral("UPDATE \"Clients\" SET \"Nom\" = ?"), {nom}));
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("UPDATE \"Cartera\" SET \"Descomptes\" "
                                                          "= 3.5 WHERE \"Venciment\" = 1")));
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  activar(w.get());
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  ASSERT_EQ(grid->rowCount(), 2);
  for (int columna : {7, 14}) {
    SCOPED_TRACE(columna);
    // The alignment is a set of flags; testing one bit leaves the vertical alignment free.
    EXPECT_TRUE(grid->item(0, columna)->textAlignment() & Qt::AlignRight);
  }
  EXPECT_EQ(grid->item(0, 14)->text(), QStringLiteral("3,50"));
  EXPECT_EQ(grid->item(0, 3)->text(), nom);
  EXPECT_FALSE(grid->wordWrap());
  // Measured with the grid's own font, so the check does not depend on the platform's text widths.
  // The strict comparison demands some room beyond the bare text.
  EXPECT_GT(grid->columnWidth(3), grid->fontMetrics().horizontalAdvance(nom));
}

// With one item the dialog opens on its prefilled date, and what is typed
// replaces it: a date of another year is refused, one of the working year
// posts the payment on it. The interest is read with a point as well.
TEST_F(FinestraCarteraTest, TheDateTypedInTheDialogReplacesThePrefilledOne) {
  comptabilitzarFactura();
  afegirComptes({"626", "6260000"});
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  activar(w.get());
  w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"))->selectRow(0);
  QString prefixada;
  bool ambFocus = false;
  tessimor::test::quanModal([&](QWidget* d) {
    // No "DataRegistre" is stored for this item, so the date offered is its due date, 2026-03-11,
    // shown as 11/03/26.
    auto* data = d->findChild<QLineEdit*>(QStringLiteral("teDataR"));
    prefixada = data->text();
    ambFocus = data->hasFocus();
    // Typed as bare digits straight after opening, with no click or clearing, since the point is
    // that the first keys replace the prefilled date. 15/01/27 lies outside the working year and
    // brings the refusal.
    QTest::keyClicks(data, QStringLiteral("150127"));
    d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->setText(QStringLiteral("5700000"));
    auto* interes = d->findChild<QLineEdit*>(QStringLiteral("teTPInteres"));
    interes->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(interes, QStringLiteral("12.5"));
    d->findChild<QLineEdit*>(QStringLiteral("teInteressos"))->setText(QStringLiteral("6260000"));
    auto* acceptar = d->findChild<QPushButton*>(QStringLiteral("btAceptar"));
    acceptar->click();
    EXPECT_TRUE(d->isVisible());
    // The focus reason matters: on Tab or Backtab a QLineEdit without an input mask selects its
    // whole text, so the keys that follow replace the refused date instead of adding to it.
    data->setFocus(Qt::BacktabFocusReason);
    QTest::keyClicks(data, QStringLiteral("150326"));
    acceptar->click();
  });
  w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
  EXPECT_EQ(prefixada, QStringLiteral("11/03/26"));
  EXPECT_TRUE(ambFocus);
  EXPECT_EQ(missatges, QStringList{QStringLiteral(
                           "Tessimor|L'Any de treball es diferent al de la data de registre.")});
  // Two lines for the payment and two for the interest, all on the typed date.
  EXPECT_EQ(apunts(comptabilitat(), QStringLiteral("\"TipusAssentament\" = 'C' AND \"Data\" = "
                                                   "'2026-03-15'")),
            4);
  EXPECT_EQ(
      apunts(comptabilitat(), QStringLiteral("\"Subcompte\" = '6260000' AND \"Deure\" = 12.5")), 1);
  // The item keeps the date as dd/MM/yy text and the interest as a plain number, while "Apunts"
  // holds the same date as 2026-03-15.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT \"DataRegistre\" || '|' || "
                                                     "\"Descomptes\" FROM \"Cartera\" WHERE "
                                                     "\"Venciment\" = 1"))
                .toString(),
            QStringLiteral("15/03/26|12.5"));
}

// With neither box ticked "Acceptar" is refused and nothing changes; a
// discounted bill keeps its state.
TEST_F(FinestraCarteraTest, AcceptingWithNeitherBoxTickedIsRefused) {
  comptabilitzarFactura();
  // Item 2 becomes a discounted bill and item 1 stays as seeded, so the two passes of the loop
  // cover both kinds.
  ASSERT_TRUE(data::executar(facturacio(), QStringLiteral("UPDATE \"Cartera\" SET \"Descomptat\" "
                                                          "= 1 WHERE \"Venciment\" = 2")));
  std::unique_ptr<QWidget> w(crearFinestra(QStringLiteral("Cartera")));
  ASSERT_NE(w, nullptr);
  auto* grid = w->findChild<QTableWidget*>(QStringLiteral("dbgCartera"));
  for (int fila : {0, 1}) {
    SCOPED_TRACE(fila);
    // Clears the row of the previous pass, so that the dialog again opens on a single item.
    grid->clearSelection();
    grid->selectRow(fila);
    bool obert = false;
    tessimor::test::quanModal([&](QWidget* d) {
      d->findChild<QLineEdit*>(QStringLiteral("teSubcCaixa"))->setText(QStringLiteral("5700000"));
      // This box is ticked when the dialog opens, so one click unticks it and leaves no action
      // chosen.
      d->findChild<QCheckBox*>(QStringLiteral("ckMarcar"))->click();
      EXPECT_FALSE(d->findChild<QCheckBox*>(QStringLiteral("ckDescomptats"))->isChecked());
      d->findChild<QPushButton*>(QStringLiteral("btAceptar"))->click();
      // Read before Command1 closes the dialog, as it would be hidden afterwards.
      obert = d->isVisible();
      d->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w->findChild<QPushButton*>(QStringLiteral("btCobrar"))->click();
    EXPECT_TRUE(obert);
  }
  // The wording follows the item: a bill already discounted is offered collection alone, while the
  // other one is offered discounting as well.
  EXPECT_EQ(missatges,
            (QStringList{QStringLiteral("Veltara|No s'ha triat cap acció: cal marcar \"Marcar com "
                                        "a cobrats i comptabilitzar\" o \"Marcar com a descomptats "
                                        "i comptabilitzar\". Sense cap acció no es comptabilitza "
                                        "ni es marca cap venciment."),
                         QStringLiteral("Veltara|No s'ha triat cap acció: cal marcar \"Marcar com "
                                        "a cobrats i comptabilitzar\". Sense cap acció no es "
                                        "comptabilitza ni es marca cap venciment.")}));
  EXPECT_EQ(apunts(comptabilitat(), QStringLiteral("\"TipusAssentament\" = 'C'")), 0);
  // Reads as item:posted-discounted, so "1:00 2:01" shows that item 2 is still discounted and
  // nothing was posted.
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT group_concat(\"Venciment\" || ':' || "
                                                     "\"Comptabilitzat\" || \"Descomptat\", ' ') "
                                                     "FROM (SELECT * FROM \"Cartera\" ORDER BY "
                                                     "\"Venciment\")"))
                .toString(),
            QStringLiteral("1:00 2:01"));
}

}  // namespace
