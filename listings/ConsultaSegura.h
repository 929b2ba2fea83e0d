#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "listings/ConsultaLlistat.h"

// A listing's SELECT is checked word by word before it runs, whatever wrote
// it (the wizard or a stored template): only the words of the builder's own
// grammar, names of the offered tables and their columns, and values, which
// are all bound. The working company's rows, and in the official mode no row
// of the special set, are imposed here on every table of the FROM part.
// Every text column of the conditions, written bare (older templates) or in
// the builder's COALESCE form, compares with a missing text as the blank one.
namespace listings {

// DAO-like type codes of a listed column.
enum TipusCamp : int {
  kTipusBoolea = 1,
  kTipusEnter = 3,
  kTipusLlarg = 4,
  kTipusSimple = 6,
  kTipusDoble = 7,
  kTipusData = 8,
  kTipusText = 10,
  kTipusMemo = 12,
  kTipusAltre = 0,
};
bool esNumeric(int tipus);

struct ColumnaLlistat {
  QString taula;  // schema spelling
  QString camp;   // schema spelling; also the grid caption
  int tipus = kTipusAltre;
  int mida = 0;  // defined size: letters of a text, bytes of a number
};

// Type and defined size of a column from its declaration in the schema.
ColumnaLlistat columnaEsquema(QSqlDatabase db, const QString& taula, const QString& camp);

struct Ambit {
  int empresa = 0;
  bool oficial = true;
};

struct ConsultaSegura {
  QString sql;
  QVariantList valors;
  QVector<ColumnaLlistat> columnes;
};

// Checks `sql` and returns the statement to run. "?" take their values from
// `interrogants` in order, markers ":r<row><kind>" from `valorsFiles`, quoted
// texts and bare numbers are bound as they read. Null on any word outside the
// grammar or any name outside the offered tables, and on a row's value that
// does not fit its marker, which `refusat` then tells.
std::optional<ConsultaSegura> consultaSegura(QSqlDatabase db, const QString& sql,
                                             const QVariantList& interrogants,
                                             const QStringList& valorsFiles, const Ambit& ambit,
                                             ValorRefusat* refusat = nullptr);

}  // namespace listings
