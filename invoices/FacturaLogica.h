#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "journal/EntrarFactura.h"

// The invoice typed from a journal entry, without the window: its boxes as
// texts (the window shows and edits exactly these), the computations made on
// leaving them, the checks and the save of acceptance, the journal lines it
// generates and its reload from those lines.

namespace invoices {

// The databases and working state the invoice works with.
struct ContextFactures {
  QSqlDatabase Comptabilitat;
  QSqlDatabase Facturacio;
  int32_t Empresa = 0;
  int16_t AnyTreball = 0;
  int Digits = 7;            // DigitsComptabilitat
  int Decimals = 2;          // DecimalsTreball
  int32_t DadesEmpresa = 0;  // company of the customer and supplier records
  bool AmbCentresCost = false;
  static ContextFactures deEstat();
};

// Whose invoice it is: what the journal window hands over.
struct TercerFactura {
  QString Subc;
  bool Cli = true;
  QDate Data;
  bool Neg = false;  // special series
};

// One of the three invoice rows.
struct FilaFactura {
  QString Subcompte;  // income or expense subaccount
  QString Base;
  QString IVA = QStringLiteral("0");
  QString SubcompteIVA;
  QString Quota;  // VAT plus surcharge, as formatted
  QString Reeq = QStringLiteral("0");
  QString Projecte;
  QString Concepte;
  QString TitolSubcompte;  // tooltips: the titles of the two subaccounts
  QString TitolIVA;
};

struct DadesFactura {
  QString Factura;
  QString Data;  // "dd/mm/yy"
  QString Referencia;
  std::array<FilaFactura, 3> Files;
  QString Retencio = QStringLiteral("0");
  QString SubcompteRetencio = QStringLiteral("4751");
  QString TitolRetencio;
  QString ImportRetencio = QStringLiteral("0");  // lbRetencio
  QString Total = QStringLiteral("0");           // lbTotal
  bool Pagada = false;
  QString Caixa = QStringLiteral("57");
  std::array<QString, 6> FormaPag{QStringLiteral("01"),  QStringLiteral("000"),
                                  QStringLiteral("000"), QStringLiteral("00"),
                                  QStringLiteral("00"),  QStringLiteral("00")};
  std::array<QString, 18> Venci;  // item k (0-8): date 2k, amount 2k+1

