#pragma once
#include <QDate>
#include <QString>
#include <functional>

class QWidget;

// Whose invoice a subaccount carries, by its first three characters: a plain
// text search in the customer list "430 432 433 434 435 440 445", then in the
// supplier list "400 402 403 410". Being a text search, an empty or shorter
// code is found at the start of the customer list.
enum class TipusTercer { Cap, Client, Proveidor };
TipusTercer tipusTercer(const QString& subcompte);

// The refusal of a change to an invoice whose due items the portfolio has
// already settled, in the invoice window and in the journal alike.
inline const QString kVencimentsLiquidats = QStringLiteral(
    "Aquesta factura té venciments cobrats, comptabilitzats o descomptats: no se'n pot canviar "
    "la data, el total ni la forma de pagament.");

inline const QString kNomesClientsProveidors = QStringLiteral(
    "En els assentaments de facturació només es poden posar subcomptes de clients o proveïdors.");

// What the journal window hands the invoice window for the entry being typed.
struct PeticioFactura {
  QString Subc;      // line 1's subaccount
  bool Cli = true;   // a customer's invoice
  QDate Data;        // the entry date
  QString Factura;   // invoice already attached to the entry (line 1's hidden column), or ""
  bool Neg = false;  // special series
};

// The invoice window opens itself modally over the journal window `assentaments`
// and writes its lines into that window's grid. It is registered by the invoice
// folder; until it is, the journal's invoice key stops after its checks.
using ObridorFactures = std::function<void(QWidget* assentaments, const PeticioFactura&)>;
void registrarFactures(ObridorFactures obridor);
ObridorFactures obridorFactures();  // the one registered (tests put it back)
bool hiHaFactures();
// Opens the registered invoice window; false (and nothing opened) when none is.
bool obrirFactures(QWidget* assentaments, const PeticioFactura& peticio);

// The journal window as the invoice key works on it.
class FinestraFactura {
 public:
  virtual ~FinestraFactura() = default;
  virtual QString subcompteLinia1() const = 0;  // line 1, column 1
  virtual QString facturaLinia1() const = 0;    // line 1, hidden column 9
  virtual QDate dataAssentament() const = 0;    // the date box
  virtual bool especial() const = 0;            // series box ticked
  virtual void ferLinia1Actual() = 0;
  virtual void setEsClient(bool esClient) = 0;
  virtual void calcularSumes() = 0;
  // Column 1 current, the grid enabled and focused.
  virtual void tornarAGraella() = 0;
  virtual QWidget* finestra() = 0;
};

// The invoice key of the journal window: checks line 1's subaccount (refusing
// with kNomesClientsProveidors), makes line 1 current, records whose invoice it
// is, opens the invoice window, then recomputes the totals and gives the grid
// back the focus. Returns false when refused.
bool EntrarFactura(FinestraFactura& f);
