#pragma once
#include <QString>

#include "listings/MotorLlistat.h"

// Sends a listing to the printer: the pages of the range go to the default
// printer as they are drawn, the others are only measured. Where the report
// engine writes PDF files (or no printer is installed) they go to a PDF file
// instead; under the offscreen platform the pages are only counted.
namespace listings {

// Folder of the PDF file of a listing printed without a printer; the
// user's own data folder until set.
void setCarpetaPdfLlistat(const QString& carpeta);
QString camiPdfLlistat();

struct Impressio {
  Dibuix dibuix;
  QString cami;  // the PDF written, if any
  QString error;
};

Impressio imprimirLlistat(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                          const OpcionsLlistat& opcions, int inici, int fi);

// Draws the listing into a PDF file, every page of the range; the file is
// its owner's alone and replaces an earlier one only once it is complete.
Impressio llistatPdf(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                     const OpcionsLlistat& opcions, int inici, int fi, const QString& cami);

}  // namespace listings
