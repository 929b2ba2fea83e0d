/*
 * Builds the annual balance sheet and the profit and loss, each with the year beside the one
 * before, and leaves the rows in the "Temporal" table. construir() serves both statements: it
 * reads the journal lines of the two periods, turns each structure line that has an account into a
 * row, and then has CalcularFormulesAnual() add the total rows. The rows are gathered in a
 * FilesAnual and written at the end in one transaction. Account rows must be in place before the
 * totals, which add up the amounts already stored as text. Costats holds what differs between the
 * two statements.
 */
#include "statements/AnualLogica.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "shell/FinestraConfiguracio.h"

namespace statements {

namespace {

using data::consulta;
using data::falla;

// Equality under the same comparison that saldo() searches with, so finding a run and walking it
// agree on which texts match.
bool igual(const QString& a, const QString& b) { return data::compararTextJet(a, b) == 0; }

// An empty code gives a null character, which matches none of the letters tested here.
QChar lletra(const QString& codi) { return codi.isEmpty() ? QChar() : codi.at(0).toUpper(); }

// Splits the structure in two: lines that name an account take their amount from the journal, and
// lines above level 1 without one are totals. Level 1 lines without an account are in neither
// group.
const QString kAmbCompte = QStringLiteral("trim(COALESCE(\"Compte\", '')) <> ''");
const QString kTotal = QStringLiteral("\"Nivell\" > 1 AND trim(COALESCE(\"Compte\", '')) = ''");
const QString kDescendent = QStringLiteral("\"CodiBalanç\" DESC, \"Nivell\" DESC");
const QString kAscendent = QStringLiteral("\"CodiBalanç\"");
const QString kDescendentCodi = QStringLiteral("\"CodiBalanç\" DESC");

bool llegirLinies(const CriterisAnual& c, QSqlDatabase db, const QString& criteri,
                  const QStringList& costats, const QString& ordre,
                  std::vector<LiniaEstructura>* linies, QString* error) {
  QVariantList valors;
  for (const QString& costat : costats) valors << costat;
  return llegirLiniesEstructura(db, c.Abreujat, c.Empresa, criteri, valors, ordre, linies, error);
}

// One year's journal lines of the period, read once in the subaccount order of
// the column's collation; a prefix's lines are found and walked as one run.
class Moviments {
 public:
  // Both dates are included. Lines are appended to linies_, so an object should be filled only
  // once. The values have to be pushed in the order in which their placeholders enter the SQL
  // text.
  bool llegir(const CriterisAnual& c, QSqlDatabase db, const QString& exclos, const QDate& inici,
              const QDate& fi, QString* error) {
    QVariantList valors{c.Empresa, exclos, data::dataSql(inici), data::dataSql(fi)};
    QString sql =
        QStringLiteral(
            "SELECT \"Subcompte\", \"Deure\", \"Haver\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
            "%1 <> ? AND \"Data\" >= ? AND \"Data\" <= ?")
            .arg(data::textCriteri(QStringLiteral("TipusAssentament")));
    if (c.Projecte) {
      sql += data::rangText(QStringLiteral("Projecte"));
      valors << data::valorText(c.ProjectI) << data::valorText(c.ProjectF);
    }
    // Filters only when exactly one of the two is set: special entries alone ask for 1, official
    // ones alone for 0. With both or neither set, all entries are read.
    if (c.Oficial != c.Especial) {
      sql += QStringLiteral(" AND \"Esp\" = ?");
      valors << (c.Especial ? 1 : 0);
    }
    // saldo() does a binary search on this order; with any other it would miss lines.
    sql += QStringLiteral(" ORDER BY \"Subcompte\", \"Data\"");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!consulta(q, sql, valors, error)) return false;
    while (q.next())
      linies_.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return true;
  }

