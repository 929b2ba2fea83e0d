/*
 * Drives the master-record windows (subaccounts, departments, projects, cost centres), the chart
 * of accounts and a lookup list through their real widgets. Tests find boxes by object name, fill
 * them, call the window's own checks or its accept, and then compare messages, widget state and
 * stored rows. A handler installed by the fixture takes each message and answers it, so no dialog
 * waits for a user. Accounting and invoicing data sit in separate databases, and several tests
 * look at both. Windows report back to their caller through the shared session value Comptador.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "data/BaseDades.h"
#include "masters/CentresCost.h"
#include "masters/Departaments.h"
#include "masters/Pla.h"
#include "masters/Projectes.h"
#include "masters/Subcomptes.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/LlistaTaulesFinestra.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Fixtures.h"

namespace {

struct Avis {
  QString titol, text;
};

class FinestresTest : public tessimor::test::BaseDadesTest {
 protected:
  // Runs the base set-up first, as the rows need its database. The company has 7-digit codes, and
  // the three balance-structure accounts inserted here are what makes codes starting with 430, 400
  // or 572 acceptable; 470 is left out and serves as the refused case.
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().ModeOficial = true;
    for (const char* c : {"430", "400", "572"})
      ASSERT_TRUE(data::executar(comptabilitat(),
                                 "INSERT INTO \"MP\" (\"Empresa\", \"Compte\", \"Descripcio\") "
                                 "VALUES (1, ?, ?)",
                                 {QString::fromLatin1(c), QStringLiteral("MASSA ") + c}));
    // The handler captures this fixture, so it must not outlive it; TearDown removes it before the
    // base class takes its own state down.
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      avisos_.push_back({titol, text});
      return resposta_;
    });
  }
  void TearDown() override {
    setRespostesMissatge({});
    BaseDadesTest::TearDown();
  }

  // The name is matched literally, so "TxtFPag(0)" is one object name and not an index. A missing
  // widget is reported here, but null is still returned, since ASSERT cannot be used in a function
  // that returns a value.
  template <typename T>
  static T* fill(QWidget* w, const QString& nom) {
    T* c = w->findChild<T*>(nom);
    EXPECT_NE(c, nullptr) << nom.toStdString();
    return c;
  }
  static QLineEdit* caixa(QWidget* w, const QString& nom) { return fill<QLineEdit>(w, nom); }
  int compta(QSqlDatabase db, const QString& sql) const { return data::valor(db, sql).toInt(); }

  // Messages in order of appearance. Tests count them to prove that a step warned once or stayed
  // silent, and clear them when a helper runs a second case.
  std::vector<Avis> avisos_;
  // The answer given to each message. Tests that meet a yes/no question set it just before the
  // call that asks.
  int resposta_ = QMessageBox::Ok;
  tessimor::test::AvisosQt avisosQt_;
};

TEST_F(FinestresTest, EveryWindowIsRegisteredByItsName) {
  for (const char* nom : {"Subcomptes", "Conceptes", "Departaments", "Projectes", "CentresCost"}) {
    auto w = crearFinestraRegistre(QString::fromLatin1(nom));
    ASSERT_TRUE(w) << nom;
    EXPECT_FALSE(w->titol().isEmpty()) << nom;
  }
  // The factory hands back a plain pointer to a window without a parent, so the test takes
  // ownership to have it destroyed.
  std::unique_ptr<QWidget> pla(crearFinestra(QStringLiteral("Pla")));
  ASSERT_TRUE(pla);
  EXPECT_EQ(pla->windowTitle(), "Pla Comptable");
}

TEST_F(FinestresTest, AddingACustomerThenTheNextCode) {
  Subcomptes w;
  w.preparar(true, QString());
  w.show();
  EXPECT_EQ(w.windowTitle(), "Afegir subcompte ");
  auto* tab = fill<QTabWidget>(&w, "SSTab1");
  // The second page and the customer boxes stay locked until a code has been checked, because it
  // is the code that decides whether the subaccount is a customer.
  EXPECT_FALSE(tab->isTabEnabled(1));
  QLineEdit* codi = caixa(&w, "teSubcompte");
  EXPECT_EQ(codi->maxLength(), 7);
  EXPECT_FALSE(caixa(&w, "teNIF")->isEnabled());

  // The check pads a short code with zeros on the right up to the company's length: "43" becomes
  // 4300000. Its first three digits, 430, then select the description shown in the group label.
  codi->setText("43");
  w.comprovarCodi();
  EXPECT_EQ(codi->text(), "4300000");
  EXPECT_TRUE(avisos_.empty());
  EXPECT_EQ(fill<QLabel>(&w, "lbGrup")->text(), "MASSA 430");
  // Customers keep their typed description: none is proposed.
  EXPECT_EQ(caixa(&w, "teDescripcio")->text(), "");
  EXPECT_TRUE(caixa(&w, "teNIF")->isEnabled());
  EXPECT_EQ(caixa(&w, "TxtFPag(0)")->text(), "01");
  EXPECT_EQ(caixa(&w, "TxtFPag(2)")->text(), "000");

  caixa(&w, "teDescripcio")->setText("client zero");
  caixa(&w, "teNIF")->setText("12345678");
  // Eight digits without a letter give a warning, but this does not block saving: the accept
  // further down stores the customer without another correction.
  w.comprovarNIF();
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].text, "Falta entrar la lletra del NIF.");
  EXPECT_EQ(avisos_[0].titol, "Tessimor");
  // 12 is over the limit of 9 and is refused; a valid 3 is then rewritten as "03", which keeps the
  // box at its fixed width in the stored string.
  caixa(&w, "TxtFPag(0)")->setText("12");
  w.comprovarFPag(0);
  EXPECT_EQ(avisos_.back().text, "Ha de ser inferior o igual a 9");
  EXPECT_EQ(avisos_.back().titol, "");
  caixa(&w, "TxtFPag(0)")->setText("3");
  w.comprovarFPag(0);
  EXPECT_EQ(caixa(&w, "TxtFPag(0)")->text(), "03");

  // In add mode a successful accept leaves the window open and moves on to the next free code,
  // here from 4300000 to 4300001.
  w.acceptar();
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.desat());
  // The payment boxes are stored as one string without separators. It begins with the "03" of box
  // 0, so a box that lost its padding would shift all that follows.
  EXPECT_EQ(data::valor(facturacio(),
                        "SELECT \"FormaPagament\" FROM \"Clients\" WHERE "
                        "\"CodiDeClient\" = 4300000")
                .toString(),
            "03000000000000");
  EXPECT_EQ(codi->text(), "4300001");
  EXPECT_FALSE(codi->isReadOnly());
  EXPECT_EQ(caixa(&w, "teDescripcio")->text(), "");
  // The next subaccount starts from the defaults, not from this customer.
  EXPECT_EQ(caixa(&w, "TxtFPag(0)")->text(), "");
  EXPECT_FALSE(caixa(&w, "TxtFPag(0)")->isEnabled());

  // "Acceptar" straight from the code box checks the code itself.
  caixa(&w, "teDescripcio")->setText("client u");
  w.acceptar();
  EXPECT_EQ(codi->text(), "4300002");
  // Two accepts must give two rows in each database: a customer lives both in the chart and in
  // invoicing.
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 2);
  EXPECT_EQ(compta(facturacio(), "SELECT count(*) FROM \"Clients\""), 2);

  w.cancelar();
  EXPECT_FALSE(w.isVisible());
  // -27 is how a window tells its caller that nothing was saved. Two customers were stored before
  // this cancel, so the caller must still see a change.
  EXPECT_NE(estat().Comptador, -27);
}

TEST_F(FinestresTest, ACodeWithoutBalanceStructureIsRefusedAgainAtAccept) {
  Subcomptes w;
  w.preparar(true, QString());
  w.show();
  // Padding makes this 4700000, and account 470 is not among the balance-structure rows of the
  // fixture.
  caixa(&w, "teSubcompte")->setText("47");
  w.comprovarCodi();
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].titol, "Tessimor");
  EXPECT_EQ(avisos_[0].text,
            "Aquest subcompte no té el seu corresponent compte en les masses patrimonials.\n"
            "Primer s'haurà de donar d'alta la massa patrimonial.");
  caixa(&w, "teDescripcio")->setText("res");
  // The refusal in the code box does not clear the code, so accept has to repeat the check.
  // Without it this subaccount would be stored outside the balance structure.
  w.acceptar();
  ASSERT_EQ(avisos_.size(), 2u);
  EXPECT_EQ(avisos_[1].text, avisos_[0].text);
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 0);

  // An existing code is refused at "Acceptar" too.
  afegirCompte("5720001", "BANC");
  caixa(&w, "teSubcompte")->setText("5720001");
  w.acceptar();
  EXPECT_EQ(avisos_.back().text, "Aquest compte o subcompte ja existeix.");
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 1);

  // Closed from outside, it closes as Cancelar does.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(estat().Comptador, -27);
}

TEST_F(FinestresTest, TypingTheThirdDigitShowsTheLastCodeOfTheAccount) {
  afegirCompte("4300007", "SET");
  Subcomptes w;
  w.preparar(true, QString());
  w.show();
  QLineEdit* codi = caixa(&w, "teSubcompte");
  auto* ultim = fill<QLabel>(&w, "lbUltim");
  // Real key events are sent because the label reacts to typing and letters have to be filtered,
  // which setText would not exercise in the same way.
  QTest::keyClicks(codi, "430");
  EXPECT_FALSE(ultim->isHidden());
  EXPECT_EQ(ultim->text(), "Ultim del compte 430 --> 4300007");
  codi->clear();
  QTest::keyClicks(codi, "47x0");  // letters are dropped
  EXPECT_EQ(codi->text(), "470");
  // Account 470 has no codes, so the label must hide again instead of leaving 4300007 from the
  // previous account on view.
  EXPECT_TRUE(ultim->isHidden());
}

TEST_F(FinestresTest, ANewCustomerKnownToInvoicingIsPrefilled) {
  // The customer is put in invoicing alone, so the chart does not know the code and adding it is
  // still allowed.
  ASSERT_TRUE(data::executar(facturacio(),
                             "INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", \"Nom\", "
                             "\"nif\", \"FormaPagament\") VALUES (1, 4300009, 'JA HI ERA', "
                             "'B17', '02030030')"));
  Subcomptes w;
  // In add mode the second argument proposes a code. It is only filled in: the other boxes wait
  // for the check that follows.
  w.preparar(true, QStringLiteral("4300009"));
  w.show();
  EXPECT_EQ(caixa(&w, "teSubcompte")->text(), "4300009");
  w.comprovarCodi();
  EXPECT_EQ(caixa(&w, "teDescripcio")->text(), "JA HI ERA");
  EXPECT_EQ(caixa(&w, "teNIF")->text(), "B17");
  // The group label gives this notice in place of "MASSA 430", so the user knows where the
  // filled-in data came from.
  EXPECT_EQ(fill<QLabel>(&w, "lbGrup")->text(), "EXISTENT A FACTURACIÓ");
  EXPECT_EQ(caixa(&w, "TxtFPag(0)")->text(), "02");
  // The stored string has just eight characters and holds nothing for box 3, which must stay empty
  // instead of taking a default.
  EXPECT_EQ(caixa(&w, "TxtFPag(3)")->text(), "");
}

TEST_F(FinestresTest, AFailedSaveKeepsTheWindowAsItWas) {
  // The trigger makes the invoicing half of the save fail while the accounting half could succeed,
  // which is the case that could leave the two databases out of step.
  ASSERT_TRUE(data::executar(facturacio(),
                             "CREATE TRIGGER refusa BEFORE INSERT ON \"Clients\" BEGIN "
                             "SELECT RAISE(ABORT, 'disc ple'); END"));
  Subcomptes w;
  w.preparar(true, QString());
  w.show();
  caixa(&w, "teSubcompte")->setText("4300003");
  w.comprovarCodi();
  caixa(&w, "teDescripcio")->setText("client tres");
  caixa(&w, "teAdreça")->setText("carrer");
  w.acceptar();
  ASSERT_FALSE(avisos_.empty());
  EXPECT_EQ(avisos_.back().titol, "Comptabilitat");
  EXPECT_TRUE(avisos_.back().text.contains("disc ple"));
  EXPECT_FALSE(w.desat());
  EXPECT_EQ(caixa(&w, "teSubcompte")->text(), "4300003");
  // The code must still be editable, so the user can correct it and try again without starting
  // over.
  EXPECT_FALSE(caixa(&w, "teSubcompte")->isReadOnly());
  EXPECT_EQ(caixa(&w, "teDescripcio")->text(), "client tres");
  EXPECT_EQ(caixa(&w, "teAdreça")->text(), "carrer");
  // The subaccount must not remain in the chart when its customer could not be written: both rows
  // are saved or neither.
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 0);
  w.cancelar();
  EXPECT_EQ(estat().Comptador, -27);
}

TEST_F(FinestresTest, ModifyingLoadsTheSubaccountAndClosesAfterTheSave) {
  afegirCompte("5720001", "BANC");
  Subcomptes w;
  w.preparar(false, QStringLiteral("5720001"));
  w.show();
  EXPECT_EQ(w.windowTitle(), "Modificar subcompte 5720001");
  EXPECT_EQ(caixa(&w, "teDescripcio")->text(), "BANC");
  EXPECT_TRUE(caixa(&w, "teSubcompte")->isReadOnly());
  // A bank account starting with 572 is no customer, so the tax number stays locked in modify mode
  // as well.
  EXPECT_FALSE(caixa(&w, "teNIF")->isEnabled());
  caixa(&w, "teDescripcio")->setText("banc nou");
  w.acceptar();
  // Modifying ends with the save, unlike adding, where the window stays open for the next code.
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(data::valor(comptabilitat(), "SELECT \"Titol\" FROM \"Pla\"").toString(), "BANC NOU");
}

TEST_F(FinestresTest, AnInstanceStartedAgainStartsAfresh) {
  // The lookup dialog keeps one instance of its record window for every
  // "&Afegir" and "&Editar".
  afegirCompte("5720001", "BANC");
  auto registre = crearFinestraRegistre(QStringLiteral("Subcomptes"));
  // The factory returns the general record window type; the cast reaches the subaccount window's
  // own methods and also proves that the name gives the right class.
  auto* w = dynamic_cast<Subcomptes*>(registre.get());
  ASSERT_NE(w, nullptr);
  w->preparar(true, QString());
  w->show();
  caixa(w, "teSubcompte")->setText("4300004");
  w->comprovarCodi();
  // Left behind on purpose. After the restart on a bank account, "B1" must be gone and its box
  // locked, or one customer's number could be saved with another subaccount.
  caixa(w, "teNIF")->setText("B1");
  w->cancelar();
  w->preparar(false, QStringLiteral("5720001"));
  w->show();
  EXPECT_EQ(caixa(w, "teDescripcio")->text(), "BANC");
  EXPECT_EQ(caixa(w, "teNIF")->text(), "");
  EXPECT_FALSE(caixa(w, "teNIF")->isEnabled());
  EXPECT_FALSE(w->desat());
  w->cancelar();
  EXPECT_EQ(estat().Comptador, -27);
}

TEST_F(FinestresTest, ChartWindowFiltersDeletesAndRefusesTheLedgerOfAnAccount) {
  afegirCompte("430", "CLIENTS");
  afegirCompte("4300001", "U");
  afegirCompte("4300002", "DOS");
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "UPDATE \"Pla\" SET \"SD01\" = 1234.5 WHERE \"Codi\" = '4300001'"));
  Pla w;
  auto* grid = fill<QTableWidget>(&w, "gdlPla");
  // Three codes are stored but two rows show: at first the grid lists subaccounts and leaves out
  // the three-digit account 430.
  ASSERT_EQ(grid->rowCount(), 2);
  // Column 3 shows the debit sums and column 5 the balance. With no credit for this code both read
  // 1.234,50.
  EXPECT_EQ(grid->item(0, 3)->text(), "1.234,50");
  EXPECT_EQ(grid->item(0, 5)->text(), "1.234,50");
  EXPECT_EQ(grid->item(1, 4)->text(), "0,00");

  // The first click hides 4300002, whose balance is zero; the second brings it back, so the next
  // filter starts from the full list.
  fill<QCheckBox>(&w, "ckSaldosZero")->click();
  ASSERT_EQ(grid->rowCount(), 1);
  fill<QCheckBox>(&w, "ckSaldosZero")->click();
  // Switches the grid from subaccounts to three-digit accounts, of which 430 is the one stored.
  fill<QRadioButton>(&w, "obDesglòs(1)")->click();
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 1)->text(), "430");

  grid->setCurrentCell(0, 1);
  w.major();
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].text, "Només es pot veure el major de subcomptes.");

  // The entry belongs to 4300002 while the selected row is 430. Deleting an account must therefore
  // look for entries of its subaccounts too.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", \"AnyTreball\", "
      "\"Subcompte\") VALUES (1, 1, 1, 0, 2026, '4300002')"));
  w.esborrarCompte();
  EXPECT_EQ(avisos_.back().text,
            "Aquest compte o subcompte no es pot esborrar perquè existeixen assentaments "
            "referents a ell.");
  ASSERT_TRUE(data::executar(comptabilitat(), "DELETE FROM \"Apunts\""));

  // With the entry gone the window asks first. "No" must leave all three codes; "Yes" removes 430
  // together with 4300001 and 4300002.
  resposta_ = QMessageBox::No;
  w.esborrarCompte();
  EXPECT_EQ(avisos_.back().text,
            "Segur d'esborrar el codi (430) CLIENTS\ni tots els seus subcomptes?");
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 3);
  resposta_ = QMessageBox::Yes;
  w.esborrarCompte();
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Pla\""), 0);
  EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(FinestresTest, ChartWindowShowsFreshSumsWhenActiveAgainOnTheSameCode) {
  afegirCompte("4300001", "U");
  afegirCompte("4300002", "DOS");
  QMdiArea area;
  // The sub-window takes ownership of the chart and the area owns the sub-window, so nothing is
  // deleted by hand.
  auto* w = new Pla;
  QMdiSubWindow* sub = area.addSubWindow(w);
  QMdiSubWindow* altra = area.addSubWindow(new QWidget);
  area.show();
  sub->show();
  altra->show();
  area.setActiveSubWindow(sub);
  auto* grid = fill<QTableWidget>(w, "gdlPla");
  // Row 1 is 4300002. The test checks later that the selection follows this code and not the row
  // number.
  grid->setCurrentCell(1, 1);
  area.setActiveSubWindow(altra);
  // Saved meanwhile in another window: a line, and a new code ahead of the row.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "UPDATE \"Pla\" SET \"SD01\" = 250 WHERE \"Codi\" = '4300002'"));
  // 4300000 sorts first and pushes 4300002 from row 1 to row 2. A refresh that kept the row index
  // would select 4300001.
  afegirCompte("4300000", "ZERO");
  area.setActiveSubWindow(sub);
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->item(2, 3)->text(), "250,00");
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->item(grid->currentRow(), 1)->text(), "4300002");
}

TEST_F(FinestresTest, ChartWindowShowsItsHeadingsAndLargestSumsWholeWithoutScrolling) {
  // Codes of the usual length and of the longest a company may have.
  for (const int digits : {7, 12}) {
    SCOPED_TRACE(digits);
    estat().DigitsComptabilitat = static_cast<int16_t>(digits);
    // The second pass reuses the same database, so the 7-digit codes of the first must go before
    // the 12-digit ones are added.
    ASSERT_TRUE(data::executar(comptabilitat(), "DELETE FROM \"Pla\""));
    const auto codi = [digits](int i) {
      // Fills the number with zeros to the code length: for i = 1 this gives 4300001 with 7 digits
      // and 430000000001 with 12.
      return QStringLiteral("430") + QString::number(i).rightJustified(digits - 3, u'0');
    };
    // More rows than the window shows: the vertical scroll bar takes its room.
    for (int i = 1; i <= 40; ++i) afegirCompte(codi(i), codi(i));
    // A credit with no debit gives a negative balance, so the minus sign makes this the widest sum
    // to fit. The next update puts the same amount in the debit column.
    ASSERT_TRUE(data::executar(comptabilitat(),
                               "UPDATE \"Pla\" SET \"SH01\" = 99999999.99 WHERE \"Codi\" = ?",
                               {codi(1)}));
    ASSERT_TRUE(data::executar(comptabilitat(),
                               "UPDATE \"Pla\" SET \"SD01\" = 99999999.99 WHERE \"Codi\" = ?",
                               {codi(2)}));
    Pla finestra;
    Pla* w = &finestra;
    w->show();
    auto* grid = fill<QTableWidget>(w, "gdlPla");
    ASSERT_EQ(grid->rowCount(), 40);
    ASSERT_EQ(grid->item(0, 5)->text(), "-99.999.999,99");
    // A maximum of zero means the columns fit the view and there is nowhere to scroll sideways.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    const QFontMetrics fm = grid->fontMetrics();
    const QFontMetrics fmTitol = grid->horizontalHeader()->fontMetrics();
    for (int c = 1; c < grid->columnCount(); ++c) {
      SCOPED_TRACE(c);
      EXPECT_LT(fmTitol.horizontalAdvance(grid->horizontalHeaderItem(c)->text()),
                grid->columnWidth(c));
      for (int f = 0; f < grid->rowCount(); ++f)
        EXPECT_LT(fm.horizontalAdvance(grid->item(f, c)->text()) + 6, grid->columnWidth(c));
    }
  }
}

// A record window that stands in for the subaccount window in the chart's tests.
class RegistreFals : public FinestraRegistre {
 public:
  // Static because the instances are created by the registered factory and the test has no handle
  // on them. The values outlive a test, so another test using this class has to reset them first.
  static inline std::vector<std::pair<bool, QString>> crides;
  static inline int16_t comptador = 0;
  void Engegar(bool Afeg, const QString& Subc) override {
    crides.emplace_back(Afeg, Subc);
    // Leaves the outcome where the real window leaves it, so the test can play a cancel (-27) or a
    // save (any other value).
    estat().Comptador = comptador;
  }
  QString titol() const override { return QStringLiteral("Fals"); }
};

TEST_F(FinestresTest, ChartWindowEditsThroughTheSubaccountWindowAndKeepsItsGridOnCancel) {
  afegirCompte("4300001", "U");
  afegirCompte("4300002", "DOS");
  registrarFinestraRegistre("Subcomptes",
                            [](QWidget*) { return std::make_unique<RegistreFals>(); });
  Pla w;
  auto* grid = fill<QTableWidget>(&w, "gdlPla");
  grid->setCurrentCell(1, 1);
  // A row added behind the window's back shows only when the grid is refreshed.
  afegirCompte("4300003", "TRES");
  // A cancel must not reload the grid. The third account is already stored, so a row count still
  // at 2 proves that no refresh took place.
  RegistreFals::comptador = -27;
  w.editar();
  EXPECT_EQ(grid->rowCount(), 2);
  RegistreFals::comptador = 0;
  w.editar();
  EXPECT_EQ(grid->rowCount(), 3);
  // After the refresh the grid has three rows and the selection is still on 4300002.
  EXPECT_EQ(grid->currentRow(), 1);
  w.afegir();
  ASSERT_EQ(RegistreFals::crides.size(), 3u);
  // Editing passes false and the code of the selected row; adding passes true and no code, even
  // though a row is selected.
  EXPECT_EQ(RegistreFals::crides[0], std::make_pair(false, QString("4300002")));
  EXPECT_EQ(RegistreFals::crides[2], std::make_pair(true, QString()));
  // The registration is not undone by the fixture, so the real window is put back for the tests
  // that follow.
  registrarFinestraRegistre("Subcomptes",
                            [](QWidget* p) { return std::make_unique<Subcomptes>(p); });
}

TEST_F(FinestresTest, ADepartmentCodeOfTheWrongLengthKeepsTheWindowOpen) {
  Departaments w;
  w.preparar(true, QString());
  w.show();
  caixa(&w, "teCodi")->setText("AD");
  caixa(&w, "teDescripcio")->setText("administració");
  w.acceptar();
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].text, "La longitud del codi de deparatament ha de ser de 3 dígits");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Departaments\""), 0);
  // The same window accepts once the code has three characters, and both texts are stored in
  // capitals although typed in lower case.
  caixa(&w, "teCodi")->setText("adm");
  w.acceptar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(data::valor(comptabilitat(),
                        "SELECT \"Codi\" || '/' || \"Departament\" FROM "
                        "\"Departaments\"")
                .toString(),
            "ADM/ADMINISTRACIÓ");
}

TEST_F(FinestresTest, ACostCentreWithAMistypedEndDateIsRefused) {
  CentresCost w;
  w.preparar(true, QStringLiteral("taller"));
  w.show();
  EXPECT_EQ(w.windowTitle(), "Afegir Centre de cost");
  EXPECT_EQ(caixa(&w, "teCC")->text(), "taller");
  caixa(&w, "teDescripcio")->setText("taller");
  // Typed as the journal's date box takes it.
  QTest::keyClicks(caixa(&w, "teDataAlta"), "010126");
  // There is no month 13. The date must be refused with a message and not silently stored as an
  // empty end date.
  caixa(&w, "teDataBaixa")->setText("31/13/26");
  w.acceptar();
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].text, "La data de baixa no és correcte");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Centres Cost\""), 0);
  // An empty end date is valid and is stored as NULL, while the start typed as 010126 is stored as
  // 2026-01-01.
  caixa(&w, "teDataBaixa")->clear();
  w.acceptar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(compta(comptabilitat(),
                   "SELECT count(*) FROM \"Centres Cost\" WHERE \"CentreCost\" "
                   "= 'TALLER' AND \"DataAlta\" = '2026-01-01' AND \"DataBaixa\" IS NULL"),
            1);

  // Modifying shows the months of the working year.
  ASSERT_TRUE(data::executar(
      comptabilitat(),
      "INSERT INTO \"AssCC\" (\"Empresa\", \"NumeroCC\", \"Data\", \"Esp\", \"CentreCost\", "
      "\"Tipus\", \"Import\") VALUES (1, 1, '2026-03-02', 0, 'TALLER', 'D', 100), "
      "(1, 2, '2026-03-09', 1, 'TALLER', 'H', 250)"));
  w.preparar(false, QStringLiteral("TALLER"));
  w.show();
  EXPECT_EQ(w.windowTitle(), "Modificar centre de costTALLER");
  EXPECT_TRUE(caixa(&w, "teCC")->isReadOnly());
  EXPECT_EQ(caixa(&w, "teDataAlta")->text(), "01/01/26");
  // Labels count months from zero, so index 2 is March. The amount is credit minus debit, 250 -
  // 100 = 150, over both entries although their Esp differs.
  EXPECT_EQ(fill<QLabel>(&w, "lbMesos(2)")->text(), "150,00");
  EXPECT_EQ(fill<QLabel>(&w, "lbMesos(0)")->text(), "0");
}

// Adding a centre over a stored code: warned when the code box is left, and
// "Acceptar" then refuses too, so the stored centre keeps its name and dates.
TEST_F(FinestresTest, AddingACostCentreNeverWritesOverAStoredOne) {
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\", "
                             "\"DataAlta\") VALUES (1, 'TALLER', 'TALLER MECÀNIC', '2025-01-01')"));
  CentresCost w;
  w.preparar(true, QString());
  w.show();
  // Focus changes reach the boxes only in an active window, and the warning depends on leaving the
  // code box with Tab.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QLineEdit* codi = caixa(&w, "teCC");
  codi->setFocus();
  QTest::keyClicks(codi, "taller");
  QTest::keyClick(codi, Qt::Key_Tab);
  ASSERT_EQ(avisos_.size(), 1u);
  EXPECT_EQ(avisos_[0].text, "Aquest centre de cost ja existeix");
  EXPECT_EQ(avisos_[0].titol, "Comptabilitat");
  // The focus goes back to the code box, so the user lands on what has to be changed.
  EXPECT_EQ(QApplication::focusWidget(), codi);

  caixa(&w, "teDescripcio")->setText("altre");
  caixa(&w, "teDataAlta")->setText("01/01/26");
  w.acceptar();
  ASSERT_EQ(avisos_.size(), 2u);
  EXPECT_EQ(avisos_[1].text, "Aquest centre de cost ja existeix");
  EXPECT_TRUE(w.isVisible());
  // Name and start date are read together, since an overwrite could change either one.
  EXPECT_EQ(
      data::valor(comptabilitat(), "SELECT \"Nom\" || '/' || \"DataAlta\" FROM \"Centres Cost\"")
          .toString(),
      "TALLER MECÀNIC/2025-01-01");

  // A new code is added, its date typed with a four-digit year as typed;
  // modifying rewrites as before.
  codi->setText("oficina");
  QLineEdit* alta = caixa(&w, "teDataAlta");
  alta->clear();
  alta->setFocus();
  // Four-digit years must survive the box's handling of typed dates: cutting the text to the short
  // form would lose the last digits of 2026.
  QTest::keyClicks(alta, "01/01/2026");
  w.acceptar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Centres Cost\""), 2);
  EXPECT_EQ(
      data::valor(comptabilitat(),
                  "SELECT \"DataAlta\" FROM \"Centres Cost\" WHERE \"CentreCost\" = 'OFICINA'")
          .toString(),
      "2026-01-01");
  // The refusal of stored codes applies to adding. In modify mode the code exists by definition
  // and the row is rewritten.
  w.preparar(false, "TALLER");
  w.show();
  caixa(&w, "teDescripcio")->setText("taller nou");
  w.acceptar();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(data::valor(comptabilitat(),
                        "SELECT \"Nom\" FROM \"Centres Cost\" WHERE \"CentreCost\" = 'TALLER'")
                .toString(),
            "TALLER NOU");
}

// Departments and projects alike: "Acceptar" in add mode over a stored code
// is refused with the warning of the code box, and the stored row stays.
TEST_F(FinestresTest, AddingADepartmentOrProjectNeverWritesOverAStoredOne) {
  ASSERT_TRUE(
      data::executar(comptabilitat(),
                     "INSERT INTO \"Departaments\" (\"Empresa\", \"Codi\", \"Departament\") "
                     "VALUES (1, 'ADM', 'ADMINISTRACIÓ')"));
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                             "\"Descripcio\") VALUES (1, 'ADM-OBRA1', 'REFORMA')"));
  // The window is a generic parameter because each class has its own accept. An ASSERT failing in
  // here leaves the lambda, not the whole test.
  const auto comprovar = [this](auto& w,
                                const std::vector<std::pair<const char*, const char*>>& caixes,
                                const char* consulta, const char* desat) {
    w.preparar(true, QString());
    w.show();
    for (const auto& [nom, text] : caixes) caixa(&w, nom)->setText(QString::fromUtf8(text));
    avisos_.clear();
    w.acceptar();
    ASSERT_EQ(avisos_.size(), 1u) << w.objectName().toStdString();
    EXPECT_EQ(avisos_[0].text, "Aquest departament ja existeix");
    EXPECT_EQ(avisos_[0].titol, "Comptabilitat");
    EXPECT_TRUE(w.isVisible());
    // group_concat joins the column over all rows, so a changed text and an unwanted second row
    // would both show.
    EXPECT_EQ(data::valor(comptabilitat(), consulta).toString(), QString::fromUtf8(desat));
  };
  {
    Departaments w;
    comprovar(w, {{"teCodi", "adm"}, {"teDescripcio", "altre"}},
              "SELECT group_concat(\"Departament\") FROM \"Departaments\"", "ADMINISTRACIÓ");
    // Only the code is changed, which shows that the refused window is still usable and saves what
    // was already typed.
    caixa(&w, "teCodi")->setText("VEN");
    w.acceptar();
    EXPECT_FALSE(w.isVisible());
  }
  {
    Projectes w;
    // The stored key joins both boxes in capitals: "adm" and "obra1" meet the existing ADM-OBRA1.
    comprovar(w, {{"teDepartament", "adm"}, {"teProjecte", "obra1"}, {"teDescripcio", "altre"}},
              "SELECT group_concat(\"Descripcio\") FROM \"Projectes\"", "REFORMA");
    caixa(&w, "teProjecte")->setText("OBRA2");
    w.acceptar();
    EXPECT_FALSE(w.isVisible());
  }
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Departaments\""), 2);
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Projectes\""), 2);
}

// A write that fails (here refused by the database as a held lock would be)
// shows its message and leaves the window open with what was typed.
TEST_F(FinestresTest, AFailedSaveOfADepartmentProjectOrCentreKeepsTheWindowOpen) {
  // Inserted before the triggers exist, because they would refuse it. The modify case and the
  // project need this department.
  ASSERT_TRUE(
      data::executar(comptabilitat(),
                     "INSERT INTO \"Departaments\" (\"Empresa\", \"Codi\", \"Departament\") "
                     "VALUES (1, 'ADM', 'ADMINISTRACIÓ')"));
  // One trigger for each table and kind of write, so the failure hits whichever statement adding
  // or modifying uses.
  for (const char* taula : {"Departaments", "Projectes", "Centres Cost"})
    for (const char* quan : {"INSERT", "UPDATE"})
      ASSERT_TRUE(data::executar(
          comptabilitat(), QStringLiteral("CREATE TRIGGER \"refusa %1 %2\" BEFORE %2 ON \"%1\" "
                                          "BEGIN SELECT RAISE(ABORT, 'database is locked'); END")
                               .arg(QString::fromUtf8(taula), QString::fromLatin1(quan))));
  // Takes the window by its base type, so accept is passed in as a callback from the concrete
  // window.
  const auto comprovar = [this](RegistreMestre& w, const std::function<void()>& acceptar,
                                const std::vector<std::pair<const char*, const char*>>& caixes) {
    for (const auto& [nom, text] : caixes) caixa(&w, nom)->setText(QString::fromUtf8(text));
    avisos_.clear();
    acceptar();
    ASSERT_EQ(avisos_.size(), 1u) << w.objectName().toStdString();
    EXPECT_TRUE(avisos_[0].text.contains("database is locked"));
    EXPECT_TRUE(w.isVisible()) << w.objectName().toStdString();
    // Compares with the exact text typed, lower case included, so a failed save may not even leave
    // its capitals in the boxes.
    for (const auto& [nom, text] : caixes)
      EXPECT_EQ(caixa(&w, nom)->text(), QString::fromUtf8(text)) << nom;
  };
  {
    Departaments w;
    w.preparar(true, QString());
    w.show();
    comprovar(w, [&] { w.acceptar(); }, {{"teCodi", "VEN"}, {"teDescripcio", "vendes"}});
    // Restarts the window while it is still open after the failed add, now on a stored row, to
    // reach the update path.
    w.preparar(false, "ADM");
    w.show();
    comprovar(w, [&] { w.acceptar(); }, {{"teDescripcio", "administració general"}});
  }
  {
    Projectes w;
    w.preparar(true, QString());
    w.show();
    comprovar(w, [&] { w.acceptar(); },
              {{"teDepartament", "ADM"}, {"teProjecte", "OBRA1"}, {"teDescripcio", "reforma"}});
  }
  {
    CentresCost w;
    w.preparar(true, QString());
    w.show();
    comprovar(w, [&] { w.acceptar(); },
              {{"teCC", "TALLER"}, {"teDescripcio", "taller"}, {"teDataAlta", "01/01/26"}});
  }
  EXPECT_EQ(compta(comptabilitat(), "SELECT count(*) FROM \"Projectes\""), 0);
}

// The list of cost centres shows every heading and a code of ten capitals
// whole.
TEST_F(FinestresTest, TheCostCentreListShowsItsHeadingsWhole) {
  // Ten capitals make a wide code, and both dates are filled so that their columns have contents
  // to measure.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             "INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", \"Nom\", "
                             "\"DataAlta\", \"DataBaixa\") VALUES (1, 'MANTENIMEN', 'NAU', "
                             "'2026-01-01', '2026-12-31')"));
  LlistaTaules w;
  w.Engegar(parametresLlista("&Centres de Cost"));
  w.show();
  auto* g = w.findChild<QTableView*>("gdlTaula");
  ASSERT_TRUE(g);
  for (int c = 0; c < g->model()->columnCount(); ++c) {
    // Hidden and zero-width columns are not shown to the user and would fail the width checks
    // without reason.
    if (g->isColumnHidden(c) || g->columnWidth(c) == 0) continue;
    SCOPED_TRACE(g->model()->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c));
    // QTableView makes this method protected, while it is public in the base class. The call is
    // virtual, so the table's own measure is still the one used.
    EXPECT_GE(g->columnWidth(c), static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c));
  }
}

}  // namespace
