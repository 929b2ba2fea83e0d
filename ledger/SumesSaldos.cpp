#include "ledger/SumesSaldos.h"

#include <QHash>
#include <QPrinterInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <vector>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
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

// Whether a row of these period amounts is written.
bool esMostra(const CriterisBSS& c, double deure, double haver) {
  return (noZero(deure, c.Decimals) || noZero(haver, c.Decimals)) &&
         (c.Zeros || noZero(deure - haver, c.Decimals));
}

// Writes the rows of one computation: empties Temporal, appends, commits.
class EscriptorTemporal {
 public:
  EscriptorTemporal(const CriterisBSS& c, QSqlDatabase temporal, TotalsBSS* totals)
      : c_(c), db_(temporal), tr_(temporal), q_(temporal), totals_(totals) {}

  bool obrir(QString* error) {
    *totals_ = TotalsBSS();
    if (!tr_.ok()) return falla(error, QStringLiteral("No s'ha pogut començar la transacció"));
    if (!data::executar(db_, QStringLiteral("DELETE FROM \"Temporal\""), {}, error)) return false;
    return q_.prepare(QStringLiteral(
               "INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", \"Camp3\", "
               "\"Camp4\", \"Camp5\", \"Camp6\", \"Camp7\", \"Camp8\") "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) ||
           falla(error, q_.lastError().text());
  }

  // `acumulatsBuits`: the stored-columns path leaves the accumulated columns
  // as empty texts when they are not shown; the others write zeros there.
  bool afegir(const QString& codi, const QString& titol, double dp, double hp, double da, double ha,
              bool acumulatsBuits, QString* error) {
    const int d = c_.Decimals;
    QVariantList v{c_.Empresa,
                   codi,
                   titol,
                   textImportBSS(dp, d),
                   textImportBSS(hp, d),
                   textImportBSS(dp - hp, d)};
    if (c_.Acumulats)
      v << textImportBSS(da, d) << textImportBSS(ha, d) << textImportBSS(da - ha, d);
    else if (acumulatsBuits)
      v << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
    else
      v << textImportBSS(0, d) << textImportBSS(0, d) << textImportBSS(0, d);
    if (!data::executar(q_, v, error)) return false;
    totals_->SumaDeureP += dp;
    totals_->SumaHaverP += hp;
    totals_->SumaDeureA += da;
    totals_->SumaHaverA += ha;
    return true;
  }

  bool acabar(QString* error) { return tr_.commit(error); }

 private:
  const CriterisBSS& c_;
  QSqlDatabase db_;
  data::Transaccio tr_;
  QSqlQuery q_;
  TotalsBSS* totals_;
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

// One line of the journal or of a distribution, as the control breaks read it.
struct Moviment {
  QString subcompte;
  QString data;  // ISO
  double deure;
  double haver;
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
  EscriptorTemporal esc(c, temporal, totals);
  if (!esc.obrir(error)) return false;
  auto buidar = [&](Acumulador& a) {
    if (!esMostra(c, a.dp, a.hp)) return true;
    const QString titol = titols.value(a.codi.trimmed(), QStringLiteral("*Inexistent* "));
    return esc.afegir(a.codi, titol, a.dp, a.hp, a.da, a.ha, false, error);
  };
  const QString inici = c.DataI.toString(Qt::ISODate);
  std::array<Acumulador, 4> nivells;
  const int total = static_cast<int>(moviments.size());
  for (int i = 0; i < total; ++i) {
    if (progres) progres(i + 1, total);
    const Moviment& m = moviments[static_cast<size_t>(i)];
    const bool periode = m.data >= inici;
    for (int n = 0; n < 4; ++n) {
      if (!c.Nivells[static_cast<size_t>(n)]) continue;
      Acumulador& a = nivells[static_cast<size_t>(n)];
      const QString clau = n < 3 ? m.subcompte.left(n + 1) : m.subcompte;
      if (clau != a.codi) {
        if (!a.codi.isEmpty() && !buidar(a)) return false;
        a = Acumulador();
        a.codi = clau;
      }
      if (periode) {
        a.dp += m.deure;
        a.hp += m.haver;
      }
      a.da += m.deure;
      a.ha += m.haver;
    }
  }
  for (int n = 0; n < 4; ++n) {
    Acumulador& a = nivells[static_cast<size_t>(n)];
    if (c.Nivells[static_cast<size_t>(n)] && !a.codi.isEmpty() && !buidar(a)) return false;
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
  return masters::formatMascara(import, mascaraBSS(decimals));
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

  QVariantList valors{c.Empresa, c.AnyTreball, c.SubcI, c.SubcF};
  QStringList longituds;
  const int mides[] = {1, 2, 3, c.Digits};
  for (size_t n = 0; n < 4; ++n) {
    if (!c.Nivells[n]) continue;
    longituds << QStringLiteral("?");
    valors << mides[n];
  }
  if (longituds.isEmpty()) longituds << QStringLiteral("NULL");
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q,
                QStringLiteral("SELECT \"Codi\", \"Titol\", %1, %2, %3, %4 FROM \"Pla\" "
                               "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Codi\" "
                               ">= ? AND \"Codi\" <= ? AND length(trim(\"Codi\")) IN (%5)")
                    .arg(dp, hp, da, ha, longituds.join(QStringLiteral(", "))),
                valors, error))
    return false;
  struct Fila {
    QString codi, titol;
    double dp, hp, da, ha;
  };
  std::vector<Fila> files;
  while (q.next())
    files.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                     q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble()});
  q.finish();

  // Groups and subgroups hold no postings: they add up their 3-digit accounts.
  QSqlQuery grup(comptabilitat);
  grup.setForwardOnly(true);
  if (!grup.prepare(
          QStringLiteral("SELECT SUM(%1), SUM(%2), SUM(%3), SUM(%4) FROM \"Pla\" "
                         "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND "
                         "length(trim(\"Codi\")) = 3 AND substr(trim(\"Codi\"), 1, ?) = ? "
                         "GROUP BY substr(trim(\"Codi\"), 1, ?)")
              .arg(dp, hp, da, ha)))
    return falla(error, grup.lastError().text());

  EscriptorTemporal esc(c, temporal, totals);
  if (!esc.obrir(error)) return false;
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    if (progres) progres(i + 1, total);
    Fila& r = files[static_cast<size_t>(i)];
    const QString codi = r.codi.trimmed();
    if (codi.size() < 3) {
      const int n = static_cast<int>(codi.size());
      if (!data::executar(grup, {c.Empresa, c.AnyTreball, n, codi, n}, error)) return false;
      if (grup.next()) {
        r.dp = grup.value(0).toDouble();
        r.hp = grup.value(1).toDouble();
        r.da = grup.value(2).toDouble();
        r.ha = grup.value(3).toDouble();
      } else {
        r.dp = r.hp = r.da = r.ha = 0;
      }
      grup.finish();
    }
    if (!esMostra(c, r.dp, r.hp)) continue;
    if (!esc.afegir(r.codi, r.titol, r.dp, r.hp, r.da, r.ha, true, error)) return false;
  }
  return esc.acabar(error);
}

