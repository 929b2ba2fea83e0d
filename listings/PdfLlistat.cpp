/*
 * Writes a PDF file object by object, straight to disk, with four embedded font styles. obrir()
 * writes the header, fonts and shared resources, afegirPagina() adds a content stream and a page
 * object per call, and tancar() writes the page tree, catalogue and cross-reference table, without
 * which the file cannot be read normally. posicions_ collects the byte offset of each object for
 * that table, and ok_ remembers the first failed write. Pages arrive in twips measured from the
 * top and leave in points measured from the bottom.
 */
#include "listings/PdfLlistat.h"

#include <QFileInfo>
#include <QRawFont>
#include <cmath>

namespace listings {

namespace {

constexpr double kTwipsPerPunt = 20.0;

// The index is 1 for bold plus 2 for italic, as afegirPagina() computes it; kNoms must keep the
// same order.
const char* const kFitxers[4] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
};
const char* const kNoms[4] = {"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic",
                              "LiberationSans-BoldItalic"};

// Latin-1 letters go as themselves (the same codes in WinAnsiEncoding), the
// rest as "?".
char codi(QChar c) {
  const char16_t u = c.unicode();
  // Codes 127 to 159 are left out because Latin-1 has control codes there and WinAnsiEncoding has
  // other characters.
  if ((u >= 32 && u < 127) || (u >= 160 && u < 256)) return static_cast<char>(u);
  return '?';
}

// A coordinate with at most two decimals, then a blank.
void numero(QByteArray& b, double v) {
  long long c = std::llround(v * 100);
  if (c < 0) {
    b += '-';
    c = -c;
  }
  char tmp[24];
  int n = 0;
  long long e = c / 100;
  do {
    tmp[n++] = static_cast<char>('0' + e % 10);
    e /= 10;
  } while (e > 0);
  while (n > 0) b += tmp[--n];
  const int d = static_cast<int>(c % 100);
  if (d != 0) {
    b += '.';
    b += static_cast<char>('0' + d / 10);
    if (d % 10 != 0) b += static_cast<char>('0' + d % 10);
  }
  b += ' ';
}

}  // namespace

struct PdfLlistat::Estil {
  int font = 0;
  double amples[256] = {};  // per 1000 units of the size
  double ascent = 0.905;
};

PdfLlistat::~PdfLlistat() { qDeleteAll(estils_); }

// Reserves the next number, counted from 1. The offset stays -1 until objecte() or flux() records
// it, which must happen before tancar() prints the table.
int PdfLlistat::nouObjecte() {
  posicions_.append(-1);
  return static_cast<int>(posicions_.size());
}

// After one short write nothing more is written, since ok_ is tested first.
bool PdfLlistat::escriure(const QByteArray& b) {
  ok_ = ok_ && f_.write(b) == b.size();
  return ok_;
}

bool PdfLlistat::objecte(int num, const QByteArray& cos) {
  posicions_[num - 1] = f_.pos();
  return escriure(QByteArray::number(num) + " 0 obj\n" + cos + "\nendobj\n");
}

// dades must already be encoded as dict says; /Length counts it alone, without the line break
// before endstream.
bool PdfLlistat::flux(int num, const QByteArray& dict, const QByteArray& dades) {
  posicions_[num - 1] = f_.pos();
  return escriure(QByteArray::number(num) + " 0 obj\n<< " + dict + " /Length " +
                  QByteArray::number(dades.size()) + " >>\nstream\n") &&
         escriure(dades) && escriure("\nendstream\nendobj\n");
}

bool PdfLlistat::fontsDisponibles() {
  for (const char* fitxer : kFitxers)
    if (!QFileInfo::exists(QString::fromLatin1(fitxer))) return false;
  return true;
}

