#include "invoices/Llibres.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/BaseDades.h"
#include "data/Sentencia.h"
#include "invoices/FacturaLogica.h"
#include "platform/reports/Informe.h"
#include "shell/Estat.h"

namespace invoices {
namespace {

// "##,#0." followed by the working decimals as "0".
QString mascara(double valor, int decimals) { return formatVenciment(valor, decimals); }

// Expense columns by category name, compared exactly; index 7 (Camp12) is the
// amortisation, filled by the asset rows only.
constexpr std::array<const char*, 9> kCategories{"COST DE PERSONAL",
                                                 "COMPRES",
                                                 "ENERGIA I AIGUA",
                                                 "LLOGUERS",
                                                 "TRIBUTS NO ESTATALS",
                                                 "REPARACIONS I CONSERVACIO",
                                                 "INTERESSOS I ASSEGURANCES",
                                                 nullptr,
                                                 "VARIS"};
const QString kInversions = QStringLiteral("INVERSIONS");

const QString kInserir = QStringLiteral(
    "INSERT INTO \"Temporal\" (\"Empresa\", \"Camp1\", \"Camp2\", \"Camp3\", \"Camp4\", \"Camp5\", "
    "\"Camp6\", \"Camp7\", \"Camp8\", \"Camp9\", \"Camp10\", \"Camp11\", \"Camp12\", \"Camp13\", "
    "\"Camp14\", \"Camp15\", \"Camp16\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?)");

struct Proveidor {
  QString nif;
  QString nom;
};

// The suppliers of the company's data, read once: by code, the first row
// stored.
using Proveidors = QHash<QString, Proveidor>;

bool llegirProveidors(int dadesEmpresa, Proveidors* r, QString* error) {
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (!data::consulta(q,
                      QStringLiteral("SELECT \"CodiDeProveïdor\", \"nif\", \"Nom\" FROM "
                                     "\"Proveïdors\" WHERE \"Empresa\" = ? ORDER BY rowid"),
                      {dadesEmpresa}, error))
    return false;
  while (q.next()) {
    if (q.value(0).isNull()) continue;
    const QString codi = q.value(0).toString();
    if (!r->contains(codi)) r->insert(codi, {q.value(1).toString(), q.value(2).toString()});
  }
  return true;
}

Proveidor proveidor(const Proveidors& proveidors, const QVariant& codi) {
  return codi.isNull() ? Proveidor() : proveidors.value(codi.toString());
}

}  // namespace

bool AgruparDespeses(const CriterisLlibre& c, const Progres& progres, QString* error) {
  QSqlDatabase tmp = estat().BDTemporal();
  data::Transaccio t(tmp);
  if (!data::executar(tmp, QStringLiteral("DELETE FROM \"Temporal\""), {}, error)) return false;

  QString sql = QStringLiteral(
      "SELECT \"Data\", \"Factura\", \"Esp\", \"CodiDeProveïdor\", \"BaseImposable1\", "
      "\"BaseImposable2\", \"BaseImposable3\", \"Descompte1\", \"Descompte2\", \"Descompte3\", "
      "\"Concepte1\", \"Concepte2\", \"Concepte3\", \"ImportIVA1\", \"ImportIVA2\", "
      "\"ImportIVA3\", \"ImportReeq1\", \"ImportReeq2\", \"ImportReeq3\", \"ImportRetenció\", "
      "\"TotalFactura\" FROM \"Històric Factures Proveïdors\" WHERE \"Empresa\" = ? AND "
      "\"Data\" >= ? AND \"Data\" <= ?");
  QVariantList valors{c.empresa, data::dataSql(c.inici), data::dataSql(c.fi)};
  if (c.oficial != c.especial) {
    sql += QStringLiteral(" AND \"Esp\" = ?");
    valors << (c.especial ? 1 : 0);
  }
  sql += QStringLiteral(" ORDER BY rowid");
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (!data::consulta(q, sql, valors, error)) return false;
  // Read once, so that the progress knows the count.
  std::vector<QVariantList> factures;
  while (q.next()) {
    QVariantList f;
    f.reserve(21);
    for (int i = 0; i < 21; ++i) f << q.value(i);
    factures.push_back(std::move(f));
  }
  q.finish();
  const int total = static_cast<int>(factures.size());
  Proveidors proveidors;
  if (!llegirProveidors(c.dadesEmpresa, &proveidors, error)) return false;

  data::Sentencia ins(tmp, kInserir);
  if (!ins.ok()) {
    if (error) *error = ins.error();
    return false;
  }
  for (int posicio = 0; posicio < total; ++posicio) {
    if (progres) progres(posicio, total);
    const QVariantList& v = factures[static_cast<size_t>(posicio)];
    QString numero = textPla(v[1].toDouble());
    if (v[2].toBool()) numero.prepend(QStringLiteral("E "));
    const Proveidor p = proveidor(proveidors, v[3]);

    std::array<double, 9> columnes{};
    double inversions = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double import = data::arrodonir(v[4 + k].toDouble() - v[7 + k].toDouble(), c.decimals);
      const QString categoria = v[10 + k].toString();
      if (categoria == kInversions) {
        inversions += import;
        continue;
      }
      for (size_t i = 0; i < kCategories.size(); ++i)
        if (kCategories[i] && categoria == QLatin1String(kCategories[i])) columnes[i] += import;
    }
    double quotes = 0.0;
    for (int i = 13; i <= 18; ++i) quotes += v[i].toDouble();

    QVariantList fila{c.empresa, data::dataDeSql(v[0]).toString(QStringLiteral("dd/MM/yy")), numero,
                      p.nif, p.nom};
    for (size_t i = 0; i < columnes.size(); ++i)
      fila << (kCategories[i] && columnes[i] != 0.0 ? mascara(columnes[i], c.decimals) : QString());
    fila << mascara(quotes, c.decimals) << mascara(v[19].toDouble(), c.decimals)
         << mascara(v[20].toDouble() - inversions, c.decimals);
    if (!ins.executar(fila, error)) return false;
  }
  return t.commit(error);
}

