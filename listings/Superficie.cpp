/*
 * Measures and places text in twips, collecting it in a page model until prendre hands the page
 * over. The font state picks a cached set of metrics, which ampleText, retallar and alcadaLinia
 * share, so cutting, advancing and line height agree. Whoever draws sets the font first, then
 * calls escriure and acabarLinia, and decides when a page is full, as nothing here breaks pages.
 * paginaInforme converts a finished page to the millimetres of the report engine.
 */
#include "listings/Superficie.h"

#include <QRectF>
#include <cmath>

#include "platform/reports/Informe.h"

namespace listings {

namespace {

constexpr double kTwipsPerPunt = 20.0;

// Metrics are taken in a font whose pixel is a twip.
QFont fontTwips(double punts, bool negreta, bool cursiva) {
  // With a pixel size of points times 20, Qt's metrics come out directly in twips: 8 points give
  // 160. Kerning is off so that the sum of single advances is the width of the text.
  QFont f(fontLlistat());
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(punts * kTwipsPerPunt))));
  f.setBold(negreta);
  f.setItalic(cursiva);
  f.setKerning(false);
  return f;
}

// Hundredths of a point, shifted to leave bit 0 for bold and bit 1 for italic: 8 points bold is
// 800 * 4 + 1 = 3201. Sizes from 0 up never give -1, the value that marks no current font.
qint64 clau(double punts, bool negreta, bool cursiva) {
  return (static_cast<qint64>(std::lround(punts * 100)) << 2) | (negreta ? 1 : 0) |
         (cursiva ? 2 : 0);
}

}  // namespace

QString fontLlistat() { return informes::familiaInforme(); }

QStringList PaginaLlistat::tots() const {
  QStringList r;
  for (const TextPagina& t : textos) r << t.text;
  return r;
}

const TextPagina* PaginaLlistat::busca(const QString& text) const {
  for (const TextPagina& t : textos)
    if (t.text == text) return &t;
  return nullptr;
}

informes::Pagina paginaInforme(const PaginaLlistat& pagina) {
  constexpr double kMmPerTwip = 25.4 / 1440.0;
  informes::Pagina r;
  r.mida = pagina.mida * kMmPerTwip;
  r.elements.reserve(pagina.textos.size());
  for (const TextPagina& t : pagina.textos) {
    // The box is 1.2 times the font size high: at 8 points, 192 twips or about 3.39 mm.
    // Underlining is not passed on with the element, since its rule is added among the lines
    // below.
    informes::Element e;
    // A listing's row may run past the right edge: the box never cuts a text.
    e.rect = QRectF(t.x * kMmPerTwip, t.y * kMmPerTwip, 100000.0,
                    t.mida * kTwipsPerPunt * kMmPerTwip * 1.2);
    e.text = t.text;
    e.negreta = t.negreta;
    e.cursiva = t.cursiva;
    e.alineacio = Qt::AlignLeft | Qt::AlignTop;
    e.mida = t.mida;
    r.elements.append(std::move(e));
  }
  r.linies.reserve(pagina.linies.size() + pagina.subratllats.size());
  for (const QList<QLineF>* l : {&pagina.linies, &pagina.subratllats})
    for (const QLineF& x : *l) r.linies.append(QLineF(x.p1() * kMmPerTwip, x.p2() * kMmPerTwip));
  return r;
}

// The last font used is answered without a look-up. The entries are held by pointer, so `actual_`
// stays valid when the hash grows.
Superficie::Mesures& Superficie::metriques() const {
  const qint64 k = clau(mida_, negreta_, cursiva_);
  if (k == clauActual_) return *actual_;
  auto it = metriques_.find(k);
  if (it == metriques_.end())
    it = metriques_.insert(k, std::make_shared<Mesures>(fontTwips(mida_, negreta_, cursiva_)));
  clauActual_ = k;
  actual_ = it->get();
  return *actual_;
}

// `u` must be below 256, the size of both arrays; callers test this first.
double Superficie::avanc(Mesures& m, char16_t u) {
  if (!m.fet[u]) {
    m.avanc[u] = m.fm.horizontalAdvance(QChar(u));
    m.fet[u] = true;
  }
  return m.avanc[u];
}

double Superficie::ampleText(const QString& text) const {
  Mesures& m = metriques();
  double w = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // One letter past Latin-1 discards the partial sum and has the whole text measured by Qt.
    if (u >= 256) return m.fm.horizontalAdvance(text);
    w += avanc(m, u);
  }
  return w;
}

QString Superficie::retallar(const QString& text, double ample) const {
  Mesures& m = metriques();
  double w = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    if (u >= 256) {
      // Measured as a whole past Latin-1: cut letter by letter.
      QString t = text;
      while (!t.isEmpty() && ampleText(t) > ample) t.chop(1);
      return t;
    }
    w += avanc(m, u);
    // A text exactly as wide as `ample` is kept whole. With letters of 40 and a limit of 100, the
    // third reaches 120 and the first two are returned.
    if (w > ample) return text.left(i);
  }
  return text;
}

double Superficie::alcadaLinia() const { return metriques().fm.height(); }

void Superficie::escriure(const QString& text) {
  const double ample = ampleText(text);
  if (guardar_ && !text.isEmpty()) {
    pagina_.textos.append({x, y, text, mida_, negreta_, cursiva_, subratllat_});
    if (subratllat_) {
      const QFontMetricsF& fm = metriques().fm;
      const double base = y + fm.ascent() + fm.underlinePos();
      pagina_.subratllats.append(QLineF(x, base, x + ample, base));
    }
  }
  // The position moves even when nothing is kept, so skipped pages are laid out like printed ones.
  x += ample;
}

void Superficie::acabarLinia() {
  x = 0;
  y += alcadaLinia();
}

void Superficie::liniaBuida(double punts) {
  // The line height comes from `mida_`, so the size is swapped for the call and then put back.
  const double abans = mida_;
  mida_ = punts;
  acabarLinia();
  mida_ = abans;
}

void Superficie::linia(double x1, double y1, double x2, double y2) {
  if (guardar_) pagina_.linies.append(QLineF(x1, y1, x2, y2));
}

// Only the page and the position start again; the font state and the `guardar_` setting carry over
// to the next page.
PaginaLlistat Superficie::prendre(QSizeF mida) {
  PaginaLlistat p = std::move(pagina_);
  pagina_ = PaginaLlistat();
  pagina_.mida = mida;
  x = 0;
  y = 0;
  return p;
}

}  // namespace listings