bool PdfLlistat::obrir(const QString& cami, const QString& titol) {
  // Checked before opening, so a missing font does not truncate an existing file.
  if (!fontsDisponibles()) return false;
  f_.setFileName(cami);
  if (!f_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  ok_ = true;
  titol_ = titol.toLatin1();
  // These two must come first: the page objects and the trailer name 2 and 1 literally. Their
  // contents are written in tancar().
  nouObjecte();  // 1: catalogue
  nouObjecte();  // 2: page tree
  escriure("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // The font files are read, measured and compressed once for the program.
  struct FontLlegida {
    QByteArray comprimit, amples, descriptor;
    qsizetype mida = 0;
    Estil estil;
  };
  static const QList<FontLlegida> llegides = [] {
    QList<FontLlegida> r;
    for (int e = 0; e < 4; ++e) {
      QFile ttf(QString::fromLatin1(kFitxers[e]));
      if (!ttf.open(QIODevice::ReadOnly)) return QList<FontLlegida>();
      const QByteArray dades = ttf.readAll();
      // Loaded at 1000 pixels, so advances come out directly in the thousandths of the size that
      // /Widths expects.
      const QRawFont raw(dades, 1000);
      if (!raw.isValid()) return QList<FontLlegida>();
      FontLlegida l;
      l.mida = dades.size();
      // qCompress puts a four-byte length before the zlib stream; /FlateDecode expects the stream
      // alone.
      l.comprimit = qCompress(dades, 6).mid(4);
      l.estil.ascent = raw.ascent() / 1000.0;
      for (int c = 32; c < 256; ++c) {
        const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(c)));
        const QList<QPointF> a = raw.advancesForGlyphIndexes(g);
        l.estil.amples[c] = a.isEmpty() ? 0 : a.first().x();
        l.amples += QByteArray::number(std::lround(l.estil.amples[c])) + ' ';
      }
      l.descriptor = " /Flags " + QByteArray(e >= 2 ? "96" : "32") +
                     " /FontBBox [-1100 -400 2700 1100] /ItalicAngle " +
                     QByteArray(e >= 2 ? "-12" : "0") + " /Ascent " +
                     QByteArray::number(std::lround(raw.ascent())) + " /Descent -" +
                     QByteArray::number(std::lround(raw.descent())) + " /CapHeight 716 /StemV 80";
      r.append(l);
    }
    return r;
  }();
  if (llegides.size() != 4) return ok_ = false;
  QByteArray fonts;
  // Each font takes three numbers: file, descriptor, font. On a new object the first style gets 3,
  // 4 and 5, the last 12, 13 and 14, and the resources 15.
  for (int e = 0; e < 4; ++e) {
    const FontLlegida& l = llegides[e];
    auto* estil = new Estil(l.estil);
    estils_.append(estil);
    const int fitxer = nouObjecte();
    flux(fitxer, "/Filter /FlateDecode /Length1 " + QByteArray::number(l.mida), l.comprimit);
    const int descriptor = nouObjecte();
    objecte(descriptor, "<< /Type /FontDescriptor /FontName /" + QByteArray(kNoms[e]) +
                            l.descriptor + " /FontFile2 " + QByteArray::number(fitxer) + " 0 R >>");
    estil->font = nouObjecte();
    objecte(estil->font, "<< /Type /Font /Subtype /TrueType /BaseFont /" + QByteArray(kNoms[e]) +
                             " /FirstChar 32 /LastChar 255 /Widths [" + l.amples +
                             "] /Encoding /WinAnsiEncoding /FontDescriptor " +
                             QByteArray::number(descriptor) + " 0 R >>");
    fonts += "/F" + QByteArray::number(e) + ' ' + QByteArray::number(estil->font) + " 0 R ";
  }
  recursos_ = nouObjecte();
  objecte(recursos_, "<< /Font << " + fonts + ">> >>");
  return ok_;
}

