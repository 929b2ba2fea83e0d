#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include "data/BaseDades.h"
#include "journal/Assentament.h"
#include "ledger/MajorLogica.h"
#include "ledger/MajorSubcompte.h"
#include "shell/Estat.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"
#include "tests/support/AvisosQt.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

using namespace ledger;

namespace {

struct Apunt {
  int ass;
  int apunt;
  bool esp;
  const char* data;
  const char* subc;
  double deure;
  double haver;
  const char* concepte;
  const char* document;  // null: no value
  const char* projecte;  // null: no value
};

// A small book of subaccount 4300001 with lines around the working year,
// official and special, and a line of another subaccount.
const Apunt kLlibre[] = {
    {1, 1, false, "2026-01-05", "4300001", 100.10, 0, "FACTURA 1", "D1", "P1"},
    {2, 2, false, "2026-02-10", "4300001", 0.20, 0, "Factura 2", "D2", "P2"},
    {3, 1, false, "2026-03-15", "4300001", 0, 50.05, "COBRAMENT", "D3", nullptr},
    {4, 3, false, "2026-04-20", "4300001", 1234.567, 0, "ARRODONIR", nullptr, "P1"},
    {5, 1, false, "2025-12-31", "4300001", 7, 0, "ANY ANTERIOR", "D0", "P0"},
    {6, 1, true, "2026-05-01", "4300001", 33.33, 0, "ESPECIAL", "D4", "P4"},
    {7, 1, false, "2026-06-01", "4300002", 999, 0, "ALTRE", "D5", "P5"},
    {8, 4, false, "2026-07-01", "4300001", 0, 0.70, "ZZZZZZ", "ZZZ1", "P1"},
};

class Major_ : public tessimor::test::BaseDadesTest {
 protected:
  void SetUp() override {
    BaseDadesTest::SetUp();
    crearEmpresa(1, QStringLiteral("PROVA"), 7, false);
    afegirComptes({"430", "4300001", "4300002", "4300003"});
    for (const Apunt& a : kLlibre)
      ASSERT_TRUE(data::executar(
          comptabilitat(),
          QStringLiteral("INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", "
                         "\"Esp\", \"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", "
                         "\"Concepte\", \"Document\", \"Projecte\", \"Factura\", "
                         "\"TipusAssentament\", \"NumeroCC\") "
                         "VALUES (1, ?, ?, ?, 2026, ?, ?, ?, ?, ?, ?, ?, 0, 'N', 0)"),
          {a.ass, a.apunt, a.esp, QString::fromLatin1(a.data), QString::fromLatin1(a.subc), a.deure,
           a.haver, QString::fromLatin1(a.concepte),
           a.document ? QVariant(QString::fromLatin1(a.document)) : QVariant(),
           a.projecte ? QVariant(QString::fromLatin1(a.projecte)) : QVariant()}));
  }

  Major llegir(const CriterisMajor& c, bool oficial, const char* dataI = "2026-01-01",
               const char* dataF = "2026-12-31", const char* subc = "4300001") {
    Major m;
    QString error;
    EXPECT_TRUE(llegirMajor(comptabilitat(), 1, QString::fromLatin1(subc),
                            QDate::fromString(QString::fromLatin1(dataI), Qt::ISODate),
                            QDate::fromString(QString::fromLatin1(dataF), Qt::ISODate), c, oficial,
                            2, &m, &error))
        << error.toStdString();
    return m;
  }

  static QList<int> assentaments(const Major& m) {
    QList<int> r;
    for (const LiniaMajor& l : m.Linies) r << l.Assentament;
    return r;
  }

