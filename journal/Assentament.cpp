/*
 * Converts the amounts of the lines grid between text and number, turns grid rows into entry lines
 * and back, and balances an entry. Text goes through llegirImport on its way in and through one of
 * the textImport forms on its way out, all with one Catalan locale. Nothing here touches the
 * database.
 */
#include "journal/Assentament.h"

#include <QLocale>
#include <cmath>

#include "data/BaseDades.h"
#include "data/Import.h"

namespace {

// The grid shows and reads amounts as the working locale writes them.
const QLocale& localeTreball() {
  // Built once and shared, so a function that needs other number options changes a copy of it.
  static const QLocale l(QLocale::Catalan, QLocale::Spain);
  return l;
}

// Zero without sign, so that -0 never shows as "-0".
double senseZeroNegatiu(double v) { return v == 0.0 ? 0.0 : v; }

}  // namespace

void RepartimentsAssentament::posar(int32_t numero, const QList<FilaRepartiment>& files) {
  if (files.isEmpty())
    files_.remove(numero);
  else
    files_.insert(numero, files);
}

// On failure `valor` is left untouched; it may be null when only the test is wanted.
bool llegirImport(const QString& text, double* valor) {
  const std::optional<double> v = data::llegirImport(text);
  if (!v) return false;
  if (valor) *valor = senseZeroNegatiu(*v);
  return true;
}

double importDe(const QString& text) {
  double v = 0;
  return llegirImport(text, &v) ? v : 0.0;
}

QString textImport(double valor) {
  QString t = localeTreball().toString(senseZeroNegatiu(data::arrodonir(valor, 2)), 'f', 2);
  // The zeros go first and the comma after them: 12000 goes from "12.000,00" to "12.000,", where
  // the loop stops, and then to "12.000".
  const QChar coma = localeTreball().decimalPoint().at(0);
  while (t.endsWith(u'0') && t.contains(coma)) t.chop(1);
  if (t.endsWith(coma)) t.chop(1);
  return t;
}

QString textImportCarregat(double valor, int decimals) {
  if (decimals < 0) decimals = 0;
  return localeTreball().toString(senseZeroNegatiu(data::arrodonir(valor, decimals)), 'f',
                                  decimals);
}

QString textImportPla(double valor) {
  QLocale l = localeTreball();
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  // Fifteen significant digits hide the leftovers of binary sums: 0.1 + 0.2 shows as "0,3".
  return l.toString(senseZeroNegatiu(valor), 'g', 15);
}

QString textImportTreball(double valor, int decimals) {
  if (decimals < 0) decimals = 0;
  const double r = data::arrodonir(valor, qMax(2, decimals));
  // Decimals are added until the amount shows whole: 2.5 with 0 decimals would show as 3, so d
  // goes to 1 and the text is "2,5".
  int d = decimals;
  while (d < 2 && data::arrodonir(r, d) != r) ++d;
  return textImportCarregat(r, d);
}

QString textImportEdicio(double valor) {
  QLocale l = localeTreball();
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  QString t = l.toString(senseZeroNegatiu(data::arrodonir(valor, 2)), 'f', 2);
  const QChar coma = l.decimalPoint().at(0);
  while (t.endsWith(u'0') && t.contains(coma)) t.chop(1);
  if (t.endsWith(coma)) t.chop(1);
  return t;
}

LiniaAssentament liniaDeCeles(const QStringList& celes) {
  // A row with fewer cells reads as if the others were empty, which gives 0 for the numbers.
  auto cela = [&](int c) { return c < celes.size() ? celes.at(c) : QString(); };
  LiniaAssentament l;
  l.Subcompte = cela(kColSubcompte);
  l.Titol = cela(kColDescripcio);
  l.Deure = importDe(cela(kColDeure));
  l.Haver = importDe(cela(kColHaver));
  l.Concepte = cela(kColConcepte);
  l.Document = cela(kColDocument);
  l.Projecte = cela(kColProjecte);
  l.Contrapartida = cela(kColContrapartida);
  l.Factura = static_cast<int32_t>(importDe(cela(kColFactura)));
  l.NumeroCC = static_cast<int32_t>(importDe(cela(kColNumeroCC)));
  return l;
}

QStringList celesDeLinia(const LiniaAssentament& l, int fila) {
  QStringList c;
  c.reserve(kColumnesLinia);
  // The order must follow ColumnaLinia, since liniaDeCeles reads the cells back by those
  // positions.
  c << QString::number(fila) << l.Subcompte << l.Titol << textImport(l.Deure) << textImport(l.Haver)
    << l.Concepte << l.Document << l.Projecte << l.Contrapartida << QString::number(l.Factura)
    << (l.NumeroCC > 0 ? QString::number(l.NumeroCC) : QString());
  return c;
}

Sumes sumesDe(const QList<LiniaAssentament>& linies) {
  Sumes s;
  for (const LiniaAssentament& l : linies) {
    s.Deure += l.Deure;
    s.Haver += l.Haver;
  }
  return s;
}

void QuadrarLinia(QList<LiniaAssentament>& linies, int fila) {
  if (fila < 0 || fila >= linies.size()) return;
  // Cleared before summing, so the line's old amounts do not count. With 100 of debit and 60 of
  // credit on the other lines, d is -40 and the line gets 40 of credit.
  linies[fila].Deure = 0;
  linies[fila].Haver = 0;
  const Sumes s = sumesDe(linies);
  // The grid's amounts have two decimals: so has the difference, without the
  // doubles' leftovers (a balanced entry gives 0, not 1e-17).
  const double d = data::arrodonir(s.Haver - s.Deure, 2);
  if (d > 0)
    linies[fila].Deure = d;
  else
    linies[fila].Haver = senseZeroNegatiu(std::fabs(d));
}
