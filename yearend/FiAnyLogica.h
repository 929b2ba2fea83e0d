#pragma once
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>

// The three year-end entries of a company and year, one series at a time:
// regularisation ("R"), closing ("T") and the next year's opening ("A").

struct ContextFiAny {
  QSqlDatabase Comptabilitat;
  int32_t Empresa = 0;
  int16_t AnyTreball = 0;
  int Digits = 7;    // DigitsComptabilitat
  int Decimals = 2;  // DecimalsTreball

  // The accounting database and the working company and year of the program.
  static ContextFiAny deEstat();
};

// Which steps of a series count as done, from the entries that exist: an
// opening entry in the next year counts for all three, a closing entry in
// the year for the closing and the regularisation.
struct PassosFets {
  bool Regularitzacio = false;
  bool Tancament = false;
  bool Inici = false;
};
PassosFets ComprovarFiAny(const ContextFiAny& ctx, bool oficial);

// What a step shows while it runs: its title, and the item being handled
// (empty at its start).
struct ProgresFiAny {
  QString Titol;
  QString Element;
};
using InformarFiAny = std::function<void(const ProgresFiAny&)>;

struct ResultatFiAny {
  bool ok = true;
  int32_t Numero = 0;      // the entry's number; 0 when no line was written
  int Linies = 0;          // lines written
  int ComptesAfegits = 0;  // opening: chart rows added to the next year
  QString Error;           // why the step was undone
};

// The result subaccount: "129" padded with zeros to the subaccount length.
QString subcompteResultat(int digits);

// Each step writes its entry and posts every line into the chart's totals in
// one transaction: a failure anywhere leaves neither lines nor totals behind.

// One line per result subaccount (code "6" and above) with a balance,
// cancelling it in December, and a last line carrying their sum to the result
// subaccount (written even when that sum is 0).
ResultatFiAny FerRegularitzacio(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                                const InformarFiAny& informar = {});

// One line per balance-sheet subaccount (code below "6") with a balance,
// cancelling it in December; no counterpart.
ResultatFiAny FerTancament(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                           const InformarFiAny& informar = {});

// Completes the next year's chart with every code of the year it lacks,
// whatever the row counts, then reopens every closing line of the year on 1 January of the
// next year with debit and credit exchanged, posted into the next year's
// opening pair.
ResultatFiAny FerInici(const ContextFiAny& ctx, bool oficial, const QString& concepte,
                       const InformarFiAny& informar = {});
