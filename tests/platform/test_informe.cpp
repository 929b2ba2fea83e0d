/*
 * Exercises the report engine from formula text to printed sheet. Two small layouts are registered
 * by file name during static initialisation; a test selects one with setFitxer, feeds it formulas,
 * and then either inspects the page model from paginar or prints and reads the outcome through
 * darreraImpressio. Output target, PDF folder and page retention are process-wide, so tests set
 * them before imprimir and reset target and retention straight after it. The lettering tests skip
 * the layouts: they measure and trim strings, or paint a hand-made page into an image and look for
 * ink.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "data/BaseDades.h"
#include "platform/reports/Informe.h"
#include "tests/platform/DissenyApaisat.h"
#include "tests/support/Fixtures.h"

using namespace informes;

namespace {

// A layout that prints the formula "Titol" as heading and one line per
// number 1..Linies, so page breaks and headers show in the model.
ModelPagines dissenyProva(const Informe& inf) {
  Composicio c;
  c.setPrimeraPagina(inf.formula(QStringLiteral("Pagina")).toInt());
  // The heading callback holds inf by reference, which works because c is local and inf belongs to
  // the caller, who outlives it. It is set before the first row because page one must carry the
  // heading too.
  c.capcalera = [&inf](Composicio& k) {
    k.fila({{k.esquerra(), 100}, {150, 50, Qt::AlignRight}},
           {inf.textFormula(QStringLiteral("Titol")), QString::number(k.numeroPagina())}, true);
  };
  const int linies = inf.formula(QStringLiteral("Linies")).toInt();
  for (int i = 1; i <= linies; ++i) c.fila({{c.esquerra(), 40}}, {QString::number(i)});
  return c.acabar();
}

// Runs the registration as a side effect of initialising the constant, before main starts the
// tests. Keeping the result gives a test something to assert, so a refused registration shows up
// as itself and not as an empty report.
const bool registrat = registrarDisseny(QStringLiteral("prova.rpt"), dissenyProva);

// A layout that numbers its pages "n de N" once all are laid out.
ModelPagines dissenyTotalPagines(const Informe&) {
  Composicio c;
  // Finished pages are kept in the composition, since a page handed to the printer early could not
  // be changed any more and the total is known only after acabar.
  c.setRetenir(true);
  for (int i = 0; i < 150; ++i) c.fila({{c.esquerra(), 40}}, {QString::number(i)});
  ModelPagines r = c.acabar();
  for (qsizetype i = 0; i < r.size(); ++i) {
    Element e;
    e.rect = QRectF(150, 5, 50, 5);
    e.text = QStringLiteral("%1 de %2").arg(i + 1).arg(r.size());
    r[i].elements << e;
  }
  return r;
}

const bool registratTotal = registrarDisseny(QStringLiteral("total.rpt"), dissenyTotalPagines);

// The sheet sizes of a PDF file's pages, in points.
QList<QSize> fullsPdf(const QString& cami) {
  QFile f(cami);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression caixa(
      QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
  QList<QSize> r;
  // Latin-1 maps each byte to one character, so the binary streams in the file cannot upset the
  // decoding. A file that could not be opened gave an empty list above, which fails the caller's
  // comparison.
  auto it = caixa.globalMatch(QString::fromLatin1(f.readAll()));
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // Rounds to whole points, so 841.89 by 595.28 compares equal to 842 by 595.
    r << QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
  }
  return r;
}

}  // namespace

TEST(ValorsFormula, LlegeixTextsNumerosIDates) {
  struct Cas {
    const char* text;
    QVariant esperat;
  };
  // The expected types count as much as the values: a bare 12 must come back as a double, blanks
  // around a number or inside date() are accepted, and '' is an empty string while no text at all
  // is an invalid QVariant.
  const Cas casos[] = {
      {"'EXERCICI 1999'", QStringLiteral("EXERCICI 1999")},
      {"'L''ESTANY'", QStringLiteral("L'ESTANY")},
      {"''", QString()},
      {"12", 12.0},
      {" -3.5 ", -3.5},
      {"date(1999,3,31)", QDate(1999, 3, 31)},
      {"Date (2000, 2 ,29)", QDate(2000, 2, 29)},
      {"", QVariant()},
  };
  for (const Cas& c : casos) {
    const QVariant v = llegirValorFormula(QString::fromUtf8(c.text));
    // An empty QString and an invalid QVariant have the same toString(), so the type is compared
    // as well; without it those two results could be swapped unnoticed.
    EXPECT_EQ(v.toString(), c.esperat.toString()) << c.text;
    EXPECT_EQ(v.typeId(), c.esperat.typeId()) << c.text;
  }
  EXPECT_EQ(textFormula(QStringLiteral("L'ESTANY")), QStringLiteral("'L''ESTANY'"));
}

TEST(Informe, FormulesPerNomIIndex) {
  Informe inf;
  inf.setFormula(0, QStringLiteral("Empresa=7"));
  inf.setFormula(3, QStringLiteral("SumaDP='1.234,50'"));
  // Clearing 1 to 30 leaves blank entries in the map, so the size is index 0 plus 30, that is 31,
  // and the formula set at index 3 is lost.
  inf.netejarFormules(1, 30);
  EXPECT_EQ(inf.formules().size(), 31);
  EXPECT_EQ(inf.formula(QStringLiteral("empresa")).toInt(), 7);
  EXPECT_FALSE(inf.formula(QStringLiteral("SumaDP")).isValid());  // cleared
  inf.setFormula(3, QStringLiteral("SumaDP='1.234,50'"));
  inf.afegirFormula(QStringLiteral("Titol='X'"));
  // afegirFormula takes the index after the highest one in use, blank entries included: 30 was the
  // last, so the new formula lands on 31.
  EXPECT_EQ(inf.formules().lastKey(), 31);
  EXPECT_EQ(inf.textFormula(QStringLiteral("SumaDP")), QStringLiteral("1.234,50"));
  EXPECT_EQ(inf.textFormula(QStringLiteral("Titol")), QStringLiteral("X"));
}

TEST(Informe, TriaElDissenyPelNomDelFitxerIPartPagines) {
  ASSERT_TRUE(registrat);
  Informe inf;
  // A Windows path in capitals must be reduced to its lower-case file name whatever the platform,
  // as that is the key the layout was registered under.
  inf.setFitxer(QStringLiteral("C:\\Programa\\PROVA.RPT"));
  EXPECT_EQ(inf.nomFitxer(), QStringLiteral("prova.rpt"));
  inf.setFormula(0, QStringLiteral("Titol='DIARI'"));
  inf.setFormula(1, QStringLiteral("Pagina=5"));
  inf.setFormula(2, QStringLiteral("Linies=100"));
  const ModelPagines pags = inf.paginar();
  ASSERT_GE(pags.size(), 2);
  int total = 0;
  for (qsizetype i = 0; i < pags.size(); ++i) {
    const QList<QStringList> files = pags.at(i).files();
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.first(), (QStringList{QStringLiteral("DIARI"), QString::number(5 + i)}));
    // The heading row is taken off, so the total must come to the 100 numbered lines however they
    // are split over the pages.
    total += static_cast<int>(files.size()) - 1;
    for (const Element& e : pags.at(i).elements) EXPECT_LE(e.rect.bottom(), 297.0 - 12.0 + 1e-9);
  }
  EXPECT_EQ(total, 100);
  EXPECT_EQ(pags.last().files().last(), QStringList{QStringLiteral("100")});

  Informe sense;
  sense.setFitxer(QStringLiteral("inexistent.rpt"));
  EXPECT_TRUE(sense.paginar().isEmpty());
  EXPECT_NE(sense.imprimir(), 0);
}

TEST(Informe, ImprimeixAPdfIDeixaConstancia) {
  tessimor::test::assegurarAplicacio();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  setSortida(Sortida::Pdf);
  setCarpetaPdf(dir.path());
  Informe inf;
  inf.setFitxer(QStringLiteral("prova.rpt"));
  // The data file is never created and the printer name is made up. Printing to PDF must succeed
  // regardless: the printer name is just recorded, and this layout asks for no connection.
  inf.setImpressora(QStringLiteral("Cap impressora"));
  inf.setFontDades(1, dir.filePath(QStringLiteral("Temporal.mdb")));
  inf.setFormula(0, QStringLiteral("Linies=3"));
  EXPECT_EQ(inf.imprimir(), 0);
  setSortida(Sortida::Cap);
  const Impressio& d = darreraImpressio();
  EXPECT_EQ(d.fitxer, QStringLiteral("prova.rpt"));
  EXPECT_EQ(d.impressora, QStringLiteral("Cap impressora"));
  EXPECT_EQ(d.nombrePagines, 1);
  EXPECT_TRUE(QFileInfo(d.cami).size() > 0);
}

TEST(Informe, FontsDeDadesPerCamiOPerConnexio) {
  tessimor::test::assegurarAplicacio();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString cami = dir.filePath(QStringLiteral("Dades.mdb"));
  ASSERT_TRUE(data::crear(QStringLiteral("prova-font"), cami));
  ASSERT_TRUE(data::executar(data::bd(QStringLiteral("prova-font")),
                             QStringLiteral("CREATE TABLE \"T\" (\"x\" INTEGER)")));
  // Closed before the list of names is taken, so the report has to open the file by itself and a
  // connection it leaves behind shows as a difference.
  data::tancar(QStringLiteral("prova-font"));
  const QStringList abans = QSqlDatabase::connectionNames();
  {
    // The inner block destroys the report before the names are compared, which is when its own
    // connections must be gone.
    Informe inf;
    inf.setFontDades(1, cami);
    inf.setFontDades(2, dir.filePath(QStringLiteral("inexistent.mdb")));
    EXPECT_TRUE(inf.connexio(1).tables().contains(QStringLiteral("T")));
    // Two ways of having no data: a source whose file is missing gives a connection that is not
    // open, a source never set gives one that is not valid.
    EXPECT_FALSE(inf.connexio(2).isOpen());
    EXPECT_FALSE(inf.connexio(3).isValid());
  }
  // The report closes the connections it opened.
  EXPECT_EQ(QSqlDatabase::connectionNames(), abans);

  // A path that an open connection already serves is read through it.
  ASSERT_TRUE(data::obrir(QStringLiteral("prova-oberta"), cami));
  {
    Informe inf;
    inf.setFontDades(0, cami);
    EXPECT_EQ(inf.connexio(0).connectionName(), QStringLiteral("prova-oberta"));
    inf.setFontDades(1, QStringLiteral("prova-oberta"));
    EXPECT_EQ(inf.connexio(1).connectionName(), QStringLiteral("prova-oberta"));
  }
  data::tancar(QStringLiteral("prova-oberta"));
}

namespace {

// Advances of the report font in units of 2048 an em.
double mmDeUnitats(double unitats, double punts) { return unitats / 2048.0 * punts * 25.4 / 72.0; }

// Ink columns of a row band of an image drawn from one page at `puntsPerMm`.
QImage pintar(const Pagina& p, double puntsPerMm) {
  QImage img(qRound(p.mida.width() * puntsPerMm), qRound(p.mida.height() * puntsPerMm),
             QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter pintor(&img);
  dibuixarPagina(pintor, p, puntsPerMm);
  pintor.end();
  return img;
}

bool tintaEntre(const QImage& img, int x0, int x1, int y0, int y1) {
  // Columns run from x0 up to but not including x1, rows likewise, both clipped to the image. Grey
  // below 128 counts as ink, so the pale edge of smoothed letters is ignored and an empty band
  // gives false.
  for (int y = std::max(0, y0); y < std::min(img.height(), y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width(), x1); ++x)
      if (qGray(img.pixel(x, y)) < 128) return true;
  return false;
}

}  // namespace

TEST(LletraInforme, EsLaMateixaEnQualsevolMaquina) {
  tessimor::test::assegurarAplicacio();
  EXPECT_EQ(familiaInforme(), QStringLiteral("Liberation Sans"));
  // QFontInfo tells which font was really loaded, not which was asked for, so a silent
  // substitution on a machine lacking the font fails here.
  EXPECT_EQ(QFontInfo(lletraInforme(8.0, false)).family(), QStringLiteral("Liberation Sans"));
  EXPECT_TRUE(QFontInfo(lletraInforme(8.0, true)).bold());

  struct Cas {
    const char* text;
    double punts;
    bool negreta;
    double unitats;  // sum of the glyphs' advances
  };
  // Widths are exact sums: 999.999.999,99 has 11 digits and 3 separators. Ten digits at 8 points
  // are 11390 / 2048 * 8 * 25.4 / 72, about 15.70 mm.
  const Cas casos[] = {
      {"0123456789", 8.0, false, 10 * 1139},
      {"999.999.999,99", 8.0, true, 11 * 1139 + 3 * 569},
      {"W W", 10.0, false, 2 * 1933 + 569},
      {"WW", 9.0, true, 2 * 1933},
      {"", 8.0, false, 0},
  };
  for (const Cas& c : casos)
    EXPECT_NEAR(amplaTextMm(QString::fromUtf8(c.text), c.punts, c.negreta),
                mmDeUnitats(c.unitats, c.punts), 1e-3)
        << c.text;
  // Accented capitals measure as their base letters.
  EXPECT_NEAR(amplaTextMm(QStringLiteral("ÀÉÍÒÚÇ"), 8, false),
              amplaTextMm(QStringLiteral("AEIOUC"), 8, false), 1e-9);
}

TEST(LletraInforme, RetallaAmbPuntsElQueNoHiCap) {
  tessimor::test::assegurarAplicacio();
  const QString llarg = QStringLiteral("PROMOCIO DE VENDES DEL PRIMER TRIMESTRE DE L'EXERCICI");
  const double ample = amplaTextMm(llarg, 8, false);
  struct Cas {
    double amplada;
    bool sencer;
  };
  for (const Cas& c : {Cas{ample, true}, Cas{ample + 5, true}, Cas{ample - 0.1, false},
                       Cas{20.0, false}, Cas{3.5, false}}) {
    const QString t = textRetallat(llarg, c.amplada, 8, false);
    EXPECT_LE(amplaTextMm(t, 8, false), c.amplada + 1e-6) << c.amplada;
    if (c.sencer) {
      EXPECT_EQ(t, llarg);
    } else {
      EXPECT_TRUE(t.endsWith(QChar(0x2026))) << t.toStdString();
      // Without its ellipsis the result must be a prefix of the original, which an empty remainder
      // in a very narrow column also satisfies.
      EXPECT_TRUE(llarg.startsWith(t.chopped(1))) << t.toStdString();
    }
  }
  // Characters the report font lacks are measured through the fallback fonts.
  const QString mixt = QStringLiteral("FACTURA 中文中文中文中文中文中文中文中文");
  const QString t = textRetallat(mixt, 20, 8, false);
  EXPECT_TRUE(t.endsWith(QChar(0x2026))) << t.toStdString();
  EXPECT_LE(amplaTextMm(t, 8, false), 20 + 1e-6);
  // Not even the ellipsis fits.
  EXPECT_EQ(textRetallat(llarg, 2.0, 8, false), QString());
}

TEST(LletraInforme, ElTextDibuixatNoPassaDeLaSevaCaixa) {
  tessimor::test::assegurarAplicacio();
  const double ppm = 12.0;  // about 300 dots an inch
  Pagina p;
  p.mida = QSizeF(100, 20);
  Element llarg;  // a description far wider than its column
  llarg.rect = QRectF(5, 5, 30, 5);
  llarg.text = QStringLiteral("DESCRIPCIO MOLT LLARGA D'UN SUBCOMPTE DE CINQUANTA");
  Element import;  // a right-aligned amount wider than its box
  import.rect = QRectF(60, 5, 10, 5);
  import.text = QStringLiteral("28.589.625,85");
  import.alineacio = Qt::AlignRight | Qt::AlignVCenter;
  p.elements << llarg << import;
  const QImage img = pintar(p, ppm);
  const int y0 = qRound(5 * ppm), y1 = qRound(10 * ppm);
  EXPECT_TRUE(tintaEntre(img, qRound(5 * ppm), qRound(35 * ppm), y0, y1));
  // The gap between the boxes is searched from 0.2 mm past the edges, which leaves room for
  // smoothing. Ink here would mean that the description runs out to the right or the right-aligned
  // amount to the left.
  EXPECT_FALSE(tintaEntre(img, qRound(35.2 * ppm), qRound(59.8 * ppm), y0, y1));
  EXPECT_TRUE(tintaEntre(img, qRound(60 * ppm), qRound(70 * ppm), y0, y1));
  EXPECT_FALSE(tintaEntre(img, qRound(70.2 * ppm), img.width(), y0, y1));

  // A text that fits is drawn whole: its ink reaches its measured width.
  Pagina q;
  q.mida = QSizeF(100, 20);
  Element e;
  e.text = QStringLiteral("88888888");
  e.rect = QRectF(5, 5, 80, 5);
  q.elements << e;
  // The text starts at x = 5, so its end is 5 plus the measured width. Ink is wanted in the last
  // millimetre before it and none from 0.2 mm after, which ties measuring to drawing.
  const double fi = 5 + amplaTextMm(e.text, e.mida, false);
  const QImage img2 = pintar(q, ppm);
  EXPECT_TRUE(tintaEntre(img2, qRound((fi - 1.0) * ppm), qRound(fi * ppm), y0, y1));
  EXPECT_FALSE(tintaEntre(img2, qRound((fi + 0.2) * ppm), img2.width(), y0, y1));
}

TEST(FullsInforme, CadaPaginaSurtAmbLaMidaIOrientacioDelDisseny) {
  tessimor::test::assegurarAplicacio();
  ASSERT_TRUE(tessimor::test::kApaisat);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QSize a4(595, 842), a4Apaisat(842, 595);

  Pagina apaisada;
  apaisada.mida = QSizeF(297.0, 210.0);
  // Landscape A4 must be recognised as A4 turned round and not become a custom size; a default
  // page is portrait.
  const QPageLayout disp = disposicioPagina(apaisada);
  EXPECT_EQ(disp.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(disp.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(disposicioPagina(Pagina()).orientation(), QPageLayout::Portrait);

  struct Cas {
    const char* nom;
    bool mixt;
    QList<QSize> fulls;
  };
  const Cas casos[] = {
      {"apaisat", false, {a4Apaisat, a4Apaisat, a4Apaisat}},
      {"mixt", true, {a4, a4Apaisat, a4Apaisat, a4Apaisat}},
  };
  for (const Cas& c : casos) {
    Informe inf;
    inf.setFitxer(QStringLiteral("apaisat.rpt"));
    inf.setFormula(0, QStringLiteral("Linies=100"));
    inf.setFormula(1, QStringLiteral("Mixt=%1").arg(c.mixt ? 1 : 0));
    ASSERT_EQ(inf.paginar().size(), c.fulls.size()) << c.nom;

    // To a PDF file.
    setSortida(Sortida::Pdf);
    setCarpetaPdf(dir.path());
    EXPECT_EQ(inf.imprimir(), 0) << c.nom;
    setSortida(Sortida::Cap);
    EXPECT_EQ(fullsPdf(darreraImpressio().cami), c.fulls) << c.nom;
    EXPECT_EQ(darreraImpressio().nombrePagines, c.fulls.size()) << c.nom;

    // To a printer (one that writes a PDF file).
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString cami = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral("-impr.pdf"));
    printer.setOutputFileName(cami);
    EXPECT_EQ(inf.imprimirA(printer), 0) << c.nom;
    EXPECT_EQ(fullsPdf(cami), c.fulls) << c.nom;
  }
}

TEST(FullsInforme, CadaPaginaAcabadaSurtAbansDeLaSeguent) {
  tessimor::test::assegurarAplicacio();
  Informe inf;
  inf.setFitxer(QStringLiteral("apaisat.rpt"));
  inf.setFormula(0, QStringLiteral("Linies=200"));
  const ModelPagines senceres = inf.paginar();
  ASSERT_GE(senceres.size(), 5);

  // The full layout above already moved this counter, so it restarts at 0 before the streamed run.
  tessimor::test::liniesApaisades = 0;
  QList<int> liniesEnRebre;
  ModelPagines rebudes;
  {
    // While this object lives, finished pages go to its callback and paginar returns an empty
    // model. The block ends its life before the later prints.
    EmissioPagines emissio([&](Pagina&& p) {
      liniesEnRebre << tessimor::test::liniesApaisades;
      rebudes << std::move(p);
    });
    EXPECT_TRUE(inf.paginar().isEmpty());  // every page left as it was finished
  }
  ASSERT_EQ(rebudes.size(), senceres.size());
  for (qsizetype i = 0; i < senceres.size(); ++i) {
    EXPECT_EQ(rebudes.at(i).files(), senceres.at(i).files()) << i;
    EXPECT_EQ(rebudes.at(i).mida, senceres.at(i).mida) << i;
  }
  // The first page went while most lines were still to be laid out.
  EXPECT_LT(liniesEnRebre.first(), 60);
  EXPECT_EQ(liniesEnRebre.last(), 200);

  // A print keeps only the count, unless asked to keep the pages.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  setSortida(Sortida::Pdf);
  setCarpetaPdf(dir.path());
  EXPECT_EQ(inf.imprimir(), 0);
  EXPECT_EQ(darreraImpressio().nombrePagines, senceres.size());
  EXPECT_TRUE(darreraImpressio().pagines.isEmpty());
  // Retention must be on before the print and off again after it, as it is a process-wide switch.
  // The earlier print shows the page list empty with the count still right.
  setRetenirPagines(true);
  EXPECT_EQ(inf.imprimir(), 0);
  setRetenirPagines(false);
  setSortida(Sortida::Cap);
  ASSERT_EQ(darreraImpressio().pagines.size(), senceres.size());
  EXPECT_EQ(darreraImpressio().pagines.last().files(), senceres.last().files());
}

TEST(FullsInforme, UnDissenyQueReteLesPaginesLesPotRetocar) {
  tessimor::test::assegurarAplicacio();
  ASSERT_TRUE(registratTotal);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  Informe inf;
  inf.setFitxer(QStringLiteral("total.rpt"));
  setSortida(Sortida::Pdf);
  setCarpetaPdf(dir.path());
  setRetenirPagines(true);
  EXPECT_EQ(inf.imprimir(), 0);
  setRetenirPagines(false);
  setSortida(Sortida::Cap);
  const ModelPagines& p = darreraImpressio().pagines;
  ASSERT_GE(p.size(), 2);
  // arg replaces both %1 at once: with 4 pages the last must say "4 de 4", which shows that the
  // text added after acabar was in the pages printed.
  EXPECT_TRUE(p.last().textos().contains(QStringLiteral("%1 de %1").arg(p.size())));
}
