#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The journal entry as the journal window holds it: header, lines and the
// cost-centre distributions of its lines. Plain data, no widgets, so that the
// save, the load and the procedures of the other journal windows work on it
// directly.

// Columns of the lines grid `gdLinies`. Loading, saving, the template window
// and the invoice window address the grid by these numbers.
enum ColumnaLinia : int {
  kColAp = 0,             // line number
  kColSubcompte = 1,      // subaccount
  kColDescripcio = 2,     // title of the subaccount, never typed
  kColDeure = 3,          // debit
  kColHaver = 4,          // credit
  kColConcepte = 5,       // text of the line
  kColDocument = 6,       // document reference
  kColProjecte = 7,       // project code
  kColContrapartida = 8,  // counterpart subaccount (hidden)
  kColFactura = 9,        // invoice number (hidden)
  kColNumeroCC = 10,      // key of the line's distribution in its window (hidden)
  kColumnesLinia = 11
};

// One cost centre of the distribution of a line.
struct FilaRepartiment {
  QString CentreCost;
  QString Subcompte;
  QString Tipus;           // "D" debit line, "H" credit line
  double Percentatge = 0;  // share of the line; amounts are spread from it
  double Import = 0;
  QDate Data;
};

// The distributions of the entry shown in one journal window, keyed by the
// distribution number of the line (grid column NumeroCC). Each window owns
// its own set, so that two journal windows never overwrite each other's.
class RepartimentsAssentament {
 public:
  void buidar() { files_.clear(); }
  bool esBuit() const { return files_.isEmpty(); }
  bool conte(int32_t numero) const { return files_.contains(numero); }
  QList<FilaRepartiment> files(int32_t numero) const { return files_.value(numero); }
  // An empty list takes the number's distribution out.
  void posar(int32_t numero, const QList<FilaRepartiment>& files);
  void treure(int32_t numero) { files_.remove(numero); }
  QList<int32_t> numeros() const { return files_.keys(); }
  int32_t maxim() const { return files_.isEmpty() ? 0 : files_.lastKey(); }

 private:
  QMap<int32_t, QList<FilaRepartiment>> files_;
};

// One line of an entry (one grid row).
struct LiniaAssentament {
  QString Subcompte;
  QString Titol;
  double Deure = 0;
  double Haver = 0;
  QString Concepte;
  QString Document;
  QString Projecte;
  QString Contrapartida;
  int32_t Factura = 0;
  int32_t NumeroCC = 0;  // key of the line's distribution in its window, 0 for none

  // Only lines with an amount are stored.
  bool teImport() const { return Deure != 0 || Haver != 0; }
};

// The entry shown in a journal window.
struct Assentament {
  // Whether the window is adding a new entry; decided by the window's state,
  // never by the number box.
  bool Nou = true;
  int32_t Numero = 0;  // the stored entry's number when !Nou; given by the save otherwise
  bool Oficial = true;
  QDate Data;
  QString Tipus = QStringLiteral("N");  // entry type letter of the window (TipusAss)
  bool Inicial = false;                 // the opening-entry box is ticked
  bool FacturaClient = false;           // invoice entry: a customer's invoice
  // Grid rows 1, 2, ... in order: line i is stored as Apunt i + 1, and only
  // when it has an amount, so the stored numbers may have gaps.
  QList<LiniaAssentament> Linies;
  RepartimentsAssentament Repartiments;

  // The type letter the lines are stored with.
  QString tipusDesat() const { return Inicial ? QStringLiteral("A") : Tipus; }
  bool esFactura() const { return Tipus.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0; }
};

// Amounts in the grid, in the working locale (comma decimal, point thousands).
// A text reads as a number when it is one, thousands separators allowed.
bool llegirImport(const QString& text, double* valor);
double importDe(const QString& text);  // 0 when the text is no number
QString textImport(double valor);      // "##,#0.##": grouped, at most two decimals
QString textImportCarregat(double valor, int decimals);  // "##,##0." + decimals zeros
QString textImportPla(double valor);                     // plain, no grouping and no fixed decimals
// The working form: rounded to two decimals (more when the currency has more)
// and shown with the currency's `decimals`, or with as many as the rounded
// amount needs when it has more than the currency ("1.000,00", "2,5" at 0).
QString textImportTreball(double valor, int decimals);
// The editor's form: no grouping, at most two decimals, never an exponent.
QString textImportEdicio(double valor);
// The longest amount the grid's editor takes: "-999.999.999.999,99".
inline constexpr int kLlargadaImport = 19;

// The line of a grid row (texts of columns 0 to 10) and back.
LiniaAssentament liniaDeCeles(const QStringList& celes);
QStringList celesDeLinia(const LiniaAssentament& l, int fila);

// Balancing of line `fila`: both its amounts become 0, then the side that
// makes the debits equal the credits takes the difference (the credit side,
// with 0, when the entry already balances).
void QuadrarLinia(QList<LiniaAssentament>& linies, int fila);

// Debit total, credit total and their difference over the lines.
struct Sumes {
  double Deure = 0;
  double Haver = 0;
  double saldo() const { return Deure - Haver; }
};
Sumes sumesDe(const QList<LiniaAssentament>& linies);

// Only expense and income lines are distributed over cost centres.
inline bool esRepartible(const QString& subcompte) {
  return subcompte.startsWith(QLatin1Char('6')) || subcompte.startsWith(QLatin1Char('7'));
}
