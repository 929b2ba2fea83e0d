/*
 * Draws listings from a scratch SQLite table, captures the resulting pages in memory and compares
 * their texts, positions, styles and rules with expected figures. The fixture holds the column
 * list and the options as shared state, so a test first inserts rows and adjusts those two, then
 * calls dibuixar, which runs the query and hands it to the listing engine. Further tests carry the
 * captured page on to the report engine and to a PDF on disk. The accumulator and value-text tests
 * need no database and run without the fixture. Positions are in twips, 1440 to the inch, unless
 * converted to millimetres.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "listings/ImpressioLlistat.h"
#include "listings/MotorLlistat.h"
#include "listings/TotalsLlistat.h"
#include "platform/reports/Informe.h"
#include "tests/support/Fixtures.h"

namespace {

using namespace listings;

// A scratch table of journal-like lines, listed with columns described here.
class MotorTest : public ::testing::Test {
 protected:
  // The database lives in memory behind a named connection, so every test starts with an empty
  // table L and nothing carries over from the one before.
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    {
      // The local handle ends with this inner block. Later code looks the connection up again by
      // its name instead of keeping a handle in the fixture, which would still be alive when
      // TearDown removes the connection.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConn);
      db.setDatabaseName(QStringLiteral(":memory:"));
      ASSERT_TRUE(db.open());
      exec("CREATE TABLE L (Sub TEXT, Conc TEXT, Deure REAL, N INTEGER, D DATE, Llarg TEXT)");
    }
    // Table, field, type and width in letters. The default SELECT in dibuixar names the same
    // fields in the same order, so a change here has to be matched there.
    cols = {{"L", "Sub", kTipusText, 12},
            {"L", "Conc", kTipusText, 30},
            {"L", "Deure", kTipusDoble, 8},
            {"L", "N", kTipusLlarg, 4},
            {"L", "D", kTipusData, 8}};
    o.empresa = QStringLiteral("PROVA SL");
    o.titol = QStringLiteral("Extracte");
    o.data = QDate(2026, 12, 31);
    // The first nivells columns of cols become group headings instead of detail columns: with 1,
    // Sub is printed as "Sub: 4300001" and the detail starts at Conc.
    o.nivells = 1;
  }
  // The queries are locals of the test body and are already destroyed here, which Qt requires
  // before a connection is removed. Closing it also discards the in-memory table.
  void TearDown() override { QSqlDatabase::removeDatabase(kConn); }

  // A failed ASSERT returns from this helper alone: the failure is recorded, but a test body that
  // called it carries on with whatever rows exist.
  void exec(const char* sql) {
    QSqlQuery q(QSqlDatabase::database(kConn));
    ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
  }

  // Reads cols and o at the moment of the call, so they must be set beforehand. Each call executes
  // a fresh query, which lets one test draw the same rows several times with different options.
  Dibuix dibuixar(DestinacioPagines& d, const char* sql = nullptr) {
    QSqlQuery q(QSqlDatabase::database(kConn));
    q.setForwardOnly(true);
    // EXPECT rather than ASSERT, because gtest's fatal assertions work only in functions returning
    // void and this one returns the drawing's result.
    EXPECT_TRUE(q.exec(
        QString::fromUtf8(sql ? sql : "SELECT Sub, Conc, Deure, N, D FROM L ORDER BY Sub, rowid")));
    return dibuixarLlistat(q, cols, o, d);
  }

  // Column widths are counted in letters X at size 8, and this gives the same measure in twips.
  // The surface serves for measuring text; nothing is drawn on it.
  static double ampleX(int lletres) {
    Superficie s({1, 1});
    s.setMida(8);
    return s.ampleText(QString(lletres, u'X'));
  }

  static constexpr const char* kConn = "motor";
  QVector<ColumnaLlistat> cols;
  OpcionsLlistat o;
};

// Checks one detail line against the whole page layout. The page leaves the group heading at 500
// and starts the detail at 1000; without grouping, as other tests show, the detail starts at 500.
TEST_F(MotorTest, PageHeaderColumnsAndDetailFormats) {
  exec("INSERT INTO L VALUES ('4300001', 'Venda', 1234.5, 1234, '2026-01-02', NULL)");
  DestinacioPagines d;
  const Dibuix r = dibuixar(d);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.pagines, 1);
  EXPECT_FALSE(r.apaisada);
  ASSERT_EQ(d.pagines.size(), 1);
  const PaginaLlistat& p = d.pagines[0];
  EXPECT_EQ(p.mida, kPaperA4);
  const double w = kPaperA4.width();
  struct Cas {
    const char* text;
    double x;  // < 0: not checked
    double mida;
    bool negreta, cursiva, subratllat;
  };
  // Each column starts where the previous one starts, plus its width in letters and a gap of 150.
  // The sum is rounded at every column, so the expected values are rounded step by step too.
  const double conc = 1000, deure = 1000 + std::round(ampleX(30) + 150);
  const double n = std::round(deure + ampleX(8) + 150);
  // The two numbers have x = -1 because they are right-aligned: their left edge depends on their
  // own width, and their right edge is checked further down.
  const Cas casos[]{
      {"PROVA SL", 500, 16, true, false, false},
      {"31/12/26", w - 2000, 10, false, false, false},
      {"Extracte", 500, 12, true, false, false},
      {"Pàg 1", w - 2000, 10, false, false, false},
      {"Conc", conc, 9, false, true, false},
      {"Sub: 4300001", 500, 12, true, false, true},
      {"Venda", conc, 8, false, false, false},
      {"1.234,5", -1, 8, false, false, false},
      {"1.234", -1, 8, false, false, false},
      {"02/01/26", std::round(n + ampleX(4) + 150), 8, false, false, false},
  };
  for (const Cas& c : casos) {
    const TextPagina* t = p.busca(QString::fromUtf8(c.text));
    // Fatal, since the pointer is dereferenced just below; the message lists the texts of the page
    // to show what was drawn instead.
    ASSERT_TRUE(t) << c.text << " in " << p.tots().join(u'|').toStdString();
    if (c.x >= 0) {
      EXPECT_NEAR(t->x, c.x, 0.5) << c.text;
    }
    EXPECT_EQ(t->mida, c.mida) << c.text;
    EXPECT_EQ(t->negreta, c.negreta) << c.text;
    EXPECT_EQ(t->cursiva, c.cursiva) << c.text;
    EXPECT_EQ(t->subratllat, c.subratllat) << c.text;
  }
  // Numbers end 150 twips left of the next column; the last column's end is
  // its start plus 1500.
  Superficie s({1, 1});
  s.setMida(8);
  // A right-aligned text is located by its end, so x plus the measured width must fall 150 short
  // of the next column's start.
  EXPECT_NEAR(p.busca("1.234,5")->x + s.ampleText("1.234,5"), n - 150, 0.5);
  const double d0 = std::round(n + ampleX(4) + 150);
  EXPECT_NEAR(p.busca("1.234")->x + s.ampleText("1.234"), d0 - 150, 0.5);
  // Header order and the two rules across the page.
  EXPECT_LT(p.busca("PROVA SL")->y, p.busca("Extracte")->y);
  EXPECT_LT(p.busca("Extracte")->y, p.busca("Pàg 1")->y);
  EXPECT_LT(p.busca("Conc")->y, p.busca("Sub: 4300001")->y);
  // The underline of the group heading is not among these lines: on this page it is a flag of the
  // text.
  ASSERT_EQ(p.linies.size(), 2);
  EXPECT_EQ(p.linies[0].x1(), 500);
  EXPECT_EQ(p.linies[0].x2(), w - 1000);
  EXPECT_EQ(p.busca("Venda")->y, p.busca("1.234,5")->y);
  EXPECT_EQ(p.busca("Venda")->y, p.busca("02/01/26")->y);
}

TEST_F(MotorTest, GroupBlocksCarryTheirTotalsAndAnAverageOfNothingPrintsNothing) {
  exec(R"(INSERT INTO L VALUES ('4300001', 'a', 1.5, 1, NULL, NULL),
          ('4300001', 'b', 2, 2, NULL, NULL), ('5700001', 'c', 1000, NULL, NULL, NULL))");
  // The flags ask for sum, average, minimum and maximum, in that order, for a field named as
  // table.field.
  o.resums = {{"L.Deure", true, true, true, true}, {"L.N", true, true, false, false}};
  struct Cas {
    bool perAgrupament;
    QStringList hi;
    QStringList no;
  };
  // Group 4300001 gives 1.5 + 2 = 3.50 with average 1.75, and N gives 3 with average 1.50. The
  // listing gives 1003.50 over three lines, an average of 334.50. Whole totals print without
  // decimals, others with exactly two.
  const Cas casos[]{
      {true,
       {"Sumes '4300001'", "3,50", "3", "Promitjos '4300001'", "1,75", "1,50", "Màxims '4300001'",
        "Mínims '4300001'", "Sumes '5700001'", "Promitjos '5700001'", "1.000", "Sumes 'Totals'",
        "1.003,50", "334,50", "Mínims 'Totals'"},
       {"Promitjos ''"}},
      {false, {"Sumes 'Totals'", "1.003,50", "Promitjos 'Totals'", "334,50"}, {"Sumes '4300001'"}},
  };
  for (const Cas& c : casos) {
    o.perAgrupament = c.perAgrupament;
    DestinacioPagines d;
    ASSERT_TRUE(dibuixar(d).ok);
    ASSERT_EQ(d.pagines.size(), 1);
    const QStringList t = d.pagines[0].tots();
    for (const QString& s : c.hi)
      EXPECT_TRUE(t.contains(s)) << s.toStdString() << " in " << t.join(u'|').toStdString();
    for (const QString& s : c.no) EXPECT_FALSE(t.contains(s)) << s.toStdString();
  }
  // The second group's N has no value: its sum is 0, and its average line
  // carries only Deure's figure.
  o.perAgrupament = true;
  // With N's average as the single figure asked for, group 5700001 has nothing to print, so its
  // label must disappear as well.
  o.resums = {{"L.N", false, true, false, false}};
  DestinacioPagines d;
  ASSERT_TRUE(dibuixar(d).ok);
  const QStringList t = d.pagines[0].tots();
  EXPECT_TRUE(t.contains("Promitjos '4300001'"));
  EXPECT_FALSE(t.contains("Promitjos '5700001'")) << t.join(u'|').toStdString();
  // The group's figure sits on its label's line, right-aligned in its column.
  const PaginaLlistat& p = d.pagines[0];
  // The average of N over the whole listing is also 3 / 2 = 1,50, so this comparison needs busca
  // to return the group's figure and not the one under the totals.
  EXPECT_EQ(p.busca("1,50")->y, p.busca("Promitjos '4300001'")->y);
  EXPECT_TRUE(p.busca("1,50")->cursiva && p.busca("1,50")->negreta);
}

TEST_F(MotorTest, PagesBreakAndOnlyThoseOfTheRangeAreDrawn) {
  // One group of 300 lines, enough to spill over several pages without any change of group forcing
  // a break.
  exec(
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) "
      "INSERT INTO L SELECT '4300001', 'linia ' || i, i, i, NULL, NULL FROM s");
  DestinacioPagines totes;
  const Dibuix r = dibuixar(totes);
  ASSERT_TRUE(r.ok);
  ASSERT_GE(r.pagines, 3);
  EXPECT_EQ(totes.pagines.size(), r.pagines);
  for (int i = 0; i < totes.pagines.size(); ++i) {
    const PaginaLlistat& p = totes.pagines[i];
    ASSERT_TRUE(p.busca(QStringLiteral("Pàg %1").arg(i + 1)));
    // Finds the y of the lowest text, which must stay clear of the bottom 1000 twips of the page.
    double baix = 0;
    for (const TextPagina& t : p.textos) baix = std::max(baix, t.y);
    EXPECT_LE(baix, kPaperA4.height() - 1000) << i;
  }
  DestinacioPagines rang;
  // The range counts from 1 and includes both ends. A destination left at its defaults, like the
  // one above, receives every page.
  rang.inici = 2;
  rang.fi = 3;
  // The count returned is that of the whole listing, not of the pages delivered, so it stays the
  // same when a range is set.
  ASSERT_EQ(dibuixar(rang).pagines, r.pagines);
  EXPECT_EQ(rang.numeros, (QList<int>{2, 3}));
  // The first page delivered is page 2, at index 1 of the full run. Equal texts show that skipping
  // page 1 does not shift the lines that follow.
  EXPECT_EQ(rang.pagines[0].tots(), totes.pagines[1].tots());
}

TEST_F(MotorTest, WideListingsTurnLandscapeAndCutTheirLongTextColumns) {
  // SQLite's printf repeats the character as many times as the precision says, so the text has 6 +
  // 249 = 255 characters, exactly the widest column tried. W is wider than the X used to size
  // columns, so a cut by letter count alone would run into the next column.
  exec("INSERT INTO L VALUES ('SUB1', 'x', 1, 1, NULL, 'llarg ' || printf('%.249c', 'W'))");
  o.nivells = 0;
  struct Cas {
    int mida;  // of the long column
    bool apaisada;
    bool retallat;
  };
  // 20 letters fit upright, 110 need the page turned, and 255 do not fit even then, so the column
  // itself is narrowed.
  const Cas casos[]{{20, false, false}, {110, true, false}, {255, true, true}};
  for (const Cas& c : casos) {
    cols = {{"L", "Llarg", kTipusText, c.mida}, {"L", "Sub", kTipusText, 12}};
    DestinacioPagines d;
    const Dibuix r = dibuixar(d, "SELECT Llarg, Sub FROM L");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.apaisada, c.apaisada) << c.mida;
    EXPECT_EQ(d.apaisada, c.apaisada);
    const PaginaLlistat& p = d.pagines[0];
    EXPECT_EQ(p.mida.width() > p.mida.height(), c.apaisada);
    const double inici = p.busca("Sub")->x;
    EXPECT_NEAR(p.busca("Llarg")->x, 500, 0.5);
    // Where the second column would start if the first kept its full width; comparing it with the
    // real start tells whether the column was narrowed.
    const double senseTall = std::round(500 + ampleX(c.mida) + 150);
    // The long text, cut with its column when it was, ends clear of the next.
    const TextPagina* llarg = nullptr;
    // The comparison is case-sensitive, so the column's header "Llarg" does not match and the
    // detail text is the one found.
    for (const TextPagina& t : p.textos)
      if (t.text.startsWith("llarg")) llarg = &t;
    ASSERT_TRUE(llarg);
    Superficie s({1, 1});
    s.setMida(8);
    EXPECT_LE(llarg->x + s.ampleText(llarg->text), p.busca("SUB1")->x) << c.mida;
    // The text is shortened in all three cases, but for different reasons: with 20 and 110 it is
    // longer than its column, with 255 the column has been narrowed.
    EXPECT_EQ(llarg->text.size() < 255, c.retallat || c.mida < 255) << c.mida;
    if (c.retallat) {
      EXPECT_LT(inici, senseTall - 1);
      // The 12-letter column may have given up two letters, no more.
      EXPECT_LE(inici - 500 + ampleX(10) + 150 + 2500, p.mida.width() + 0.5);
    } else {
      EXPECT_NEAR(inici, senseTall, 0.5);
    }
  }
}

// At 50 per cent everything halves together: the left margin goes from 500 to 250, the company
// name from size 16 to 8 and the first detail column from 1000 to 500.
TEST_F(MotorTest, PreviewZoomScalesPageAndMeasures) {
  exec("INSERT INTO L VALUES ('1', 'x', 1, 1, NULL, NULL)");
  o.zoom = 50;
  DestinacioPagines d;
  ASSERT_TRUE(dibuixar(d).ok);
  const PaginaLlistat& p = d.pagines[0];
  EXPECT_EQ(p.mida, kPaperA4 * 0.5);
  EXPECT_NEAR(p.busca("PROVA SL")->x, 250, 0.5);
  EXPECT_EQ(p.busca("PROVA SL")->mida, 8);
  EXPECT_NEAR(p.busca("Conc")->x, 500, 0.5);
}

// A query without rows counts as a success with zero pages, so callers must look at pagines and
// not at ok to know whether there is anything to show. Not even the page header is drawn.
TEST_F(MotorTest, EmptyResultDrawsNoPage) {
  DestinacioPagines d;
  const Dibuix r = dibuixar(d);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.pagines, 0);
  EXPECT_TRUE(d.pagines.isEmpty());
}

TEST_F(MotorTest, ThePageGoesToTheReportEngineWithItsStylesAndRules) {
  exec("INSERT INTO L VALUES ('4300001', 'Venda', 1234.5, 1234, '2026-01-02', NULL)");
  DestinacioPagines d;
  ASSERT_TRUE(dibuixar(d).ok);
  const PaginaLlistat& p = d.pagines.at(0);
  const informes::Pagina r = paginaInforme(p);
  // Millimetres per twip: 500 twips become 500 * 25.4 / 1440 = 8.82 mm.
  constexpr double kMm = 25.4 / 1440;
  EXPECT_NEAR(r.mida.width(), 210, 0.1);
  EXPECT_NEAR(r.mida.height(), 297, 0.1);
  ASSERT_EQ(r.elements.size(), p.textos.size());
  // Elements keep the order of the page's texts, which is what allows comparing them index by
  // index.
  for (qsizetype i = 0; i < p.textos.size(); ++i) {
    const TextPagina& t = p.textos[i];
    const informes::Element& e = r.elements[i];
    EXPECT_EQ(e.text, t.text);
    EXPECT_NEAR(e.rect.left(), t.x * kMm, 1e-9) << t.text.toStdString();
    EXPECT_NEAR(e.rect.top(), t.y * kMm, 1e-9) << t.text.toStdString();
    EXPECT_EQ(e.negreta, t.negreta);
    EXPECT_EQ(e.cursiva, t.cursiva);
    EXPECT_EQ(e.mida, t.mida);
    // Nothing of a listing's row is cut by its box.
    EXPECT_GT(e.rect.width(), r.mida.width());
  }
  // The two rules of the header, then the one under the group heading.
  ASSERT_EQ(r.linies.size(), 3);
  const TextPagina* grup = p.busca("Sub: 4300001");
  ASSERT_TRUE(grup);
  // The surface must repeat the heading's size and weight, since the underline is expected to be
  // as long as the text measured in that very style.
  Superficie s({1, 1});
  s.setMida(12);
  s.setNegreta(true);
  const QLineF sota = r.linies[2];
  EXPECT_NEAR(sota.x1(), grup->x * kMm, 1e-9);
  EXPECT_NEAR(sota.x2() - sota.x1(), s.ampleText(grup->text) * kMm, 1e-6);
  EXPECT_EQ(sota.y1(), sota.y2());
  // The underline has to fall inside the heading's own line, below its top and above the start of
  // the next line.
  EXPECT_GT(sota.y1(), grup->y * kMm);
  EXPECT_LT(sota.y1(), (grup->y + s.alcadaLinia()) * kMm);

  // The PDF carries the italic headings in the italic face.
  QTemporaryDir dir;
  // dibuixar ran a query of its own, so the PDF needs another one, already executed when it is
  // handed over.
  QSqlQuery q(QSqlDatabase::database(kConn));
  ASSERT_TRUE(q.exec("SELECT Sub, Conc, Deure, N, D FROM L"));
  const Impressio pdf = llistatPdf(q, cols, o, 1, 1, dir.filePath("l.pdf"));
  ASSERT_TRUE(pdf.dibuix.ok) << pdf.error.toStdString();
  QFile f(pdf.cami);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  // The file is searched as raw bytes, so these checks depend on the font descriptors being
  // written uncompressed and with the plain font name.
  EXPECT_TRUE(b.contains("/FontName /LiberationSans-Italic")) << "italic";
  EXPECT_TRUE(b.contains("/FontName /LiberationSans-Bold")) << "bold";
  EXPECT_TRUE(b.contains("/ItalicAngle -12"));
}

TEST_F(MotorTest, PdfHoldsThePagesOfTheRange) {
  exec(
      "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) "
      "INSERT INTO L SELECT '4300001', 'linia ' || i, i, i, NULL, NULL FROM s");
  QTemporaryDir dir;
  QSqlQuery q(QSqlDatabase::database(kConn));
  ASSERT_TRUE(q.exec("SELECT Sub, Conc, Deure, N, D FROM L"));
  const QString cami = dir.filePath("l.pdf");
  const Impressio r = llistatPdf(q, cols, o, 1, 2, cami);
  ASSERT_TRUE(r.dibuix.ok) << r.error.toStdString();
  // As with the captured pages, the count covers the whole listing although the file holds two
  // pages.
  EXPECT_GE(r.dibuix.pagines, 3);
  QFile f(cami);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // The character after "Page" matters: without it the count would also take in "/Type /Pages",
  // the node of the page tree.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2)
      << "pages in the file";
  // A file that cannot be written is reported, never taken as printed.
  QSqlQuery q2(QSqlDatabase::database(kConn));
  // The first query has already been read through, so the second attempt gets its own.
  ASSERT_TRUE(q2.exec("SELECT Sub, Conc, Deure, N, D FROM L"));
  // The parent directories do not exist, so the file cannot be created.
  const Impressio mal = llistatPdf(q2, cols, o, 1, 2, dir.filePath("no/hi/es/l.pdf"));
  EXPECT_FALSE(mal.dibuix.ok);
  EXPECT_FALSE(mal.error.isEmpty());
}

TEST(Acumuladors, FiguresOfALevelStartAgainAfterItsBlock) {
  Acumuladors a;
  // The arguments are the level, the column and the value. A value given to level 1 also reaches
  // level 0, the whole listing, as the average read there shows: (1 + 2) / 2 = 1.5.
  for (double v : {1.0, 2.0}) a.acumular(1, 3, v);
  EXPECT_EQ(a.figura(Resum::Suma, 1, 3), 3.0);
  EXPECT_EQ(a.figura(Resum::Promig, 0, 3), 1.5);
  EXPECT_EQ(textTotal(*a.figura(Resum::Promig, 1, 3)), u"1,50");
  EXPECT_EQ(textTotal(*a.figura(Resum::Suma, 1, 3)), u"3");
  // Clears level 1 alone, as happens when a group closes; level 0 keeps what it has gathered.
  a.reiniciar(1);
  // A group of values all below -10,000,000 keeps its own maximum.
  for (double v : {-30000000.0, -20000000.0}) a.acumular(1, 3, v);
  // The maximum has to start from the first value received: starting from 0 would give 0 for a
  // group of negative values.
  EXPECT_EQ(a.figura(Resum::Maxim, 1, 3), -20000000.0);
  EXPECT_EQ(a.figura(Resum::Minim, 1, 3), -30000000.0);
  // Level 0 has now seen 1, 2, -30000000 and -20000000, so its maximum is still the 2 from before
  // the restart.
  EXPECT_EQ(a.figura(Resum::Maxim, 0, 3), 2.0);
  // Nothing received: the sum is 0, the other figures are none.
  EXPECT_EQ(a.figura(Resum::Suma, 2, 4), 0.0);
  for (Resum r : {Resum::Promig, Resum::Maxim, Resum::Minim}) EXPECT_FALSE(a.figura(r, 2, 4));
}

TEST(TextsDeValors, FollowTheListingPatterns) {
  struct Cas {
    QVariant v;
    int tipus;
    const char* text;
  };
  // Doubles are rounded to two decimals and lose trailing zeros, so -0.004 becomes "0" without a
  // minus sign. Dates may arrive as ISO text. A boolean keeps its number behind a leading space,
  // here 7 and not 1.
  const Cas casos[]{
      {1234.5, kTipusDoble, "1.234,5"}, {1234.0, kTipusDoble, "1.234"},
      {-0.004, kTipusDoble, "0"},       {-1234567.891, kTipusDoble, "-1.234.567,89"},
      {1234, kTipusLlarg, "1.234"},     {QStringLiteral("2026-02-01"), kTipusData, "01/02/26"},
      {7, kTipusBoolea, " 7"},          {QStringLiteral("l'a"), kTipusText, "l'a"},
  };
  for (const Cas& c : casos)
    EXPECT_EQ(textValor(c.v, c.tipus), QString::fromUtf8(c.text)) << c.text;
  // Totals differ from detail values in keeping both decimals: 1003.5 gives "1.003,50" here, while
  // a detail 1234.5 gives "1.234,5".
  EXPECT_EQ(textTotal(1003.5), u"1.003,50");
  EXPECT_EQ(textTotal(-2.25), u"-2,25");
}

// Texts of one line never cover one another.
void sinSolapaments(const PaginaLlistat& p) {
  // Size, weight and slant all change the width, so each text is measured in its own style.
  auto ample = [](const TextPagina& t) {
    Superficie s({1, 1});
    s.setMida(t.mida);
    s.setNegreta(t.negreta);
    s.setCursiva(t.cursiva);
    return s.ampleText(t.text);
  };
  for (qsizetype i = 0; i < p.textos.size(); ++i)
    for (qsizetype j = i + 1; j < p.textos.size(); ++j) {
      const TextPagina &a = p.textos[i], &b = p.textos[j];
      // Texts whose y differs by no more than 0.5 count as being on one line; empty texts cover
      // nothing.
      if (std::abs(a.y - b.y) > 0.5 || a.text.isEmpty() || b.text.isEmpty()) continue;
      // One text must end before the other begins, in either order, because the list need not run
      // from left to right. Touching edges are allowed.
      const bool separats = a.x + ample(a) <= b.x || b.x + ample(b) <= a.x;
      EXPECT_TRUE(separats) << a.text.toStdString() << " over " << b.text.toStdString();
    }
}

// The group headings and each summary label with the figure drawn after it.
QStringList grupsIResums(const PaginaLlistat& p) {
  // Relies on the order of drawing, where a label's figure comes right after it. This reads a
  // single figure per label, so it suits listings that summarise one column.
  QStringList r;
  for (qsizetype i = 0; i < p.textos.size(); ++i) {
    const QString& t = p.textos[i].text;
    if (t.startsWith(u"Sub: ") || t.startsWith(u"Proj: ")) r << t;
    if (t.startsWith(u"Sumes '") || t.startsWith(u"Màxims '")) {
      // Summary labels start at the left margin whatever the level of their group.
      EXPECT_NEAR(p.textos[i].x, 500, 0.5) << t.toStdString();
      r << t + u'=' + (i + 1 < p.textos.size() ? p.textos[i + 1].text : QString());
    }
  }
  return r;
}

// Every footer sums exactly the lines under its heading: a missing or blank
// group value is a group of its own, and an outer change closes the inner
// levels, even where the inner value stays the same.
TEST_F(MotorTest, GroupFootersSumTheLinesUnderTheirHeadings) {
  exec("CREATE TABLE G (Sub TEXT, Proj TEXT, Deure REAL)");
  // The amounts are powers of two, so every sum reveals exactly which lines went into it: 12 is 4
  // + 8, 28 is 4 + 8 + 16, and 127 is all seven. NULL and the empty text fall in the same group,
  // hence the 3 of the first two lines.
  exec(R"(INSERT INTO G VALUES (NULL, 'P1', 1), ('', 'P1', 2), ('A', NULL, 4), ('A', '', 8),
          ('A', 'P1', 16), ('B', 'P1', 32), ('B', 'P2', 64))");
  cols = {
      {"G", "Sub", kTipusText, 12}, {"G", "Proj", kTipusText, 12}, {"G", "Deure", kTipusDoble, 8}};
  // Sub is the outer level and Proj the inner one. From ('A', 'P1') to ('B', 'P1') the inner value
  // repeats, yet P1 closes with 16 before A closes with 28, and both headings are drawn again.
  o.nivells = 2;
  o.resums = {{"G.Deure", true, false, false, true}};
  DestinacioPagines d;
  ASSERT_TRUE(dibuixar(d, "SELECT Sub, Proj, Deure FROM G ORDER BY rowid").ok);
  ASSERT_EQ(d.pagines.size(), 1);
  const PaginaLlistat& p = d.pagines[0];
  EXPECT_EQ(grupsIResums(p).join(u'|'), (QStringList{"Sub: ",
                                                     "Proj: P1",
                                                     "Sumes 'P1'=3",
                                                     "Màxims 'P1'=2",
                                                     "Sumes ''=3",
                                                     "Màxims ''=2",
                                                     "Sub: A",
                                                     "Proj: ",
                                                     "Sumes ''=12",
                                                     "Màxims ''=8",
                                                     "Proj: P1",
                                                     "Sumes 'P1'=16",
                                                     "Màxims 'P1'=16",
                                                     "Sumes 'A'=28",
                                                     "Màxims 'A'=16",
                                                     "Sub: B",
                                                     "Proj: P1",
                                                     "Sumes 'P1'=32",
                                                     "Màxims 'P1'=32",
                                                     "Proj: P2",
                                                     "Sumes 'P2'=64",
                                                     "Màxims 'P2'=64",
                                                     "Sumes 'B'=96",
                                                     "Màxims 'B'=64",
                                                     "Sumes 'Totals'=127",
                                                     "Màxims 'Totals'=64"})
                                            .join(u'|'));
  // No line is drawn before the first heading.
  EXPECT_LT(p.busca("Sub: ")->y, p.busca("1")->y);
  sinSolapaments(p);

  // "Per informe": no group footer, the report's figures whole.
  o.perAgrupament = false;
  DestinacioPagines informe;
  ASSERT_TRUE(dibuixar(informe, "SELECT Sub, Proj, Deure FROM G ORDER BY rowid").ok);
  const QStringList r = grupsIResums(informe.pagines[0]);
  // The totals still cover all seven lines, so dropping the group footers must not stop the
  // accumulation at the report's level.
  EXPECT_EQ(r.mid(r.size() - 2).join(u'|'), u"Sumes 'Totals'=127|Màxims 'Totals'=64");
  EXPECT_FALSE(r.join(u'|').contains(u"Sumes 'P1'"));
}

// Columns that cannot be cut and run past the right edge are left out whole,
// and named.
TEST_F(MotorTest, ColumnsPastTheRightEdgeAreLeftOutAndNamed) {
  exec("INSERT INTO L VALUES ('1', 'x', 1234567.25, 1, NULL, NULL)");
  o.nivells = 0;
  o.resums = {};
  QStringList noms, camps;
  cols.clear();
  for (int i = 0; i < 40; ++i) {
    noms << QStringLiteral("D%1").arg(i);
    // The same field is selected forty times under different names, so that each column has a
    // header of its own to look for.
    camps << QStringLiteral("Deure AS D%1").arg(i);
    cols.append({"L", noms.last(), kTipusDoble, 8});
  }
  DestinacioPagines d;
  // dibuixar takes a bare pointer, so the bytes must outlive the call.
  const QByteArray sql = ("SELECT " + camps.join(", ") + " FROM L").toUtf8();
  const Dibuix r = dibuixar(d, sql.constData());
  ASSERT_TRUE(r.ok);
  EXPECT_TRUE(r.apaisada);
  ASSERT_FALSE(r.columnesFora.isEmpty());
  // The columns left out are the last ones, in order: after the first that does not fit, none of
  // the following is drawn.
  EXPECT_EQ(r.columnesFora, noms.mid(noms.size() - r.columnesFora.size()));
  const PaginaLlistat& p = d.pagines[0];
  // Index of the first column left out. If 26 were out, 14 would be drawn: D13 is the last header
  // present and D14 the first absent.
  const qsizetype dibuixades = noms.size() - r.columnesFora.size();
  EXPECT_TRUE(p.busca(noms[dibuixades - 1]));
  EXPECT_FALSE(p.busca(noms[dibuixades]));
  // With one row, the amount appears once per drawn column, so no column has lost its header or
  // its figure alone.
  EXPECT_EQ(p.tots().count("1.234.567,25"), dibuixades);
  for (const TextPagina& t : p.textos) {
    Superficie s({1, 1});
    s.setMida(t.mida);
    s.setNegreta(t.negreta);
    s.setCursiva(t.cursiva);
    EXPECT_LE(t.x + s.ampleText(t.text), p.mida.width()) << t.text.toStdString();
  }
  // The layout can be worked out from the columns and options without running a query, and it must
  // name the same columns as the drawing does.
  EXPECT_EQ(disposarLlistat(cols, o).fora, r.columnesFora);
}

// A summary label that would cover a figure takes a line of its own above
// the figures; one clear of them keeps the line.
TEST_F(MotorTest, SummaryLabelsNeverCoverTheFigures) {
  // N has a maximum of 36 and Deure a sum of 118479.52 + 1 = 118480.52, the two figures looked for
  // below.
  exec(R"(INSERT INTO L VALUES ('4000001', 'x', 118479.52, 36, NULL, NULL),
          ('4000001', 'y', 1, 2, NULL, NULL))");
  struct Cas {
    int nivells;
    QVector<ColumnaLlistat> cols;
    const char* sql;
    const char* etiqueta;
    const char* figura;
    // True when the label is expected above its figure, on a separate line.
    bool liniaPropia;
  };
  const Cas casos[]{
      // The first column is numeric: its figure would sit under the label.
      {0,
       {{"L", "N", kTipusLlarg, 4}, {"L", "Deure", kTipusDoble, 8}},
       "SELECT N, Deure FROM L",
       "Màxims 'Totals'",
       "36",
       true},
      {1,
       {{"L", "Sub", kTipusText, 12}, {"L", "N", kTipusLlarg, 4}, {"L", "Deure", kTipusDoble, 8}},
       "SELECT Sub, N, Deure FROM L",
       "Màxims '4000001'",
       "36",
       true},
      {0,
       {{"L", "Deure", kTipusDoble, 8}, {"L", "N", kTipusLlarg, 4}},
       "SELECT Deure, N FROM L",
       "Sumes 'Totals'",
       "118.480,52",
       true},
      // The first column prints no figure: the label keeps its line.
      {0,
       {{"L", "Conc", kTipusText, 30}, {"L", "Deure", kTipusDoble, 8}},
       "SELECT Conc, Deure FROM L",
       "Sumes 'Totals'",
       "118.480,52",
       false},
  };
  for (const Cas& c : casos) {
    SCOPED_TRACE(c.etiqueta);
    cols = c.cols;
    o.nivells = c.nivells;
    // N asks for its maximum and Deure for its sum, so each label has one figure. The last case
    // does not list N, and there the sum alone is looked for.
    o.resums = {{"L.N", false, false, false, true}, {"L.Deure", true, false, false, false}};
    DestinacioPagines d;
    ASSERT_TRUE(dibuixar(d, c.sql).ok);
    const PaginaLlistat& p = d.pagines[0];
    const TextPagina* e = p.busca(QString::fromUtf8(c.etiqueta));
    ASSERT_TRUE(e) << p.tots().join(u'|').toStdString();
    const TextPagina* f = nullptr;
    // The detail line also prints 36, but upright, so the slant singles out the summary figure.
    // The first match at or below the label is taken because, with grouping, the same figure
    // appears again under the totals.
    for (const TextPagina& t : p.textos)
      if (t.text == QString::fromUtf8(c.figura) && t.cursiva && t.y >= e->y) {
        f = &t;
        break;
      }
    ASSERT_TRUE(f);
    // More than 0.5 lower means the figure is on the following line; otherwise the two share one.
    EXPECT_EQ(f->y > e->y + 0.5, c.liniaPropia);
    sinSolapaments(p);
  }
}

}  // namespace
