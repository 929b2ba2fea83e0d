#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

#include "ledger/DiariLogica.h"

namespace informes {
class Informe;
}

// The layouts of the four books (diari.rpt, major.rpt, diariCC.rpt,
// majorcc.rpt): they select the journal lines the formula fields describe,
// over the databases handed over by index, and lay out the pages.

namespace ledger {

// One printed journal line; in the cost-centre books one line per centre of
// its distribution, with the centre's amount on the line's side.
struct LiniaLlibre {
  QDate Data;
  int32_t Assentament = 0;
  int32_t Apunt = 0;
  bool Especial = false;
  QString Subcompte;
  QString Titol;
  QString Concepte;
  QString Document;
  QString CentreCost;
  QString NomCentre;
  double Deure = 0;
  double Haver = 0;
};

// The lines of a book in its order: the journal books by date, entry and
// line; the general ledger by subaccount, date and entry; the cost-centre
// ledger by centre first. With `anteriors`, the lines of the working year
// before the period instead (a ledger's balance brought forward). False (with
// the reason) when the data cannot be read.
bool liniesLlibre(const informes::Informe& informe, LlibreDiari llibre, QList<LiniaLlibre>* linies,
                  QString* error, bool anteriors = false);

// The same lines read one at a time, so that a book of any length is laid
// out holding only the line being printed.
class LectorLinies {
 public:
  LectorLinies();
  ~LectorLinies();
  LectorLinies(const LectorLinies&) = delete;
  LectorLinies& operator=(const LectorLinies&) = delete;
  // Runs the selection; false when it cannot (error() says why).
  bool obrir(const informes::Informe& informe, LlibreDiari llibre, bool anteriors = false);
  // The next line; false at the end, or on a failure while reading (error()).
  bool seguent(LiniaLlibre* linia);
  QString error() const { return error_; }

 private:
  struct Cursor;
  bool llegir(Cursor& cursor);

  std::vector<std::unique_ptr<Cursor>> cursors_;
  QString error_;
  bool cc_ = false;
};

// A carried total as typed in its box: a number, with a continental thousands
// point and decimal comma accepted; 0 when it is none.
double importFormula(const QString& text);

}  // namespace ledger