  static CaixesCriteri perDefecte() {
    return {
        QString(), QStringLiteral("1"),  QStringLiteral("999999"), QString(), QStringLiteral("ZZZ"),
        QString(), QStringLiteral("ZZZ")};
  }
};

TEST_F(Major_, TotalsAreTheRoundedAmountsToTheCent) {
  const Major m = llegir({}, true);
  EXPECT_EQ(assentaments(m), (QList<int>{1, 2, 3, 4, 8}));
  // 100.10 + 0.20 + 1234.57 (as shown) and 50.05 + 0.70.
  EXPECT_EQ(m.Deure, 1334.87);
  EXPECT_EQ(m.Haver, 50.75);
  EXPECT_EQ(m.saldo(), 1334.87 - 50.75);
  EXPECT_EQ(textImport(m.saldo()), QStringLiteral("1.284,12"));
}

TEST_F(Major_, SpecialLinesOnlyInTheSpecialModeWithTheirSetColumn) {
  EXPECT_FALSE(assentaments(llegir({}, true)).contains(6));
  const Major m = llegir({}, false);
  EXPECT_EQ(assentaments(m), (QList<int>{1, 2, 3, 4, 6, 8}));
  EXPECT_EQ(m.Deure, 1368.2);
  const QStringList especial = filaMajor(m.Linies.at(4), false, 2);
  EXPECT_EQ(especial, (QStringList{"01/05/26", "6", "1", "ESP", "33,33", "0,00", "ESPECIAL", "D4",
                                   "P4", "0"}));
  EXPECT_EQ(filaMajor(m.Linies.at(3), false, 2).at(kColumnaTip), QStringLiteral("NOR"));
  EXPECT_EQ(filaMajor(m.Linies.at(3), true, 2),
            (QStringList{"20/04/26", "4", "3", "1.234,57", "0,00", "ARRODONIR", "", "P1", "0"}));
  EXPECT_EQ(capcaleresMajor(false).at(kColumnaTip), QStringLiteral("Tip"));
  EXPECT_EQ(capcaleresMajor(true).size(), 9);
}

TEST_F(Major_, TheDatesAloneBoundTheLines) {
  EXPECT_EQ(assentaments(llegir({}, true, "2025-12-01", "2026-01-31")), (QList<int>{5, 1}));
  EXPECT_TRUE(llegir({}, true, "2026-08-01", "2026-12-31").Linies.isEmpty());
  const Major buit = llegir({}, true, "2026-01-01", "2026-12-31", "4300003");
  EXPECT_EQ(textImport(buit.Deure), QStringLiteral("0"));
  EXPECT_EQ(textImport(buit.saldo()), QStringLiteral("0"));
}

TEST_F(Major_, CriteriaNarrowTheLines) {
  struct Cas {
    const char* nom;
    CaixesCriteri caixes;
    QList<int> esperats;
  };
  auto amb = [](auto canvi) {
    CaixesCriteri c = perDefecte();
    canvi(c);
    return c;
  };
  const Cas casos[] = {
      // A line with no document or project is the blank text, inside the
      // default range; only a text sorting after the bound is left out.
      {"per defecte", perDefecte(), {1, 2, 3, 4}},
      {"documents fins ZZZZZ", amb([](CaixesCriteri& c) { c.DocF = "ZZZZZ"; }), {1, 2, 3, 4, 8}},
      {"assentaments",
       amb([](CaixesCriteri& c) {
         c.AssI = "2";
         c.DocF = "ZZZZZ";
       }),
       {2, 3, 4, 8}},
      {"assentament final", amb([](CaixesCriteri& c) { c.AssF = "1"; }), {1}},
      {"assentament buit no limita",
       amb([](CaixesCriteri& c) { c.AssI = c.AssF = ""; }),
       {1, 2, 3, 4}},
      {"projecte", amb([](CaixesCriteri& c) { c.ProjectI = c.ProjectF = "P1"; }), {1, 4}},
      {"sense document", amb([](CaixesCriteri& c) { c.DocI = c.DocF = ""; }), {4}},
      {"sense projecte", amb([](CaixesCriteri& c) { c.ProjectF = QString(); }), {3}},
      {"des d'un document", amb([](CaixesCriteri& c) { c.DocI = "D2"; }), {2, 3}},
      {"document en minúscules", amb([](CaixesCriteri& c) { c.DocI = c.DocF = "d2"; }), {2}},
      {"text amb comodí", amb([](CaixesCriteri& c) { c.Text = "fact*"; }), {1, 2}},
      {"text sencer", amb([](CaixesCriteri& c) { c.Text = "FACTURA"; }), {}},
      {"text número: assentament o línia",
       amb([](CaixesCriteri& c) {
         c.Text = "2";
         c.DocF = "ZZZZZ";
       }),
       {2}},
      {"text número: línia",
       amb([](CaixesCriteri& c) {
         c.Text = "4";
         c.DocF = "ZZZZZ";
       }),
       {4, 8}},
      {"text import", amb([](CaixesCriteri& c) { c.Text = "100,1"; }), {1}},
      {"text projecte", amb([](CaixesCriteri& c) { c.Text = "p2"; }), {2}},
  };
  for (const Cas& cas : casos)
    EXPECT_EQ(assentaments(llegir(construirCriteris(cas.caixes), true)), cas.esperats) << cas.nom;
}

TEST_F(Major_, TypedTextsAreBoundValues) {
  CaixesCriteri c = perDefecte();
  c.DocF = "' OR 1=1 --";
  c.Text = "x' OR '1'='1";
  const CriterisMajor cr = construirCriteris(c);
  EXPECT_FALSE(cr.Sql.contains(QStringLiteral("OR")));
  EXPECT_TRUE(llegir(cr, true).Linies.isEmpty());
}

TEST_F(Major_, NeighbourSubaccounts) {
  struct Cas {
    const char* codi;
    bool seguent;
    const char* esperat;
  } casos[] = {
      {"4300001", true, "4300002"}, {"4300002", false, "4300001"}, {"4300001", false, "4300001"},
      {"4300003", true, "4300003"}, {"4309999", true, "4309999"},
  };
  for (const Cas& c : casos) {
    QString vei, titol;
    ASSERT_TRUE(subcompteVei(comptabilitat(), 1, 2026, 7, QString::fromLatin1(c.codi), c.seguent,
                             &vei, &titol));
    EXPECT_EQ(vei, QString::fromLatin1(c.esperat)) << c.codi;
  }
  QString vei, titol;
  ASSERT_TRUE(subcompteVei(comptabilitat(), 1, 2026, 7, "4300001", true, &vei, &titol));
  EXPECT_EQ(titol, QStringLiteral("TITOL 4300002"));
}

TEST(ModeMajor, CodeAloneOrNineArguments) {
  ArgumentsMajor sol0;
  sol0.Subc = QStringLiteral("4300001");
  EXPECT_EQ(modeMajor(sol0), QStringLiteral("4300001"));
  const ArgumentsMajor sol = argumentsDeMode(QStringLiteral("4300001"));
  EXPECT_FALSE(sol.AssI || sol.DocF || sol.DataI);
  ArgumentsMajor a{QStringLiteral("4300001"),
                   1,
                   9999999,
                   QString(),
                   QStringLiteral("ZZZZZ"),
                   QString(),
                   QStringLiteral("ZZZZZ"),
                   QString(),
                   QStringLiteral("31/03/26")};
  const ArgumentsMajor b = argumentsDeMode(modeMajor(a));
  EXPECT_EQ(b.Subc, a.Subc);
  EXPECT_EQ(b.AssI, a.AssI);
  EXPECT_EQ(b.AssF, a.AssF);
  EXPECT_EQ(b.DocI, a.DocI);
  EXPECT_EQ(b.DocF, a.DocF);
  EXPECT_EQ(b.ProjectF, a.ProjectF);
  EXPECT_EQ(b.DataI, a.DataI);
  EXPECT_EQ(b.DataF, a.DataF);
}

// ---- The window --------------------------------------------------------------

class FinestraMajor : public Major_ {
 protected:
  void SetUp() override {
    Major_::SetUp();
    estat().Empresa = 1;
    MajorSubcompte::setObridorAssentament([this](int32_t ass, bool espe) {
      oberts << QStringLiteral("%1 %2").arg(ass).arg(espe ? "ESP" : "NOR");
    });
    setRespostesMissatge([this](const QString& titol, const QString& text) {
      missatges << titol + QLatin1Char('|') + text;
      return int(QMessageBox::Ok);
    });
  }
  void TearDown() override {
    delete finestra_;
    MajorSubcompte::setObridorAssentament({});
    setRespostesMissatge({});
    Major_::TearDown();
  }
  MajorSubcompte* obrir(const QString& mode) {
    delete finestra_;
    finestra_ =
        qobject_cast<MajorSubcompte*>(crearFinestra(QStringLiteral("MajorSubcompte"), mode));
    return finestra_;
  }
  template <class T>
  T* fill(const char* nom) {
    T* c = finestra_->findChild<T*>(QString::fromUtf8(nom));
    EXPECT_TRUE(c) << nom;
    return c;
  }
  QString text(const char* nom) { return fill<QLineEdit>(nom)->text(); }
  QString etiqueta(const char* nom) { return fill<QLabel>(nom)->text(); }
  QTableWidget* graella() { return fill<QTableWidget>("gdLinies"); }
  void boto(const char* clau) { fill<QAction>(clau)->trigger(); }

