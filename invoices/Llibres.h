#pragma once
#include <QDate>
#include <QMap>
#include <QString>
#include <functional>

// The income and expense books: their formula fields, and the expense book's
// rows in the scratch table Temporal (one per purchase invoice of the period,
// then one per asset amortised in it).

namespace invoices {

struct CriterisLlibre {
  int empresa = 0;
  int dadesEmpresa = 0;
  int decimals = 2;
  QDate inici;
  QDate fi;
  QString textFi;  // the end-date box as typed, written on the asset rows
  bool oficial = true;
  bool especial = false;
  QString titol;
  QString moneda;
};

// Position (from 0) and count of the rows of a pass, for its progress bar.
using Progres = std::function<void(int posicio, int total)>;

// Empties Temporal and writes one row per purchase invoice of the period.
bool AgruparDespeses(const CriterisLlibre& c, const Progres& progres = {},
                     QString* error = nullptr);
// Appends one row per asset whose amortisation for the period is not zero.
bool CalcularInversions(const CriterisLlibre& c, const Progres& progres = {},
                        QString* error = nullptr);

// The amortisation of an asset for the period, rounded once to `decimals`:
// its annual amount for each day held, from 1 January (bought in an earlier
// year) or from the later of its date and the period's start, to the period's
// end, both included; 0 when it does not fall in the period.
double amortitzacioPeriode(const QDate& data, int anys, double valorCost, double percent,
                           const QDate& inici, const QDate& fi, int decimals);

// "Negre=1" official only, "Negre=2" special only, "Negre=3" both or neither.
QString formulaNegre(bool oficial, bool especial);
// "DataInici= date(y,m,d)" and the like.
QString formulaData(const QString& nom, const QDate& d);

// Formula fields of Ingressos.rpt (0 to 10) and Despeses.rpt (0 to 10).
QMap<int, QString> formulesIngressos(const CriterisLlibre& c);
QMap<int, QString> formulesDespeses(const CriterisLlibre& c);

}  // namespace invoices
