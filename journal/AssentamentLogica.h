#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "journal/Assentament.h"
#include "shell/Buscar.h"

// Reading, numbering and saving journal entries, without the window.

// The databases and the working state an operation on entries works with.
struct ContextAssentaments {
  QSqlDatabase Comptabilitat;
  QSqlDatabase Facturacio;
  int32_t Empresa = 0;
  int16_t AnyTreball = 0;
  int Decimals = 2;  // DecimalsTreball
  bool AmbCentresCost = false;

  // The open databases and the working company and year of the program.
  static ContextAssentaments deEstat();
};

// Latest line date of the working year, both series; invalid when none.
QDate darreraDataAny(const ContextAssentaments& ctx);

// Highest entry number of the working year and series; 0 when none.
int32_t darrerNumero(const ContextAssentaments& ctx, bool oficial);

// The series already holds an opening entry in the working year.
bool existeixInicial(const ContextAssentaments& ctx, bool oficial);

// False when a later entry locks the stored entry of type `tipus`: a closing
// entry once the next year has its opening entry, a regularisation once the
// year has its closing entry (same series).
bool esModificable(const ContextAssentaments& ctx, const QString& tipus, bool oficial);

// The stored entry `numero` of the series, its lines in the order of Apunt,
// with the titles of their subaccounts and, with cost centres, their
// distributions numbered 1, 2 ... in the order of the lines that have one.
// Empty when the series has no such entry (or on a database failure, with
// `error` filled).
std::optional<Assentament> CarregarAssentament(const ContextAssentaments& ctx, int32_t numero,
                                               bool oficial, QString* error = nullptr);

// The chart row of a code in the working company and year.
struct CompteDelPla {
  QString Codi;
  QString Titol;
};
std::optional<CompteDelPla> compteDelPla(const ContextAssentaments& ctx, const QString& codi);

// The stored code of a project of the working company.
std::optional<QString> projecteDesat(const ContextAssentaments& ctx, const QString& codi);

// The lookups of the lines grid: 0 subaccounts by code, 1 by title, 2 entry
// texts, 3 projects; `busca` is the search text.
ParametresBuscar parametresBuscarLinia(const ContextAssentaments& ctx, int index, int digits,
                                       const QString& busca);

// The stored invoice entry `numero` carries an invoice (by its first line)
// whose due items the portfolio has settled: collected, posted or
// discounted. Items collected at once with the invoice, whose settlement
// lines belong to the entry itself, do not count. False for any other entry.
bool vencimentsLiquidats(const ContextAssentaments& ctx, int32_t numero, bool oficial);

// Asked before such an entry is deleted: what the deletion leaves standing.
inline const QString kPreguntaEsborrarLiquidada = QStringLiteral(
    "Aquesta factura té venciments cobrats, comptabilitzats o descomptats. Si s'esborra "
    "l'assentament, la factura, els seus venciments i els assentaments dels cobraments o "
    "pagaments es mantenen tal com estan.\nSegur d'esborrar l'assentament?");

// Why a save stopped.
enum class MotiuDesar {
  Cap,               // saved
  Saldo,             // the entry does not balance
  Data,              // the date is no date
  Any,               // the date lies outside the working year
  DataInicial,       // an opening entry dated after some line of the year
  SubcompteBlanc,    // a line with an amount and no subaccount
  ConcepteBlanc,     // a line with an amount and no text
  FacturaLiquidada,  // a new date for an entry whose invoice has settled due items
  Error              // a database failure; nothing was written
};

struct ResultatDesar {
  MotiuDesar Motiu = MotiuDesar::Cap;
  bool ok() const { return Motiu == MotiuDesar::Cap; }
  bool critic() const { return Motiu == MotiuDesar::Error; }
  int32_t Numero = 0;  // the entry's number once saved
  int LiniesDesades = 0;
  QString Titol;     // of the message box
  QString Missatge;  // to show when !ok(); a warning to show when a saved entry has one
};

// Progress of the save over the entry's lines (done, total).
using ProgresDesar = std::function<void(int fet, int total)>;

// The refusal that DesarAssentament would make of the entry, before it
// writes anything; none when it may be saved.
std::optional<ResultatDesar> ComprovarAssentament(const ContextAssentaments& ctx,
                                                  const Assentament& a);

// Checks and saves the entry in one transaction of each database, its
// amounts rounded to the working decimals (ctx.Decimals) first, so that the
// balance check, the stored lines and the posted totals agree: a new
// entry gets the next number of its company, year and series; a stored one
// keeps its number, and its stored lines are first taken out of the monthly
// totals and deleted with their distributions. Every line with an amount is
// written and posted; with cost centres the distributions of its expense and
// income lines are written under new numbers; an invoice entry marks its
// invoice as posted. Any failure leaves both databases as they were.
ResultatDesar DesarAssentament(const ContextAssentaments& ctx, const Assentament& a,
                               const ProgresDesar& progres = {});

// Entry templates, shared by every company.
struct ResultatPatro {
  bool ok = false;
  int32_t Numero = 0;
  QString Error;
};

// The grid lines that a template keeps: those with a full-length subaccount.
QList<LiniaAssentament> liniesDePatro(const QList<LiniaAssentament>& linies, int digits);
// A template with this description exists (compared without regard to case).
bool existeixPatro(QSqlDatabase db, const QString& descripcio);
// Saves `linies` as a new template under the upper-cased description, taking
// out first any template of the same description, in one transaction.
ResultatPatro DesarPatro(QSqlDatabase db, const QString& descripcio,
                         const QList<LiniaAssentament>& linies);
bool ReanomenarPatro(QSqlDatabase db, int32_t numero, const QString& descripcio,
                     QString* error = nullptr);
