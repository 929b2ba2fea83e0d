#include "ledger/SumesSaldos.h"

#include <QHash>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "data/Sentencia.h"
#include "masters/Context.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace ledger {

namespace {

using data::falla;

// Prepares and runs a forward-only read.
bool consulta(QSqlQuery& q, const QString& sql, const QVariantList& valors, QString* error) {
  q.setForwardOnly(true);
  return data::consulta(q, sql, valors, error);
}

bool noZero(double import, int decimals) { return data::arrodonir(import, decimals) != 0.0; }

// Whether a code has amounts to list: it moved in the period or, with the
// accumulated columns shown, from the opening to the period's end.
bool teMoviment(const CriterisBSS& c, double dp, double hp, double da, double ha) {
  const int d = c.Decimals;
  return noZero(dp, d) || noZero(hp, d) || (c.Acumulats && (noZero(da, d) || noZero(ha, d)));
}

// Whether a code with amounts is written: a zero balance, in every column
// shown, only with "zeros".
bool esMostra(const CriterisBSS& c, double dp, double hp, double da, double ha) {
  const int d = c.Decimals;
  return c.Zeros || noZero(dp - hp, d) || (c.Acumulats && noZero(da - ha, d));
}

// The finest level ticked (3 = subaccounts): the totals of the books are
// taken from its rows, whichever rows are shown.
int nivellTotals(const CriterisBSS& c) {
  for (int n = 3; n > 0; --n)
    if (c.Nivells[static_cast<size_t>(n)]) return n;
  return 0;
}

void sumar(TotalsBSS* t, double dp, double hp, double da, double ha) {
  t->SumaDeureP += dp;
  t->SumaHaverP += hp;
  t->SumaDeureA += da;
  t->SumaHaverA += ha;
}

// Writes the rows of one computation: empties Temporal, appends, commits.
// Rows go in groups of kLot, one statement a group.
class EscriptorTemporal {
 public:
  EscriptorTemporal(const CriterisBSS& c, QSqlDatabase temporal)
      : c_(c), db_(temporal), tr_(temporal), lot_(temporal, sql(kLot)), una_(temporal, sql(1)) {
    valors_.reserve(kLot * kCamps);
  }

  bool obrir(QString* error) {
    if (!tr_.ok()) return falla(error, QStringLiteral("No s'ha pogut començar la transacció"));
    if (!data::executar(db_, QStringLiteral("DELETE FROM \"Temporal\""), {}, error)) return false;
    if (!lot_.ok()) return falla(error, lot_.error());
    return una_.ok() || falla(error, una_.error());
  }

  // `acumulatsBuits`: the stored-columns path leaves the accumulated columns
  // as empty texts when they are not shown; the others write zeros there.
  bool afegir(const QString& codi, const QString& titol, double dp, double hp, double da, double ha,
              bool acumulatsBuits, QString* error) {
    const int d = c_.Decimals;
    const QString tdp = textImportBSS(dp, d), thp = textImportBSS(hp, d),
                  tsp = textImportBSS(dp - hp, d);
    valors_ << c_.Empresa << codi << titol << tdp << thp << tsp;
    if (c_.Acumulats) {
      // From 1 January the period and accumulated sums are the same numbers.
      if (da == dp && ha == hp)
        valors_ << tdp << thp << tsp;
      else
        valors_ << textImportBSS(da, d) << textImportBSS(ha, d) << textImportBSS(da - ha, d);
    } else {
      const QString buit = acumulatsBuits ? QStringLiteral("") : textImportBSS(0, d);
      valors_ << buit << buit << buit;
    }
    if (valors_.size() < kLot * kCamps) return true;
    const bool ok = lot_.executar(valors_, error);
    valors_.clear();
    return ok;
  }

  bool acabar(QString* error) {
    for (qsizetype i = 0; i < valors_.size(); i += kCamps)
      if (!una_.executar(valors_.mid(i, kCamps), error)) return false;
    valors_.clear();
    return tr_.commit(error);
  }

 private:
  static constexpr int kCamps = 9, kLot = 64;
  static QString sql(int files) {
    QStringList grups;
    for (int i = 0; i < files; ++i) grups << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?)");
    return QStringLiteral(
               "INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", "
               "\"Camp3\", \"Camp4\", \"Camp5\", \"Camp6\", \"Camp7\", "
               "\"Camp8\") VALUES ") +
           grups.join(QStringLiteral(", "));
  }

