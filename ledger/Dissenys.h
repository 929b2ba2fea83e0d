#pragma once
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/reports/Informe.h"

// Helpers shared by the layouts of the books, listings and statements: every
// text is measured with the report font and shortened with an ellipsis when
// its box is too narrow, so that no text ever runs into its neighbour.

namespace dissenys {

// Width in millimetres of a text in the report font.
double ampla(const QString& text, double mida = 8.0, bool negreta = false);
// The text as it fits `amplada` millimetres: whole, or cut with "…".
QString ajustat(const QString& text, double amplada, double mida = 8.0, bool negreta = false);

// Composicio::text and Composicio::fila with every text fitted to its box.
void text(informes::Composicio& c, double x, double amplada, double alcada, const QString& text,
          bool negreta = false, Qt::Alignment alineacio = Qt::AlignLeft, double mida = 8.0);
void fila(informes::Composicio& c, const QList<informes::Composicio::Columna>& columnes,
          const QStringList& textos, bool negreta = false, double alcada = 4.5, double mida = 8.0);

// The heading of a book: company name on the left and page number on the
// right, then the title and the subtitle centred, each on its own line.
void capcalera(informes::Composicio& c, const QString& empresa, const QString& titol,
               const QString& subtitol, const QString& pagina);

// "No s'ha pogut imprimir el llistat.", followed by the layout's reason when
// the report was cancelled because its data could not be read.
QString textNoImprimit(const informes::Informe& inf);

// An amount printed by a layout: grouped, with the working decimals.
QString import(double valor);
// An amount as a layout reads it back from a formatted text ("1.234,56").
double llegirImport(const QString& text);

// A query a layout runs over one of its data files while it lays out its
// pages. A failure at any step (the file cannot be opened, the statement
// prepared or run, a row read) throws informes::ErrorInforme, so that the
// report is cancelled instead of coming out short, with "No s'han pogut
// llegir <que> (<why>)."
class Lectura {
 public:
  Lectura(const informes::Informe& informe, int font, const QString& sql,
          const QVariantList& valors, const QString& que);
  Lectura(const Lectura&) = delete;
  Lectura& operator=(const Lectura&) = delete;
  // The next row; false at the end.
  bool seguent();
  QVariant valor(int columna) const { return q_.value(columna); }

 private:
  [[noreturn]] void fallar(const QString& error) const;

  QSqlQuery q_;
  QString que_;
};

// The first column of the first row, `perDefecte` when there is none; a
// failure to read throws as Lectura does.
QVariant valorLlegit(const informes::Informe& informe, int font, const QString& sql,
                     const QVariantList& valors, const QString& que,
                     const QVariant& perDefecte = {});

// The name of company `empresa` in the Empreses table of data file `font`;
// blank when it has no row.
QString nomEmpresa(const informes::Informe& informe, int font, int empresa);

}  // namespace dissenys