  QPointer<MajorSubcompte> finestra_;
  QStringList oberts;
  QStringList missatges;
};

TEST_F(FinestraMajor, OpenedFromTheChartWithTheCodeAlone) {
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  EXPECT_EQ(finestra_->windowTitle(),
            QStringLiteral("Major del subcompte (4300001 - TITOL 4300001)"));
  EXPECT_EQ(text("teAssI"), QStringLiteral("1"));
  EXPECT_EQ(text("teAssF"), QStringLiteral("999999"));
  EXPECT_EQ(text("teDocI"), QString());
  EXPECT_EQ(text("teDocF"), QStringLiteral("ZZZ"));
  EXPECT_EQ(text("teProjectF"), QStringLiteral("ZZZ"));
  EXPECT_EQ(text("teDataI"), QStringLiteral("01/01/26"));
  EXPECT_EQ(text("teDataF"), QStringLiteral("31/12/26"));
  // The first display lists every official line of the dates.
  EXPECT_EQ(graella()->rowCount(), 5);
  EXPECT_EQ(graella()->horizontalHeaderItem(3)->text(), QStringLiteral("ImpDeure"));
  EXPECT_EQ(etiqueta("lbDeure"), QStringLiteral("1.334,87"));
  EXPECT_EQ(etiqueta("lbHaver"), QStringLiteral("50,75"));
  EXPECT_EQ(etiqueta("lbSaldo"), QStringLiteral("1.284,12"));
}

TEST_F(FinestraMajor, CodesThatOpenNothing) {
  EXPECT_EQ(obrir(QStringLiteral("ABC")), nullptr);
  EXPECT_EQ(obrir(QStringLiteral("4309999")), nullptr);
}

TEST_F(FinestraMajor, RangesFromTheSearchTakeEffectAtTheFirstRefresh) {
  ArgumentsMajor a{
      QStringLiteral("4300001"), 2,         9999999,  QString(), QStringLiteral("ZZZZZ"), QString(),
      QStringLiteral("ZZZZZ"),   QString(), QString()};
  ASSERT_TRUE(obrir(modeMajor(a)));
  EXPECT_EQ(text("teAssF"), QStringLiteral("9999999"));
  EXPECT_EQ(text("teDocF"), QStringLiteral("ZZZZZ"));
  EXPECT_EQ(text("teDataI"), QStringLiteral("01/01/26"));
  EXPECT_EQ(graella()->rowCount(), 5);
  boto("Actualitzar");
  // Entry 1 falls out; lines 3 and 4, with no project or no document, stay.
  EXPECT_EQ(graella()->rowCount(), 4);
  EXPECT_EQ(etiqueta("lbDeure"), QStringLiteral("1.234,77"));
  EXPECT_EQ(etiqueta("lbHaver"), QStringLiteral("50,75"));
  // Engegar again empties the criteria.
  finestra_->Engegar(QStringLiteral("4300001"));
  EXPECT_EQ(graella()->rowCount(), 5);
}

TEST_F(FinestraMajor, SpecialModeOpensSpecialEntries) {
  estat().ModeOficial = false;
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  ASSERT_EQ(graella()->rowCount(), 6);
  EXPECT_EQ(graella()->horizontalHeaderItem(3)->text(), QStringLiteral("Tip"));
  EXPECT_EQ(graella()->item(4, 3)->text(), QStringLiteral("ESP"));
  graella()->setCurrentCell(-1, -1);
  boto("Assent");  // no current row: nothing
  graella()->setCurrentCell(4, 0);
  boto("Assent");
  graella()->setCurrentCell(0, 0);
  boto("Assent");
  EXPECT_EQ(oberts, (QStringList{"6 ESP", "1 NOR"}));
}

TEST_F(FinestraMajor, PreviousAndNextSubaccount) {
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  boto("Anterior");
  EXPECT_EQ(text("teSubc"), QStringLiteral("4300001"));
  boto("Seguent");
  EXPECT_EQ(text("teSubc"), QStringLiteral("4300002"));
  EXPECT_EQ(finestra_->windowTitle(),
            QStringLiteral("Major del subcompte (4300002 - TITOL 4300002)"));
  EXPECT_EQ(graella()->rowCount(), 1);
  // The totals in the working form, as the grid shows the amounts.
  EXPECT_EQ(etiqueta("lbDeure"), QStringLiteral("999,00"));
  EXPECT_EQ(etiqueta("lbHaver"), QStringLiteral("0,00"));
  EXPECT_EQ(graella()->item(0, 3)->text(), QStringLiteral("999,00"));
}

TEST_F(FinestraMajor, EnterRefreshesAndTheDocumentBoxChecksTheCode) {
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  auto* t = fill<QLineEdit>("teText");
  t->setText(QStringLiteral("cobra*"));
  t->setFocus();
  QTest::keyClick(t, Qt::Key_Return);
  // The collection has no project: the default range still takes it.
  EXPECT_EQ(graella()->rowCount(), 1);
  t->setText(QStringLiteral("fact*"));
  QTest::keyClick(t, Qt::Key_Return);
  EXPECT_EQ(graella()->rowCount(), 2);
  fill<QLineEdit>("teSubc")->setText(QStringLiteral("430"));
  QTest::keyClick(fill<QLineEdit>("teDocF"), Qt::Key_A);
  EXPECT_EQ(missatges,
            (QStringList{"Tessimor|La longitud del subcompte ha de tenir un màxim de 7"}));
}

// A refresh that cannot run says why and leaves no lines or totals that no
// longer answer the boxes.
TEST_F(FinestraMajor, ARefreshThatCannotRunSaysWhyAndShowsNoFigures) {
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  auto* dataF = fill<QLineEdit>("teDataF");
  for (const char* text : {"32/13/26", ""}) {
    dataF->setText(QString::fromLatin1(text));
    boto("Actualitzar");
    EXPECT_EQ(missatges, QStringList{QStringLiteral("Tessimor|Data incorrecte.")}) << text;
    EXPECT_EQ(graella()->rowCount(), 0) << text;
    for (const char* total : {"lbDeure", "lbHaver", "lbSaldo"})
      EXPECT_EQ(etiqueta(total), QString()) << text;
    missatges.clear();
  }
  dataF->setText(QStringLiteral("31/12/26"));
  boto("Actualitzar");
  EXPECT_TRUE(missatges.isEmpty());
  EXPECT_EQ(graella()->rowCount(), 4);  // the default ranges leave out document ZZZ1
  EXPECT_EQ(etiqueta("lbDeure"), QStringLiteral("1.334,87"));

  // The lines cannot be read.
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("ALTER TABLE \"Apunts\" RENAME TO \"ApuntsFora\"")));
  boto("Actualitzar");
  ASSERT_EQ(missatges.size(), 1);
  EXPECT_TRUE(missatges.first().startsWith(
      QStringLiteral("Tessimor|No s'han pogut llegir les línies del major.\n")))
      << missatges.first().toStdString();
  EXPECT_EQ(graella()->rowCount(), 0);
  EXPECT_EQ(etiqueta("lbDeure"), QString());
  ASSERT_TRUE(data::executar(comptabilitat(),
                             QStringLiteral("ALTER TABLE \"ApuntsFora\" RENAME TO \"Apunts\"")));

  // Coming back to the window with a date that reads as none: no lines.
  boto("Actualitzar");
  EXPECT_EQ(graella()->rowCount(), 4);
  missatges.clear();
  dataF->setText(QStringLiteral("31/02/26"));
  QEvent activa(QEvent::WindowActivate);
  QCoreApplication::sendEvent(finestra_, &activa);
  EXPECT_EQ(graella()->rowCount(), 0);
  EXPECT_TRUE(missatges.isEmpty());
}

