#include "data/Plantilles.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include "data/BaseDades.h"
#include "data/Csv.h"
#include "data/Esquema.h"

namespace data {

namespace {

struct Plantilla {
  const char* taula;
  const char* recurs;
};

const Plantilla kComptabilitat[] = {
    {"PGCinicial", ":/plantilles/PGCinicial.csv"},
    {"MPInicial", ":/plantilles/MPInicial.csv"},
    {"MPAbreujatInicial", ":/plantilles/MPAbreujatInicial.csv"},
};

const Plantilla kFacturacio[] = {
    {"Tipus IVA", ":/plantilles/TipusIVA.csv"},
};

QString cometes(const QString& nom) {
  return QLatin1Char('"') + QString(nom).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool carregar(QSqlDatabase db, const Plantilla* begin, const Plantilla* end, QString* error) {
  for (const Plantilla* p = begin; p != end; ++p) {
    const QString taula = QString::fromUtf8(p->taula);
    const QVariant n = valor(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(cometes(taula)));
    if (!n.isValid()) {
      if (error) *error = QStringLiteral("No existeix la taula %1").arg(taula);
      return false;
    }
    if (n.toInt() > 0) continue;
    QFile f(QString::fromUtf8(p->recurs));
    // The data files are compiled in: a database left without its templates
    // must not pass for a prepared one.
    if (!f.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("No es troba la plantilla %1").arg(f.fileName());
      return false;
    }
    if (!carregarCsv(db, taula, f.readAll(), error)) return false;
  }
  return true;
}

}  // namespace

bool carregarCsv(QSqlDatabase db, const QString& taula, const QByteArray& csv, QString* error) {
  const TaulaCsv t = llegirCsv(csv);
  const QStringList existents = columnesDe(db, taula);
  QStringList cols, marques;
  for (const QString& c : t.columnes) {
    bool trobada = false;
    for (const QString& e : existents) trobada = trobada || compararTextJet(e, c) == 0;
    if (!trobada) {
      if (error) *error = QStringLiteral("La taula %1 no té el camp %2").arg(taula, c);
      return false;
    }
    cols << cometes(c);
    marques << QStringLiteral("?");
  }
  Transaccio tr(db);
  if (!tr.ok()) {
    if (error) *error = tr.error();
    return false;
  }
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(cometes(taula), cols.join(u','), marques.join(u',')))) {
    if (error) *error = q.lastError().text();
    return false;
  }
  for (const QStringList& fila : t.files) {
    QVariantList valors;
    for (const QString& v : fila) valors << (v.isNull() ? QVariant() : QVariant(v));
    if (!executar(q, valors, error)) return false;
  }
  return tr.commit(error);
}

bool carregarPlantillesComptabilitat(QSqlDatabase db, QString* error) {
  return carregar(db, std::begin(kComptabilitat), std::end(kComptabilitat), error);
}

bool carregarPlantillesFacturacio(QSqlDatabase db, QString* error) {
  return carregar(db, std::begin(kFacturacio), std::end(kFacturacio), error);
}

}  // namespace data
