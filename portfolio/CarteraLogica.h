#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <functional>
#include <optional>

// The due items of the portfolio: their filters, the hand-over of a selection
// through the scratch table, and its booking as journal entries of type "C".

// The databases and working state the portfolio works with.
struct ContextCartera {
  QSqlDatabase Comptabilitat;
  QSqlDatabase Facturacio;
  QSqlDatabase Temporal;
  int32_t Empresa = 0;
  int32_t DadesEmpresa = 0;
  int16_t AnyTreball = 0;
  int Digits = 7;    // DigitsComptabilitat
  int Decimals = 2;  // DecimalsTreball

  static ContextCartera deEstat();
};

// The criteria of the window, as typed.
struct CriterisCartera {
  bool Cobrar = true;     // receivables (customers); false: payables
  bool Especial = false;  // the special set
  bool PCobrar = true;
  bool Descomptats = false;
  bool Cobrats = false;
  bool Comptabilitzats = false;
  bool Remesa = false;
  QString ClientI, ClientF;
  QString FacturaI, FacturaF;
  QString DataI, DataF;    // "dd/mm/yy"
  QString DataVI, DataVF;  // "dd/mm/yy"
};

// A WHERE fragment over Cartera's own columns with its bound values.
struct FiltreSql {
  QString Text;  // starts with " AND ..." or is empty
  QVariantList Valors;
};

// Criteria 1 to 10, and the last remittance when `ambRemesa`; bounds that are
// empty, not numbers or not dates are left out.
FiltreSql filtreCartera(const CriterisCartera& c, bool ambRemesa = true);

// One due item of the invoicing database (or of the scratch table).
struct Venciment {
  int32_t Factura = 0;
  QDate DataFactura;
  QString Codi;
  QString Nom;
  bool Esp = false;
  bool FacturaClient = true;
  int32_t NumVenciment = 0;
  QDate DataVenciment;
  double Import = 0;
  bool Cobrada = false;
  bool Comptabilitzat = false;
  bool Descomptat = false;
  bool UltimaRemesa = false;
  QString Remesa;
  QString CompteCaixa;
  std::optional<double> Descomptes;  // none when never written
  QString CompteDemores;
  QString DataRegistre;
  QString TipusPagament;
};

// Fields the grid sorts by.
bool esCampOrdre(const QString& camp);

// The due items the grid lists (joined with the customers or suppliers of
// DadesEmpresa), ordered by `campOrdre`.
QList<Venciment> llistarCartera(const ContextCartera& ctx, const CriterisCartera& c,
                                const QString& campOrdre, QString* error = nullptr);
// Sum of the amounts the criteria match (no join).
double totalCartera(const ContextCartera& ctx, const CriterisCartera& c);

// Defaults of the six range boxes from the due items of the kind and set.
struct ParametresInicials {
  QString DataI, DataF, DataVI, DataVF, FacturaI, FacturaF;
};
ParametresInicials parametresInicials(const ContextCartera& ctx, bool cobrar, bool especial);

// " (n) " when the journal holds no invoice line of the invoice, else "".
QString FacturaNoComptabilitzada(const ContextCartera& ctx, int32_t factura, int any,
                                 const QString& codi, bool especial);

// Empties the scratch table and copies the given items into it, in order.
bool omplirSeleccio(const ContextCartera& ctx, const QList<Venciment>& items,
                    QString* error = nullptr);
// The scratch rows in table order.
QList<Venciment> llegirSeleccio(const ContextCartera& ctx);

// The message refusing a hand-over, or empty when it may go on.
QString comprovarSeleccio(const ContextCartera& ctx, const QList<Venciment>& items, bool especial);

// What the booking dialog was given.
struct DadesReserva {
  bool DeClients = true;
  bool Descomptats = false;  // the selected items are discounted ones
  QString DataR;             // as typed; no valid date: each item's due date
  QString SubcCaixa;
  QString TPInteres;
  QString Interessos;
  QString TipusPagament;
  bool Marcar = true;
  bool MarcarDescomptats = false;
};

// One journal line of a booking.
struct LiniaReserva {
  int Apunt = 0;
  QString Subcompte;
  double Deure = 0;
  double Haver = 0;
  QString Concepte;
  QString Contrapartida;
};

// The interest amount typed in the Catalan form ("12,5", "1.234,5"), rounded
// to `decimals`; 0 when it is none or not a number.
double importInteres(const QString& text, int decimals = 2);
// The interest of a booking shared among its items by amount, each share
// rounded to `decimals` and the remainder on the last item, so that the shares
// add up to `interes` exactly. Items without any amount share it equally.
QList<double> quotesInteres(double interes, const QList<Venciment>& items, int decimals);
// A stored amount as the dialog shows it: the Catalan form with the working
// decimals ("12,50"); "" when none.
QString textImportCartera(const std::optional<double>& import, int decimals);
// A prefix padded with zeros to the subaccount length.
QString compteFix(const QString& prefix, int digits);
// "125 V215/03/99".
QString etiquetaVenciment(const Venciment& v);
QDate dataRegistre(const DadesReserva& d, const Venciment& v);

// The lines of an item's entry; `interes` is the item's share of the
// booking's interest (no interest lines when it is 0). Amounts are rounded to
// `decimals`.
QList<LiniaReserva> liniesCobrament(const Venciment& v, const DadesReserva& d, double interes,
                                    int digits, int decimals = 2);
QList<LiniaReserva> liniesDescompte(const Venciment& v, const DadesReserva& d, int digits,
                                    int decimals = 2);

// The dialog's checks before anything is written; empty when they pass. One
// of the two actions must be chosen: a booking that posts nothing marks
// nothing. An interest typed must be an amount. The cash subaccount is checked
// whenever a line uses it: for discounted bills, only the interest lines do.
struct Refus {
  QString Titol;
  QString Missatge;
  bool buit() const { return Missatge.isEmpty(); }
};
Refus validarReserva(const ContextCartera& ctx, const DadesReserva& d);

// The first year, in the order of the scratch rows, whose closing entry is
// already written in the series of an entry the booking would post there;
// 0 when there is none or the booking posts nothing.
int AnyTancatReserva(const ContextCartera& ctx, const DadesReserva& d);

struct ResultatReserva {
  bool Ok = true;
  int Assentaments = 0;
  QString Titol;
  QString Missatge;  // failure, or a warning when the entries stand but the states failed
};
using ProgresReserva = std::function<void(int fet, int total, const QString& estat)>;

// Books the scratch rows: the entries (collection or discount, as chosen), their
// posting into the monthly totals, and the new states of the due items and of
// their invoices; with neither action chosen it refuses and changes nothing.
// Each item is marked by its key (company, invoice, invoice date, customer or
// supplier, series, instalment), and must still be open (not collected, not
// posted, and for a discount not discounted): an item that cannot be marked
// refuses the whole booking, which then leaves both databases as they were.
// Both databases write in their own transaction, committed one after the
// other once everything is written.
ResultatReserva Comptabilitzar(const ContextCartera& ctx, const DadesReserva& d,
                               const ProgresReserva& progres = {});
