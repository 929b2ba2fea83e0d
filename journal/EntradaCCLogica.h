#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>

#include "journal/Assentament.h"
#include "shell/Buscar.h"

// The cost-centre distribution of one journal line, as its window edits it:
// grid rows of texts, the amounts always following from the percentages and
// the line amount.

// Columns of the distribution grid.
enum ColumnaCC : int { kColCentre = 0, kColNom = 1, kColPercentatge = 2, kColImportCC = 3 };
inline constexpr int kMidaColumnaCC[] = {10, 50, 6, 12};

struct FilaGraellaCC {
  QString Codi;
  QString Descripcio;
  QString Percentatge;
  QString Import;
};

struct CentreCost {
  QString Codi;
  QString Nom;
  QDate DataAlta;   // invalid: no lower bound
  QDate DataBaixa;  // invalid: no upper bound
};

// The centres of a company, and one of them by code (compared as the
// database compares texts).
QList<CentreCost> centresEmpresa(QSqlDatabase db, int32_t empresa, QString* error = nullptr);
std::optional<CentreCost> llegirCentre(QSqlDatabase db, int32_t empresa, const QString& codi,
                                       QString* error = nullptr);

inline const QString kNoTrobat = QStringLiteral("**No trobat**");

// Grid rows of a stored distribution, each with its centre's name or
// kNoTrobat, followed by the empty row.
QList<FilaGraellaCC> filesDeRepartiment(const QList<FilaRepartiment>& desades,
                                        const QList<CentreCost>& centres, int decimals);

// Texts of the cells: percentages and committed amounts "##,#0.##",
// recomputed amounts with the working currency's `decimals`, like every
// other amount of the books (they are stored as shown).
QString textPercentatge(double p);
QString textImportCC(double import, int decimals);
// The percentage total under the grid, "##,##.00" and "%".
QString textTotalPercentatge(double p);

struct SumesCC {
  double Percentatge = 0;
  double Import = 0;
};

// Rewrites every row's amount as its percentage (0 when the cell is no
// number) of the line amount, rounded to `decimals`, and returns the two
// totals (the amounts' as shown). Each share is what its percentage adds to
// the rounded running amount, the rows taken in the order of their codes: the
// shares of 100 % add up to the line, and a distribution reloaded (read back
// in that order) shows the amounts it was saved with.
SumesCC CalcularSumesCC(QList<FilaGraellaCC>& files, double importLinia, int decimals);

// A kept distribution spread over a line of `importLinia`: every row's amount
// becomes what the window shows for it (CalcularSumesCC's rule), so a line
// corrected after its distribution was made is spread anew from the
// percentages. Rows are neither added nor removed.
QList<FilaRepartiment> repartirLinia(QList<FilaRepartiment> files, double importLinia,
                                     int decimals);

// Commits of an edited cell. Each returns false when the total it watches is
// exceeded (the window warns and reopens the editor); the cell keeps what was
// committed. Both end with CalcularSumesCC.
// "%": a text that is no number becomes "0"; warns above 100 per cent.
bool commitPercentatge(QList<FilaGraellaCC>& files, int fila, const QString& text,
                       double importLinia, int decimals);
// "Import": the amount is read in `decimals`; warns when the amounts exceed
// the line amount (compared by size, so that credit lines typed negative work
// alike); otherwise the row's percentage becomes the amount's share of the
// line, 0 for a line of zero.
bool commitImport(QList<FilaGraellaCC>& files, int fila, const QString& text, double importLinia,
                  int decimals);

// Check of a code typed or chosen for row `fila`.
enum class EstatCentre {
  Valid,         // `centre` holds it
  Repetit,       // already on another row
  AbansAlta,     // the entry date is before its first valid date
  DespresBaixa,  // the entry date is after its last valid date
  Inexistent     // no such centre in the company
};
EstatCentre ComprovarCentreCost(QSqlDatabase db, int32_t empresa, const QString& codi,
                                const QDate& data, const QList<FilaGraellaCC>& files, int fila,
                                CentreCost* centre = nullptr);
// The same code, both trimmed and compared as the database compares texts,
// on a row other than `fila`.
bool CentreCostRepetit(const QList<FilaGraellaCC>& files, const QString& codi, int fila);

// The rows to keep: those with an amount or a percentage other than zero (a
// share whose amount rounds to nothing keeps its row and percentage).
QList<FilaRepartiment> filesADesar(const QList<FilaGraellaCC>& files, const QString& subcompte,
                                   const QDate& data);

// Lookup of the centres of the company valid at `data`.
ParametresBuscar parametresBuscarCentre(int32_t empresa, const QDate& data, const QString& busca);

inline const QString kCentreRepetit =
    QStringLiteral("Aquest centre de cost ja està introduït en una altre línia.");
inline const QString kAbansAlta =
    QStringLiteral("La data de l'assentament es inferior a la data d'alta del centre de cost.");
inline const QString kDespresBaixa =
    QStringLiteral("La data de l'assentament es superior a la data de baixa del centre de cost.");
inline const QString kCentreInexistent = QStringLiteral("Aquest centre de cost no existeix.") +
                                         QLatin1Char('\n') + QStringLiteral("Donar d'alta?");
inline const QString kPrimerCodiCentre =
    QStringLiteral("Primer s'ha d'entrar el codi de centre de cost.");
inline const QString kSobrepassat100 =
    QStringLiteral("S'ha sobrepassat el 100%. La suma de descomptes no pot superior a 100");
inline const QString kSobrepassatImport =
    QStringLiteral("S'ha sobrepassat el l'import de la línia de l'assentament. ");
inline const QString kSortirSenseGravar =
    QStringLiteral("Esta segur de sortir sense gravar els canvis?");
