#pragma once
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

namespace masters {

// What the master-file logic reads of the working state, gathered once per
// operation so that the logic can be driven without the globals.
struct Context {
  QSqlDatabase comptabilitat;
  QSqlDatabase facturacio;
  int32_t empresa = 0;
  int16_t any = 0;
  // Company under which customers and suppliers live in the invoicing data.
  int32_t dadesEmpresa = 0;
  int digits = 7;
  int decimals = 2;
  bool oficial = true;

  static Context actual();
};

// A refusal of a record window: the information box to show and the control
// that gets the focus back (its objectName; empty for none).
struct Avis {
  QString text;
  QString titol;
  QString camp;
  bool ok() const { return text.isEmpty(); }
};
inline const QString kTitolComptabilitat = QStringLiteral("Comptabilitat");
inline const QString kTitolTessimor = QStringLiteral("Tessimor");

// Loose numeric test of a typed text: blanks around, one sign, digits with
// at most one decimal separator ("." or ","), an optional exponent.
bool esNumeric(const QString& text);
// The number of a text that passes esNumeric (0 otherwise).
double valorNumeric(const QString& text);

// An amount typed with a decimal comma, or shown by formatMascara with its
// thousands points: the points are dropped and the comma read as the decimal.
bool esImport(const QString& text);
double llegirImport(const QString& text);

// Formats an amount with a mask of the "##,##0.00" family: a "," in the
// integer part groups thousands, each "0" is a forced digit, each "#" after
// the point an optional decimal. Catalan separators ("1.234,56").
QString formatMascara(double valor, const QString& mascara);
// The same text for the mask "#,##0." followed by `decimals` zeros, built
// directly: the books format amounts by the hundred thousand.
QString formatImport(double valor, int decimals);

// The mask of amounts with the working decimals: "##,##0." followed by
// `decimals` zeros (with `zeroEnter`), or "##,##." followed by them.
QString mascaraDecimals(int decimals, bool zeroEnter = true);

}  // namespace masters
