#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

// Renumbering and checking the journal lines of one company and year.

// Where a run has got to: the process (0 to 2, -1 none) and its three labels.
struct ProgresRegAss {
  int Proces = -1;
  QString Etapa;  // lbEt
  QString Linia1;
  QString Linia2;
};
using AvisRegAss = std::function<void(const ProgresRegAss&)>;

// The company has lines in the year.
bool hiHaApunts(QSqlDatabase db, int32_t empresa, int16_t any, QString* error = nullptr);

// Process 0: numbers the entries of each series (official, special) from 1
// in the order of date, type and old number, a new entry starting at each
// change of old number, and the lines of each entry from 1 in their old
// order; every column from position 3 on is kept, but an empty type becomes
// the normal type "N". One transaction: a failure leaves every line as it was.
// `senseApunts` is set when the year has no line.
bool ReordenarAssentaments(QSqlDatabase db, int32_t empresa, int16_t any, bool* senseApunts,
                           QString* error = nullptr, const AvisRegAss& avis = {});

// Process 1: the entries whose debits and credits differ, " (n)" for an
// official entry and " (En)" for a special one, by ascending number. The
// difference is judged at three places below the currency's decimals, so a
// difference under a cent counts and a double's leftover does not.
bool BuscarDesquadrats(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                       QStringList* llista, QString* error = nullptr);

// Also in process 1, because an entry changed after the year-end entries
// were written: for each series whose year has a regularisation entry, the
// profit-and-loss subaccounts (codes "6" and above) whose lines of the year,
// the regularisation included, no longer add up to zero; for each series
// whose year has a closing entry, the balance-sheet subaccounts (codes below
// "6") whose lines, the closing included, no longer add up to zero; and,
// when the next year has its opening entry, the subaccounts where that
// opening no longer mirrors the closing. Items as " (code)" or " (Ecode)"
// for the special series, by series and code.
struct TancamentsDesquadrats {
  QStringList Regularitzacio;
  QStringList Tancament;
  QStringList Obertura;
};
bool BuscarTancamentsDesquadrats(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                                 TancamentsDesquadrats* r, QString* error = nullptr);

// Process 2: the subaccounts used by lines with no chart row, "(code) ", and
// the accounts ("(abc) ", once per subaccount) with no heading in the full or
// the abridged balance structure of the company, by the account's three or
// four first characters.
struct Inexistents {
  QStringList Subcomptes;
  QStringList MP;
  QStringList MPAbreujat;
};
bool BuscarInexistents(QSqlDatabase db, int32_t empresa, int16_t any, Inexistents* r,
                       QString* error = nullptr);

// A whole run of the ticked processes, in the order 0, 1, 2.
using ProcessosTriats = std::array<bool, 3>;
struct ResultatRegAss {
  bool ok = true;
  QString Error;
  bool SenseApunts = false;  // the renumbering found no line: nothing else ran
  QStringList Desquadrats;
  TancamentsDesquadrats Tancaments;
  Inexistents Falten;
};
ResultatRegAss ExecutarProcessos(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                                 const ProcessosTriats& processos, const AvisRegAss& avis = {});

// The result boxes' texts, in the order they are shown.
QStringList missatgesResultat(const ResultatRegAss& r);