double amortitzacioPeriode(const QDate& data, int anys, double valorCost, double percent,
                           const QDate& inici, const QDate& fi, int decimals) {
  const int y1 = inici.year();
  const int y2 = fi.year();
  if (!data.isValid() || data.year() + anys < y1 || data.year() > y2) return 0.0;
  // The days the asset is held, its first and the period's last included, at
  // the year's amount over the year's days: a whole year gives the annual
  // amount. Rounded once, at the end.
  const double anual = valorCost * percent / 100.0;
  const QDate primer = data.year() == y1 ? std::max(data, inici) : QDate(y1, 1, 1);
  qint64 dies = primer.daysTo(fi) + 1;
  // Bought after the end of the period: nothing of it falls in the period.
  if (dies < 0) dies = 0;
  return data::arrodonir(anual * static_cast<double>(dies) / QDate(y1, 1, 1).daysInYear(),
                         decimals);
}

bool CalcularInversions(const CriterisLlibre& c, const Progres& progres, QString* error) {
  QSqlQuery q(estat().BDFacturacio());
  if (!data::consulta(
          q,
          QStringLiteral("SELECT \"Data\", \"Anys\", \"Valor Cost\", "
                         "\"%Amortització\", \"Factura\", \"CodiDeProveïdor\" FROM "
                         "\"Amortitzacions\" WHERE \"Empresa\" = ? ORDER BY \"Data\", rowid"),
          {c.empresa}, error))
    return false;
  int total = 0;
  while (q.next()) ++total;

  Proveidors proveidors;
  if (!llegirProveidors(c.dadesEmpresa, &proveidors, error)) return false;

  QSqlDatabase tmp = estat().BDTemporal();
  data::Transaccio t(tmp);
  data::Sentencia ins(tmp, kInserir);
  if (!ins.ok()) {
    if (error) *error = ins.error();
    return false;
  }
  int posicio = 0;
  for (bool hi = q.first(); hi; hi = q.next(), ++posicio) {
    if (progres) progres(posicio, total);
    const QDate d = data::dataDeSql(q.value(0));
    const double amort = amortitzacioPeriode(d, q.value(1).toInt(), q.value(2).toDouble(),
                                             q.value(3).toDouble(), c.inici, c.fi, c.decimals);
    if (amort == 0.0) continue;
    const Proveidor p = proveidor(proveidors, q.value(5));
    const QString factura =
        q.value(4).toString() + u'/' + QString::number(d.year() % 100).rightJustified(2, u'0');
    QVariantList fila{c.empresa, c.textFi, factura, p.nif, p.nom};
    for (int i = 5; i <= 11; ++i) fila << QString();
    fila << mascara(amort, c.decimals) << QString() << mascara(0.0, c.decimals)
         << mascara(0.0, c.decimals) << mascara(amort, c.decimals);
    if (!ins.executar(fila, error)) return false;
  }
  return t.commit(error);
}

QString formulaNegre(bool oficial, bool especial) {
  if (oficial && !especial) return QStringLiteral("Negre=1");
  if (especial && !oficial) return QStringLiteral("Negre=2");
  return QStringLiteral("Negre=3");
}

QString formulaData(const QString& nom, const QDate& d) {
  return QStringLiteral("%1= date(%2,%3,%4)").arg(nom).arg(d.year()).arg(d.month()).arg(d.day());
}

QMap<int, QString> formulesIngressos(const CriterisLlibre& c) {
  QMap<int, QString> f;
  for (int i = 1; i <= 10; ++i) f[i] = QString();
  f[0] = QStringLiteral("Empresa=") + QString::number(c.empresa);
  f[1] = formulaData(QStringLiteral("DataInici"), c.inici);
  f[2] = formulaData(QStringLiteral("DataFinal"), c.fi);
  f[3] = QStringLiteral("Titol=") + informes::textFormula(c.titol);
  f[4] = QStringLiteral("TipusMoneda=") + informes::textFormula(c.moneda);
  f[5] = formulaNegre(c.oficial, c.especial);
  return f;
}

QMap<int, QString> formulesDespeses(const CriterisLlibre& c) {
  QMap<int, QString> f;
  for (int i = 1; i <= 10; ++i) f[i] = QString();
  f[0] = QStringLiteral("Empresa=") + QString::number(c.empresa);
  f[1] = QStringLiteral("Titol=") + informes::textFormula(c.titol);
  return f;
}

}  // namespace invoices