bool PdfLlistat::afegirPagina(const PaginaLlistat& p) {
  if (!ok_) return false;
  const double alt = p.mida.height() / kTwipsPerPunt;
  QByteArray c;
  c.reserve(16384);
  c += "0 g 0 G 0.5 w\n";
  for (const QLineF& l : p.linies) {
    numero(c, l.x1() / kTwipsPerPunt);
    numero(c, alt - l.y1() / kTwipsPerPunt);
    c += "m ";
    numero(c, l.x2() / kTwipsPerPunt);
    numero(c, alt - l.y2() / kTwipsPerPunt);
    c += "l S\n";
  }
  // Underlines wait here until ET, because paths may not be drawn inside a text object.
  QByteArray rulles;
  c += "BT\n";
  int estilActual = -1;
  double midaActual = -1;
  for (const TextPagina& t : p.textos) {
    const int e = (t.negreta ? 1 : 0) + (t.cursiva ? 2 : 0);
    const Estil& s = *estils_[e];
    if (e != estilActual || t.mida != midaActual) {
      c += "/F" + QByteArray::number(e) + ' ';
      numero(c, t.mida);
      c += "Tf\n";
      estilActual = e;
      midaActual = t.mida;
    }
    const double x = t.x / kTwipsPerPunt;
    // The page gives the top of the text and PDF wants the baseline. On A4 (841.9 points high), y
    // = 2000 twips at size 10 with ascent 0.905 gives 841.9 - 100 - 9.05 = 732.85.
    const double y = alt - t.y / kTwipsPerPunt - s.ascent * t.mida;
    c += "1 0 0 1 ";
    numero(c, x);
    numero(c, y);
    c += "Tm (";
    double ample = 0;
    for (const QChar q : t.text) {
      const char k = codi(q);
      if (k == '(' || k == ')' || k == '\\') c += '\\';
      c += k;
      // Without the cast, a letter above 127 would give a negative index where char is signed.
      ample += s.amples[static_cast<unsigned char>(k)];
    }
    c += ") Tj\n";
    if (t.subratllat) {
      const double yr = y - 0.1 * t.mida;
      rulles += QByteArray::number(0.05 * t.mida, 'f', 2) + " w ";
      numero(rulles, x);
      numero(rulles, yr);
      rulles += "m ";
      numero(rulles, x + ample * t.mida / 1000);
      numero(rulles, yr);
      rulles += "l S\n";
    }
  }
  c += "ET\n" + rulles;
  const int contingut = nouObjecte();
  flux(contingut, "/Filter /FlateDecode", qCompress(c, 1).mid(4));
  const int pagina = nouObjecte();
  QByteArray caixa;
  numero(caixa, p.mida.width() / kTwipsPerPunt);
  numero(caixa, alt);
  objecte(pagina, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + caixa + "] /Resources " +
                      QByteArray::number(recursos_) + " 0 R /Contents " +
                      QByteArray::number(contingut) + " 0 R >>");
  pagines_.append(pagina);
  return ok_;
}

bool PdfLlistat::tancar() {
  if (!f_.isOpen()) return false;
  QByteArray kids;
  for (int p : pagines_) kids += QByteArray::number(p) + " 0 R ";
  // Written last because only now are all the page numbers known; /Kids follows the order of the
  // afegirPagina() calls.
  objecte(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pagines_.size()) +
                 " >>");
  QByteArray t = titol_;
  // Backslashes go first, or those added before the brackets would be doubled.
  t.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
  const int info = nouObjecte();
  objecte(info, "<< /Title (" + t + ") /Producer (Tessimor) >>");
  objecte(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Taken after the last object, since startxref must point at the table itself.
  const qint64 xref = f_.pos();
  QByteArray x = "xref\n0 " + QByteArray::number(posicions_.size() + 1) + "\n0000000000 65535 f \n";
  // Each entry must be exactly 20 bytes, hence the padding and the blank before the line break.
  for (qint64 pos : posicions_)
    x += QByteArray::number(pos).rightJustified(10, '0') + " 00000 n \n";
  x += "trailer\n<< /Size " + QByteArray::number(posicions_.size() + 1) + " /Root 1 0 R /Info " +
       QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  escriure(x);
  f_.close();
  // Closing flushes buffered data, so a full disk may show only in f_.error().
  return ok_ && f_.error() == QFileDevice::NoError;
}

}  // namespace listings
