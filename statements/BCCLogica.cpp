#include "statements/BCCLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"
#include "statements/BalancLogica.h"

namespace statements {

namespace {

using data::falla;

struct Centre {
  QString codi;  // upper case
  double deurePeriode = 0, haverPeriode = 0;
  double deureAcumulat = 0, haverAcumulat = 0;

  // Only a centre that moved in the period is shown; a zero balance only
  // when asked for. Exact on the sums, as the totals are.
  bool mostrar(bool zeros) const {
    return (deurePeriode != 0 || haverPeriode != 0) && (zeros || deurePeriode - haverPeriode != 0);
  }
};

struct NomCentre {
  QString codi, nom;
};

}  // namespace

bool CalcularResum(const CriterisBCC& c, QSqlDatabase comptabilitat, QSqlDatabase temporal,
                   TotalsBCC* totals, const std::function<void(int posicio, int total)>& progres,
                   QString* error) {
  const OcupatGuard ocupat;
  *totals = TotalsBCC();
  if (!c.DataI.isValid() || !c.DataF.isValid())
    return falla(error, QStringLiteral("Data incorrecte."));

  QVariantList valors{c.Empresa,
                      c.SubcI,
                      c.SubcF,
                      data::valorText(c.CCI),
                      data::valorText(c.CCF),
                      data::dataSql(QDate(c.AnyTreball, 1, 1)),
                      data::dataSql(c.DataF)};
  QString sql = QStringLiteral(
                    "SELECT \"CentreCost\", \"Data\", \"Tipus\", \"Import\" FROM \"AssCC\" "
                    "WHERE \"Empresa\" = ? AND \"Subcompte\" >= ? AND \"Subcompte\" <= ?") +
                data::rangText(QStringLiteral("CentreCost")) +
                QStringLiteral(" AND \"Data\" >= ? AND \"Data\" <= ?");
  if (c.Oficial != c.Especial) {
    sql += QStringLiteral(" AND \"Esp\" = ?");
    valors << (c.Especial ? 1 : 0);
  }
  sql += QStringLiteral(" ORDER BY \"CentreCost\", \"Data\"");

  // The walk is read whole first: its count drives the progress bar.
  struct Repartiment {
    QString centre;
    QDate data;
    bool deure;
    double import;
  };
  std::vector<Repartiment> repartiments;
  {
    QSqlQuery q(comptabilitat);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) return falla(error, q.lastError().text());
    if (!data::executar(q, valors, error)) return false;
    while (q.next())
      repartiments.push_back({q.value(0).toString(), data::dataDeSql(q.value(1)),
                              q.value(2).toString() == QLatin1String("D"), q.value(3).toDouble()});
  }

  std::vector<NomCentre> noms;
  {
    QSqlQuery q(comptabilitat);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT \"CentreCost\", \"Nom\" FROM \"Centres Cost\" "
                                  "WHERE \"Empresa\" = ? ORDER BY rowid")))
      return falla(error, q.lastError().text());
    if (!data::executar(q, {c.Empresa}, error)) return false;
    while (q.next()) noms.push_back({q.value(0).toString(), q.value(1).toString()});
  }
  // Codes compare as the table compares them, without regard to case or accents.
  auto nom = [&noms](const QString& codi) {
    for (const NomCentre& n : noms)
      if (data::compararTextJet(n.codi, codi) == 0) return n.nom.isNull() ? QString("") : n.nom;
    return QStringLiteral("*Inexistent* ");
  };

  data::Transaccio tr(temporal);
  if (!tr.ok()) return falla(error, tr.error());
  if (!data::executar(temporal, QStringLiteral("DELETE FROM \"Temporal\""), {}, error))
    return false;
  QSqlQuery ins(temporal);
  if (!ins.prepare(QStringLiteral("INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", "
                                  "\"Camp3\", \"Camp4\", \"Camp5\", \"Camp6\", \"Camp7\", "
                                  "\"Camp8\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")))
    return falla(error, ins.lastError().text());

  TotalsBCC suma;
  auto afegirCentre = [&](const Centre& k) {
    auto t = [&c](double import) { return textImport(import, c.Decimals); };
    const QString buit = QStringLiteral("");
    if (!data::executar(
            ins,
            {c.Empresa, k.codi, nom(k.codi), t(k.deurePeriode), t(k.haverPeriode),
             t(k.deurePeriode - k.haverPeriode), c.Acumulats ? t(k.deureAcumulat) : buit,
             c.Acumulats ? t(k.haverAcumulat) : buit,
             c.Acumulats ? t(k.deureAcumulat - k.haverAcumulat) : buit},
            error))
      return false;
    // The year-to-date totals are kept even when their columns are hidden.
    suma.SumaDP += k.deurePeriode;
    suma.SumaHP += k.haverPeriode;
    suma.SumaDA += k.deureAcumulat;
    suma.SumaHA += k.haverAcumulat;
    return true;
  };

  const int n = static_cast<int>(repartiments.size());
  // A blank code is a centre too: its distributions are in the range and in the totals.
  std::optional<Centre> actual;
  for (int i = 0; i < n; ++i) {
    if (progres) progres(i, n);
    const Repartiment& r = repartiments[static_cast<size_t>(i)];
    const QString codi = r.centre.toUpper();
    if (!actual || codi != actual->codi) {
      if (actual && actual->mostrar(c.Zeros) && !afegirCentre(*actual)) return false;
      actual = Centre{codi};
    }
    if (c.DataI <= r.data) (r.deure ? actual->deurePeriode : actual->haverPeriode) += r.import;
    (r.deure ? actual->deureAcumulat : actual->haverAcumulat) += r.import;
  }
  if (actual && actual->mostrar(c.Zeros) && !afegirCentre(*actual)) return false;
  if (!tr.commit(error)) return false;
  *totals = suma;
  return true;
}

QMap<int, QString> formulesResum(const CriterisBCC& c, const QString& titol,
                                 const TotalsBCC& totals) {
  auto t = [&c](double import) { return informes::textFormula(textImport(import, c.Decimals)); };
  const QString buit = QStringLiteral("''");
  QMap<int, QString> f;
  f[0] = QStringLiteral("Empresa= ") + QString::number(c.Empresa);
  f[1] = QStringLiteral("Titol=") + informes::textFormula(titol);
  f[2] = QStringLiteral("Pagina=1");
  f[3] = QStringLiteral("SumaDP=") + t(totals.SumaDP);
  f[4] = QStringLiteral("SumaHP=") + t(totals.SumaHP);
  f[5] = QStringLiteral("SaldoP=") + t(totals.SumaDP - totals.SumaHP);
  f[6] = QStringLiteral("SumaDA=") + (c.Acumulats ? t(totals.SumaDA) : buit);
  f[7] = QStringLiteral("SumaHA=") + (c.Acumulats ? t(totals.SumaHA) : buit);
  f[8] = QStringLiteral("SaldoA=") + (c.Acumulats ? t(totals.SumaDA - totals.SumaHA) : buit);
  return f;
}

}  // namespace statements