  const CriterisBSS& c_;
  QSqlDatabase db_;
  data::Transaccio tr_;
  data::Sentencia lot_, una_;
  QVariantList valors_;
};

QString sufix(int mes) {
  return mes == 0 ? QStringLiteral("OB") : QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

// Sum of the debit ("D") or credit ("H") columns of months f to l, of the
// series ticked; the column names are ours, never typed.
QString expressio(const CriterisBSS& c, QChar costat, int f, int l) {
  QStringList termes;
  for (int m = f; m <= l; ++m) {
    if (c.Oficial) termes << QStringLiteral("COALESCE(\"S%1%2\", 0)").arg(costat).arg(sufix(m));
    if (c.Especial) termes << QStringLiteral("COALESCE(\"N%1%2\", 0)").arg(costat).arg(sufix(m));
  }
  return termes.isEmpty() ? QStringLiteral("0") : termes.join(QStringLiteral(" + "));
}

void mesosPeriode(const CriterisBSS& c, int* f, int* l) {
  switch (c.Tipus) {
    case kTrimestres: {
      const qsizetype q = nomsTrimestres().indexOf(c.Llista);
      static const int inici[] = {0, 4, 7, 10}, fi[] = {3, 6, 9, 12};
      *f = q < 0 ? 0 : inici[q];
      *l = q < 0 ? 0 : fi[q];
      return;
    }
    case kMesos:
      if (c.PosicioLlista < 0) {
        *f = *l = 0;
      } else if (c.PosicioLlista == 0) {
        *f = 0;
        *l = 1;
      } else {
        *f = *l = c.PosicioLlista + 1;
      }
      return;
    default:
      *f = 0;
      *l = 12;
  }
}

QString criteriSerie(const CriterisBSS& c, QVariantList* valors) {
  if (c.Oficial && !c.Especial) {
    *valors << 0;
    return QStringLiteral(" AND \"Esp\" = ?");
  }
  if (!c.Oficial && c.Especial) {
    *valors << 1;
    return QStringLiteral(" AND \"Esp\" = ?");
  }
  return QString();
}

// The sums of one subaccount over the chart rows, journal lines or
// distributions read, in code order.
struct Moviment {
  QString subcompte;
  double dp, hp, da, ha;
};

struct Acumulador {
  QString codi;
  double dp = 0, hp = 0, da = 0, ha = 0;
};

// The control-break pass shared by the three paths: every level is built from
// the subaccounts of the range, so the paths write the same rows, in code
// order. `acumulatsBuits`: see EscriptorTemporal::afegir.
bool passarMoviments(const CriterisBSS& c, const std::vector<Moviment>& moviments,
                     bool acumulatsBuits, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                     TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  QHash<QString, QString> titols;
  {
    QSqlQuery q(comptabilitat);
    q.setForwardOnly(true);
    if (!consulta(
            q,
            QStringLiteral("SELECT \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                           "\"AnyTreball\" = ?"),
            {c.Empresa, c.AnyTreball}, error))
      return false;
    while (q.next()) {
      const QString codi = q.value(0).toString().trimmed();
      if (!titols.contains(codi)) titols.insert(codi, q.value(1).toString());
    }
  }
  *totals = TotalsBSS();
  const int nivellTotal = nivellTotals(c);
  std::vector<Acumulador> escrites;
  auto buidar = [&](const Acumulador& a, int nivell) {
    if (!teMoviment(c, a.dp, a.hp, a.da, a.ha)) return;
    if (nivell == nivellTotal) sumar(totals, a.dp, a.hp, a.da, a.ha);
    if (esMostra(c, a.dp, a.hp, a.da, a.ha)) escrites.push_back(a);
  };
  std::array<Acumulador, 4> nivells;
  const int total = static_cast<int>(moviments.size());
  for (int i = 0; i < total; ++i) {
    if (progres) progres(i + 1, total);
    const Moviment& m = moviments[static_cast<size_t>(i)];
    for (int n = 0; n < 4; ++n) {
      if (!c.Nivells[static_cast<size_t>(n)]) continue;
      Acumulador& a = nivells[static_cast<size_t>(n)];
      const QString clau = n < 3 ? m.subcompte.left(n + 1) : m.subcompte;
      if (clau != a.codi) {
        if (!a.codi.isEmpty()) buidar(a, n);
        a = Acumulador();
        a.codi = clau;
      }
      a.dp += m.dp;
      a.hp += m.hp;
      a.da += m.da;
      a.ha += m.ha;
    }
  }
  for (int n = 0; n < 4; ++n) {
    const Acumulador& a = nivells[static_cast<size_t>(n)];
    if (c.Nivells[static_cast<size_t>(n)] && !a.codi.isEmpty()) buidar(a, n);
  }
  // A level's row closes after the rows below it: written in code order.
  std::stable_sort(escrites.begin(), escrites.end(),
                   [](const Acumulador& a, const Acumulador& b) { return a.codi < b.codi; });
  EscriptorTemporal esc(c, temporal);
  if (!esc.obrir(error)) return false;
  for (const Acumulador& a : escrites) {
    const QString titol = titols.value(a.codi.trimmed(), QStringLiteral("*Inexistent* "));
    if (!esc.afegir(a.codi, titol, a.dp, a.hp, a.da, a.ha, acumulatsBuits, error)) return false;
  }
  return esc.acabar(error);
}

}  // namespace

