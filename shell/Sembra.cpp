#include "shell/Sembra.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>
#include <vector>

#include "data/BaseDades.h"
#include "data/Esquema.h"

namespace {

QString identificador(const QString& nom) {
  return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

void posarError(QString* error, const QString& text) {
  if (error) *error = text;
}

// True when the company already has a row in the table (for the year, when given).
bool teFiles(QSqlDatabase db, const QString& taula, int empresa, const int* any, bool* ok,
             QString* error) {
  QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE \"Empresa\" = ?").arg(identificador(taula));
  QVariantList valors{empresa};
  if (any) {
    sql += QStringLiteral(" AND \"AnyTreball\" = ?");
    valors << *any;
  }
  sql += QStringLiteral(" LIMIT 1");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  *ok = q.prepare(sql) && data::executar(q, valors);
  if (!*ok) posarError(error, q.lastError().text());
  return *ok && q.next();
}

// Inserts the rows with `sql` in one transaction, calling `progres` before
// each. An empty row is passed over, though it counts for the progress.
ResultatSembra inserirFiles(QSqlDatabase db, const QString& sql,
                            const std::vector<QVariantList>& files, const ProgresSembra& progres,
                            QString* error) {
  data::Transaccio t(db);
  if (!t.ok()) {
    posarError(error, t.error());
    return ResultatSembra::Error;
  }
  QSqlQuery ins(db);
  if (!ins.prepare(sql)) {
    posarError(error, ins.lastError().text());
    return ResultatSembra::Error;
  }
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    if (progres) progres(i, total);
    if (files[i].isEmpty()) continue;
    QString e;
    if (!data::executar(ins, files[i], &e)) {
      posarError(error, e);
      return ResultatSembra::Error;
    }
  }
  QString e;
  if (!t.commit(&e)) {
    posarError(error, e);
    return ResultatSembra::Error;
  }
  return ResultatSembra::Sembrat;
}

}  // namespace

QString ajustarCodiPlantilla(const QString& codi, int digits) {
  const QString c = codi.trimmed();
  if (c.size() < 5) return c;
  const bool iva = c.startsWith(QLatin1String("472")) || c.startsWith(QLatin1String("477"));
  if (digits < 7) {
    if (!iva) return c.left(digits);
    const int cua = digits - 3;
    return c.left(3) + (cua > 0 ? c.right(cua) : QString());
  }
  const QString zeros(digits - 7, QLatin1Char('0'));
  if (iva) return c.left(3) + zeros + c.right(4);
  return c + zeros;
}

ResultatSembra sembrarPla(QSqlDatabase db, int empresa, int any, int digits,
                          const ProgresSembra& progres, QString* error) {
  bool ok = false;
  if (teFiles(db, QStringLiteral("Pla"), empresa, &any, &ok, error))
    return ResultatSembra::JaExisteix;
  if (!ok) return ResultatSembra::Error;

  struct Compte {
    QString codi;
    QVariant titol;
  };
  std::vector<Compte> plantilla;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"Codi\", \"Titol\" FROM \"PGCinicial\""))) {
      posarError(error, q.lastError().text());
      return ResultatSembra::Error;
    }
    while (q.next()) plantilla.push_back({q.value(0).toString(), q.value(1)});
  }
  if (plantilla.empty()) return ResultatSembra::Sembrat;

  std::vector<QVariantList> files;
  files.reserve(plantilla.size());
  QSet<QString> fets;
  for (const Compte& c : plantilla) {
    const QString codi = ajustarCodiPlantilla(c.codi, digits);
    // A cut can make two template subaccounts one code: the first one stays.
    if (codi.isEmpty() || fets.contains(codi)) {
      files.emplace_back();
      continue;
    }
    fets.insert(codi);
    files.push_back({empresa, any, codi, c.titol});
  }
  return inserirFiles(db,
                      QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", "
                                     "\"Titol\") VALUES (?, ?, ?, ?)"),
                      files, progres, error);
}

ResultatSembra sembrarEstructura(QSqlDatabase db, int empresa, const QString& taula,
                                 const QString& plantilla, const ProgresSembra& progres,
                                 QString* error) {
  bool ok = false;
  if (teFiles(db, taula, empresa, nullptr, &ok, error)) return ResultatSembra::JaExisteix;
  if (!ok) return ResultatSembra::Error;
  const QStringList columnesPlantilla = data::columnesDe(db, plantilla);
  const QStringList columnesTaula = data::columnesDe(db, taula);
  if (columnesPlantilla.isEmpty() || columnesTaula.size() < columnesPlantilla.size() + 1) {
    posarError(
        error,
        QStringLiteral("Les columnes de %1 no corresponen a les de %2").arg(plantilla, taula));
    return ResultatSembra::Error;
  }

  QStringList selCols, insCols, marques;
  insCols << identificador(columnesTaula.at(0));
  marques << QStringLiteral("?");
  for (qsizetype k = 0; k < columnesPlantilla.size(); ++k) {
    selCols << identificador(columnesPlantilla.at(k));
    insCols << identificador(columnesTaula.at(k + 1));
    marques << QStringLiteral("?");
  }

  std::vector<QVariantList> files;
  {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2")
                    .arg(selCols.join(QStringLiteral(", ")), identificador(plantilla)))) {
      posarError(error, q.lastError().text());
      return ResultatSembra::Error;
    }
    const int n = static_cast<int>(columnesPlantilla.size());
    while (q.next()) {
      QVariantList fila{empresa};
      for (int k = 0; k < n; ++k) fila << q.value(k);
      files.push_back(std::move(fila));
    }
  }
  if (files.empty()) return ResultatSembra::Sembrat;
  return inserirFiles(db,
                      QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(identificador(taula), insCols.join(QStringLiteral(", ")),
                               marques.join(QStringLiteral(", "))),
                      files, progres, error);
}
