#include "listings/Superficie.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <cmath>

#include "platform/reports/Informe.h"

namespace listings {

namespace {

constexpr double kTwipsPerPunt = 20.0;

// Metrics are taken in a font whose pixel is a twip.
QFont fontTwips(double punts, bool negreta, bool cursiva) {
  QFont f(fontLlistat());
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(punts * kTwipsPerPunt))));
  f.setBold(negreta);
  f.setItalic(cursiva);
  f.setKerning(false);
  return f;
}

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

struct Pintor::Font {
  QFont font;
  QRawFont raw;
  double ascent = 0;
  quint32 glif[256];
  double avanc[256];
  bool fet[256] = {};
};

Pintor::~Pintor() = default;

Pintor::Font& Pintor::font(const TextPagina& t) {
  const qint64 k = (clau(t.mida, t.negreta, t.cursiva) << 1) | (t.subratllat ? 1 : 0);
  auto it = fonts_.find(k);
  if (it != fonts_.end()) return **it;
  auto f = std::make_shared<Font>();
  f->font = QFont(fontLlistat());
  f->font.setPixelSize(
      std::max(1, static_cast<int>(std::lround(t.mida * kTwipsPerPunt * escala_))));
  f->font.setBold(t.negreta);
  f->font.setItalic(t.cursiva);
  f->font.setUnderline(t.subratllat);
  f->font.setKerning(false);
  f->raw = QRawFont::fromFont(f->font);
  f->ascent = QFontMetricsF(f->font).ascent();
  return **fonts_.insert(k, f);
}

void Pintor::pintar(QPainter& p, const PaginaLlistat& pagina) {
  QPen ploma(Qt::black);
  ploma.setWidthF(std::max(1.0, 10 * escala_));
  p.setPen(ploma);
  for (const QLineF& l : pagina.linies) p.drawLine(QLineF(l.p1() * escala_, l.p2() * escala_));
  // The glyphs of one font on the page go out as one run (an underlined text
  // alone, since its rule spans its run).
  struct Tanda {
    Font* font;
    QList<quint32> glifs;
    QList<QPointF> posicions;
  };
  QList<Tanda> tandes;
  QHash<Font*, qsizetype> obertes;
  auto pintarTanda = [&p](const Tanda& t) {
    QGlyphRun run;
    run.setRawFont(t.font->raw);
    run.setGlyphIndexes(t.glifs);
    run.setPositions(t.posicions);
    p.drawGlyphRun(QPointF(0, 0), run);
  };
  for (const TextPagina& t : pagina.textos) {
    Font& f = font(t);
    const QPointF origen(t.x * escala_, t.y * escala_ + f.ascent);
    bool latin = f.raw.isValid();
    for (const QChar c : t.text) latin = latin && c.unicode() < 256;
    if (!latin) {
      p.setFont(f.font);
      p.drawText(origen, t.text);
      continue;
    }
    Tanda sola{&f, {}, {}};
    Tanda* tanda = &sola;
    if (!t.subratllat) {
      auto it = obertes.find(&f);
      if (it == obertes.end()) {
        it = obertes.insert(&f, tandes.size());
        tandes.append({&f, {}, {}});
      }
      tanda = &tandes[*it];
    }
    double x = origen.x();
    for (const QChar c : t.text) {
      const char16_t u = c.unicode();
      if (!f.fet[u]) {
        const QList<quint32> g = f.raw.glyphIndexesForString(QString(c));
        f.glif[u] = g.isEmpty() ? 0 : g.first();
        const QList<QPointF> a = f.raw.advancesForGlyphIndexes(QList<quint32>{f.glif[u]});
        f.avanc[u] = a.isEmpty() ? 0 : a.first().x();
        f.fet[u] = true;
      }
      tanda->glifs.append(f.glif[u]);
      tanda->posicions.append(QPointF(x, origen.y()));
      x += f.avanc[u];
    }
    if (t.subratllat) {
      pintarTanda(sola);
      // The rule is drawn here: a glyph run places its own where it likes.
      const QFontMetricsF fm(f.font);
      const double y = origen.y() + fm.underlinePos();
      const QPen abans = p.pen();
      QPen ploma(Qt::black);
      ploma.setWidthF(std::max(1.0, fm.lineWidth()));
      p.setPen(ploma);
      p.drawLine(QPointF(origen.x(), y), QPointF(x, y));
      p.setPen(abans);
    }
  }
  for (const Tanda& t : tandes) pintarTanda(t);
}

void pintarPagina(QPainter& p, const PaginaLlistat& pagina, double puntsPerTwip) {
  Pintor(puntsPerTwip).pintar(p, pagina);
}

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

double Superficie::ampleText(const QString& text) const {
  Mesures& m = metriques();
  double w = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 256) return m.fm.horizontalAdvance(text);
    if (!m.fet[u]) {
      m.avanc[u] = m.fm.horizontalAdvance(c);
      m.fet[u] = true;
    }
    w += m.avanc[u];
  }
  return w;
}

double Superficie::alcadaLinia() const { return metriques().fm.height(); }

void Superficie::escriure(const QString& text) {
  if (guardar_ && !text.isEmpty())
    pagina_.textos.append({x, y, text, mida_, negreta_, cursiva_, subratllat_});
  x += ampleText(text);
}

void Superficie::acabarLinia() {
  x = 0;
  y += alcadaLinia();
}

void Superficie::liniaBuida(double punts) {
  const double abans = mida_;
  mida_ = punts;
  acabarLinia();
  mida_ = abans;
}

void Superficie::linia(double x1, double y1, double x2, double y2) {
  if (guardar_) pagina_.linies.append(QLineF(x1, y1, x2, y2));
}

PaginaLlistat Superficie::prendre(QSizeF mida) {
  PaginaLlistat p = std::move(pagina_);
  pagina_ = PaginaLlistat();
  pagina_.mida = mida;
  x = 0;
  y = 0;
  return p;
}

}  // namespace listings
