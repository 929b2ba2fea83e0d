#include "ledger/SumesSaldos.h"

#include <QHash>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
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

// Whether a code moved in the period: only such codes are written.
bool teMoviment(const CriterisBSS& c, double deure, double haver) {
  return noZero(deure, c.Decimals) || noZero(haver, c.Decimals);
}

// Whether a code that moved is written: a zero balance only with "zeros".
bool esMostra(const CriterisBSS& c, double deure, double haver) {
  return c.Zeros || noZero(deure - haver, c.Decimals);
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
class EscriptorTemporal {
 public:
  EscriptorTemporal(const CriterisBSS& c, QSqlDatabase temporal)
      : c_(c),
        db_(temporal),
        tr_(temporal),
        ins_(temporal, QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", "
                                      "\"Camp2\", \"Camp3\", \"Camp4\", \"Camp5\", \"Camp6\", "
                                      "\"Camp7\", \"Camp8\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) {
  }

  bool obrir(QString* error) {
    if (!tr_.ok()) return falla(error, QStringLiteral("No s'ha pogut començar la transacció"));
    if (!data::executar(db_, QStringLiteral("DELETE FROM \"Temporal\""), {}, error)) return false;
    return ins_.ok() || falla(error, ins_.error());
  }

  // `acumulatsBuits`: the stored-columns path leaves the accumulated columns
  // as empty texts when they are not shown; the others write zeros there.
  bool afegir(const QString& codi, const QString& titol, double dp, double hp, double da, double ha,
              bool acumulatsBuits, QString* error) {
    const int d = c_.Decimals;
    if (c_.Acumulats)
      return ins_.executar({c_.Empresa, codi, titol, textImportBSS(dp, d), textImportBSS(hp, d),
                            textImportBSS(dp - hp, d), textImportBSS(da, d), textImportBSS(ha, d),
                            textImportBSS(da - ha, d)},
                           error);
    const QString buit = acumulatsBuits ? QStringLiteral("") : textImportBSS(0, d);
    return ins_.executar({c_.Empresa, codi, titol, textImportBSS(dp, d), textImportBSS(hp, d),
                          textImportBSS(dp - hp, d), buit, buit, buit},
                         error);
  }

  bool acabar(QString* error) { return tr_.commit(error); }

 private:
  const CriterisBSS& c_;
  QSqlDatabase db_;
  data::Transaccio tr_;
  data::Sentencia ins_;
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

// The sums of one subaccount over the journal lines or distributions read,
// in code order.
struct Moviment {
  QString subcompte;
  double dp, hp, da, ha;
};

struct Acumulador {
  QString codi;
  double dp = 0, hp = 0, da = 0, ha = 0;
};

// The control-break pass shared by the journal-lines and cost-centre paths.
bool passarMoviments(const CriterisBSS& c, const std::vector<Moviment>& moviments,
                     QSqlDatabase comptabilitat, QSqlDatabase temporal, TotalsBSS* totals,
                     const ProgresBSS& progres, QString* error) {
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
  EscriptorTemporal esc(c, temporal);
  if (!esc.obrir(error)) return false;
  const int nivellTotal = nivellTotals(c);
  auto buidar = [&](const Acumulador& a, int nivell) {
    if (!teMoviment(c, a.dp, a.hp)) return true;
    if (nivell == nivellTotal) sumar(totals, a.dp, a.hp, a.da, a.ha);
    if (!esMostra(c, a.dp, a.hp)) return true;
    const QString titol = titols.value(a.codi.trimmed(), QStringLiteral("*Inexistent* "));
    return esc.afegir(a.codi, titol, a.dp, a.hp, a.da, a.ha, false, error);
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
        if (!a.codi.isEmpty() && !buidar(a, n)) return false;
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
    if (c.Nivells[static_cast<size_t>(n)] && !a.codi.isEmpty() && !buidar(a, n)) return false;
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
  const QString da = expressio(c, QLatin1Char('D'), 0, l);
  const QString ha = expressio(c, QLatin1Char('H'), 0, l);

  // One read of the year's chart: the rows of the range and of the levels
  // ticked are written, and every 3-digit account adds into its group and
  // subgroup, which hold no postings of their own; the code range does not
  // limit those sums.
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q,
                QStringLiteral("SELECT \"Codi\", trim(\"Codi\"), \"Titol\", %1, %2, %3, %4, "
                               "\"Codi\" >= ? AND \"Codi\" <= ? FROM \"Pla\" "
                               "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ?")
                    .arg(dp, hp, da, ha),
                {c.SubcI, c.SubcF, c.Empresa, c.AnyTreball}, error))
    return false;
  struct Fila {
    QString codi, retallat, titol;
    std::array<double, 4> imports;
    int nivell;
  };
  std::vector<Fila> files;
  QHash<QString, std::array<double, 4>> grups;
  const int mides[] = {1, 2, 3, c.Digits};
  while (q.next()) {
    const QString retallat = q.value(1).toString();
    const std::array<double, 4> imports{q.value(3).toDouble(), q.value(4).toDouble(),
                                        q.value(5).toDouble(), q.value(6).toDouble()};
    if (retallat.size() == 3) {
      for (int n : {1, 2}) {
        std::array<double, 4>& g = grups[retallat.left(n)];
        for (size_t k = 0; k < 4; ++k) g[k] += imports[k];
      }
    }
    if (!q.value(7).toBool()) continue;
    int nivell = 3;
    while (nivell >= 0 &&
           !(c.Nivells[static_cast<size_t>(nivell)] && retallat.size() == mides[nivell]))
      --nivell;
    if (nivell < 0) continue;
    files.push_back({q.value(0).toString(), retallat, q.value(2).toString(), imports, nivell});
  }
  q.finish();

  *totals = TotalsBSS();
  EscriptorTemporal esc(c, temporal);
  if (!esc.obrir(error)) return false;
  const int nivellTotal = nivellTotals(c);
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    if (progres) progres(i + 1, total);
    Fila& r = files[static_cast<size_t>(i)];
    if (r.retallat.size() < 3) r.imports = grups.value(r.retallat, {0, 0, 0, 0});
    const auto [rdp, rhp, rda, rha] = r.imports;
    if (!teMoviment(c, rdp, rhp)) continue;
    if (r.nivell == nivellTotal) sumar(totals, rdp, rhp, rda, rha);
    if (!esMostra(c, rdp, rhp)) continue;
    if (!esc.afegir(r.codi, r.titol, rdp, rhp, rda, rha, true, error)) return false;
  }
  return esc.acabar(error);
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
  return passarMoviments(c, moviments, comptabilitat, temporal, totals, progres, error);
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
  return passarMoviments(c, moviments, comptabilitat, temporal, totals, progres, error);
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
