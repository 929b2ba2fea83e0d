#include "journal/Esborrar.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include "data/BaseDades.h"
#include "journal/EntrarFactura.h"
#include "journal/Saldos.h"

namespace {

struct LiniaEsborrada {
  QString Subcompte;
  QString Tipus;
  QDate Data;
  double Deure = 0;
  double Haver = 0;
  int32_t Factura = 0;
  int32_t NumeroCC = 0;
};

const char kSqlLinies[] =
    "SELECT \"Subcompte\", \"TipusAssentament\", \"Data\", \"Deure\", \"Haver\", \"Factura\", "
    "\"NumeroCC\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"Esp\" = ? AND \"Assentament\" = ? "
    "AND \"AnyTreball\" = ? ORDER BY \"Assentament\", \"Apunt\"";

const char kSqlEsborrarRepartiment[] =
    "DELETE FROM \"AssCC\" WHERE \"Empresa\" = ? AND \"NumeroCC\" = ?";

const char kSqlEsborrarLinies[] =
    "DELETE FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"Assentament\" = ? AND \"Esp\" = ? AND "
    "\"AnyTreball\" = ?";

// The first header of the invoice in the working year and series; the table
// name comes from the two fixed names below, never from input.
const char kSqlDesmarcarFactura[] =
    "UPDATE \"%1\" SET \"Comptabilitzada\" = 0 WHERE rowid = (SELECT rowid FROM \"%1\" WHERE "
    "\"Empresa\" = ? AND \"Factura\" = ? AND \"Data\" >= ? AND \"Data\" <= ? AND \"Esp\" = ? "
    "ORDER BY rowid LIMIT 1)";

ResultatEsborrar fallada(const QString& error) {
  ResultatEsborrar r;
  r.Error = error;
  return r;
}

}  // namespace

ResultatEsborrar EsborrarAssentament(const ContextAssentaments& ctx, int32_t numero, bool oficial,
                                     const ProgresDesar& progres) {
  const bool esp = !oficial;
  QString error;
  data::Transaccio trC(ctx.Comptabilitat);
  if (!trC.ok()) return fallada(trC.error());

  QList<LiniaEsborrada> linies;
  {
    QSqlQuery q(ctx.Comptabilitat);
    q.setForwardOnly(true);
    q.prepare(QString::fromLatin1(kSqlLinies));
    if (!data::executar(q, {ctx.Empresa, esp, numero, ctx.AnyTreball}, &error))
      return fallada(error);
    while (q.next()) {
      LiniaEsborrada l;
      l.Subcompte = q.value(0).toString();
      l.Tipus = q.value(1).toString();
      l.Data = data::dataDeSql(q.value(2));
      l.Deure = q.value(3).toDouble();
      l.Haver = q.value(4).toDouble();
      l.Factura = q.value(5).toInt();
      l.NumeroCC = q.value(6).toInt();
      linies << l;
    }
  }

  ResultatEsborrar r;
  r.Linies = static_cast<int>(linies.size());
  {
    PlaComptes pla(ctx.Comptabilitat, ctx.Empresa, ctx.AnyTreball, ctx.Decimals);
    for (int i = 0; i < linies.size(); ++i) {
      const LiniaEsborrada& l = linies[i];
      // Each line leaves the month it was posted to, which is that of its own
      // stored date, whatever the date box shows now.
      int mes = 0;
      if (l.Tipus != QLatin1String("A")) {
        if (!l.Data.isValid())
          return fallada(QStringLiteral("Línia sense data a l'assentament %1").arg(numero));
        mes = l.Data.month();
      }
      if (!ActualitzarSaldosPla(pla, l.Subcompte, mes, l.Deure, l.Haver, false, oficial, &error))
        return fallada(kErrorActualitzacioPla + QStringLiteral("\n\n") + error);
      if (progres) progres(i, r.Linies);
    }
  }

  if (ctx.AmbCentresCost) {
    QSqlQuery q(ctx.Comptabilitat);
    q.prepare(QString::fromLatin1(kSqlEsborrarRepartiment));
    for (const LiniaEsborrada& l : linies) {
      // Number 0 means the line has no distribution.
      if (!esRepartible(l.Subcompte) || l.NumeroCC == 0) continue;
      if (!data::executar(q, {ctx.Empresa, l.NumeroCC}, &error)) return fallada(error);
    }
  }

  if (!data::executar(ctx.Comptabilitat, QString::fromLatin1(kSqlEsborrarLinies),
                      {ctx.Empresa, numero, esp, ctx.AnyTreball}, &error))
    return fallada(error);

  // Only an invoice entry brings its invoice into the deletion, by its first line.
  std::optional<data::Transaccio> trF;
  if (!linies.isEmpty()) {
    const LiniaEsborrada& primera = linies.first();
    const bool esFactura =
        primera.Tipus == QLatin1String("F") || primera.Tipus == QLatin1String("f");
    const TipusTercer tercer = tipusTercer(primera.Subcompte);
    if (esFactura && primera.Factura > 0 && tercer != TipusTercer::Cap) {
      const QString taula = tercer == TipusTercer::Client
                                ? QStringLiteral("Històric Factures Clients")
                                : QStringLiteral("Històric Factures Proveïdors");
      trF.emplace(ctx.Facturacio);
      if (!trF->ok()) return fallada(trF->error());
      const QVariant inici = data::dataSql(QDate(ctx.AnyTreball, 1, 1));
      const QVariant fi = data::dataSql(QDate(ctx.AnyTreball, 12, 31));
      if (!data::executar(ctx.Facturacio, QString::fromLatin1(kSqlDesmarcarFactura).arg(taula),
                          {ctx.Empresa, primera.Factura, inici, fi, esp}, &error))
        return fallada(error);
    }
  }

  // The two files cannot share one commit; the accounting side goes first, so
  // that a failure there leaves the invoice untouched as well.
  if (!trC.commit(&error)) return fallada(error);
  r.ok = true;
  if (trF && !trF->commit(&error))
    r.Avis = QStringLiteral(
                 "L'assentament s'ha esborrat, però la factura no s'ha pogut marcar com a no "
                 "comptabilitzada.\n\n") +
             error;
  return r;
}

QString textNoEsborrable(const QString& tipus) {
  if (tipus == QLatin1String("T"))
    return QStringLiteral(
        "No es pot esborrar l'assentament de tancament, perquè exixsteix l'assentament "
        "d'obertura del proper any. Per esborrarles dades primer s'hauria d'esborrar "
        "l'assentament inicial del proper any");
  if (tipus == QLatin1String("R"))
    return QStringLiteral(
        "No es pot esborrar l'assentament de regularització, perquè existeix l'assentament de "
        "tancament. Per esborrar les dades primer s'hauria d'esborrar l'assentament de tancament");
  return QStringLiteral(
      "No es poden esborrar les dades perquè ja existeixen els assentaments de regularització o "
      "tancament.");
}

QString preguntaEsborrar(const QString& numero) {
  return QStringLiteral("Segur d'esborrar l'assentament '") + numero.trimmed() +
         QStringLiteral("'?");
}