// The grid fills the window, every heading shows whole and the amounts are
// right-aligned, in both modes.
TEST_F(FinestraMajor, TheGridFillsTheWindowWithWholeHeadings) {
  tessimor::test::AvisosQt avisos;
  for (bool oficial : {true, false}) {
    SCOPED_TRACE(oficial);
    estat().ModeOficial = oficial;
    ASSERT_TRUE(obrir(QStringLiteral("4300001")));
    QCoreApplication::processEvents();
    QTableWidget* g = graella();
    const QHeaderView* h = g->horizontalHeader();
    ASSERT_GT(g->rowCount(), 0);
    // No empty band right of the last column, and no column beyond the view.
    EXPECT_EQ(h->length(), g->viewport()->width());
    EXPECT_GE(g->width(), finestra_->width() * 95 / 100);
    for (int c = 0; c < g->columnCount(); ++c) {
      const QString capcalera = g->horizontalHeaderItem(c)->text();
      EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << capcalera.toStdString();
      EXPECT_GT(h->sectionSize(c), h->fontMetrics().horizontalAdvance(capcalera))
          << capcalera.toStdString();
    }
    for (int c : {columnaDeure(oficial), columnaHaver(oficial)})
      for (int f = 0; f < g->rowCount(); ++f)
        EXPECT_TRUE(g->item(f, c)->textAlignment() & Qt::AlignRight) << c << " " << f;
    EXPECT_EQ(etiqueta("lbHaver"), QStringLiteral("50,75"));
  }
}

