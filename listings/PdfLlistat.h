#pragma once
#include <QFile>
#include <QList>
#include <QString>

#include "listings/Superficie.h"

// A PDF file written page by page straight from the page models: the report
// font's four styles embedded once, each text placed where the model has it.
// Pages are written as they come, so memory does not grow with the listing.
namespace listings {

class PdfLlistat {
 public:
  // Whether the report font's files are installed.
  static bool fontsDisponibles();
  // False when the file cannot be made or the font files are missing.
  bool obrir(const QString& cami, const QString& titol);
  bool afegirPagina(const PaginaLlistat& pagina);
  // Writes the page tree and the cross-reference table.
  bool tancar();

 private:
  struct Estil;
  int nouObjecte();
  bool escriure(const QByteArray& b);
  bool objecte(int num, const QByteArray& cos);
  bool flux(int num, const QByteArray& dict, const QByteArray& dades);

  QFile f_;
  QList<qint64> posicions_;  // by object number - 1
  QList<int> pagines_;
  QList<Estil*> estils_;
  int recursos_ = 0;
  QByteArray titol_;
  bool ok_ = false;

 public:
  ~PdfLlistat();
};

}  // namespace listings
