#include "shell/LlistaTaulesLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include "data/BaseDades.h"
#include "data/Esquema.h"

namespace llista {

namespace {

void omplirError(ErrorBD* error, const QSqlError& e, const QString& perDefecte = QString()) {
  if (!error) return;
  error->numero = e.nativeErrorCode();
  error->descripcio = e.text().trimmed();
  if (error->descripcio.isEmpty())
    error->descripcio =
        perDefecte.isEmpty() ? QStringLiteral("Error de la base de dades") : perDefecte;
}

// Prepares `q` with `sql`, binds `valors` and runs it; fills `error` from the
// statement on failure.
bool obrir(QSqlQuery& q, const QString& sql, const QVariantList& valors, ErrorBD* error) {
  q.setForwardOnly(true);
  if (!q.prepare(sql)) {
    omplirError(error, q.lastError());
    return false;
  }
  for (const QVariant& v : valors) q.addBindValue(v);
  if (!q.exec()) {
    omplirError(error, q.lastError());
    return false;
  }
  return true;
}

bool executar(QSqlDatabase db, const QString& sql, const QVariantList& valors, ErrorBD* error) {
  QSqlQuery q(db);
  return obrir(q, sql, valors, error);
}

// Whether the query finds a row; nothing written to `hiHa` on failure.
bool hiHaFiles(QSqlDatabase db, const QString& sql, const QVariantList& valors, bool* hiHa,
               ErrorBD* error) {
  QSqlQuery q(db);
  if (!obrir(q, sql, valors, error)) return false;
  *hiHa = q.next();
  return true;
}

bool comencar(data::Transaccio& t, QSqlDatabase, ErrorBD* error) {
  if (t.ok()) return true;
  if (error) error->descripcio = t.error();
  return false;
}

bool acabar(data::Transaccio& t, ErrorBD* error) {
  QString text;
  if (t.commit(&text)) return true;
  if (error) error->descripcio = text;
  return false;
}

// Runs one statement in a transaction of its own.
bool executarSol(QSqlDatabase db, const QString& sql, const QVariantList& valors, ErrorBD* error) {
  data::Transaccio t(db);
  if (!comencar(t, db, error)) return false;
  return executar(db, sql, valors, error) && acabar(t, error);
}

QStringList taulesAmbEmpresa(QSqlDatabase db, const QStringList& taules) {
  QStringList r;
  for (const QString& t : taules) {
    const QStringList columnes = data::columnesDe(db, t);
    for (const QString& c : columnes) {
      if (c.compare(QLatin1String("Empresa"), Qt::CaseInsensitive) == 0) {
        r << t;
        break;
      }
    }
  }
  return r;
}

bool esborrarDeTaules(QSqlDatabase db, const QStringList& taules, int empresa, ErrorBD* error) {
  for (const QString& t : taules) {
    if (!executar(db, QStringLiteral("DELETE FROM \"%1\" WHERE \"Empresa\" = ?").arg(t), {empresa},
                  error))
      return false;
  }
  return true;
}

}  // namespace

Regla reglaDeTitol(const QString& titol) {
  if (titol == QLatin1String("Departaments")) return Regla::Departaments;
  if (titol == QLatin1String("Projectes")) return Regla::Projectes;
  if (titol == QLatin1String("Patrons")) return Regla::Patrons;
  if (titol == QLatin1String("Empreses")) return Regla::Empreses;
  if (titol == QLatin1String("Centres Cost")) return Regla::CentresCost;
  return Regla::Cap;
}

QString sqlBuscarLlista(const QString& sql) {
  return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS \"Llista\" WHERE 1 = 1");
}

QString refusDepartament(QSqlDatabase db, int empresa, const QString& codi, ErrorBD* error) {
  bool hiHa = false;
  // The department is the first three characters of a project's code.
  if (!hiHaFiles(db,
                 QStringLiteral("SELECT 1 FROM \"Projectes\" WHERE \"Empresa\" = ? AND "
                                "substr(\"Projecte\", 1, 3) = ? COLLATE JET"),
                 {empresa, codi}, &hiHa, error))
    return QString();
  return hiHa ? QString::fromUtf8(
                    "Aquest departament no es pot esborrar perquè hi han projectes "
                    "assignats a ell.")
              : QString();
}

