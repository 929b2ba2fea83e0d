#pragma once
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

// The custom listings: the tables the wizard offers, the relations it joins
// them by, and the SELECT it builds from a listing's definition.
//
// Every table and field named by the user is checked against the schema and
// written as a double-quoted identifier; every filter value is bound; a text
// field compares with a missing text read as the blank one. The SQL
// kept for a template carries markers ":r<row><kind>" in place of the values
// of parameter rows (kinds as valorFiltre() reads them) and the fixed
// values as literals; consultaSegura() binds both when it runs.
namespace listings {

// "/@/" marks a filter row without a parameter.
inline const QString kSenseParametre = QStringLiteral("/@/");
inline constexpr int kFilesFiltre = 5;
inline constexpr int kFilesOrdre = 4;

struct TaulaLlistat {
  QString mostrat;  // shown in the table combo
  QString nom;      // the table part of its field items
};

// The nine tables the wizard offers, sorted by their shown text.
const QVector<TaulaLlistat>& taulesLlistat();
// The table name of a shown text ("" when it is not one of the nine).
QString nomTaulaDe(const QString& mostrat);
// The schema's spelling of a table named without regard to case; "" when the
// accounting schema has no such table.
QString taulaEsquema(const QString& nom);
// The schema's spelling of `camp` in `taula`; "" when absent.
QString campEsquema(QSqlDatabase db, const QString& taula, const QString& camp);
// Whether `camp` of `taula` holds figures of the special set (the chart's
// special monthly totals), which the official mode never shows.
bool campEspecial(const QString& taula, const QString& camp);
// The declared type of `camp` in `taula`, in capitals ("TEXT(30)", "REAL");
// "" when absent.
QString tipusDeclarat(QSqlDatabase db, const QString& taula, const QString& camp);

// Field items ("Apunts.Subcompte") of the table shown as `mostrat`, in the
// table's field order; empty when the text is none of the nine tables.
QStringList campsDeTaula(QSqlDatabase db, const QString& mostrat);

// A relation of the accounting database, named table + foreign table.
struct Relacio {
  QString nom;
  QString taula;
  QString taulaForana;
  QVector<QPair<QString, QString>> camps;  // field of taula, field of taulaForana
};
const QVector<Relacio>& relacionsComptabilitat();

struct FilaFiltre {
  QString camp;        // "", "(Cap)", "(Tots)" or a field item
  QString comparacio;  // "=", ">", ... "LIKE"; "" is "="
  QString valor;       // the value box text, or "[name]" for a parameter
  QString connector;   // "I", "O" or "NO": joins this row to the one above
};

struct FilaOrdre {
  QString camp;  // "" or "(Cap)" ends the order rows
  bool descendent = false;
};

struct DefinicioLlistat {
  QStringList camps;       // chosen fields (llCamps)
  QStringList campsA;      // listed fields that are not grouping levels
  QStringList agrupament;  // grouping levels in order
  QVector<FilaOrdre> ordre;
  QVector<FilaFiltre> filtre;
  QStringList valorsParametres;  // per filter row: kSenseParametre or the value typed
  bool ambParametres = false;
};

// A statement ready to run: "?" placeholders and their values in order.
struct Consulta {
  QString sql;
  QVariantList valors;
};

// A filter value, or a template's parameter, that does not fit its field.
struct ValorRefusat {
  QString camp;  // "table.field", or the field alone
  QString valor;
  QChar tipus;  // d, e or n
};
// What the user is told of it.
QString missatgeValorRefusat(const ValorRefusat& r);

enum class ResultatLlistat {
  Correcte,
  SenseCamps,       // "No s'han escollit camps per llistar"
  MassaComplex,     // "Llistat massa complexe"
  CampDesconegut,   // a table or field not in the schema
  SenseRelacions,   // "No es troben les relacions entre les taules escollides."
  ValorIncorrecte,  // a filter value that does not fit its field
};

struct Construccio {
  ResultatLlistat resultat = ResultatLlistat::Correcte;
  Consulta consulta;     // what is run
  QString sqlPlantilla;  // what a template keeps (with markers)
  QStringList campsA;    // the listed fields, filled from camps when empty
  int intents = 0;       // attempts made
  ValorRefusat refusat;  // with ValorIncorrecte
};

// Draws a uniform number in [0, 1); the program's generator by default.
using Atzar = std::function<double()>;

// Builds the listing's query over `db`, retrying the join search with the
// tables in another random order up to 61 times.
Construccio construirConsulta(QSqlDatabase db, const DefinicioLlistat& def, Atzar atzar = {});

// The value of a filter row as bound for a marker kind (d date, e a date of an
// "(Tots)" row, n number, t text, x other); a text never filled is the blank
// one. Invalid when the text is no date for a date, or no amount (read by
// data::llegirImport) for a number.
QVariant valorFiltre(QChar tipus, const QString& text);

// Turns the markers of a template's SQL into "?" and binds for each the value
// of its row in `valors`. Fails (empty sql) on a marker of a row out of range
// or a value that does not fit its marker's kind.
Consulta resoldreMarcadors(const QString& sqlPlantilla, const QStringList& valors);

// The fields of `camps` that get a summary row: the numeric ones (integers
// and doubles, not Yes/No), in order, at most `maxim`.
QStringList campsResum(QSqlDatabase db, const QStringList& camps, int maxim = 8);

// A value box holding a parameter: it begins with "[" and, trimmed, ends with
// "]". Gives its prompt (the text without its first and last characters), or
// a null text when the box holds no parameter.
QString nomParametre(const QString& text);
// A parameter may not be named as a chosen field ("[" + field + "]").
bool parametreEsCamp(const QString& text, const QStringList& camps);

}  // namespace listings