bool CalcularBSSApunts(const CriterisBSS& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                       TotalsBSS* totals, const ProgresBSS& progres, QString* error) {
  const OcupatGuard ocupat;
  QVariantList valors{c.Empresa, c.SubcI, c.SubcF, data::dataSql(QDate(c.AnyTreball, 1, 1)),
                      data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
      "SELECT \"Subcompte\", \"Data\", \"Deure\", \"Haver\" FROM \"Apunts\" WHERE \"Empresa\" = ? "
      "AND \"Subcompte\" >= ? AND \"Subcompte\" <= ? AND \"Data\" >= ? AND \"Data\" <= ?");
  if (c.Projecte) {
    sql += data::rangText(QStringLiteral("Projecte"));
    valors << data::valorText(c.ProjectI) << data::valorText(c.ProjectF);
  }
  sql += criteriSerie(c, &valors);
  sql += QStringLiteral(" ORDER BY \"Subcompte\", \"Data\"");
  QSqlQuery q(comptabilitat);
  q.setForwardOnly(true);
  if (!consulta(q, sql, valors, error)) return false;
  std::vector<Moviment> moviments;
  while (q.next())
    moviments.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                         q.value(3).toDouble()});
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
  std::vector<Moviment> moviments;
  while (q.next()) {
    const double import = q.value(3).toDouble();
    const bool deure = q.value(2).toString() == QLatin1String("D");
    moviments.push_back(
        {q.value(0).toString(), q.value(1).toString(), deure ? import : 0, deure ? 0 : import});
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

QMap<int, QString> formulesBSS(const CriterisBSS& c, TotalsBSS& t, const QString& titol,
                               const QString& pagina) {
  int n = 0;
  for (bool b : c.Nivells) n += b ? 1 : 0;
  if (n > 0) {
    t.SumaDeureP /= n;
    t.SumaHaverP /= n;
    t.SumaDeureA /= n;
    t.SumaHaverA /= n;
  }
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
