#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "listings/ConsultaLlistat.h"
#include "listings/ConsultaSegura.h"

// Saved listings of a company in "Plantilles Llistats".
namespace listings {

inline constexpr int kFilesTotals = 8;
inline constexpr int kNivellsAgrupament = 5;

// One summary row: its field and the four operations.
struct FilaTotals {
  QString camp;
  bool suma = false;
  bool promig = false;
  bool min = false;
  bool max = false;
};
// "camp,SI,NO,NO,SI"
QString textTotals(const FilaTotals& fila);
FilaTotals llegirTotals(const QString& text);

struct Plantilla {
  QString nom;
  QString descripcio;
  QStringList agrupament;      // at most 5 levels
  QStringList parametres;      // one text per filter row, as stored
  QVector<FilaTotals> totals;  // at most 8 rows
  bool perAgrupament = true;
  QString sql;  // the template's SQL, with markers for the values
  bool ambParametres = false;
};

// Makes the table when the database lacks it.
bool assegurarTaulaPlantilles(QSqlDatabase db);

// The company's template names, sorted.
QStringList nomsPlantilles(QSqlDatabase db, int empresa);
// The first template of `nom` (compared without regard to case).
std::optional<Plantilla> llegirPlantilla(QSqlDatabase db, int empresa, const QString& nom);
// Stores `p`: over the first row of its name when there is one, else as a new
// row. All or nothing; false on any failure (a text longer than its field).
bool guardarPlantilla(QSqlDatabase db, int empresa, const Plantilla& p);
// Removes every template of the company with that name.
bool eliminarPlantilla(QSqlDatabase db, int empresa, const QString& nom);

// The five stored parameter texts of a built listing: with parameters, a
// parameter row keeps its placeholder and any other row "/@/"; without, all
// five are empty (fixed values live in the template's SQL).
QStringList parametresDe(const DefinicioLlistat& def);

// The values of the template's filter rows: asks `demanar(name)` the value of
// each parameter row whose marker is in the SQL, in row order.
QStringList valorsDePlantilla(const Plantilla& p,
                              const std::function<QString(const QString&)>& demanar);

// The checked statement a template runs for the company and mode of `ambit`;
// null when its SQL does not pass the check.
std::optional<ConsultaSegura> consultaDePlantilla(
    QSqlDatabase db, const Plantilla& p, const std::function<QString(const QString&)>& demanar,
    const Ambit& ambit);

}  // namespace listings
