#pragma once
#include <QDate>
#include <QSizeF>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVector>

#include "listings/ConsultaSegura.h"
#include "listings/PlantillesLlistat.h"
#include "listings/Superficie.h"

// Draws a listing page by page: header, group headers by level, detail rows,
// group and report summaries. Everything is measured in twips scaled by the
// zoom, on a surface whose pages go to a destination one at a time, so that
// only the pages a destination keeps stay in memory.
namespace listings {

inline constexpr int kMaxCampsLlistat = 50;
// A4 in twips.
inline const QSizeF kPaperA4{11906, 16838};

struct OpcionsLlistat {
  QString empresa;
  QString titol;
  QDate data = QDate::currentDate();
  int zoom = 100;   // percent
  int nivells = 0;  // grouping fields, at the head of the columns
  QVector<FilaTotals> resums;
  bool perAgrupament = true;
  QSizeF paper = kPaperA4;  // portrait
};

class Destinacio {
 public:
  virtual ~Destinacio() = default;
  // Told once, before the first page.
  virtual void orientacio(bool apaisada) { (void)apaisada; }
  // Whether page `numero` (from 1) is drawn; a page that is not is only
  // measured.
  virtual bool dibuixa(int numero) const {
    (void)numero;
    return true;
  }
  // A finished page that was drawn; false ends the run as failed.
  virtual bool acabarPagina(PaginaLlistat&& pagina, int numero) = 0;
};

// Keeps every drawn page (the preview, and tests).
class DestinacioPagines : public Destinacio {
 public:
  bool apaisada = false;
  int inici = 1, fi = 1 << 30;  // the drawn range
  QList<PaginaLlistat> pagines;
  QList<int> numeros;
  void orientacio(bool a) override { apaisada = a; }
  bool dibuixa(int n) const override { return n >= inici && n <= fi; }
  bool acabarPagina(PaginaLlistat&& p, int n) override {
    pagines.append(std::move(p));
    numeros.append(n);
    return true;
  }
};

struct Dibuix {
  bool ok = false;
  int pagines = 0;  // 0: the result had no rows
  bool apaisada = false;
  QStringList columnesFora;  // past the page's right edge, not drawn
};

// Where the columns go, from their defined sizes alone: the page, each
// column's width and left edge, and the columns that do not fit across it.
struct Disposicio {
  bool apaisada = false;
  QSizeF mida;  // twips, scaled
  QVector<double> ample, posX;
  int visibles = 0;  // columns drawn, counted from the first
  QStringList fora;  // the names of those left out
};
Disposicio disposarLlistat(const QVector<ColumnaLlistat>& columnes, const OpcionsLlistat& opcions);

// Walks `rs` (before its first row) and draws it; `columnes` describe its
// fields in order.
Dibuix dibuixarLlistat(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                       const OpcionsLlistat& opcions, Destinacio& desti);

// Texts of a value as a listing writes it.
QString textNumero(double v, bool decimals);  // "###,##0.##" or "###,##0"
QString textTotal(double v);                  // "###,##0.00" when fractional, else "###,##0"
QString textValor(const QVariant& v, int tipus);

}  // namespace listings
