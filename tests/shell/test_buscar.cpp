/*
 * These tests drive the modal lookup window that Buscar() opens and check the value it returns.
 * Each test first queues a callback with quanModal, then calls Buscar(). While that call runs, the
 * callback finds the widgets by object name, types or clicks, and notes what it sees in locals
 * captured by reference. Most expectations on those locals come after Buscar() returns, so the
 * callback has to end by closing the window. The fixture seeds a small chart of accounts whose
 * codes and titles are picked to tell the matching rules apart.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "data/BaseDades.h"
#include "journal/AssentamentLogica.h"
#include "shell/Buscar.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

namespace {

using tessimor::test::quanModal;

// A record window that adds the account it is given, and notes its calls.
struct ProvaRegistre : FinestraRegistre {
  // Static because the factory hands each window over to its caller: the test holds no instance,
  // and reads these once the windows are done with. SetUp empties them between tests.
  static inline QStringList crides;
  // How many calls each window had by the time of each call.
  static inline QList<int> usos;
  // Per instance, unlike the lists above: two calls on fresh windows log 1, 1, while one window
  // used twice would log 1, 2.
  int usosPropis = 0;
  void Engegar(bool Afeg, const QString& Subc) override {
    crides << (Afeg ? QStringLiteral("A:") : QStringLiteral("M:")) + Subc;
    usos << ++usosPropis;
    // The new code has seven digits and its title starts with CLIENT, so the row passes both the
    // length condition of parametres() and the filter "client" typed by the test.
    if (Afeg)
      data::executar(data::bd(data::kConnComptabilitat),
                     QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", "
                                    "\"Titol\") VALUES (?, ?, '4300009', 'CLIENT NOU')"),
                     {estat().Empresa, estat().AnyTreball});
  }
  QString titol() const override { return QStringLiteral("Subcomptes de prova"); }
};
// The constant exists for its initializer, which registers the factory before any test runs, under
// the name that a test puts in Formulari.
const bool kProvaRegistrada = registrarFinestraRegistre(
    QStringLiteral("ProvaRegistre"), [](QWidget*) -> std::unique_ptr<FinestraRegistre> {
      return std::make_unique<ProvaRegistre>();
    });

class BuscarTest : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("ALFA"), 7, false);
    // The titles are probes. "430 MOBLES" begins like a client code, "ALFA 100% SA" holds a
    // percent sign, and BANC_U and BANCA DOS differ just where an underscore wildcard would match
    // both.
    for (const auto& [codi, titol] :
         std::initializer_list<std::pair<const char*, const char*>>{{"4300001", "ZETA SL"},
                                                                    {"4300002", "ALFA 100% SA"},
                                                                    {"4000001", "PROVEIDOR U"},
                                                                    {"4300003", "430 MOBLES"},
                                                                    {"5720001", "BANC_U"},
                                                                    {"5720002", "BANCA DOS"}})
      afegirCompte(QString::fromLatin1(codi), QString::fromLatin1(titol));
    afegirCompte(QStringLiteral("430"), QStringLiteral("CLIENTS"));  // not a subaccount
    ProvaRegistre::crides.clear();
    ProvaRegistre::usos.clear();
  }
  ParametresBuscar parametres() const {
    ParametresBuscar p;
    // The three placeholders are bound in order from valors, so the two must change together.
    // Empresa comes first, which puts Codi in column 1, where claus() reads it.
    p.SQL = QStringLiteral(
        "SELECT Empresa, Codi, Titol FROM Pla WHERE Empresa = ? AND AnyTreball = ? "
        "AND length(trim(Codi)) = ?");
    p.valors = {estat().Empresa, estat().AnyTreball, 7};
    p.Ordre = QStringLiteral("Codi");
    p.Titol = QStringLiteral("Buscar subcomptes");
    return p;
  }
  static QTableView* graella(QWidget* w) {
    return w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
  }
  static QStringList claus(QWidget* w) {
    QStringList r;
    const QAbstractItemModel* m = graella(w)->model();
    for (int i = 0; i < m->rowCount(); ++i) r << m->index(i, 1).data().toString();
    return r;
  }
  static QLineEdit* cerca(QWidget* w) {
    return w->findChild<QLineEdit*>(QStringLiteral("teBuscar"));
  }
  // Clearing first makes the text replace the previous filter instead of extending it. The keys
  // then arrive one by one, as from a user.
  static void escriure(QWidget* w, const QString& text) {
    cerca(w)->clear();
    QTest::keyClicks(cerca(w), text);
  }
};

TEST_F(BuscarTest, TypingFiltersTheListAndEnterChoosesTheFirstRow) {
  QStringList inicial, perPrefix, perTitol, ambComodins, senseRes;
  QString titol, opcio0, opcio1;
  quanModal([&](QWidget* w) {
    titol = w->windowTitle();
    opcio0 = w->findChild<QRadioButton*>(QStringLiteral("obCamps(0)"))->text();
    opcio1 = w->findChild<QRadioButton*>(QStringLiteral("obCamps(1)"))->text();
    EXPECT_TRUE(graella(w)->isColumnHidden(0));
    inicial = claus(w);
    escriure(w, QStringLiteral("43"));  // "Tots": code or title
    perPrefix = claus(w);
    // As a wildcard this would list everything. The empty result also shows that matching starts
    // at the beginning of the field, since "ALFA 100% SA" has the sign further in.
    escriure(w, QStringLiteral("%"));  // a wildcard typed is only a sign
    senseRes = claus(w);
    escriure(w, QStringLiteral("banc_"));
    ambComodins = claus(w);
    // Choosing the title alone does not refilter until the text changes.
    w->findChild<QRadioButton*>(QStringLiteral("obCamps(1)"))->click();
    EXPECT_EQ(claus(w), ambComodins);
    // With the title option on, the codes starting with 43 no longer count, which leaves only "430
    // MOBLES".
    escriure(w, QStringLiteral("43"));
    perTitol = claus(w);
    escriure(w, QStringLiteral("alfa"));
    QTest::keyClick(cerca(w), Qt::Key_Return);
  });
  EXPECT_EQ(Buscar(parametres()), QStringLiteral("4300002"));
  EXPECT_EQ(estat().ValorTriat.toString(), QStringLiteral("4300002"));
  EXPECT_EQ(titol, QStringLiteral("Buscar subcomptes"));
  EXPECT_EQ(opcio0, QStringLiteral("Codi"));
  EXPECT_EQ(opcio1, QStringLiteral("Titol"));
  EXPECT_EQ(inicial,
            (QStringList{"4000001", "4300001", "4300002", "4300003", "5720001", "5720002"}));
  EXPECT_EQ(perPrefix, (QStringList{"4300001", "4300002", "4300003"}));
  EXPECT_TRUE(senseRes.isEmpty());
  EXPECT_EQ(ambComodins, QStringList{"5720001"});
  EXPECT_EQ(perTitol, QStringList{"4300003"});
}

// Codes of the longest length a company may have show whole in the first
// column, whatever width the caller gave it.
TEST_F(BuscarTest, TheFirstColumnHoldsItsValuesWhole) {
  afegirCompte(QStringLiteral("430000000001"), QStringLiteral("CLIENT LLARG"));
  ParametresBuscar p = parametres();
  // Twelve replaces the seven of parametres(), so the long code is the only row listed.
  p.valors = {estat().Empresa, estat().AnyTreball, 12};
  p.Mida1 = 1000;
  int ample = 0, necessari = 0;
  quanModal([&](QWidget* w) {
    ample = graella(w)->columnWidth(1);
    necessari = graella(w)->fontMetrics().horizontalAdvance(QStringLiteral("430000000001"));
    QTest::keyClick(cerca(w), Qt::Key_Escape);
  });
  Buscar(p);
  EXPECT_GT(ample, necessari + 6);
}

TEST_F(BuscarTest, CancelAndEmptyListsChooseNothing) {
  ParametresBuscar p = parametres();
  // Busca fills the search box in advance, so the list is already filtered when the callback first
  // reads it.
  p.Busca = QStringLiteral("zz");
  QStringList filtrat;
  quanModal([&](QWidget* w) {
    filtrat = claus(w);
    EXPECT_EQ(cerca(w)->text(), QStringLiteral("zz"));
    // With no row to take, the button still has to close the window, as nothing else in this
    // callback does.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btInserir")), Qt::LeftButton);
  });
  EXPECT_EQ(Buscar(p), QString());
  EXPECT_TRUE(filtrat.isEmpty());

  quanModal([&](QWidget* w) { QTest::keyClick(cerca(w), Qt::Key_Escape); });
  EXPECT_EQ(Buscar(parametres()), QString());
  EXPECT_EQ(estat().ValorTriat.toString(), QString());
}

TEST_F(BuscarTest, OrderMustNameAFieldOfTheQuery) {
  ParametresBuscar p = parametres();
  p.Ordre = QStringLiteral("Titol");
  QStringList perTitol, sensOrdre;
  quanModal([&](QWidget* w) {
    perTitol = claus(w);
    QTest::keyClick(cerca(w), Qt::Key_Escape);
  });
  Buscar(p);
  // Digits sort before letters, so "430 MOBLES" leads. BANCA DOS precedes BANC_U because "A" comes
  // before the underscore in character order.
  EXPECT_EQ(perTitol,
            (QStringList{"4300003", "4300002", "5720002", "5720001", "4000001", "4300001"}));
  p.Ordre = QStringLiteral("Codi; DELETE FROM Pla");
  quanModal([&](QWidget* w) {
    sensOrdre = claus(w);
    // Typing makes the list filter again while the bad order is still set, so that path is
    // exercised too.
    escriure(w, QStringLiteral("4"));
    QTest::keyClick(cerca(w), Qt::Key_Escape);
  });
  Buscar(p);
  // Only the size is checked, because without a valid order field the sequence of rows is not
  // fixed.
  EXPECT_EQ(sensOrdre.size(), 6);
  // Six subaccounts plus the short account 430: the text after the semicolon was never run.
  EXPECT_EQ(data::valor(comptabilitat(), QStringLiteral("SELECT COUNT(*) FROM \"Pla\"")).toInt(),
            7);
}

TEST_F(BuscarTest, AddAndEditGoThroughTheRecordWindow) {
  bool senseFinestra = true;
  quanModal([&](QWidget* w) {
    senseFinestra = !w->findChild<QPushButton*>(QStringLiteral("btAfegir"))->isEnabled() &&
                    !w->findChild<QPushButton*>(QStringLiteral("btEditar"))->isEnabled();
    QTest::keyClick(cerca(w), Qt::Key_Escape);
  });
  // parametres() names no Formulari, so there is no record window to open and both buttons must be
  // disabled.
  Buscar(parametres());
  EXPECT_TRUE(senseFinestra);

  ParametresBuscar p = parametres();
  p.Formulari = QStringLiteral("ProvaRegistre");
  QStringList despresAfegir;
  quanModal([&](QWidget* w) {
    // Account 430 is titled CLIENTS and would match, but its three-digit code fails the length
    // condition, so the list is empty until the add.
    escriure(w, QStringLiteral("client"));
    EXPECT_TRUE(claus(w).isEmpty());
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAfegir")), Qt::LeftButton);
    despresAfegir = claus(w);  // the same filter, over the table as it now is
    // No row is selected by hand here. The log entry "M:4300009" therefore shows that the added
    // row had become the current one.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btEditar")), Qt::LeftButton);
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btSortir")), Qt::LeftButton);
  });
  EXPECT_EQ(Buscar(p), QString());
  EXPECT_EQ(despresAfegir, QStringList{"4300009"});
  EXPECT_EQ(ProvaRegistre::crides, (QStringList{"A:", "M:4300009"}));
  // A record window keeps what its call set up: each call gets a fresh one.
  EXPECT_EQ(ProvaRegistre::usos, (QList<int>{1, 1}));
}

TEST_F(BuscarTest, TypedTextFindsTitlesWhateverTheirCaseAndAccents) {
  afegirCompte(QStringLiteral("5700001"), QStringLiteral("CAIXA GRÀCIA"));
  // Shares "CAIXA GRA" with the other title once accents are dropped, so each search must go one
  // letter further to single out 5700001.
  afegirCompte(QStringLiteral("5700002"), QStringLiteral("CAIXA GRAN"));
  // Set whole: the test keyboard types no accented letters.
  QStringList ambAccent, senseAccent, majuscules;
  quanModal([&](QWidget* w) {
    cerca(w)->setText(QStringLiteral("caixa gràcia"));
    ambAccent = claus(w);
    cerca(w)->setText(QStringLiteral("caixa gracia"));
    senseAccent = claus(w);
    cerca(w)->setText(QStringLiteral("CAIXA GRÀC"));
    majuscules = claus(w);
    QTest::keyClick(cerca(w), Qt::Key_Escape);
  });
  Buscar(parametres());
  EXPECT_EQ(ambAccent, QStringList{"5700001"});
  EXPECT_EQ(senseAccent, QStringList{"5700001"});
  EXPECT_EQ(majuscules, QStringList{"5700001"});
}

TEST_F(BuscarTest, AQueryWithoutWhereShowsTheWholeList) {
  ParametresBuscar p;
  p.SQL = QStringLiteral("SELECT Empresa, Codi, Titol FROM Pla");
  p.Titol = QStringLiteral("Buscar");
  QStringList filtrat;
  quanModal([&](QWidget* w) {
    // This text would leave two rows if it were applied. With no WHERE in the query it changes
    // nothing, and all seven accounts stay, 430 included.
    escriure(w, QStringLiteral("572"));
    filtrat = claus(w);
    // Column 1 is used because a hidden column has no visible cell to click. The rectangle is in
    // viewport coordinates, so the events go to the viewport.
    const QPoint p = graella(w)->visualRect(graella(w)->model()->index(2, 1)).center();
    QTest::mouseClick(graella(w)->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(graella(w)->viewport(), Qt::LeftButton, {}, p);
  });
  const QString triat = Buscar(p);
  EXPECT_EQ(filtrat.size(), 7);
  // Compared with the row as it was listed, not with a fixed code, since this query sets no order.
  EXPECT_EQ(triat, filtrat.at(2));
}

}  // namespace

namespace {

// The standard-text lookup as the journal opens it, over the real record window.
TEST_F(BuscarTest, ARowAddedIsShownAndChosenWhateverTheFilter) {
  ASSERT_TRUE(data::executar(comptabilitat(), QStringLiteral("INSERT INTO \"Conceptes\" "
                                                             "(\"Concepte\") VALUES ('COBRAMENT'), "
                                                             "('PAGAMENT')")));
  ParametresBuscar p = parametresBuscarLinia(ContextAssentaments{}, 2, 0, {});
  // The cases share one table and must run in this order: LLOGUER, added by the first, is expected
  // in the second, and NOU TEXT from the second is what "NOU" finds at the start of the third.
  struct Cas {
    const char* busca;
    const char* text;
    QStringList abans, despres;
    QString cerca;
  } casos[] = {
      // A filter that leaves the new text out gives way to the whole list.
      {"VENDA", "lloguer", {}, {"COBRAMENT", "LLOGUER", "PAGAMENT"}, ""},
      {"PAG", "nou text", {"PAGAMENT"}, {"COBRAMENT", "LLOGUER", "NOU TEXT", "PAGAMENT"}, ""},
      // One that takes it in stays.
      {"NOU", "nou preu", {"NOU TEXT"}, {"NOU PREU", "NOU TEXT"}, "NOU"},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.text);
    p.Busca = QString::fromLatin1(c.busca);
    QStringList abans, despres;
    QString actual, cercaDespres;
    quanModal([&](QWidget* w) {
      abans = claus(w);
      // Queued before the add button is clicked, because that click does not return until the
      // record window has closed.
      quanModal([&](QWidget* r) {
        r->findChild<QLineEdit*>(QStringLiteral("teDescripcio"))->setText(c.text);
        QTest::mouseClick(r->findChild<QPushButton*>(QStringLiteral("btAceptar")), Qt::LeftButton);
      });
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btAfegir")), Qt::LeftButton);
      despres = claus(w);
      cercaDespres = cerca(w)->text();
      // Inserts without touching the grid, so the added row must already be current. In the first
      // case LLOGUER is second of three, and taking the first row would return COBRAMENT.
      QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btInserir")), Qt::LeftButton);
    });
    actual = Buscar(p);
    EXPECT_EQ(abans, c.abans);
    EXPECT_EQ(despres, c.despres);
    EXPECT_EQ(cercaDespres, c.cerca);
    // The text is typed in lower case but comes back in capitals: "lloguer" returns LLOGUER.
    EXPECT_EQ(actual, QString::fromLatin1(c.text).toUpper());
  }
}

}  // namespace