bool esborrarDepartament(QSqlDatabase db, int empresa, const QString& codi, ErrorBD* error) {
  return executarSol(
      db, QStringLiteral("DELETE FROM \"Departaments\" WHERE \"Empresa\" = ? AND \"Codi\" = ?"),
      {empresa, codi}, error);
}

QString refusProjecte(QSqlDatabase db, int empresa, const QString& codi, ErrorBD* error) {
  bool hiHa = false;
  if (!hiHaFiles(
          db, QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"Projecte\" = ?"),
          {empresa, codi}, &hiHa, error))
    return QString();
  return hiHa ? QString::fromUtf8(
                    "Aquest projectet no es pot esborrar perquè hi han apunts "
                    "referenciats a ell.")
              : QString();
}

bool esborrarProjecte(QSqlDatabase db, int empresa, const QString& codi, ErrorBD* error) {
  return executarSol(
      db, QStringLiteral("DELETE FROM \"Projectes\" WHERE \"Empresa\" = ? AND \"Projecte\" = ?"),
      {empresa, codi}, error);
}

bool esborrarPatro(QSqlDatabase db, int patro, ErrorBD* error) {
  return executarSol(db, QStringLiteral("DELETE FROM \"Patrons\" WHERE \"Patro\" = ?"), {patro},
                     error);
}

QString clauEmpresa(QSqlDatabase facturacio, int empresa, ErrorBD* error) {
  QSqlQuery q(facturacio);
  if (!obrir(q, QStringLiteral("SELECT \"Password\" FROM \"Empreses\" WHERE \"Empresa\" = ?"),
             {empresa}, error))
    return QString();
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

bool esborrarEmpresa(QSqlDatabase comptabilitat, QSqlDatabase facturacio, int empresa,
                     ErrorBD* error) {
  // Every table that keeps rows per company, whether or not this system
  // itself writes it: a later company with the same code must start clean.
  const QStringList deComptabilitat = taulesAmbEmpresa(comptabilitat, data::taulesComptabilitat());
  QStringList deFacturacio = taulesAmbEmpresa(facturacio, data::taulesFacturacio());
  deFacturacio.removeAll(QStringLiteral("Empreses"));
  deFacturacio << QStringLiteral("Empreses");

  data::Transaccio tc(comptabilitat);
  if (!comencar(tc, comptabilitat, error)) return false;
  data::Transaccio tf(facturacio);
  if (!comencar(tf, facturacio, error)) return false;
  if (!esborrarDeTaules(comptabilitat, deComptabilitat, empresa, error) ||
      !esborrarDeTaules(facturacio, deFacturacio, empresa, error))
    return false;
  // The company row goes with the second commit: should that one fail, the
  // company is still listed and its deletion can be run again.
  return acabar(tc, error) && acabar(tf, error);
}

bool esborrarCentreCost(QSqlDatabase db, int empresa, const QString& codi, ErrorBD* error) {
  data::Transaccio t(db);
  if (!comencar(t, db, error)) return false;
  // One pass over the journal, before the distributions go: a line loses its
  // number only when none of its distribution rows is of another centre.
  if (!executar(db,
                QStringLiteral(
                    "UPDATE \"Apunts\" SET \"NumeroCC\" = 0 WHERE \"Empresa\" = ? AND "
                    "\"NumeroCC\" IN (SELECT \"NumeroCC\" FROM \"AssCC\" WHERE \"Empresa\" = ? AND "
                    "\"CentreCost\" = ?) AND NOT EXISTS (SELECT 1 FROM \"AssCC\" AS \"Altre\" "
                    "WHERE \"Altre\".\"Empresa\" = ? AND \"Altre\".\"NumeroCC\" = "
                    "\"Apunts\".\"NumeroCC\" AND (\"Altre\".\"CentreCost\" IS NULL OR "
                    "\"Altre\".\"CentreCost\" <> ?))"),
                {empresa, empresa, codi, empresa, codi}, error))
    return false;
  if (!executar(
          db, QStringLiteral("DELETE FROM \"AssCC\" WHERE \"Empresa\" = ? AND \"CentreCost\" = ?"),
          {empresa, codi}, error))
    return false;
  if (!executar(db,
                QStringLiteral(
                    "DELETE FROM \"Centres Cost\" WHERE \"Empresa\" = ? AND \"CentreCost\" = ?"),
                {empresa, codi}, error))
    return false;
  return acabar(t, error);
}

}  // namespace llista
