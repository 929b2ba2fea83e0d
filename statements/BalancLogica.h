#pragma once
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/BaseDades.h"
#include "ledger/Periode.h"

// The balance sheet and the profit-and-loss account of a period: one row of
// the scratch table Temporal per account line of the statement structure (MP
// or MPAbreujat) that has an amount, then the totals and formulas of the
// structure evaluated over those rows. Every amount is stored as the text of
// the amount mask, and totals add those texts read back, so that a total is
// the sum of what its lines print.

namespace statements {

struct CriterisBalanc {
  int32_t Empresa = 0;
  int AnyTreball = 0;
  int Digits = 7;    // DigitsComptabilitat
  int Decimals = 2;  // DecimalsTreball

  bool Abreujat = false;  // MPAbreujat rather than MP
  ledger::TipusPeriode Tipus = ledger::kAnual;
  QString Llista;          // cbMesos text
  int PosicioLlista = -1;  // cbMesos list position
  QDate DataI, DataF;      // teDataI, TeDataF
  bool Projecte = false;   // ckProjecte
  QString ProjectI, ProjectF;
  bool CentresCost = false;  // ckCC
  QString CCI, CCF;
  bool Oficial = true;
  bool Especial = false;
  bool Zeros = false;  // ckZeros
  bool Codis = true;   // ckCodis
};

struct TotalsBalanc {
  double TotalActiu = 0;   // the amount of "AE" as last computed
  double TotalPassiu = 0;  // the amount of "PG" as last computed
};

// What a computation shows while it runs: the status text, and the position
// among the lines of the current step.
struct Seguiment {
  std::function<void(const QString& text)> estat;
  std::function<void(int posicio, int total)> progres;
};

// A line of the statement structure.
struct LiniaEstructura {
  QString CodiBalanc;
  int Nivell = 0;
  QString Descripcio;
  QString Compte;  // "" for a Null one
  QString Formula;
  QString ActiuPassiu;
  QString Duplicat;
};

// The lines of the full (or abridged) structure of a company whose side
// (ActiuPassiu) is one of `costats`, meeting `criteri` (fixed SQL of ours),
// in the order `ordre`.
bool llegirLiniesEstructura(QSqlDatabase db, bool abreujat, int32_t empresa, const QString& criteri,
                            const QVariantList& costats, const QString& ordre,
                            std::vector<LiniaEstructura>* linies, QString* error);

// A row of Temporal as the statements write it (Camp7 to Camp16 stay empty).
struct FilaBalanc {
  QString Camp1, Camp2, Camp3, Camp4, Camp5, Camp6;
  bool esCompte() const { return !Camp5.trimmed().isEmpty(); }
};

// The rows of one computation, kept in Camp3 order as the evaluator walks them.
template <class Fila>
class FilesOrdenades {
 public:
  const std::vector<Fila>& files() const { return files_; }
  // After the rows of the same code already there.
  void afegir(const Fila& fila) {
    files_.insert(std::upper_bound(files_.begin(), files_.end(), fila, menor), fila);
  }
  // First row whose Camp3 is not less than `codi`.
  size_t primera(const QString& codi) const {
    Fila clau;
    clau.Camp3 = codi;
    return static_cast<size_t>(std::lower_bound(files_.begin(), files_.end(), clau, menor) -
                               files_.begin());
  }
  // One past the last row whose Camp3 begins with `codi`: the heading and its
  // descendants, which stand together from primera(codi) on.
  size_t finalDescendents(const QString& codi) const {
    const auto inici = files_.begin() + static_cast<std::ptrdiff_t>(primera(codi));
    return static_cast<size_t>(
        std::partition_point(inici, files_.end(),
                             [&codi](const Fila& f) {
                               return data::compararTextJet(f.Camp3.left(codi.size()), codi) == 0;
                             }) -
        files_.begin());
  }
  // The first total row (Camp5 empty) of that code and, when given, description.
  Fila* total(const QString& codi, const QString* descripcio = nullptr) {
    for (size_t i = primera(codi);
         i < files_.size() && data::compararTextJet(files_[i].Camp3, codi) == 0; ++i) {
      Fila& f = files_[i];
      if (!f.esCompte() && (!descripcio || f.Camp4 == *descripcio)) return &f;
    }
    return nullptr;
  }
  void esborrar(const Fila* fila) {
    if (!fila) return;
    files_.erase(files_.begin() + (fila - files_.data()));
  }
  void esborrarComptes() {
    std::erase_if(files_, [](const Fila& f) { return f.esCompte(); });
  }

 private:
  static bool menor(const Fila& a, const Fila& b) {
    return data::compararTextJet(a.Camp3, b.Camp3) < 0;
  }

  std::vector<Fila> files_;
};

using FilesBalanc = FilesOrdenades<FilaBalanc>;

// "#,##0." followed by one "0" per decimal, in the regional separators; and
// the number of such a text.
QString textImport(double import, int decimals);
double llegirImport(const QString& text);

// The months (0 = opening, 1 to 12) of the chart sources, first and last.
void mesosPeriode(const CriterisBalanc& c, int* primer, int* darrer);

// Gives every total line its amount from the rows (range totals add the
// account rows of their code's range, formulas add and subtract total rows),
// writes its total row (a hidden zero removes the row of an earlier run), and
// records the amounts of "AE" and "PG". Lines whose code
// begins with "D" or "H" and that have a formula never go below zero.
void CalcularFormules(FilesBalanc& files, const std::vector<LiniaEstructura>& linies,
                      const CriterisBalanc& c, TotalsBalanc* totals,
                      const std::function<void(int posicio, int total)>& progres = {});

// The builders: each empties Temporal (of every company) and fills it in one
// transaction, resets the totals, and holds Ocupat while it runs. False with
// `error` when a database refuses; Temporal is then left as it was.
bool CalcularBalancPla(const CriterisBalanc& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBalanc* totals, const Seguiment& s = {}, QString* error = nullptr);
bool CalcularBalancApunts(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                          QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s = {},
                          QString* error = nullptr);
bool CalcularExplotacioPla(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                           QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s = {},
                           QString* error = nullptr);
bool CalcularExplotacioApunts(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                              QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s = {},
                              QString* error = nullptr);
bool CalcularExplotacioCentres(const CriterisBalanc& c, QSqlDatabase comptabilitat,
                               QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s = {},
                               QString* error = nullptr);

// Whether the working year holds an entry of that type ("T" closing, "R"
// regularisation); the window then computes from the journal lines.
bool hiHaAssentament(QSqlDatabase comptabilitat, int32_t empresa, int any, const QString& tipus);

enum class Calcul { BalancPla, BalancApunts, ExplotacioPla, ExplotacioApunts, ExplotacioCentres };
// The builder of a mode ("BAP" or "BPG") for these criteria.
Calcul triarCalcul(const QString& mode, const CriterisBalanc& c);
bool Calcular(Calcul calcul, const CriterisBalanc& c, QSqlDatabase comptabilitat,
              QSqlDatabase temporal, TotalsBalanc* totals, const Seguiment& s = {},
              QString* error = nullptr);

// The formula fields 0 to 3 of bap.rpt and bpg.rpt.
QMap<int, QString> formulesBalanc(const CriterisBalanc& c, const QString& titol);

}  // namespace statements