// A frame wider than the window (its caption asks for room) is filled by the
// grid, with no empty band on the right.
TEST_F(FinestraMajor, AWiderFrameIsFilledByTheGrid) {
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  QMdiArea area;
  area.resize(1600, 900);
  QMdiSubWindow* sub = area.addSubWindow(finestra_);
  sub->resize(finestra_->width() + 300, sub->sizeHint().height());
  area.show();
  sub->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(finestra_->width(), sub->contentsRect().width());
  EXPECT_GE(graella()->width(), finestra_->width() * 95 / 100);
  EXPECT_EQ(graella()->horizontalHeader()->length(), graella()->viewport()->width());
  area.removeSubWindow(finestra_);
}

TEST_F(FinestraMajor, LookupsFillTheirBoxAndRefresh) {
  ASSERT_TRUE(data::executar(
      comptabilitat(), QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", "
                                      "\"Projecte\", \"Descripcio\") VALUES (1, 'P2', 'DOS')")));
  ASSERT_TRUE(obrir(QStringLiteral("4300001")));
  QString titol;
  tessimor::test::quanModal([&](QWidget* w) {
    titol = w->windowTitle();
    auto* g = w->findChild<QTableView*>(QStringLiteral("gdlTaula"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->model()->rowCount(), 1);
    g->setCurrentIndex(g->model()->index(0, 1));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btInserir")), Qt::LeftButton);
  });
  QTest::mouseClick(fill<QWidget>("picBuscarS(2)"), Qt::LeftButton);
  EXPECT_EQ(titol, QStringLiteral("Buscar projectes"));
  EXPECT_EQ(text("teProjectI"), QStringLiteral("P2"));
  // The refresh applied the ranges: only the line of project P2 remains.
  EXPECT_EQ(graella()->rowCount(), 1);

  tessimor::test::quanModal([&](QWidget* w) {
    titol = w->windowTitle();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("btSortir")), Qt::LeftButton);
  });
  QTest::mouseClick(fill<QWidget>("picBuscarS(4)"), Qt::LeftButton);
  EXPECT_EQ(titol, QStringLiteral("Buscar subcomptes"));
  EXPECT_EQ(text("teSubc"), QStringLiteral("4300001"));
}

}  // namespace