CamiBSS triarCami(const CriterisBSS& c) {
  if (c.CentresCost) return CamiBSS::CentresCost;
  if (c.Projecte || c.Tipus == kDates) return CamiBSS::Apunts;
  return CamiBSS::Saldos;
}

QString mascaraBSS(int decimals) {
  return QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
}

QString textImportBSS(double import, int decimals) {
  return masters::formatImport(import, decimals);
}

bool CalcularBSSSaldos(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  const OcupatGuard ocupat;
  int f = 0, l = 12;
  mesosPeriode(c, &f, &l);
  const QString dp = expressio(c, QLatin1Char('D'), f, l);
  const QString hp = expressio(c, QLatin1Char('H'), f, l);
  // A period from the opening is its own accumulation: summed once.
  const bool desDeObertura = f == 0;
  const QString da = desDeObertura ? QStringLiteral("0") : expressio(c, QLatin1Char('D'), 0, l);
  const QString ha = desDeObertura ? QStringLiteral("0") : expressio(c, QLatin1Char('H'), 0, l);

  // The subaccount rows of the range, with their posted totals: the accounts
  // and groups above them are their sums, as the other paths build them.
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q,
                QStringLiteral("SELECT \"Codi\", %1, %2, %3, %4 FROM \"Pla\" "
                               "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND "
                               "length(trim(\"Codi\")) = ? AND \"Codi\" >= ? AND \"Codi\" <= ? "
                               "ORDER BY \"Codi\"")
                    .arg(dp, hp, da, ha),
                {c.Empresa, c.AnyTreball, c.Digits, c.SubcI, c.SubcF}, error))
    return false;
  std::vector<Moviment> moviments;
  while (q.next()) {
    const double rdp = q.value(1).toDouble(), rhp = q.value(2).toDouble();
    moviments.push_back({q.value(0).toString(), rdp, rhp,
                         desDeObertura ? rdp : q.value(3).toDouble(),
                         desDeObertura ? rhp : q.value(4).toDouble()});
  }
  q.finish();
  return passarMoviments(c, moviments, true, comptabilitat, temporal, totals, progres, error);
}

bool CalcularBSSApunts(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  const OcupatGuard ocupat;
  // Each subaccount's sums in one row: the period from teDataI, the
  // accumulated amounts from 1 January.
  const QString inici = c.DataI.toString(Qt::ISODate);
  QVariantList valors{inici,
                      inici,
                      c.Empresa,
                      c.SubcI,
                      c.SubcF,
                      data::dataSql(QDate(c.AnyTreball, 1, 1)),
                      data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
      "SELECT \"Subcompte\", SUM(CASE WHEN \"Data\" >= ? THEN \"Deure\" ELSE 0 END), "
      "SUM(CASE WHEN \"Data\" >= ? THEN \"Haver\" ELSE 0 END), SUM(\"Deure\"), SUM(\"Haver\") "
      "FROM \"Apunts\" WHERE \"Empresa\" = ? "
      "AND \"Subcompte\" >= ? AND \"Subcompte\" <= ? AND \"Data\" >= ? AND \"Data\" <= ?");
  if (c.Projecte) {
    sql += data::rangText(QStringLiteral("Projecte"));
    valors << data::valorText(c.ProjectI) << data::valorText(c.ProjectF);
  }
  sql += criteriSerie(c, &valors);
  sql += QStringLiteral(" GROUP BY \"Subcompte\" ORDER BY \"Subcompte\"");
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q, sql, valors, error)) return false;
  std::vector<Moviment> moviments;
  while (q.next())
    moviments.push_back({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toDouble(), q.value(4).toDouble()});
  q.finish();
  return passarMoviments(c, moviments, false, comptabilitat, temporal, totals, progres, error);
}

