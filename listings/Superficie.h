#pragma once
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/reports/Informe.h"

// The surface a listing is drawn on: a current position, a font state and
// texts and lines placed in twips. It keeps the page being drawn as a model
// (texts with their positions), which a destination then paints on a printer
// or a PDF, keeps for the preview, or drops.
namespace listings {

// The report font: metrics and drawing alike, wherever the listing goes.
QString fontLlistat();

struct TextPagina {
  double x = 0;  // left edge, twips
  double y = 0;  // top of the line, twips
  QString text;
  double mida = 8;  // points
  bool negreta = false;
  bool cursiva = false;
  bool subratllat = false;
};

struct PaginaLlistat {
  QSizeF mida;  // twips
  QList<TextPagina> textos;
  QList<QLineF> linies;       // twips
  QList<QLineF> subratllats;  // the rules under underlined texts, twips

  // The texts of the page, in the order drawn.
  QStringList tots() const;
  // The first text equal to `text`; null when the page has none.
  const TextPagina* busca(const QString& text) const;
};

// The page as the report engine draws it (printer, PDF file, preview):
// millimetres, every text left at its position, the rules under the
// underlined texts among the page's lines.
informes::Pagina paginaInforme(const PaginaLlistat& pagina);

class Superficie {
 public:
  explicit Superficie(QSizeF mida) { pagina_.mida = mida; }

  double amplada() const { return pagina_.mida.width(); }
  double alcada() const { return pagina_.mida.height(); }

  void setMida(double punts) { mida_ = punts; }
  double mida() const { return mida_; }
  void setNegreta(bool b) { negreta_ = b; }
  void setCursiva(bool b) { cursiva_ = b; }
  void setSubratllat(bool b) { subratllat_ = b; }

  double x = 0;  // current position, twips
  double y = 0;

  double ampleText(const QString& text) const;
  // The longest beginning of `text` no wider than `ample`.
  QString retallar(const QString& text, double ample) const;
  // Height of one line in the current font.
  double alcadaLinia() const;

  // Draws at the current position and moves right by the text's width.
  void escriure(const QString& text);
  // Back to the left edge, one line of the current font down.
  void acabarLinia();
  // One empty line in a font of `punts` points; the size stays.
  void liniaBuida(double punts);
  void linia(double x1, double y1, double x2, double y2);

  // When false, the surface measures and moves but keeps nothing (a page
  // outside the printed range).
  void setGuardar(bool g) { guardar_ = g; }
  bool guardar() const { return guardar_; }

  // Hands the page over and starts an empty one of `mida` at the top.
  PaginaLlistat prendre(QSizeF mida);

 private:
  // Advances of the Latin-1 letters of one font, taken once; texts are
  // measured letter by letter (no kerning is applied anywhere).
  struct Mesures {
    QFontMetricsF fm;
    double avanc[256];
    bool fet[256];
    explicit Mesures(const QFont& f) : fm(f), fet{} {}
  };
  Mesures& metriques() const;
  static double avanc(Mesures& m, char16_t u);  // one Latin-1 letter's, taken once

  PaginaLlistat pagina_;
  double mida_ = 8;
  bool negreta_ = false, cursiva_ = false, subratllat_ = false;
  bool guardar_ = true;
  mutable QHash<qint64, std::shared_ptr<Mesures>> metriques_;
  mutable qint64 clauActual_ = -1;
  mutable Mesures* actual_ = nullptr;
};

}  // namespace listings
