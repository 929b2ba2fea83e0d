/*
 * Drives the invoice entry window by focus changes, key clicks and button clicks, then checks its
 * boxes, the journal grid and the stored tables. Some tests go through the journal: obrirDiari
 * prepares row 1, quanModal registers what to do inside the modal window, and EntrarFactura then
 * opens it, so the callback has to be registered before that call. Others build the window with
 * Factures::preparar and work on it directly. Message boxes are answered by a handler that logs
 * them in missatges, which lets a test assert both a refusal and the absence of one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "data/BaseDades.h"
#include "invoices/Factures.h"
#include "journal/Assentaments.h"
#include "journal/EntrarFactura.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"
#include "tests/invoices/Imprimir.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::quanModal;

class FinestraFactures : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, true);
    estat().DecimalsTreball = 2;
    afegirComptes({"4300001", "7000001"});
    // Answers Yes to each message and logs it as title|text, for example "Tessimor|Projecte
    // inextistent". The lambda captures this, so TearDown has to remove it before the fixture goes
    // away.
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges << titol + u'|' + text;
      return int(QMessageBox::Yes);
    });
  }
  void TearDown() override {
    // Still null in tests that never open the journal, where delete does nothing.
    delete w;
    setRespostesMissatge({});
    // One test registers a lambda that refers to its own local list. Putting the saved opener back
    // keeps later tests from calling into a dead frame.
    registrarEntradaCC(obridorRegistrat);
    BaseDadesTest::TearDown();
  }

  // Leaves the journal with an entry of type F, a date and the customer's subaccount in row 1,
  // which is where EntrarFactura starts from. The ASSERT macros return from this helper only, not
  // from the test that called it.
  void obrirDiari() {
    w = new Assentaments;
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Only a press is sent, without a release, so the type has to change on the press itself. The
    // last assertion of this helper confirms that it did.
    QTest::mousePress(w->findChild<QToolButton*>(QStringLiteral("obTipusAss(1)")), Qt::LeftButton);
    w->findChild<QLineEdit*>(QStringLiteral("teData"))->setText(QStringLiteral("10/03/26"));
    w->setCela(1, kColSubcompte, QStringLiteral("4300001"));
    ASSERT_EQ(w->tipusAss(), QStringLiteral("F"));
  }

  // Looks the box up by object name, so i = 4 finds "teEntrada(4)". The numbers used throughout
  // the tests depend on those names staying as they are.
  static QLineEdit* caixa(QWidget* f, int i) {
    return f->findChild<QLineEdit*>(QStringLiteral("teEntrada(%1)").arg(i));
  }
  // Tries a label first and then a line edit, so one helper reads both "lbTotal" and "teVenci(0)".
  static QString text(QWidget* f, const char* nom) {
    if (auto* l = f->findChild<QLabel*>(QString::fromLatin1(nom))) return l->text();
    return f->findChild<QLineEdit*>(QString::fromLatin1(nom))->text();
  }
  // How far the box's drawing moves once its text is gone: 0 when the text
  // does not show against the box.
  static int tinta(QLineEdit* e) {
    const QImage amb = e->grab().toImage();
    const QString text = e->text();
    e->setText(QString());
    const QImage sense = e->grab().toImage();
    e->setText(text);
    int maxim = 0;
    for (int y = 0; y < amb.height(); ++y)
      for (int x = 0; x < amb.width(); ++x) {
        const QColor a = amb.pixelColor(x, y), b = sense.pixelColor(x, y);
        maxim = qMax(maxim, qMax(qAbs(a.red() - b.red()),
                                 qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue()))));
      }
    return maxim;
  }
  // Types into box i and leaves it for box `seguent`, as the user would.
  // Boxes are left only while the invoice window is the active one.
  static void teclejar(QWidget* f, int i, const QString& t, int seguent) {
    if (QApplication::activeWindow() != f) {
      QApplication::setActiveWindow(f);
      EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }
    QLineEdit* e = caixa(f, i);
    e->setFocus();
    // Selecting everything makes the keys replace the old content, which matters when a test types
    // into the same box twice.
    e->selectAll();
    QTest::keyClicks(e, t);
    // Moving the focus is what makes the window take in the value. If the value is refused, the
    // focus can end up back in box i, so callers must not assume that `seguent` has it.
    caixa(f, seguent)->setFocus();
  }

  Assentaments* w = nullptr;
  // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
  // opener as it was before any test replaced it.
  const ObridorEntradaCC obridorRegistrat = obridorEntradaCC();
  QStringList missatges;
  tessimor::test::AvisosQt avisos;
};

TEST_F(FinestraFactures, NothingOpensForASubaccountOutsideTheChart) {
  EXPECT_EQ(
      Factures::preparar(QStringLiteral("4309999"), true, QDate(2026, 3, 10), QString(), false),
      nullptr);
  EXPECT_TRUE(missatges.isEmpty());
}

TEST_F(FinestraFactures, AcceptedInvoiceFillsTheJournalWhichPostsItAndReloadsIt) {
  obrirDiari();
  ASSERT_TRUE(hiHaFactures());
  QString titol, total, subcompteIVA, venciment, buida;
  // The callback fills locals by reference that are checked once EntrarFactura returns. It has to
  // end by pressing a button that closes the window, or that call would not come back.
  quanModal([&](QWidget* f) {
    titol = f->windowTitle();
    // Read before anything is typed, to catch totals that are formatted only after the first
    // calculation.
    buida = text(f, "lbRetencio") + u' ' + text(f, "lbTotal");
    teclejar(f, 4, QStringLiteral("7"), 5);
    EXPECT_EQ(caixa(f, 4)->text(), QStringLiteral("7000000"));
    teclejar(f, 4, QStringLiteral("7000001"), 5);
    teclejar(f, 5, QStringLiteral("1000"), 6);
    // 16 % of 1000 is 160, so the total is 1.160,00.
    teclejar(f, 6, QStringLiteral("16"), 19);
    caixa(f, 29)->setFocus();
    total = text(f, "lbTotal");
    subcompteIVA = caixa(f, 7)->text();
    venciment = text(f, "teVenci(0)") + u' ' + text(f, "teVenci(1)");
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
  });
  ASSERT_TRUE(EntrarFactura(*w));
  EXPECT_EQ(titol, QStringLiteral("Entrada factura  (4300001 - TITOL 4300001)"));
  EXPECT_EQ(buida, QStringLiteral("0,00 0,00"));  // in the working form from the start
  EXPECT_EQ(total, QStringLiteral("1.160,00"));
  EXPECT_EQ(subcompteIVA, QStringLiteral("4770016"));
  EXPECT_EQ(venciment, QStringLiteral("10/03/26 1.160,00"));
  // "7" became 7000000, which the chart lacks.
  EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|Aquest subcompte no existeix")});
  missatges.clear();

  // Lines start at row 1, so the count of 5 also includes row 0.
  ASSERT_EQ(w->files(), 5);  // three lines and a blank one
  // The customer's debit balances the two credits below: 1.000,00 + 160,00.
  EXPECT_EQ(w->cela(1, kColDeure), QStringLiteral("1.160,00"));
  EXPECT_EQ(w->cela(2, kColSubcompte), QStringLiteral("7000001"));
  EXPECT_EQ(w->cela(2, kColHaver), QStringLiteral("1.000,00"));
  EXPECT_EQ(w->cela(2, kColConcepte), QStringLiteral("VENDES (Fra 1)"));
  EXPECT_EQ(w->cela(3, kColSubcompte), QStringLiteral("4770016"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("160,00"));
  EXPECT_EQ(w->cela(4, kColSubcompte), QString());
  EXPECT_EQ(w->filaActual(), 4);  // the blank row after the lines
  EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbFactura"))->text(), QStringLiteral("1"));
  EXPECT_EQ(w->cela(1, kColFactura), QStringLiteral("1"));

  // The journal's save posts the entry and marks the invoice.
  w->DesarAssentament();
  EXPECT_EQ(missatges, QStringList{});
  EXPECT_EQ(data::valor(facturacio(), QStringLiteral("SELECT \"Comptabilitzada\" FROM "
                                                     "\"Històric Factures Clients\" WHERE "
                                                     "\"Factura\" = 1"))
                .toInt(),
            1);
  // One row per filled line; the blank fourth line must not be posted.
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\"")).toInt(),
            3);
}

TEST_F(FinestraFactures, ReopeningRebuildsTheInvoiceAndCancelLeavesTheGrid) {
  obrirDiari();
  quanModal([&](QWidget* f) {
    teclejar(f, 4, QStringLiteral("7000001"), 5);
    teclejar(f, 5, QStringLiteral("200"), 6);
    teclejar(f, 6, QStringLiteral("7"), 19);
    // The 10 % is taken on the base of 200, not on base plus tax: 20,00. The total is then 200 +
    // 14 - 20 = 194,00.
    teclejar(f, 22, QStringLiteral("10"), 23);
    teclejar(f, 23, QStringLiteral("4751"), 29);
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
  });
  ASSERT_TRUE(EntrarFactura(*w));
  ASSERT_EQ(w->files(), 6);
  EXPECT_EQ(w->cela(4, kColSubcompte), QStringLiteral("4751000"));
  EXPECT_EQ(w->cela(4, kColDeure), QStringLiteral("20,00"));

  QStringList vist;
  // Row 1 now carries an invoice number, so the same call reloads that invoice instead of starting
  // a new one. Its number box is disabled, hence the leading 0 in the joined result.
  quanModal([&](QWidget* f) {
    EXPECT_GT(tinta(caixa(f, 0)), 80);  // the number of the reloaded invoice shows
    vist << QString::number(caixa(f, 0)->isEnabled()) << caixa(f, 0)->text() << caixa(f, 4)->text()
         << caixa(f, 5)->text() << caixa(f, 6)->text() << caixa(f, 7)->text() << caixa(f, 8)->text()
         << caixa(f, 22)->text() << text(f, "lbRetencio") << text(f, "lbTotal");
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
  });
  // True is returned after a cancel as well, so it does not tell whether the invoice was accepted.
  // The unchanged row count below shows that.
  ASSERT_TRUE(EntrarFactura(*w));
  EXPECT_EQ(vist.join(u'|'), QStringLiteral("0|1|7000001|200,00|7|4770007|14,00|10|20,00|194,00"));
  EXPECT_EQ(w->files(), 6);
}

TEST_F(FinestraFactures, WithCostCentresTheIncomeBoxOpensTheRowsDistribution) {
  estat().AmbCentresCost = true;
  QList<PeticioEntradaCC> peticions;
  // Records the request and opens nothing, so the test needs no second window.
  registrarEntradaCC(
      [&](QWidget*, RepartimentsAssentament&, const PeticioEntradaCC& p) { peticions << p; });
  obrirDiari();
  quanModal([&](QWidget* f) {
    // The amount goes in before the subaccount because leaving box 9 raises the request, which
    // must already carry the 300. A single request also shows that leaving box 10 raises none.
    teclejar(f, 10, QStringLiteral("300"), 9);
    teclejar(f, 9, QStringLiteral("7000001"), 11);
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
  });
  ASSERT_TRUE(EntrarFactura(*w));
  ASSERT_EQ(peticions.size(), 1);
  EXPECT_EQ(peticions[0].Row, 2);
  EXPECT_EQ(peticions[0].Subc, QStringLiteral("7000001"));
  EXPECT_EQ(peticions[0].Impo, 300);
  EXPECT_EQ(peticions[0].dat, QDate(2026, 3, 10));
  EXPECT_EQ(w->files(), 2);  // cancelled: the grid as it was
}

}  // namespace

namespace {

// A new invoice whose number is typed: what the window held before stays,
// and acceptance stores it with the payment form whole.
TEST_F(FinestraFactures, TypingTheNumberOfANewInvoiceKeepsWhatWasEntered) {
  afegirComptes({"4000001", "6000001"});
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", \"FormaPagament\") "
                     "VALUES (1, 4300001, '02030030000000')")));
  // A short form, as another program may have left it.
  ASSERT_TRUE(data::executar(
      facturacio(), QStringLiteral("INSERT INTO \"Proveïdors\" (\"Empresa\", \"CodiDeProveïdor\", "
                                   "\"FormaPagament\") VALUES (1, 4000001, '01030')")));
  // `forma` is the payment form expected in the stored invoice and `items` the number of "Cartera"
  // rows. The supplier's short '01030' must be stored filled with zeros to fourteen digits.
  struct Cas {
    const char* subc;
    bool cli;
    const char* despesa;
    const char* numero;
    const char* forma;
    int items;
  } casos[] = {{"4300001", true, "7000001", "5", "02030030000000", 2},
               {"4000001", false, "6000001", "7", "01030000000000", 1}};
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.subc);
    // Shown without a modal loop, so the test keeps control after acceptance. Closing must only
    // hide the window, since isVisible is read afterwards and the unique_ptr deletes it.
    std::unique_ptr<Factures> f(Factures::preparar(QString::fromLatin1(c.subc), c.cli,
                                                   QDate(2026, 3, 10), QString(), false));
    ASSERT_NE(f, nullptr);
    f->show();
    teclejar(f.get(), 4, QString::fromLatin1(c.despesa), 5);
    teclejar(f.get(), 5, QStringLiteral("1000"), 6);
    teclejar(f.get(), 6, QStringLiteral("16"), 19);
    if (!c.cli) teclejar(f.get(), 19, QStringLiteral("4"), 29);
    // Taken before the number is typed, since leaving box 0 is the step that could overwrite what
    // the window holds.
    const QString forma = f->findChild<QLineEdit*>(QStringLiteral("TxtFPag(0)"))->text();
    teclejar(f.get(), 0, QString::fromLatin1(c.numero), 29);
    EXPECT_EQ(caixa(f.get(), 0)->text(), QString::fromLatin1(c.numero));
    EXPECT_EQ(caixa(f.get(), 5)->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(caixa(f.get(), 6)->text(), QStringLiteral("16"));
    EXPECT_EQ(caixa(f.get(), 19)->text(), c.cli ? QStringLiteral("0") : QStringLiteral("4"));
    EXPECT_EQ(f->findChild<QLineEdit*>(QStringLiteral("TxtFPag(0)"))->text(), forma);
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    const QString taula = c.cli ? QStringLiteral("Històric Factures Clients")
                                : QStringLiteral("Històric Factures Proveïdors");
    // A table name cannot be a bound parameter, so it is inserted with arg while the number is
    // bound.
    EXPECT_EQ(data::valor(facturacio(),
                          QStringLiteral("SELECT \"Forma pagament\" FROM \"%1\" WHERE \"Factura\" "
                                         "= ?")
                              .arg(taula),
                          {QString::fromLatin1(c.numero).toInt()})
                  .toString(),
              QString::fromLatin1(c.forma));
    // Customers and suppliers share "Cartera"; "FacturaClient" tells them apart.
    EXPECT_EQ(data::valor(facturacio(),
                          QStringLiteral("SELECT COUNT(*) FROM \"Cartera\" WHERE \"Factura\" = ? "
                                         "AND \"FacturaClient\" = ?"),
                          {QString::fromLatin1(c.numero).toInt(), c.cli ? 1 : 0})
                  .toInt(),
              c.items);
  }
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

TEST_F(FinestraFactures, ANumberThatIsNoWholeNumberIsRefusedSayingWhy) {
  std::unique_ptr<Factures> f(
      Factures::preparar(QStringLiteral("4300001"), true, QDate(2026, 3, 10), QString(), false));
  ASSERT_NE(f, nullptr);
  f->show();
  // Entered first, to show that refusing the number empties box 0 alone.
  teclejar(f.get(), 5, QStringLiteral("250"), 6);
  teclejar(f.get(), 0, QStringLiteral("1,5"), 5);
  EXPECT_EQ(missatges,
            QStringList{QStringLiteral("Tessimor|") + invoices::kNumeroFacturaIncorrecte});
  EXPECT_EQ(caixa(f.get(), 0)->text(), QString());
  EXPECT_EQ(caixa(f.get(), 5)->text(), QStringLiteral("250,00"));
}

}  // namespace

namespace {

// Amounts typed with the keypad's point, a text that is no amount, a
// surcharge with decimals, and the due items in one form on reload.
TEST_F(FinestraFactures, AmountsReadOnceAndShowInTheWorkingForm) {
  ASSERT_TRUE(data::executar(
      facturacio(),
      QStringLiteral("INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", \"FormaPagament\") "
                     "VALUES (1, 4300001, '02000030000000')")));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                            "\"Descripcio\") VALUES (1, 'ADM-OBRA1', 'OBRA')")));
  obrirDiari();
  QStringList vist;
  quanModal([&](QWidget* f) {
    teclejar(f, 4, QStringLiteral("7000001"), 5);
    // The point is read as the decimal separator, so the box shows 1.234,56.
    teclejar(f, 5, QStringLiteral("1234.56"), 6);
    teclejar(f, 6, QStringLiteral("21"), 19);
    // Tax and surcharge are added before rounding: 26,2 % of 1234,56 is 323,4547, so 323,45.
    // Rounded separately they would give 259,26 + 64,20 = 323,46. The VAT subaccount joins 477, 05
    // from the surcharge without its decimals, and 21. Half of 1.558,01 is 779,005, so the due
    // items are 779,00 and 779,01, the last taking the odd cent.
    teclejar(f, 19, QStringLiteral("5,2"), 29);
    vist << caixa(f, 5)->text() << caixa(f, 19)->text() << caixa(f, 7)->text()
         << caixa(f, 8)->text() << text(f, "lbTotal") << text(f, "teVenci(1)")
         << text(f, "teVenci(3)");
    // No amount: refused, kept for correcting, and the focus stays.
    teclejar(f, 10, QStringLiteral("1,2,3"), 11);
    EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|Ha de ser un valor numèric")});
    EXPECT_EQ(caixa(f, 10)->text(), QStringLiteral("1,2,3"));
    EXPECT_TRUE(caixa(f, 10)->hasFocus());
    EXPECT_EQ(text(f, "lbTotal"), QStringLiteral("1.558,01"));
    // Without this the refused text would be checked again when the focus next leaves box 10, and
    // the project steps could not go on.
    caixa(f, 10)->clear();
    // A project the company lacks is refused the same way; a known one
    // takes its stored spelling.
    missatges.clear();
    teclejar(f, 25, QStringLiteral("P9"), 29);
    EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|Projecte inextistent")});
    EXPECT_TRUE(caixa(f, 25)->hasFocus());
    missatges.clear();
    teclejar(f, 25, QStringLiteral("adm-obra1"), 29);
    EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
    EXPECT_EQ(caixa(f, 25)->text(), QStringLiteral("ADM-OBRA1"));
    caixa(f, 29)->setFocus();
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
  });
  ASSERT_TRUE(EntrarFactura(*w));
  EXPECT_EQ(vist.join(u'|'), QStringLiteral("1.234,56|5,2|4770521|323,45|1.558,01|779,00|779,01"));
  EXPECT_EQ(w->cela(2, kColHaver), QStringLiteral("1.234,56"));
  EXPECT_EQ(w->cela(3, kColHaver), QStringLiteral("323,45"));

  vist.clear();
  quanModal([&](QWidget* f) {
    // The reloaded values must match the typed ones to the cent, including the uneven split of the
    // due items.
    vist << caixa(f, 5)->text() << caixa(f, 19)->text() << caixa(f, 8)->text()
         << text(f, "teVenci(1)") << text(f, "teVenci(3)");
    QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("btCancelar")), Qt::LeftButton);
  });
  ASSERT_TRUE(EntrarFactura(*w));
  EXPECT_EQ(vist.join(u'|'), QStringLiteral("1.234,56|5,2|323,45|779,00|779,01"));
  // The log was last cleared before the valid project was typed, so this also covers accepting,
  // reloading and cancelling.
  EXPECT_TRUE(missatges.isEmpty()) << missatges.join(u'\n').toStdString();
}

}  // namespace
