/*
 * Drives the listings assistant through its own widgets, looked up by object name, and checks what
 * the grid, the preview, the PDF output and the message boxes give back. SetUp seeds a small
 * journal, a test points `finestra` at the window, and the helpers then choose, click and read on
 * it. The pages of the step stack are walked with btSeguent(n) forward, btAnterior(n) back and
 * btAcabar(1) straight to the result. Message boxes are answered by a responder that keeps their
 * texts in `missatges`. The parameter box is modal, so its answer must be queued before the click
 * that opens it. A second fixture puts the assistant inside the main window to check activation
 * and focus.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <initializer_list>

#include "data/BaseDades.h"
#include "listings/ImpressioLlistat.h"
#include "listings/ImprimirTaules.h"
#include "listings/Vista.h"
#include "platform/reports/Informe.h"
#include "shell/Comu.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/MDIPrincipal.h"
#include "shell/Missatges.h"
#include "shell/Ordres.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::quanModal;

// Holds the seeded books and the helpers. The helpers all work on `finestra`, so a test must set
// it first. An ASSERT inside a helper leaves that helper but not the test, which is why tests
// check frontal() after a run of clicks they depend on.
class FinestraLlistatsTest : public tessimor::test::BaseDadesTest {
 protected:
  // The base goes first because the inserts need its database. Of the five lines, the 999 one is
  // marked special and the 777 one belongs to company 2; the listings of company 1 must leave both
  // out, so a wrong filter shows up as an extra row.
  void SetUp() override {
    BaseDadesTest::SetUp();
    avisos = std::make_unique<tessimor::test::AvisosQt>();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    estat().NomEmpresa = QStringLiteral("PROVA SL");
    afegirCompte(QStringLiteral("5700001"), QStringLiteral("Caixa"));
    afegirCompte(QStringLiteral("4300001"), QStringLiteral("Client"));
    linia(1, 1, 1, false, "5700001", 100, "Cobrament");
    linia(1, 1, 2, false, "4300001", 20, "Cobrament");
    linia(1, 2, 1, false, "4300001", 250, "Factura");
    linia(1, 3, 1, true, "4300001", 999, "Especial");
    linia(2, 1, 1, false, "4300001", 777, "Altra empresa");
    // Stands in for the user: a text with a question mark gets Yes, any other gets Ok. Each box is
    // kept as "title|text", the form the tests compare against.
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges << titol + u'|' + text;
      return int(text.contains(u'?') ? QMessageBox::Yes : QMessageBox::Ok);
    });
    // The zoom lives in shared state and PreviewZoomAndPageBoxes leaves 73 in it, so each test
    // starts from 0.
    estat().Zoom = 0;
  }
  // The responder captures `this` and must be cleared before the fixture dies. The default windows
  // go next, while the database of the base is still there; deleting a null instance does nothing.
  // The output is put back to Cap because some tests switch it to Pdf.
  void TearDown() override {
    setRespostesMissatge({});
    delete InstanciaPerDefecte(QStringLiteral("Vista"));
    delete InstanciaPerDefecte(QStringLiteral("ImprimirTaules"));
    avisos.reset();
    informes::setSortida(informes::Sortida::Cap);
    BaseDadesTest::TearDown();
  }

  // Inserts one debit line; the credit is fixed at 0, the year at 2026 and the date at 1 March, so
  // tests can tell lines apart only by the arguments.
  void linia(int empresa, int ass, int apunt, bool esp, const char* sub, double deure,
             const char* concepte) {
    ASSERT_TRUE(data::executar(
        comptabilitat(),
        QStringLiteral(R"(INSERT INTO "Apunts" ("Empresa", "Assentament", "Apunt", "Esp",
          "AnyTreball", "Data", "Subcompte", "Deure", "Haver", "Concepte")
          VALUES (?, ?, ?, ?, 2026, '2026-03-01', ?, ?, 0, ?))"),
        {empresa, ass, apunt, esp, QString::fromLatin1(sub), deure, QString::fromUtf8(concepte)}));
  }

  // Looks up by name and type together, so a widget of another class counts as not found. That
  // fails the test with the name in the message and returns null without stopping it.
  template <typename T>
  T* w(const QString& nom) {
    T* c = finestra->findChild<T*>(nom);
    EXPECT_TRUE(c) << nom.toStdString();
    return c;
  }
  // click() on a disabled button does nothing and says nothing, so the enabled check turns a step
  // that was not ready into a failure with the button's name.
  void clic(const QString& nom) {
    auto* b = w<QPushButton>(nom);
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isEnabled()) << nom.toStdString();
    b->click();
  }
  // Tells which step is in front by its object name: frTaules(0) for the fields, (1) for groups
  // and order, (2) for the filter, (3) for the result and (5) for saving a template.
  QString frontal() {
    return finestra->findChild<QStackedWidget*>("frTaules")->currentWidget()->objectName();
  }
  // setCurrentIndex does not emit activated(), which Qt keeps for choices made by the user, so it
  // is emitted by hand. It goes out even when the index stays the same, which is how a test
  // chooses the same table again.
  void triarTaula(const QString& t) {
    auto* cb = w<QComboBox>("cbTaules");
    const int i = cb->findText(t);
    ASSERT_GE(i, 0);
    cb->setCurrentIndex(i);
    emit cb->activated(i);
  }
  // Exactly one match is required, so a field that is missing or offered twice stops here. It
  // makes the item current, and the button click that moves it comes from the caller.
  void triar(const QString& llista, const QString& item) {
    auto* l = w<QListWidget>(llista);
    const auto trobats = l->findItems(item, Qt::MatchExactly);
    ASSERT_EQ(trobats.size(), 1) << item.toStdString();
    l->setCurrentItem(trobats.first());
  }
  // With no such list the loop does not run and the result is empty; w() has already failed the
  // test by then.
  QStringList items(const QString& llista) {
    auto* l = w<QListWidget>(llista);
    QStringList r;
    for (int i = 0; l && i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  // The journal lines' table with `camps` chosen, on to the order step.
  void campsApunts(std::initializer_list<const char*> camps) {
    triarTaula(QStringLiteral("ASSENTAMENTS"));
    // The order of `camps` becomes the order of the columns, so files() shows the values in the
    // same order.
    for (const char* c : camps) {
      triar("llCampsTriar", QString::fromLatin1(c));
      clic("btAfe");
    }
    clic("btSeguent(0)");
  }
  // Opening and closing the popup first lets a list that is filled on opening be complete before
  // findText searches it. As in triarTaula, activated() has to be emitted by hand.
  void combo(const QString& nom, const QString& text) {
    auto* cb = w<QComboBox>(nom);
    cb->showPopup();
    cb->hidePopup();
    const int i = cb->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    cb->setCurrentIndex(i);
    emit cb->activated(i);
  }
  // Gives each row as its displayed texts joined with '|'. It reads the model and not the view, so
  // hidden columns are included; a grid without rows gives an empty list.
  QStringList files() {
    auto* g = w<QTableView>("dbGrid");
    QStringList r;
    for (int i = 0; i < g->model()->rowCount(); ++i) {
      QStringList c;
      for (int j = 0; j < g->model()->columnCount(); ++j)
        c << g->model()->index(i, j).data().toString();
      r << c.join(u'|');
    }
    return r;
  }
  // Queues the answer for the next modal box and must be called before the click that opens it,
  // since that click does not return until the box closes. The value is captured by copy because
  // the handler runs after this function has returned. A run that asks again needs a new call.
  static void respondre(const QString& valor) {
    quanModal([valor](QWidget* d) {
      auto* in = qobject_cast<QInputDialog*>(d);
      ASSERT_TRUE(in);
      EXPECT_EQ(in->windowTitle(), u"Entrar valor del paràmetre");
      in->setTextValue(valor);
      in->accept();
    });
  }

  // Apunts: Subcompte grouped, Concepte and Deure listed, Deure above a parameter.
  void llistatAmbParametre() {
    campsApunts({"Apunts.Subcompte", "Apunts.Concepte", "Apunts.Deure"});
    ASSERT_EQ(frontal(), u"frTaules(1)");
    triar("llCampsA", "Apunts.Subcompte");
    clic("btAfeA");
    w<QCheckBox>("ckSuma(0)")->setChecked(true);
    clic("btSeguent(1)");
    combo("cbCampC(0)", "Apunts.Deure");
    combo("cbComparacio(0)", ">");
    w<QLineEdit>("teComparat(0)")->setText("[Minim]");
    // Queued here because the next click asks for Minim. With 50 as the limit, the seeded debits
    // 250 and 100 pass and 20 does not.
    respondre("50");
    clic("btSeguent(2)");
  }

  // Made before any window exists and dropped once the default windows are deleted, so it spans
  // their whole life.
  std::unique_ptr<tessimor::test::AvisosQt> avisos;
  // Oldest first. Tests that compare the whole list clear it just before the action; the others
  // look at last().
  QStringList missatges;
  // Not owned: it points either at a window on the test's stack or at the default instance, which
  // TearDown deletes.
  QWidget* finestra = nullptr;
};

// The menu entry must work with Ocupat set, and running it a second time must bring back the same
// instance and not a second window.
TEST_F(FinestraLlistatsTest, MenuOpensOneAssistantEvenWhileBusy) {
  EXPECT_TRUE(existeixFinestra("ImprimirTaules"));
  EXPECT_TRUE(existeixFinestra("Vista"));
  estat().Ocupat = true;
  ASSERT_TRUE(executarMenu(QStringLiteral("Assistent per llistats personalitzats")));
  finestra = InstanciaPerDefecte(QStringLiteral("ImprimirTaules"));
  ASSERT_TRUE(finestra);
  ASSERT_TRUE(executarMenu(QStringLiteral("Assistent per llistats personalitzats")));
  EXPECT_EQ(InstanciaPerDefecte(QStringLiteral("ImprimirTaules")), finestra);
  EXPECT_EQ(finestra->windowTitle(), u"Assistents per llistats personalitzats");
  auto* tab = w<QTabWidget>("SSTab1");
  EXPECT_EQ(tab->tabText(0), u"Assitent per llistats personalitzats");
  EXPECT_EQ(tab->tabText(1), u"Plantilles de llistats");
  EXPECT_EQ(frontal(), u"frTaules(0)");
  EXPECT_EQ(w<QComboBox>("cbTaules")->count(), 9);
  for (const char* b : {"btAfe", "btTots", "btTreure", "btCap", "btAnterior(0)", "btAcabar(0)"})
    EXPECT_FALSE(w<QPushButton>(b)->isEnabled()) << b;
  // Open although no field is chosen: pressing it then gives a message, which
  // StepsRefuseWhatTheyCannotTake checks.
  EXPECT_TRUE(w<QPushButton>("btSeguent(0)")->isEnabled());
  EXPECT_EQ(w<QLineEdit>("teComparat(2)")->toolTip(),
            u"Es poden posar paràmetres entre els caràcters '[' i ']'");
  EXPECT_FALSE(w<QComboBox>("cbCampC(1)")->isEnabled());
  // grab() renders the window to a pixmap, so the painting code runs without the window being on
  // screen.
  EXPECT_TRUE(finestra->grab().width() > 0);
}

// Walks the steps with input each one must turn down: no fields, a sixth group, a parameter named
// like a field. After each refusal what was there before has to stand.
TEST_F(FinestraLlistatsTest, StepsRefuseWhatTheyCannotTake) {
  ImprimirTaules t;
  finestra = &t;
  clic("btSeguent(0)");
  EXPECT_EQ(missatges, QStringList{"Tessimor|No s'han escollit camps per llistar"});
  EXPECT_EQ(frontal(), u"frTaules(0)");

  triarTaula(QStringLiteral("PLA COMPTABLE"));
  EXPECT_TRUE(w<QPushButton>("btTots")->isEnabled());
  clic("btTots");
  EXPECT_EQ(w<QListWidget>("llCampsTriar")->count(), 0);
  EXPECT_FALSE(w<QPushButton>("btAfe")->isEnabled());
  clic("btSeguent(0)");
  ASSERT_EQ(frontal(), u"frTaules(1)");
  // Numeric fields of the chart: eight summary rows at most.
  EXPECT_FALSE(w<QLabel>("lbCamps(7)")->isHidden());
  EXPECT_TRUE(w<QPushButton>("btOpcionsResum")->isVisibleTo(&t));
  // Six tries against a limit of five: the passes with i from 0 to 4 fill the list, and the one
  // with i = 5 leaves it at 5 and brings the message.
  for (int i = 0; i < 6; ++i) {
    w<QListWidget>("llCampsA")->setCurrentRow(0);
    // Enabled by force so that clic() goes through and the refusal is tested in the click handler,
    // whatever state the button was in.
    w<QPushButton>("btAfeA")->setEnabled(true);
    clic("btAfeA");
  }
  EXPECT_EQ(w<QListWidget>("llAgrupament")->count(), 5);
  EXPECT_EQ(missatges.last(), u"Agrupaments|Només hi poden haver 5 nivells d'agrupament.");

  // Moving fields back empties the later steps.
  clic("btAnterior(1)");
  clic("btCap");
  EXPECT_EQ(w<QListWidget>("llAgrupament")->count(), 0);
  EXPECT_EQ(w<QListWidget>("llCampsA")->count(), 0);

  // A parameter may not be named as a chosen field.
  triarTaula(QStringLiteral("PLA COMPTABLE"));
  triar("llCampsTriar", "Pla.Titol");
  clic("btAfe");
  clic("btSeguent(0)");
  clic("btSeguent(1)");
  auto* valor = w<QLineEdit>("teComparat(0)");
  // The chosen field is Pla.Titol, so the comparison must ignore both the table prefix and the
  // case for "titol" to clash with it.
  valor->setText("[titol]");
  // The name is checked when the box loses the focus. The window is not shown in this test, so no
  // real focus change takes place and the event is sent directly.
  QFocusEvent sortida(QEvent::FocusOut);
  QApplication::sendEvent(valor, &sortida);
  EXPECT_EQ(missatges.last(),
            u"Parametre incorrecte|Nom de parametre incorrecte. \nNo pot tenir el nom d'un camp.");
  // An apostrophe typed becomes "´".
  valor->clear();
  // Key by key, as a user types; setText would send no key events and so bypass a replacement made
  // on them.
  QTest::keyClicks(valor, "l'a");
  EXPECT_EQ(valor->text(), u"l´a");
}

// Follows one listing through its whole life: grid, preview, PDF, saving as a template, opening
// that template with another value, and deleting it. Each part uses the state left by the one
// before, so the order of the blocks matters.
TEST_F(FinestraLlistatsTest, ListingShowsTheCompanysOfficialRowsPreviewsAndSaves) {
  ImprimirTaules t;
  finestra = &t;
  llistatAmbParametre();
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  // Of the five seeded debits, 999 is special, 777 is of another company and 20 is not above 50.
  // The two left come in the order of the grouped account, 4300001 before 5700001.
  EXPECT_EQ(files(), (QStringList{"4300001|Factura|250", "5700001|Cobrament|100"}));
  // Current row and number of rows, parted by one backslash, written twice in the source because
  // of C++ escaping. An empty result reads 0\0.
  EXPECT_EQ(w<QLabel>("lbNR")->text(), u"1\\2");
  EXPECT_FALSE(
      w<QTableView>("dbGrid")->model()->flags(w<QTableView>("dbGrid")->model()->index(0, 0)) &
      Qt::ItemIsEditable);
  EXPECT_TRUE(w<QPushButton>("btGuardar")->isEnabled());
  EXPECT_FALSE(w<QPushButton>("btSeguent(3)")->isEnabled());
  // The listing's own connection cannot write the books.
  QStringList propies;
  for (const QString& c : QSqlDatabase::connectionNames())
    if (c.startsWith(u"Llistat-")) propies << c;
  ASSERT_EQ(propies.size(), 1);
  // Runs a DELETE on the connection the listing itself uses. Its refusal shows that a query built
  // by the assistant has no way to change the journal through that connection.
  QSqlQuery escriptura(QSqlDatabase::database(propies[0]));
  EXPECT_FALSE(escriptura.exec(QStringLiteral("DELETE FROM \"Apunts\"")));
  // All five lines of SetUp, counted through the ordinary connection, are still there.
  EXPECT_EQ(
      data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Apunts\""), {}).toInt(),
      5);

  // Figures stand right-aligned in the grid, texts left.
  auto* g = w<QTableView>("dbGrid");
  // Counts the columns that were really checked. Without it, a changed heading would match neither
  // branch and the loop would pass having tested nothing.
  int vistes = 0;
  for (int c = 0; c < g->model()->columnCount(); ++c) {
    const QString camp = g->model()->headerData(c, Qt::Horizontal).toString();
    const auto alineacio =
        g->model()->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    if (camp.endsWith(QLatin1String("Deure"))) {
      EXPECT_TRUE(alineacio & Qt::AlignRight) << camp.toStdString();
      ++vistes;
    } else if (camp.endsWith(QLatin1String("Concepte"))) {
      EXPECT_TRUE(alineacio & Qt::AlignLeft) << camp.toStdString();
      ++vistes;
    }
  }
  EXPECT_EQ(vistes, 2);
  // Hiding grid columns leaves the drawn listing whole.
  g->selectColumn(1);
  QTest::keyClick(g, Qt::Key_Delete);
  EXPECT_TRUE(g->isColumnHidden(1));

  w<QLineEdit>("teTitol")->setText("Per subcompte");
  clic("btImprimir(1)");
  auto* v = qobject_cast<Vista*>(InstanciaPerDefecte(QStringLiteral("Vista")));
  ASSERT_TRUE(v);
  EXPECT_EQ(v->windowTitle(), u"Vista prèvia");
  EXPECT_EQ(v->findChild<QLabel*>("lbPagines")->text(), u"1/1 Pàgines");
  auto* fulla = v->findChild<listings::FullaVista*>("Fulla(0)");
  ASSERT_TRUE(fulla);
  const QStringList text = fulla->pagina().tots();
  // The column hidden above is Concepte, yet "Factura" must be drawn. 350 is the grand total of
  // the two rows, 250 + 100, and appears because ckSuma(0) was ticked.
  for (const char* s : {"PROVA SL", "Per subcompte", "Pàg 1", "Subcompte: 4300001", "Factura",
                        "Sumes '4300001'", "Sumes 'Totals'", "350"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << ": " << text.join(u'|').toStdString();
  EXPECT_EQ(fulla->pagina().mida, listings::kPaperA4 * 0.6);
  EXPECT_TRUE(w<QPushButton>("btImprimir(1)")->isEnabled());

  // Printing where the engine writes PDF files.
  QTemporaryDir dir;
  // Sends the PDF to a folder that is removed when `dir` goes out of scope, so the printout stays
  // out of the user's data folder.
  listings::setCarpetaPdfLlistat(dir.path());
  informes::setSortida(informes::Sortida::Pdf);
  missatges.clear();
  clic("btImprimir(0)");
  EXPECT_EQ(estat().PaginaFi.toInt(), 3200);
  EXPECT_TRUE(QFile::exists(listings::camiPdfLlistat()));
  EXPECT_EQ(missatges, QStringList{"Imprimir|El llistat s'ha desat en el fitxer " +
                                   listings::camiPdfLlistat()});
  // A print that fails says so and leaves the button usable.
  listings::setCarpetaPdfLlistat(dir.filePath("no/hi/es"));
  missatges.clear();
  // The folder set above does not exist, so the file cannot be created and the print has to fail.
  clic("btImprimir(0)");
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges[0].startsWith(u"Imprimir|No s'ha pogut")) << missatges[0].toStdString();
  EXPECT_TRUE(w<QPushButton>("btImprimir(0)")->isEnabled());

  // Saved as a template, opened again with its parameter asked anew.
  clic("btGuardar");
  EXPECT_EQ(frontal(), u"frTaules(5)");
  // The name comes filled in from the listing's title. The description does not, and the first
  // save is refused for that.
  EXPECT_EQ(w<QLineEdit>("teNomPlantilla")->text(), u"Per subcompte");
  missatges.clear();
  clic("btGuardarPlantilla");
  EXPECT_EQ(missatges.last(),
            u"Guardar plantilla|El nom i la descripció de la plantilla no poden estar en blanc.");
  w<QPlainTextEdit>("teDescripcióPlantilla")->setPlainText("Apunts grans");
  clic("btGuardarPlantilla");
  EXPECT_EQ(missatges.last(), u"Facturació|Plantilla guardada correctament.");
  EXPECT_EQ(w<QListWidget>("LlistaPlantilles")->count(), 1);
  // Saving again under the same name asks whether to replace. The text has a question mark, so the
  // responder says Yes, and the template list further down still holds one entry.
  clic("btGuardarPlantilla");
  EXPECT_TRUE(missatges.contains(
      "Guardar plantilla|La plantilla 'Per subcompte' ja existeix. \nVol substituir-la?"));

  // tabBarClicked comes from a mouse click and setCurrentIndex does not emit it, so both are
  // needed to act like a user changing tab.
  emit w<QTabWidget>("SSTab1")->tabBarClicked(1);
  w<QTabWidget>("SSTab1")->setCurrentIndex(1);
  EXPECT_EQ(w<QListWidget>("llPlantilles")->count(), 1);
  // Written in another case than the saved "Per subcompte", so the search for a template must
  // ignore case.
  w<QLineEdit>("teNPlantilla")->setText("per SUBCOMPTE");
  // The template keeps the parameter and not the 50 given before: with 200 the row of 100 drops
  // out and the one of 250 stays.
  respondre("200");
  clic("btObrirP");
  EXPECT_EQ(frontal(), u"frTaules(3)");
  EXPECT_EQ(w<QTabWidget>("SSTab1")->currentIndex(), 0);
  EXPECT_EQ(files(), QStringList{"4300001|Factura|250"});
  EXPECT_FALSE(w<QPushButton>("btGuardar")->isEnabled());
  EXPECT_FALSE(w<QPushButton>("btAnterior(3)")->isEnabled());
  EXPECT_TRUE(w<QCheckBox>("ckSuma(0)")->isChecked());

  w<QLineEdit>("teNPlantilla")->setText("Cap");
  clic("btObrirP");
  EXPECT_EQ(missatges.last(), u"Plantilles|La plantilla indicada no s'ha trobat.");
  w<QLineEdit>("teNPlantilla")->setText("Per subcompte");
  clic("btEliminarP");
  EXPECT_EQ(missatges.last(), u"Esborrar|Plantilla esborrada correctament");
  EXPECT_EQ(w<QListWidget>("llPlantilles")->count(), 0);
}

// Covers a query that cannot be built and one that finds no rows. The first keeps the user on the
// step they were on; the second reaches the grid but has nothing to print.
TEST_F(FinestraLlistatsTest, FailuresOfTheQueryAreToldAndTheWindowStays) {
  ImprimirTaules t;
  finestra = &t;
  // Tables with no relation between them.
  triarTaula(QStringLiteral("PATRONS"));
  w<QListWidget>("llCampsTriar")->setCurrentRow(0);
  clic("btAfe");
  triarTaula(QStringLiteral("CONCEPTES"));
  w<QListWidget>("llCampsTriar")->setCurrentRow(1);
  clic("btAfe");
  clic("btSeguent(0)");
  // Runs the query from step 1 without passing through the filter, so on failure step 1 is the
  // page that must stay in front.
  clic("btAcabar(1)");
  EXPECT_EQ(missatges.last(),
            u"No s'ha pogut crear la consulta|No es troben les relacions entre les taules "
            u"escollides.");
  EXPECT_EQ(frontal(), u"frTaules(1)");

  // An empty result prints nothing.
  clic("btAnterior(1)");
  clic("btCap");
  triarTaula(QStringLiteral("ASSENTAMENTS"));
  triar("llCampsTriar", "Apunts.Concepte");
  clic("btAfe");
  clic("btSeguent(0)");
  clic("btSeguent(1)");
  combo("cbCampC(0)", "Apunts.Concepte");
  // No seeded line has this concept, so the query itself is valid and gives zero rows.
  w<QLineEdit>("teComparat(0)")->setText("res");
  clic("btSeguent(2)");
  ASSERT_EQ(frontal(), u"frTaules(3)");
  EXPECT_EQ(w<QLabel>("lbNR")->text(), u"0\\0");
  clic("btImprimir(1)");
  EXPECT_EQ(missatges.last(), u"Tessimor| NO hi han camps a imprimir");
  // The refusal comes before the preview is created, so there must be no default Vista at all, not
  // even a hidden one.
  EXPECT_FALSE(InstanciaPerDefecte(QStringLiteral("Vista")));
}

// A good listing first, then one that fails: rows, counter, save button and both print buttons
// must follow the failed run and not go on offering the earlier result.
TEST_F(FinestraLlistatsTest, AFailedRunLeavesNothingToPrintOrSave) {
  ImprimirTaules t;
  finestra = &t;
  llistatAmbParametre();
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  ASSERT_EQ(files().size(), 2);
  // Back to the first step for a table the journal has no relation with.
  clic("btAnterior(3)");
  clic("btAnterior(2)");
  clic("btAnterior(1)");
  triarTaula(QStringLiteral("PATRONS"));
  w<QListWidget>("llCampsTriar")->setCurrentRow(0);
  clic("btAfe");
  clic("btSeguent(0)");
  clic("btSeguent(1)");
  // The filter row still holds [Minim] from the first run, so the parameter needs a fresh answer.
  respondre("50");
  missatges.clear();
  clic("btSeguent(2)");
  EXPECT_EQ(missatges, QStringList{"No s'ha pogut crear la consulta|No es troben les relacions "
                                   "entre les taules escollides."});
  // The rows of the earlier listing are gone with it.
  EXPECT_TRUE(files().isEmpty());
  EXPECT_EQ(w<QLabel>("lbNR")->text(), u"0\\0");
  EXPECT_FALSE(w<QPushButton>("btGuardar")->isEnabled());
  missatges.clear();
  clic("btImprimir(1)");
  EXPECT_EQ(missatges, QStringList{"Tessimor| NO hi han camps a imprimir"});
  EXPECT_FALSE(InstanciaPerDefecte(QStringLiteral("Vista")));
  clic("btImprimir(0)");
  // The preview left one message and the print adds a second, so both ways out are refused.
  EXPECT_EQ(missatges.size(), 2);
}

TEST_F(FinestraLlistatsTest, TheOfficialModeOffersNoSpecialTotals) {
  for (const bool oficial : {true, false}) {
    estat().ModeOficial = oficial;
    // Built inside the loop, after the mode is set, so each pass sees a window that has lived in
    // one mode.
    ImprimirTaules t;
    finestra = &t;
    triarTaula(QStringLiteral("PLA COMPTABLE"));
    auto* l = w<QListWidget>("llCampsTriar");
    EXPECT_EQ(l->findItems("Pla.SD01", Qt::MatchExactly).size(), 1) << oficial;
    for (const char* c : {"Pla.NDOB", "Pla.NHOB", "Pla.ND01", "Pla.NH12"})
      EXPECT_EQ(l->findItems(QString::fromLatin1(c), Qt::MatchExactly).size(), oficial ? 0 : 1)
          << c << " " << oficial;
    // Official mode offers 56 - 30 = 26 fields fewer. The count catches a field that slips in or
    // out besides the four looked up by name.
    EXPECT_EQ(l->count(), oficial ? 30 : 56);
  }
  // The mode is shared state outside the window, so it is put back after the last pass left it
  // false.
  estat().ModeOficial = true;
}

TEST_F(FinestraLlistatsTest, APreviewThatCannotBeDrawnLeavesNoEarlierPagesOnShow) {
  // The limit of a listing is 50 fields. The chart offers 30 in official mode, which would pass,
  // and 56 in this one, which does not.
  estat().ModeOficial = false;
  ImprimirTaules t;
  finestra = &t;
  triarTaula(QStringLiteral("PLA COMPTABLE"));
  triar("llCampsTriar", "Pla.Codi");
  clic("btAfe");
  clic("btSeguent(0)");
  clic("btAcabar(1)");
  ASSERT_EQ(frontal(), u"frTaules(3)");
  clic("btImprimir(1)");
  auto* v = qobject_cast<Vista*>(InstanciaPerDefecte(QStringLiteral("Vista")));
  ASSERT_TRUE(v);
  ASSERT_TRUE(v->isVisible());
  // Every field of the chart: more than a listing holds.
  clic("btAnterior(3)");
  clic("btAnterior(2)");
  clic("btAnterior(1)");
  clic("btTots");
  clic("btSeguent(0)");
  clic("btAcabar(1)");
  ASSERT_EQ(frontal(), u"frTaules(3)");
  // The grid takes all 56 columns; the limit applies when the listing is drawn.
  ASSERT_EQ(w<QTableView>("dbGrid")->model()->columnCount(), 56);
  missatges.clear();
  clic("btImprimir(1)");
  EXPECT_EQ(missatges, QStringList{"Imprimir|Un llistat no pot tenir més de 50 camps."});
  // `v` is the window of the first preview and is read again here, so a refused preview must hide
  // that window and not delete it.
  EXPECT_FALSE(v->isVisible());
  EXPECT_TRUE(w<QPushButton>("btImprimir(1)")->isEnabled());
  clic("btImprimir(0)");
  EXPECT_EQ(missatges.size(), 2);
  estat().ModeOficial = true;
}

// Runs the same check on the order rows and on the filter rows: choosing "(Cap)" in one row takes
// its field out and closes the gap with the fields below.
TEST_F(FinestraLlistatsTest, CapMovesTheFieldsOfTheLaterRowsUp) {
  ImprimirTaules t;
  finestra = &t;
  triarTaula(QStringLiteral("PLA COMPTABLE"));
  clic("btTots");
  clic("btSeguent(0)");
  const QStringList camps{"Pla.Empresa", "Pla.AnyTreball", "Pla.Codi", "Pla.Titol"};
  struct Cas {
    const char* combo;
    // Number of rows the case works with. All but the last are filled, which leaves one open row
    // to watch.
    int files;
    int fila;  // where "(Cap)" is chosen
  };
  for (const Cas& c : {Cas{"cbOrdre(%1)", 4, 0}, {"cbCampC(%1)", 5, 1}}) {
    // The filter rows are on the next step; the order case runs first because its rows are on the
    // step already in front.
    if (QString::fromLatin1(c.combo).startsWith(u"cbCampC")) clic("btSeguent(1)");
    auto nom = [&c](int i) { return QString::fromLatin1(c.combo).arg(i); };
    const int usades = c.files - 1;
    for (int i = 0; i < usades; ++i) combo(nom(i), camps[i]);
    EXPECT_TRUE(w<QComboBox>(nom(usades))->isEnabled()) << c.combo;
    if (c.files == 5) w<QLineEdit>("teComparat(1)")->setText("x");
    if (c.files == 4) w<QCheckBox>("ckDireccio(1)")->setChecked(true);
    combo(nom(c.fila), QStringLiteral("(Cap)"));
    for (int i = 0; i < usades; ++i) {
      // Order rows: Empresa, AnyTreball, Codi with (Cap) in row 0 become AnyTreball, Codi, empty.
      // Filter rows: Empresa, AnyTreball, Codi, Titol with (Cap) in row 1 become Empresa, Codi,
      // Titol, empty. value() is used because i + 1 reaches 4, past the end of the list, where it
      // returns an empty string.
      const QString esperat = i < c.fila ? camps[i] : camps.value(i + 1);
      EXPECT_EQ(w<QComboBox>(nom(i))->currentText(), i == usades - 1 ? QString() : esperat)
          << c.combo << " row " << i;
    }
    // The row after the last used one is open, the one after it closed.
    EXPECT_TRUE(w<QComboBox>(nom(usades - 1))->isEnabled()) << c.combo;
    EXPECT_FALSE(w<QComboBox>(nom(usades))->isEnabled()) << c.combo;
    // Operators, values and directions stay in their rows.
    if (c.files == 5) {
      EXPECT_EQ(w<QLineEdit>("teComparat(1)")->text(), u"x");
    } else {
      EXPECT_TRUE(w<QCheckBox>("ckDireccio(1)")->isChecked());
    }
  }
}

TEST_F(FinestraLlistatsTest, PreviewZoomAndPageBoxes) {
  Vista v;
  QList<listings::PaginaLlistat> pagines;
  // Three pages without content; paging needs their number and size and nothing drawn on them.
  for (int i = 0; i < 3; ++i) pagines.append({QSizeF(6000, 9000), {}, {}, {}});
  v.mostrarPagines(pagines);
  auto* pag = v.findChild<QLineEdit*>("tePagina");
  auto* lb = v.findChild<QLabel*>("lbPagines");
  struct CasPagina {
    const char* text;
    int pagina;
  };
  // Run in this order on one Vista. "0" and "99" are held to the first and last page, and "2.4"
  // gives 2. "x" comes with page 2 on show, and page 2 must still be there after it.
  for (const CasPagina& c : {CasPagina{"2", 2}, {"0", 1}, {"99", 3}, {"2.4", 2}, {"x", 2}}) {
    pag->setText(QString::fromLatin1(c.text));
    // setText does not emit textEdited, which is meant for typing, so the signal is sent by hand.
    emit pag->textEdited(pag->text());
    // paginaMostrada() counts from 0, while the box and the label count from 1.
    EXPECT_EQ(v.paginaMostrada() + 1, c.pagina) << c.text;
    EXPECT_EQ(lb->text(), QStringLiteral("%1/3 Pàgines").arg(c.pagina)) << c.text;
    EXPECT_TRUE(
        v.findChild<QWidget*>(QStringLiteral("Fulla(%1)").arg(c.pagina - 1))->isVisibleTo(&v));
  }
  struct CasZoom {
    const char* text;
    int zoom;
  };
  // The percent sign and spaces are ignored, the range is 10 to 300, and 72.6 rounds to 73. "abc"
  // gives 60 although the case before it left 300 in the state, so 60 is a fixed fallback and not
  // the last zoom.
  for (const CasZoom& c : {CasZoom{"150%", 150},
                           {" 150 % ", 150},
                           {"5", 10},
                           {"400", 300},
                           {"abc", 60},
                           {"72.6", 73}}) {
    Vista z;
    auto* cb = z.findChild<QComboBox*>("cbZoom");
    cb->setEditText(QString::fromLatin1(c.text));
    // The key goes to the combo's line edit, since that is the widget that takes the typing in an
    // editable combo.
    QTest::keyClick(cb->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(estat().Zoom, c.zoom) << c.text;
  }
  Vista seguent;
  // A new preview starts from the zoom kept in the shared state, here the 73 of the last case.
  EXPECT_EQ(seguent.findChild<QComboBox*>("cbZoom")->currentText(), u"73%");
}

TEST_F(FinestraLlistatsTest, TheGridShowsValuesAsTheListingPrintsThem) {
  struct Cas {
    int assentament;
    const char* data;
    double deure;
    const char* mostrat;  // Assentament|Data|Deure
  };
  // Dots part the thousands, a comma the decimals, and closing zeros are dropped: 2500.50 shows as
  // 2.500,5. Large amounts must come out in full digits and not with an exponent. The cases stand
  // in rising Assentament, the order the listing is asked for.
  const Cas casos[] = {
      {12345, "2026-03-15", 1234567.89, "12.345|15/03/26|1.234.567,89"},
      {12346, "2026-12-01", 98765432.10, "12.346|01/12/26|98.765.432,1"},
      {12347, "2027-01-09", 2500.50, "12.347|09/01/27|2.500,5"},
      {1234567, "2026-06-30", -0.25, "1.234.567|30/06/26|-0,25"},
  };
  for (const Cas& c : casos)
    ASSERT_TRUE(data::executar(comptabilitat(),
                               QStringLiteral(R"(INSERT INTO "Apunts" ("Empresa", "Assentament",
          "Apunt", "Esp", "AnyTreball", "Data", "Subcompte", "Deure", "Haver", "Concepte")
          VALUES (1, ?, 1, 0, 2026, ?, '5700001', ?, 0, 'Gran'))"),
                               {c.assentament, QString::fromLatin1(c.data), c.deure}));
  ImprimirTaules t;
  finestra = &t;
  campsApunts({"Apunts.Assentament", "Apunts.Data", "Apunts.Deure"});
  combo("cbOrdre(0)", "Apunts.Assentament");
  clic("btSeguent(1)");
  combo("cbCampC(0)", "Apunts.Assentament");
  combo("cbComparacio(0)", ">");
  // Keeps out the seeded lines, whose Assentament goes from 1 to 3, so the rows match `casos` one
  // to one.
  w<QLineEdit>("teComparat(0)")->setText("1000");
  clic("btSeguent(2)");
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  const QStringList mostrades = files();
  ASSERT_EQ(mostrades.size(), std::size(casos)) << mostrades.join(u'\n').toStdString();
  for (qsizetype i = 0; i < mostrades.size(); ++i)
    EXPECT_EQ(mostrades[i], QString::fromLatin1(casos[i].mostrat));
  auto* m = w<QTableView>("dbGrid")->model();
  EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable);
}

TEST_F(FinestraLlistatsTest, FilterCombosAndTheParameterBoxShowTheirTextsWhole) {
  ImprimirTaules t;
  finestra = &t;
  campsApunts({"Apunts.Subcompte", "Apunts.Contrapartida", "Apunts.TipusAssentament"});
  clic("btSeguent(1)");
  // Sizes are final once the window is shown and its layout events are handled; measured earlier,
  // the widths would mean nothing.
  t.show();
  QCoreApplication::processEvents();
  // The edit field of each combo holds every item it offers.
  auto campEdicio = [](QComboBox* c) {
    // Asks the style for the text area alone, without arrow and frame. initFrom() fills in what
    // all widgets share; editable and frame are particular to combos, change the rectangle and
    // have to be copied by hand.
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.frame = c->hasFrame();
    return c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
  };
  for (const char* nom : {"cbIO(0)", "cbIO(3)", "cbComparacio(0)", "cbCampC(0)", "cbCampC(4)"}) {
    auto* c = w<QComboBox>(QString::fromLatin1(nom));
    c->showPopup();
    c->hidePopup();
    ASSERT_GT(c->count(), 2) << nom;
    for (int i = 0; i < c->count(); ++i)
      EXPECT_GE(campEdicio(c).width(), c->fontMetrics().horizontalAdvance(c->itemText(i)))
          << nom << " " << c->itemText(i).toStdString();
  }

  // The parameter's input box is as wide as its title needs.
  w<QLineEdit>("teComparat(0)")->setText("[Minim]");
  int necessari = 0, ample = 0;
  // The handler runs inside the click below, while these locals are still alive, so it can write
  // to them by reference. It measures the room the style leaves for the title between the title
  // bar's buttons.
  quanModal([&](QWidget* d) {
    QStyleOptionTitleBar o;
    o.initFrom(d);
    o.titleBarFlags = d->windowFlags();
    o.text = d->windowTitle();
    o.rect = QRect(0, 0, d->width(), d->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, d));
    // Bold is taken as the wide case for the title's text, so a box wide enough for it also holds
    // a lighter face.
    QFont negreta = d->font();
    negreta.setBold(true);
    necessari = QFontMetrics(negreta).horizontalAdvance(u"Entrar valor del paràmetre"_qs);
    ample =
        d->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarLabel, d).width();
    // The box is only measured, so it is cancelled and no query is needed.
    qobject_cast<QDialog*>(d)->reject();
  });
  clic("btSeguent(2)");
  // Shows that the handler ran. Without a box both values would stay 0 and the comparison below
  // would pass.
  EXPECT_GT(necessari, 0);
  EXPECT_GE(ample, necessari);
}

TEST_F(FinestraLlistatsTest, EnterInTheFieldListsMovesTheCurrentField) {
  ImprimirTaules t;
  finestra = &t;
  triarTaula(QStringLiteral("PLA COMPTABLE"));
  auto* triar = w<QListWidget>("llCampsTriar");
  auto* camps = w<QListWidget>("llCamps");
  const int disponibles = triar->count();
  // Return and the keypad's Enter are different keys in Qt, so both are tried.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
    triar->setCurrentRow(1);
    const QString camp = triar->currentItem()->text();
    QTest::keyClick(triar, k);
    ASSERT_EQ(camps->count(), 1) << k;
    EXPECT_EQ(camps->item(0)->text(), camp);
    camps->setCurrentRow(0);
    QTest::keyClick(camps, k);
    EXPECT_EQ(camps->count(), 0) << k;
    EXPECT_EQ(triar->count(), disponibles);
    // A field taken back goes to the end of the list and not to its old place, so the second pass
    // finds another field in row 1 and reads its name again.
    EXPECT_EQ(triar->item(disponibles - 1)->text(), camp);
  }
  // Nothing selected: nothing moves.
  triar->clearSelection();
  QTest::keyClick(triar, Qt::Key_Return);
  EXPECT_EQ(camps->count(), 0);
}

TEST_F(FinestraLlistatsTest, ATableChosenAgainOffersTheFieldsNotChosen) {
  ImprimirTaules t;
  finestra = &t;
  triarTaula(QStringLiteral("ASSENTAMENTS"));
  const QStringList disponibles = items("llCampsTriar");
  triar("llCampsTriar", "Apunts.Deure");
  clic("btAfe");
  triarTaula(QStringLiteral("ASSENTAMENTS"));
  QStringList resta = disponibles;
  resta.removeOne(QStringLiteral("Apunts.Deure"));
  EXPECT_EQ(items("llCampsTriar"), resta);
  clic("btTots");
  triarTaula(QStringLiteral("ASSENTAMENTS"));
  EXPECT_TRUE(items("llCampsTriar").isEmpty());
  EXPECT_FALSE(w<QPushButton>("btTots")->isEnabled());
  // The field chosen earlier stays first and the others follow in the order they were offered.
  EXPECT_EQ(items("llCamps"), QStringList{"Apunts.Deure"} + resta);
  clic("btSeguent(0)");
  EXPECT_EQ(w<QListWidget>("llCampsA")->count(), disponibles.size());
}

// Fields of the journal chosen, the chart shown, then fields taken back.
TEST_F(FinestraLlistatsTest, AFieldTakenBackIsAvailableUnderItsOwnTableOnly) {
  struct Cas {
    const char* boto;
    QStringList queden;  // chosen after the move
  };
  // btTreure takes back the current field, Deure, and leaves Subcompte; btCap takes back both
  // whatever is current.
  for (const Cas& c : {Cas{"btTreure", {"Apunts.Subcompte"}}, Cas{"btCap", {}}}) {
    SCOPED_TRACE(c.boto);
    ImprimirTaules t;
    finestra = &t;
    triarTaula(QStringLiteral("PLA COMPTABLE"));
    const QStringList pla = items("llCampsTriar");
    triarTaula(QStringLiteral("ASSENTAMENTS"));
    const QStringList apunts = items("llCampsTriar");
    for (const char* camp : {"Apunts.Subcompte", "Apunts.Deure"}) {
      triar("llCampsTriar", QString::fromLatin1(camp));
      clic("btAfe");
    }
    triarTaula(QStringLiteral("PLA COMPTABLE"));
    EXPECT_EQ(items("llCamps"), (QStringList{"Apunts.Subcompte", "Apunts.Deure"}));
    triar("llCamps", "Apunts.Deure");
    clic(QString::fromLatin1(c.boto));
    EXPECT_EQ(items("llCamps"), c.queden);
    // The chart is on show when journal fields are taken back, so its list must stay as it was.
    // They turn up again further down, when the journal is chosen.
    EXPECT_EQ(items("llCampsTriar"), pla);
    clic("btTots");
    EXPECT_EQ(items("llCamps"), c.queden + pla);
    triarTaula(QStringLiteral("ASSENTAMENTS"));
    QStringList resta = apunts;
    for (const QString& camp : c.queden) resta.removeOne(camp);
    EXPECT_EQ(items("llCampsTriar"), resta);
  }
}

TEST_F(FinestraLlistatsTest, BackAndForwardKeepsTheOrderRows) {
  ImprimirTaules t;
  finestra = &t;
  campsApunts({"Apunts.Subcompte", "Apunts.Deure"});
  combo("cbOrdre(0)", "Apunts.Deure");
  w<QCheckBox>("ckDireccio(0)")->setChecked(true);
  clic("btAnterior(1)");
  clic("btSeguent(0)");
  EXPECT_EQ(w<QComboBox>("cbOrdre(0)")->currentText(), u"Apunts.Deure");
  EXPECT_TRUE(w<QCheckBox>("ckDireccio(0)")->isChecked());
  clic("btAcabar(1)");
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  // ckDireccio(0) makes the order descending: 250, 100, 20. No filter was set, so the line of 20
  // is listed here.
  EXPECT_EQ(files(), (QStringList{"4300001|250", "5700001|100", "4300001|20"}));
  // A move on step 1 empties the order rows, their directions with them.
  clic("btAnterior(3)");
  clic("btAnterior(2)");
  triar("llCampsA", "Apunts.Subcompte");
  clic("btAfeA");
  EXPECT_TRUE(w<QComboBox>("cbOrdre(0)")->currentText().isEmpty());
  EXPECT_FALSE(w<QCheckBox>("ckDireccio(0)")->isChecked());
}

// Printed without a printer, the listing goes to the user's own data folder,
// readable by its owner alone, over whatever file of that name was there.
TEST_F(FinestraLlistatsTest, APrintoutWithoutPrinterIsItsOwnersAlone) {
  ImprimirTaules t;
  finestra = &t;
  llistatAmbParametre();
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  listings::setCarpetaPdfLlistat(QString());
  const QString cami = QDir(carpetaDades()).filePath(QStringLiteral("llistat.pdf"));
  EXPECT_EQ(listings::camiPdfLlistat(), cami);
  {
    // The braces close the file before its permissions change and the print replaces it.
    QFile vell(cami);
    ASSERT_TRUE(vell.open(QIODevice::WriteOnly));
    vell.write("vell");
  }
  // Leaves the old file read-only and open to everyone's eyes, so the print must succeed over a
  // file that cannot be written and must not inherit its permissions.
  ASSERT_TRUE(QFile::setPermissions(cami, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  informes::setSortida(informes::Sortida::Pdf);
  missatges.clear();
  clic("btImprimir(0)");
  EXPECT_EQ(missatges, QStringList{"Imprimir|El llistat s'ha desat en el fitxer " + cami});
  QFile f(cami);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
  // Qt reports the current user's own rights in the User flags besides the Owner ones. They are
  // masked out, so what remains must be owner read and write, with nothing for group or others.
  EXPECT_EQ(f.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);
  // Nothing but the listing is left beside it.
  EXPECT_EQ(QDir(carpetaDades()).entryList({"llistat.pdf*"}, QDir::Files),
            QStringList{"llistat.pdf"});
}

// The chart's thirty columns do not fit across a landscape page: the user is
// told which are left out before the pages are drawn.
TEST_F(FinestraLlistatsTest, ColumnsPastThePageEdgeAreTold) {
  ImprimirTaules t;
  finestra = &t;
  triarTaula(QStringLiteral("PLA COMPTABLE"));
  auto* l = w<QListWidget>("llCampsTriar");
  QStringList mesos;  // the fields, in order
  // Drops the four characters of "Pla.", because the printed headings carry the field's name
  // without its table.
  for (int i = 0; i < l->count(); ++i) mesos << l->item(i)->text().mid(4);
  ASSERT_EQ(mesos.size(), 30);
  clic("btTots");
  clic("btSeguent(0)");
  clic("btAcabar(1)");
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  missatges.clear();
  clic("btImprimir(1)");
  ASSERT_EQ(missatges.size(), 1) << missatges.join(u'\n').toStdString();
  auto* v = qobject_cast<Vista*>(InstanciaPerDefecte(QStringLiteral("Vista")));
  ASSERT_TRUE(v);
  const listings::PaginaLlistat& p = v->findChild<listings::FullaVista*>("Fulla(0)")->pagina();
  EXPECT_GT(p.mida.width(), p.mida.height());
  // The headings drawn and the columns told of make the whole listing.
  const double fila = p.busca("Codi")->y;
  qsizetype dibuixades = 0;
  // A heading is recognised as italic text at the same height as "Codi"; italics elsewhere on the
  // page do not count.
  for (const listings::TextPagina& c : p.textos) dibuixades += c.cursiva && c.y == fila;
  ASSERT_GT(dibuixades, 3);
  ASSERT_LT(dibuixades, mesos.size());
  // Columns are left out from the right: if 12 headings were drawn, the message must name the
  // other 18, in order.
  const QStringList fora = mesos.mid(dibuixades);
  EXPECT_EQ(missatges[0], QStringLiteral("Imprimir|%1 columnes no caben a l'amplada de la pàgina i "
                                         "queden fora del llistat: %2.")
                              .arg(fora.size())
                              .arg(fora.join(QStringLiteral(", "))));
  for (const listings::TextPagina& c : p.textos)
    EXPECT_LT(c.x, p.mida.width()) << c.text.toStdString();
}

// A filter value that its field cannot take runs nothing and says which field.
TEST_F(FinestraLlistatsTest, AFilterValueOfTheWrongKindIsRefused) {
  ImprimirTaules t;
  finestra = &t;
  campsApunts({"Apunts.Subcompte", "Apunts.Deure"});
  clic("btSeguent(1)");
  combo("cbCampC(0)", "Apunts.Deure");
  combo("cbComparacio(0)", ">");
  w<QLineEdit>("teComparat(0)")->setText("cent");
  missatges.clear();
  clic("btSeguent(2)");
  EXPECT_EQ(missatges, QStringList{"No s'ha pogut crear la consulta|El valor 'cent' no és vàlid "
                                   "per al camp Apunts.Deure, que demana un número."});
  // The value is refused before anything runs, so the user stays on the filter step with the text
  // still to be corrected.
  EXPECT_EQ(frontal(), u"frTaules(2)");
  EXPECT_TRUE(files().isEmpty());
  // Typed as an amount, it runs.
  w<QLineEdit>("teComparat(0)")->setText("1.000,00");
  // The dot is read as a thousands mark and the comma as the decimal one; the point here is that
  // the query runs, so the rows are not looked at.
  clic("btSeguent(2)");
  EXPECT_EQ(frontal(), u"frTaules(3)");
  // Set while the result is in front, then run again from the filter step: the new limit of 50
  // keeps 250 and 100 and drops 20.
  w<QLineEdit>("teComparat(0)")->setText("50");
  clic("btAnterior(3)");
  clic("btSeguent(2)");
  EXPECT_EQ(files(), (QStringList{"4300001|250", "5700001|100"}));
}

// The assistant inside the main window, after another child window.
class LlistatsPrincipalTest : public FinestraLlistatsTest {
 protected:
  // Waits until the main window is active, because Qt gives a focus widget only to the active
  // window and the test reads it.
  void SetUp() override {
    FinestraLlistatsTest::SetUp();
    estat().Historic = u'N';
    setPasClau([] { return true; });
    principal = std::make_unique<MDIPrincipal>();
    principal->Carregar();
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  }
  // The child windows go before the main window that holds them. `altra` may already be gone, in
  // which case its QPointer is null and the delete does nothing. Objects marked with deleteLater
  // are then destroyed by hand, since no event loop runs between tests.
  void TearDown() override {
    delete InstanciaPerDefecte(QStringLiteral("Vista"));
    delete InstanciaPerDefecte(QStringLiteral("ImprimirTaules"));
    delete altra.data();
    principal.reset();
    setPasClau({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FinestraLlistatsTest::TearDown();
  }
  std::unique_ptr<MDIPrincipal> principal;
  QPointer<QWidget> altra;
};

TEST_F(LlistatsPrincipalTest, ClosingThePreviewGivesTheFocusBackToTheAssistant) {
  // A child window opened before the assistant.
  altra = new QWidget;
  altra->setWindowTitle(QStringLiteral("Altra"));
  // Gives the other window something that can take the focus, so it is a real rival to the
  // assistant when the preview closes.
  new QLineEdit(altra);
  MostrarFilla(altra);
  ASSERT_TRUE(executarMenu(QStringLiteral("Assistent per llistats personalitzats")));
  finestra = InstanciaPerDefecte(QStringLiteral("ImprimirTaules"));
  ASSERT_TRUE(finestra);
  QCoreApplication::processEvents();
  llistatAmbParametre();
  ASSERT_EQ(frontal(), u"frTaules(3)") << missatges.join(u'\n').toStdString();
  // The parameter's box has closed.
  principal->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
  struct Cas {
    const char* control;  // of the preview
    Qt::Key tecla;
  };
  // Two ways of closing the preview by keyboard, each from a different control. The second pass
  // opens it again from the assistant, so it also needs the first to have ended well.
  for (const Cas& c : {Cas{"tePagina", Qt::Key_Escape}, Cas{"cbZoom", Qt::Key_Return}}) {
    SCOPED_TRACE(c.control);
    clic("btImprimir(1)");
    QCoreApplication::processEvents();
    // A QPointer because closing may hide the window or delete it; either way it can be tested
    // afterwards.
    QPointer<QWidget> v = InstanciaPerDefecte(QStringLiteral("Vista"));
    ASSERT_TRUE(v && v->isVisible());
    ASSERT_EQ(principal->area()->activeSubWindow()->widget(), v.data());
    QWidget* control = v->findChild<QWidget*>(QString::fromLatin1(c.control));
    ASSERT_TRUE(control);
    if (auto* cb = qobject_cast<QComboBox*>(control)) control = cb->lineEdit();
    control->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(control, c.tecla);
    QCoreApplication::processEvents();
    // processEvents does not carry out deferred deletions, so they are sent explicitly. The call
    // after it handles the change of active window they may cause.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_FALSE(v && v->isVisible());
    ASSERT_TRUE(principal->area()->activeSubWindow());
    EXPECT_EQ(principal->area()->activeSubWindow()->widget(), finestra);
    // An active subwindow is not enough: the keyboard focus must be on the assistant or one of its
    // widgets, or the user could not go on typing.
    EXPECT_TRUE(finestra->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == finestra)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
  }
}

}  // namespace