bool CalcularBSSCentresCost(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                            TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  const OcupatGuard ocupat;
  QVariantList valors{c.Empresa, c.SubcI, c.SubcF, data::dataSql(QDate(c.AnyTreball, 1, 1)),
                      data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
      "SELECT \"Subcompte\", \"Data\", \"Tipus\", \"Import\" FROM \"AssCC\" WHERE \"Empresa\" = ? "
      "AND \"Subcompte\" >= ? AND \"Subcompte\" <= ? AND \"Data\" >= ? AND \"Data\" <= ?");
  sql += data::rangText(QStringLiteral("CentreCost"));
  valors << data::valorText(c.CCI) << data::valorText(c.CCF);
  sql += criteriSerie(c, &valors);
  sql += QStringLiteral(" ORDER BY \"Subcompte\", \"Data\"");
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q, sql, valors, error)) return false;
  // The distributions of one subaccount fold into one row of sums.
  const QString inici = c.DataI.toString(Qt::ISODate);
  std::vector<Moviment> moviments;
  while (q.next()) {
    const QString subcompte = q.value(0).toString();
    if (moviments.empty() || moviments.back().subcompte != subcompte)
      moviments.push_back({subcompte, 0, 0, 0, 0});
    Moviment& m = moviments.back();
    const double import = q.value(3).toDouble();
    const bool deure = q.value(2).toString() == QLatin1String("D");
    if (q.value(1).toString() >= inici) (deure ? m.dp : m.hp) += import;
    (deure ? m.da : m.ha) += import;
  }
  q.finish();
  return passarMoviments(c, moviments, false, comptabilitat, temporal, totals, progres, error);
}

bool CalcularBSS(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                 TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  switch (triarCami(c)) {
    case CamiBSS::CentresCost:
      return CalcularBSSCentresCost(c, comptabilitat, temporal, totals, progres, error);
    case CamiBSS::Apunts:
      return CalcularBSSApunts(c, comptabilitat, temporal, totals, progres, error);
    case CamiBSS::Saldos:
      break;
  }
  return CalcularBSSSaldos(c, comptabilitat, temporal, totals, progres, error);
}

QMap<int, QString> formulesBSS(const CriterisBSS& c, const TotalsBSS& t, const QString& titol,
                               const QString& pagina) {
  auto import = [&c](double v) { return informes::textFormula(textImportBSS(v, c.Decimals)); };
  // A page box that holds no page number starts at page 1.
  bool ok = false;
  const int primera = pagina.trimmed().toInt(&ok);
  QMap<int, QString> f;
  f[0] = QStringLiteral("Empresa=") + QString::number(c.Empresa);
  f[1] = QStringLiteral("Titol=") + informes::textFormula(titol);
  f[2] = QStringLiteral("Pagina=") + QString::number(ok && primera > 0 ? primera : 1);
  f[3] = QStringLiteral("SumaDP=") + import(t.SumaDeureP);
  f[4] = QStringLiteral("SumaHP=") + import(t.SumaHaverP);
  f[5] = QStringLiteral("SaldoP=") + import(t.SumaDeureP - t.SumaHaverP);
  f[6] = QStringLiteral("SumaDA=") + (c.Acumulats ? import(t.SumaDeureA) : QStringLiteral("''"));
  f[7] = QStringLiteral("SumaHA=") + (c.Acumulats ? import(t.SumaHaverA) : QStringLiteral("''"));
  f[8] = QStringLiteral("SaldoA=") +
         (c.Acumulats ? import(t.SumaDeureA - t.SumaHaverA) : QStringLiteral("''"));
  f[9] =
      QStringLiteral("Negreta=") + (c.Nivells[3] ? QStringLiteral("'S'") : QStringLiteral("'N'"));
  if (c.CentresCost)
    f[10] = QStringLiteral("llistat='BALANÇ DE SUMES I SALDOS PER CENTRES DE COST'");
  return f;
}

QString impressoraInstallada(const QString& text) {
  const QString buscat = text.trimmed();
  for (const QString& nom : QPrinterInfo::availablePrinterNames())
    if (nom.trimmed() == buscat) return nom;
  return QString();
}

}  // namespace ledger