  // The window's loaded values for a customer or supplier invoice.
  static DadesFactura perDefecte(const TercerFactura& t);
};

// Numbers in the boxes: decimal comma, thousands points allowed.
bool esNumero(const QString& text);
double numero(const QString& text);  // 0 when no number
// An amount as it is stored: rounded to the working decimals (0 when no number).
double import(const QString& text, int decimals);
// The refusal of a box whose text is neither empty nor a number.
inline const QString kValorNoNumeric = QStringLiteral("Ha de ser un valor numèric");
// A surcharge rate: up to two decimals ("5,2", "1,75"), 0 when no number.
double taxa(const QString& text);
// A rate in the working form, without trailing zeros: "5,2", "1,75", "4".
QString textTaxa(double valor);
// A rate as its whole number: the value read from the start of the text,
// its fraction dropped ("5,2" is 5).
int enter(const QString& text);
// "##,##0." followed by `decimals` times "0".
QString formatDecimals(double valor, int decimals);
// "#,##0." followed by `decimals` times "0".
QString formatVenciment(double valor, int decimals);
// Plain number text, no grouping.
QString textPla(double valor);

// A code padded with "0" to the subaccount length.
QString omplirCodi(const QString& codi, int digits);

// The expense or income category of a subaccount code.
QString ConcepteSubcompte(const QString& codi);

// "477" (customer) or "472" (supplier), length - 7 zeros, surcharge and VAT
// rate as two digits each. Shorter subaccounts keep the prefix and as many of
// the last rate digits as fit.
QString subcompteIVA(bool cli, int digits, const QString& reeq, const QString& iva);

// The leave-box rules of a row (r = 0, 1, 2). A base that is a number is
// rewritten rounded to the working decimals, a surcharge rate with its
// decimals in the working form.
void sortirBase(DadesFactura& d, int r, int decimals);
void sortirIVA(DadesFactura& d, int r, bool cli, int digits, int decimals);
void sortirReeq(DadesFactura& d, int r, bool cli, int digits, int decimals);

// Withholding, total and due items.
void CalcularTotalFactura(DadesFactura& d, int decimals);
void OmplirVenciments(DadesFactura& d, int decimals);

// The payment form as stored: the six boxes, each padded with leading zeros
// to its width (2, 3, 3, 2, 2, 2), 14 characters in all.
QString textFormaPagament(const DadesFactura& d);
// The six boxes from a stored payment form, padded the same way.
void partirFormaPagament(const QString& forma, DadesFactura& d);

// Leaving payment-form box i (0-5): trims and pads the text; the message to
// show ("" when the box is fine, and then the due items are to be refilled).
// `buidar` tells whether the box was emptied (not numeric).
QString sortirFormaPagament(QString& text, int i, bool* buidar = nullptr);

bool ExisteixSubcompte(const ContextFactures& ctx, const QString& codi);
// The stored code of the company's project `codi` (trimmed, any case); none
// when the company has no such project.
std::optional<QString> projecteDesat(const ContextFactures& ctx, const QString& codi);
inline const QString kProjecteInexistent = QStringLiteral("Projecte inextistent");
// Title of a subaccount of the working company and year; "" when missing.
QString titolSubcompte(const ContextFactures& ctx, const QString& codi);

// The checks of acceptance: the message to show, "" when all pass.
QString comprovarFactura(const ContextFactures& ctx, const DadesFactura& d);

using ::kVencimentsLiquidats;

// The refusal of an invoice whose stored due items are collected, posted or
// discounted when its date, total or payment form differ from the stored
// ones; "" when it may be saved (then those items are kept as they are).
QString comprovarVencimentsLiquidats(const ContextFactures& ctx, const TercerFactura& t,
                                     const DadesFactura& d);

// Saves header, customer lines and due items in one transaction of the
// invoicing database; a new invoice gets its number in d.Factura. Due items
// that are collected, posted or discounted stay as they are (see above).
// False (with the reason) when anything failed: then nothing is stored.
bool DesarFactura(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d,
                  QString* error = nullptr);

// The journal grid rows an accepted invoice leaves from row `fila` on (each
// 11 cells, column 0 the row number); `actual` holds the cells of that row
// before acceptance (its subaccount, title, document, project, counterpart
// and distribution number are kept).
using TitolDe = std::function<QString(const QString& codi)>;
QList<QStringList> liniesAssentament(const ContextFactures& ctx, const TercerFactura& t,
                                     const DadesFactura& d, int fila, const QStringList& actual,
                                     const TitolDe& titol);

// Rebuilds the invoice numbered d.Factura from the journal rows that carry it
// (from the current row down), its header and its due items.
void carregarDeGraella(const QList<QStringList>& files, const TercerFactura& t, int digits,
                       int decimals, DadesFactura& d);
void carregarCapcalera(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d);
void carregarVencimentsDesats(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d);

// An invoice number typed: a whole number above 0 ("1.000" is 1000).
bool esNumeroFactura(const QString& text);
inline const QString kNumeroFacturaIncorrecte =
    QStringLiteral("El número de factura ha de ser un nombre enter més gran que 0.");

// The stored invoice typed in the number box: refused (the message, and the
// number emptied), loaded, or not found, which leaves the invoice as typed
// (the number of a new invoice). Returns the message to show, "".
QString CarregarFactura(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d);

// The default payment form of the customer or supplier.
void CarregarFormaPagament(const ContextFactures& ctx, const TercerFactura& t, DadesFactura& d);

}  // namespace invoices