  // Debit minus credit of every line under the prefix.
  double saldo(const QString& prefix) const {
    // Jumps to the first line not below the prefix and adds up while the subaccount begins with
    // it. For prefix "43" over 4200, 4300, 4310 and 4400 it starts at 4300, adds 4310 and stops at
    // 4400. With no match the balance is 0.
    auto it = std::lower_bound(
        linies_.begin(), linies_.end(), prefix,
        [](const Linia& m, const QString& p) { return data::compararTextJet(m.subcompte, p) < 0; });
    double deure = 0, haver = 0;
    for (; it != linies_.end() && igual(it->subcompte.left(prefix.size()), prefix); ++it) {
      deure += it->deure;
      haver += it->haver;
    }
    return deure - haver;
  }

 private:
  struct Linia {
    QString subcompte;
    double deure;
    double haver;
  };
  std::vector<Linia> linies_;
};

// Replaces the whole content of the table, not just the rows of `empresa`. Emptying and filling
// share one transaction, and a failure on the way returns before the commit.
bool escriureTemporal(QSqlDatabase temporal, int32_t empresa, const FilesAnual& files,
                      QString* error) {
  data::Transaccio tr(temporal);
  if (!tr.ok()) return falla(error, tr.error());
  if (!data::executar(temporal, QStringLiteral("DELETE FROM \"Temporal\""), {}, error))
    return false;
  // Prepared once and run again for each row, with the values in the order of the column list.
  QSqlQuery q(temporal);
  if (!q.prepare(QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", "
                                "\"Camp3\", \"Camp4\", \"Camp5\", \"Camp6\", \"Camp7\") "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")))
    return falla(error, q.lastError().text());
  // Every field is text: an empty one is "", never Null.
  auto t = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
  for (const FilaAnual& f : files.files())
    if (!data::executar(q,
                        {empresa, t(f.Camp1), t(f.Camp2), t(f.Camp3), t(f.Camp4), t(f.Camp5),
                         t(f.Camp6), t(f.Camp7)},
                        error))
      return false;
  return tr.commit(error);
}

// The two statements share their frame over different sides.
struct Costats {
  bool balanc;     // the balance sheet, with its result row
  QString exclos;  // entry type left out
  QString deure;   // side that keeps only a debit balance when duplicated
  QString haver;   // side that keeps only a credit balance when duplicated
  QChar negat;     // first letter of the codes printed with the sign turned
};
// Balances are debit minus credit, so a credit of 500 arrives as -500. Under a code beginning with
// P the sign is turned and it prints as 500.
const Costats kBalanc{true, QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("P"),
                      QLatin1Char('P')};
// Reversed pairing: a debit balance counts on the income line, a credit one on
// the expense line.
const Costats kExplotacio{false, QStringLiteral("R"), QStringLiteral("I"), QStringLiteral("D"),
                          QLatin1Char('H')};

// An account marked "S" stands on both sides of the statement but should count on one. In the
// balance sheet, a balance of 300 gives 300 on the "A" line and 0 on the "P" line, and -300 does
// the opposite. Lines without the mark keep their balance whatever its sign.
double duplicat(const LiniaEstructura& l, const Costats& k, double saldo) {
  if (l.Duplicat.trimmed().toUpper() != QLatin1String("S")) return saldo;
  const QString costat = l.ActiuPassiu.trimmed().toUpper();
  if (costat == k.deure && saldo < 0) return 0;
  if (costat == k.haver && saldo > 0) return 0;
  return saldo;
}

bool construir(const CriterisAnual& c, const Costats& k, QSqlDatabase comptabilitat,
               QSqlDatabase anterior, QSqlDatabase temporal, TotalsAnual* totals,
               const Seguiment& s, QString* error) {
  const OcupatGuard ocupat;
  auto estatText = [&s](const QString& text) {
    if (s.estat) s.estat(text);
  };
  estatText(QString());
  // Each period is read once into memory, and every account line below is then answered from there
  // without another query.
  Moviments actual, previ;
  if (!actual.llegir(c, comptabilitat, k.exclos, c.DataI, c.DataF, error)) return false;
  if (!previ.llegir(c, anterior, k.exclos, dataAnyAnterior(c.DataI), dataAnyAnterior(c.DataF),
                    error))
    return false;
  // The balance sheet needs a real `totals`, which it clears here and reads back for the result
  // row. The profit and loss leaves the caller's values alone at this point.
  if (k.balanc) *totals = TotalsAnual();

  const QStringList costats{k.deure, k.haver};
  std::vector<LiniaEstructura> comptes;
  if (!llegirLinies(c, comptabilitat, kAmbCompte, costats, kDescendent, &comptes, error))
    return false;

  FilesAnual files;
  if (!comptes.empty()) {
    estatText(QStringLiteral("Calculant total comptes des dels assentaments ... "));
    const int n = static_cast<int>(comptes.size());
    for (int i = 0; i < n; ++i) {
      if (s.progres) s.progres(i, n - 1);
      const LiniaEstructura& l = comptes[static_cast<size_t>(i)];
      const QString prefix = l.Compte.trimmed();
      // Rounded before the sides and the zero test are looked at, so with two decimals a balance
      // of 0.004 counts as zero.
      const double a = duplicat(l, k, data::arrodonir(actual.saldo(prefix), c.Decimals));
      const double b = duplicat(l, k, data::arrodonir(previ.saldo(prefix), c.Decimals));
      // The balance sheet's result row stands in the place of account 129.
      const bool escriure =
          c.Zeros || ((!k.balanc || prefix != QLatin1String("129")) && (a != 0 || b != 0));
      if (!escriure) continue;
      const QChar lt = lletra(l.CodiBalanc);
      const double signe = lt == k.negat ? -1 : 1;
      // Field order: letter, level, code, text, account, this year's amount, last year's amount.
      // Total rows use the same order with the account left empty.
      files.afegir({QString(lt), QString::number(l.Nivell), l.CodiBalanc,
                    prefix + QStringLiteral(". ") + l.Descripcio, l.Compte,
                    textImport(data::arrodonir(signe * a, c.Decimals), c.Decimals),
                    textImport(data::arrodonir(signe * b, c.Decimals), c.Decimals)});
    }

    std::vector<LiniaEstructura> linies;
    if (k.balanc) {
      // The balance sheet goes in three steps: totals of both sides, the result row from the
      // difference between them, and the liability totals once more so that they can take in that
      // row.
      if (!llegirLinies(c, comptabilitat, kTotal, costats, kAscendent, &linies, error))
        return false;
      estatText(QStringLiteral("Calculant fórmules ... "));
      CalcularFormulesAnual(files, linies, c, totals, s.progres);
      // Assets minus liabilities, for each year. Totals of 1000 and 800 give 200, a profit, which
      // already has the sign it prints with on the liability side.
      files.afegir(
          {QStringLiteral("P"), QStringLiteral("4"), QStringLiteral("PA6"),
           QStringLiteral("129. PERDUES I GUANYS"), QStringLiteral("129"),
           textImport(data::arrodonir(totals->ActiuActual - totals->PassiuActual, c.Decimals),
                      c.Decimals),
           textImport(data::arrodonir(totals->ActiuAnterior - totals->PassiuAnterior, c.Decimals),
                      c.Decimals)});
      if (!llegirLinies(c, comptabilitat, kTotal, {k.haver}, kAscendent, &linies, error))
        return false;
      estatText(QStringLiteral("Calcula el compte de pèrdues i guanys ..."));
      CalcularFormulesAnual(files, linies, c, totals, s.progres);
    } else {
      // Formulas refer to other totals by code, and one not yet calculated adds nothing. Going
      // through the lines first downwards and then twice upwards lets a formula pick up totals
      // that an earlier pass had not reached. Repeating is harmless to the row count, since each
      // pass replaces its own rows.
      if (!llegirLinies(c, comptabilitat, kTotal, costats, kDescendentCodi, &linies, error))
        return false;
      estatText(QStringLiteral("Calculant fórmules ... "));
      CalcularFormulesAnual(files, linies, c, totals, s.progres);
      if (!llegirLinies(c, comptabilitat, kTotal, costats, kAscendent, &linies, error))
        return false;
      estatText(QStringLiteral("Calculant resultats..."));
      CalcularFormulesAnual(files, linies, c, totals, s.progres);
      estatText(QStringLiteral("Preperant llistat..."));
      CalcularFormulesAnual(files, linies, c, totals, s.progres);
    }
    // Only now can the account rows go, because the totals above are added up from them.
    if (!c.Codis) files.esborrarComptes();
  }
  // Also reached when the structure has no account lines; the table is then left empty rather than
  // holding the rows of an earlier statement.
  return escriureTemporal(temporal, c.Empresa, files, error);
}

}  // namespace

QDate dataAnyAnterior(const QDate& data) {
  if (!data.isValid()) return data;
  const QDate primer(data.year() - 1, data.month(), 1);
  // The day is cut to the length of the month, so 29 February 2024 becomes 28 February 2023. An
  // invalid date is returned as it came.
  return QDate(primer.year(), primer.month(), std::min(data.day(), primer.daysInMonth()));
}

// Works out each total line and stores it as a row. A line without a formula adds the account rows
// under its code, and one with a formula combines other totals. Lines are taken in the order
// given, and each result is at once available to the formulas after it.
void CalcularFormulesAnual(FilesAnual& files, const std::vector<LiniaEstructura>& linies,
                           const CriterisAnual& c, TotalsAnual* totals,
                           const std::function<void(int, int)>& progres) {
  const int n = static_cast<int>(linies.size());
  for (int i = 0; i < n; ++i) {
    if (progres) progres(i, n - 1);
    const LiniaEstructura& l = linies[static_cast<size_t>(i)];
    const QString& codi = l.CodiBalanc;
    const bool formula = !l.Formula.trimmed().isEmpty();
    double s6 = 0, s7 = 0;
    if (!formula) {
      // The account rows under the heading, whatever their depth; totals in
      // between are skipped.
      const std::vector<FilaAnual>& fs = files.files();
      for (size_t k = files.primera(codi), fi = files.finalDescendents(codi); k < fi; ++k) {
        const FilaAnual& f = fs[k];
        if (f.esCompte()) {
          // Reads the amounts back from their text, already rounded and with the sign turned, so a
          // total matches the figures printed above it. With two decimals, two balances of 10.004
          // print as 10.00 and add up to 20.00, not 20.01.
          s6 += statements::llegirImport(f.Camp6);
          s7 += statements::llegirImport(f.Camp7);
        }
      }
    } else {
      // Terms as written between the operators, read left to right.
      double signe = 1;
      QString terme;
      // Adds the term gathered so far with the operator that came before it. An empty term, as
      // before a leading minus, is passed over, and a code without a total row counts as zero.
      // "A+B-C" with 100, 50 and 30 gives 120.
      auto aplicar = [&] {
        if (terme.isEmpty()) return;
        if (const FilaAnual* f = files.total(terme)) {
          s6 += signe * statements::llegirImport(f->Camp6);
          s7 += signe * statements::llegirImport(f->Camp7);
        }
      };
      for (const QChar ch : l.Formula) {
        if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
          aplicar();
          signe = ch == QLatin1Char('+') ? 1 : -1;
          terme.clear();
        } else {
          terme += ch;
        }
      }
      // The last term has no operator after it to trigger this.
      aplicar();
    }
    s6 = data::arrodonir(s6, c.Decimals);
    s7 = data::arrodonir(s7, c.Decimals);
    const QChar lt = lletra(codi);
    if (formula && (lt == QLatin1Char('D') || lt == QLatin1Char('H'))) {
      // The results of the profit and loss never show below zero, and a run
      // always replaces the total row of the run before.
      s6 = std::max(s6, 0.0);
      s7 = std::max(s7, 0.0);
      files.esborrar(files.total(codi));
    }
    // Kept before the zero test below, so a total whose row ends up hidden still replaces the
    // value from an earlier pass.
    if (totals && codi == QLatin1String("AE")) {
      totals->ActiuActual = s6;
      totals->ActiuAnterior = s7;
    }
    if (totals && codi == QLatin1String("PG")) {
      totals->PassiuActual = s6;
      totals->PassiuAnterior = s7;
    }
    // Looked up after the deletion above, since the pointer refers to a row held inside `files`.
    FilaAnual* anterior = files.total(codi, &l.Descripcio);
    // A total is what this run gives it: a hidden zero takes away the row an
    // earlier run wrote.
    if (s6 == 0 && s7 == 0 && !c.Zeros) {
      files.esborrar(anterior);
      continue;
    }
    const FilaAnual fila{QString(lt),
                         QString::number(l.Nivell),
                         codi,
                         l.Descripcio,
                         QString(),
                         textImport(s6, c.Decimals),
                         textImport(s7, c.Decimals)};
    // Overwriting in place keeps a single row for the total however many passes are made.
    if (anterior)
      *anterior = fila;
    else
      files.afegir(fila);
  }
}

// `totals` must not be null: it is both a working value and a result here.
bool CalcularBalancAnual(const CriterisAnual& c, QSqlDatabase comptabilitat, QSqlDatabase anterior,
                         QSqlDatabase temporal, TotalsAnual* totals, const Seguiment& s,
                         QString* error) {
  return construir(c, kBalanc, comptabilitat, anterior, temporal, totals, s, error);
}

// `totals` may be null here, as it is only handed on to CalcularFormulesAnual(), which tests it.
bool CalcularExplotacioAnual(const CriterisAnual& c, QSqlDatabase comptabilitat,
                             QSqlDatabase anterior, QSqlDatabase temporal, TotalsAnual* totals,
                             const Seguiment& s, QString* error) {
  return construir(c, kExplotacio, comptabilitat, anterior, temporal, totals, s, error);
}

// True as soon as one journal line is dated in the year before `any`: for 2024, from 1 January to
// 31 December 2023, both included.
bool anyAnteriorEnComptabilitat(QSqlDatabase comptabilitat, int any) {
  return data::valor(comptabilitat,
                     QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Data\" >= ? AND "
                                    "\"Data\" <= ? LIMIT 1"),
                     {data::dataSql(QDate(any - 1, 1, 1)), data::dataSql(QDate(any - 1, 12, 31))})
      .isValid();
}

QString camiHistoric(const QString& camiComptabilitat) {
  // The historic database is looked for in the same folder as the accounting one; only the file
  // name changes.
  return QFileInfo(camiComptabilitat).absolutePath() + QLatin1Char('/') + kHistoricComptabilitat;
}

// Values for the report's formulas, keyed by position, each written as name=value. For a working
// year of 2024 the two headings read "EXERCICI 2024" and "EXERCICI 2023". Negreta is 'S' when the
// account rows were kept.
QMap<int, QString> formulesAnual(const CriterisAnual& c, const QString& titol) {
  QMap<int, QString> f;
  f[0] = QStringLiteral("Empresa=") + QString::number(c.Empresa);
  f[1] = QStringLiteral("Titol=") + informes::textFormula(titol);
  f[2] = QStringLiteral("Negreta=") + (c.Codis ? QStringLiteral("'S'") : QStringLiteral("'N'"));
  f[3] = QStringLiteral("Any=") +
         informes::textFormula(QStringLiteral("EXERCICI ") + QString::number(c.AnyTreball));
  f[4] = QStringLiteral("AnyA=") +
         informes::textFormula(QStringLiteral("EXERCICI ") + QString::number(c.AnyTreball - 1));
  return f;
}

}  // namespace statements
