#pragma once
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "ledger/Periode.h"

// The trial balance of sums and balances: rows of the levels chosen, written
// into the scratch table Temporal, with the running totals of what was written.

namespace ledger {

struct CriterisBSS {
  int32_t Empresa = 0;
  int AnyTreball = 0;
  int Digits = 7;    // DigitsComptabilitat
  int Decimals = 2;  // DecimalsTreball

  bool CentresCost = false;  // ckCC
  QString CCI, CCF;
  bool Projecte = false;  // ckProjecte
  QString ProjectI, ProjectF;
  TipusPeriode Tipus = kAnual;  // obData
  QString Llista;               // cbMesos text
  int PosicioLlista = -1;       // cbMesos list position
  QDate DataI, DataF;           // teDataI, TeDataF
  QString SubcI, SubcF;
  std::array<bool, 4> Nivells{false, false, true, true};  // 1, 2, 3 and subaccount
  bool Zeros = true;
  bool Acumulats = true;
  bool Oficial = true;
  bool Especial = false;
};

// The totals of the books over the codes with amounts (moved in the period
// or, with the accumulated columns, from the opening to its end), taken
// from the finest level ticked before rows of zero balance are left out.
struct TotalsBSS {
  double SumaDeureP = 0;
  double SumaHaverP = 0;
  double SumaDeureA = 0;
  double SumaHaverA = 0;
};

// Called before each row read: its position (1-based) and the row count.
using ProgresBSS = std::function<void(int posicio, int total)>;

enum class CamiBSS { Saldos, Apunts, CentresCost };
CamiBSS triarCami(const CriterisBSS& c);

// "#,##0." followed by one "0" per decimal.
QString mascaraBSS(int decimals);
QString textImportBSS(double import, int decimals);

// The three computations: each empties Temporal (of every company) and fills
// it in one transaction, resets and fills the totals, and holds Ocupat while
// it runs. False with `error` when the databases refuse.
bool CalcularBSSSaldos(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBSS* totals, const ProgresBSS& progres = {}, QString* error = nullptr);
bool CalcularBSSApunts(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBSS* totals, const ProgresBSS& progres = {}, QString* error = nullptr);
bool CalcularBSSCentresCost(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                            TotalsBSS* totals, const ProgresBSS& progres = {},
                            QString* error = nullptr);
// The path triarCami() chooses.
bool CalcularBSS(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                 TotalsBSS* totals, const ProgresBSS& progres = {}, QString* error = nullptr);

// The formula fields of bss.rpt by index (0 to 10; 10 only for cost
// centres).
QMap<int, QString> formulesBSS(const CriterisBSS& c, const TotalsBSS& totals, const QString& titol,
                               const QString& pagina);

// The installed printer whose trimmed device name equals the trimmed text;
// empty when none does.
QString impressoraInstallada(const QString& text);

}  // namespace ledger
