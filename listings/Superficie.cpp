#include "listings/Superficie.h"

#include <QFontDatabase>
#include <QPainter>
#include <cmath>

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

QString fontLlistat() {
  static const QString nom = [] {
    const QString familia = QStringLiteral("Liberation Sans");
    if (!QFontDatabase::families().contains(familia)) {
      for (const char* f : {"Regular", "Bold", "Italic", "BoldItalic"})
        QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-%1.ttf")
                .arg(QLatin1String(f)));
    }
    return familia;
  }();
  return nom;
}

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

void pintarPagina(QPainter& p, const PaginaLlistat& pagina, double puntsPerTwip) {
  QPen ploma(Qt::black);
  ploma.setWidthF(std::max(1.0, 10 * puntsPerTwip));
  p.setPen(ploma);
  for (const QLineF& l : pagina.linies)
    p.drawLine(QLineF(l.p1() * puntsPerTwip, l.p2() * puntsPerTwip));
  // One font object per style, built once per page.
  QHash<qint64, QPair<QFont, double>> fonts;
  for (const TextPagina& t : pagina.textos) {
    const qint64 k = (clau(t.mida, t.negreta, t.cursiva) << 1) | (t.subratllat ? 1 : 0);
    auto it = fonts.find(k);
    if (it == fonts.end()) {
      QFont f(fontLlistat());
      f.setPixelSize(
          std::max(1, static_cast<int>(std::lround(t.mida * kTwipsPerPunt * puntsPerTwip))));
      f.setBold(t.negreta);
      f.setItalic(t.cursiva);
      f.setUnderline(t.subratllat);
      f.setKerning(false);
      it = fonts.insert(k, {f, QFontMetricsF(f).ascent()});
    }
    p.setFont(it->first);
    p.drawText(QPointF(t.x * puntsPerTwip, t.y * puntsPerTwip + it->second), t.text);
  }
}

const QFontMetricsF& Superficie::metriques() const {
  const qint64 k = clau(mida_, negreta_, cursiva_);
  auto it = metriques_.find(k);
  if (it == metriques_.end())
    it = metriques_.insert(k, QFontMetricsF(fontTwips(mida_, negreta_, cursiva_)));
  return *it;
}

double Superficie::ampleText(const QString& text) const {
  return metriques().horizontalAdvance(text);
}

double Superficie::alcadaLinia() const { return metriques().height(); }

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
