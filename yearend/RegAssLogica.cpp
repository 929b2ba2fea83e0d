#include "yearend/RegAssLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include "data/BaseDades.h"

namespace {

struct Fallada {
  QString text;
};

void fer(QSqlDatabase& db, const QString& sql, const QVariantList& valors = {}) {
  QString error;
  if (!data::executar(db, sql, valors, &error)) throw Fallada{error};
}

QString identificador(const QString& nom) {
  QString n = nom;
  return u'"' + n.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

const QString kCopia = QStringLiteral("temp.\"RegAssApunts\"");

// Each line's new entry and line numbers, the walk in the order of date,
// type (an empty one first) and old number and line; a new entry starts at
// the first line of a series and wherever the old number changes.
const QString kNumerar = QStringLiteral(
    "CREATE TEMP TABLE \"RegAssApunts\" AS "
    "SELECT n.*, ROW_NUMBER() OVER (PARTITION BY \"Serie\", \"NouAss\" ORDER BY \"Ordre\") "
    "AS \"NouApunt\" FROM ("
    " SELECT c.*, SUM(\"Canvi\") OVER (PARTITION BY \"Serie\" ORDER BY \"Ordre\" "
    " ROWS UNBOUNDED PRECEDING) AS \"NouAss\" FROM ("
    "  SELECT a.*, ROW_NUMBER() OVER w AS \"Ordre\", CASE WHEN ROW_NUMBER() OVER w = 1 OR "
    "  LAG(\"Assentament\") OVER w IS DISTINCT FROM \"Assentament\" THEN 1 ELSE 0 END AS \"Canvi\" "
    "  FROM (SELECT *, CASE WHEN \"Esp\" <> 0 THEN 1 ELSE 0 END AS \"Serie\" FROM \"Apunts\" "
    "   WHERE \"Empresa\" = ? AND \"AnyTreball\" = ?) a "
    "  WINDOW w AS (PARTITION BY \"Serie\" ORDER BY \"Data\", \"TipusAssentament\" COLLATE JET, "
    "  \"Assentament\", \"Apunt\")) c) n");

// The copy back: positions 0 to 2 take the company and the new numbers, the
// rest come over by position.
QString sqlTornar(const QSqlRecord& columnes) {
  QStringList desti,
      origen{QStringLiteral("?"), QStringLiteral("\"NouAss\""), QStringLiteral("\"NouApunt\"")};
  for (int i = 0; i < columnes.count(); ++i) {
    const QString nom = identificador(columnes.fieldName(i));
    desti << nom;
    if (i < 3) continue;
    if (columnes.fieldName(i) == QLatin1String("TipusAssentament"))
      origen
          << QStringLiteral("CASE WHEN TRIM(COALESCE(%1, '')) = '' THEN 'N' ELSE %1 END").arg(nom);
    else
      origen << nom;
  }
  return QStringLiteral(
             "INSERT INTO \"Apunts\" (%1) SELECT %2 FROM %3 "
             "ORDER BY \"Serie\", \"NouAss\", \"NouApunt\"")
      .arg(desti.join(u','), origen.join(u','), kCopia);
}

void avisar(const AvisRegAss& avis, int proces, const QString& etapa, const QString& l1,
            const QString& l2) {
  if (avis) avis({proces, etapa, l1, l2});
}

}  // namespace

bool hiHaApunts(QSqlDatabase db, int32_t empresa, int16_t any, QString* error) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? LIMIT 1"));
  if (!data::executar(q, {empresa, any}, error)) return false;
  return q.next();
}

bool ReordenarAssentaments(QSqlDatabase db, int32_t empresa, int16_t any, bool* senseApunts,
                           QString* error, const AvisRegAss& avis) {
  if (senseApunts) *senseApunts = false;
  try {
    const QSqlRecord columnes = db.record(QStringLiteral("Apunts"));
    if (columnes.count() < 4 || columnes.fieldName(0) != QLatin1String("Empresa") ||
        columnes.fieldName(1) != QLatin1String("Assentament") ||
        columnes.fieldName(2) != QLatin1String("Apunt"))
      throw Fallada{QStringLiteral("La taula Apunts no té les columnes esperades")};
    data::Transaccio tr(db);
    if (!tr.ok()) throw Fallada{tr.error()};
    avisar(avis, -1, QStringLiteral("Copiant apunts ..."), QStringLiteral("Actualitzant ..."),
           QString());
    fer(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(kCopia));
    fer(db, kNumerar, {empresa, any});
    if (data::valor(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(kCopia)).toInt() == 0) {
      if (senseApunts) *senseApunts = true;
      fer(db, QStringLiteral("DROP TABLE %1").arg(kCopia));
      QString e;
      if (!tr.commit(&e)) throw Fallada{e};
      return true;
    }
    avisar(avis, 0, QStringLiteral("Reordenant ..."), QStringLiteral("Actualitzant ..."),
           QStringLiteral("Assentaments"));
    fer(db, QStringLiteral("DELETE FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ?"),
        {empresa, any});
    fer(db, sqlTornar(columnes), {empresa});
    fer(db, QStringLiteral("DROP TABLE %1").arg(kCopia));
    QString e;
    if (!tr.commit(&e)) throw Fallada{e};
  } catch (const Fallada& f) {
    if (error) *error = f.text;
    return false;
  }
  return true;
}

bool BuscarDesquadrats(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                       QStringList* llista, QString* error) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral(
      "SELECT \"Assentament\", CASE WHEN \"Esp\" <> 0 THEN 1 ELSE 0 END AS \"Serie\" "
      "FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? "
      "GROUP BY \"Serie\", \"Assentament\" "
      "HAVING ROUND(SUM(COALESCE(\"Deure\", 0)) - SUM(COALESCE(\"Haver\", 0)), ?) <> 0 "
      "ORDER BY \"Assentament\", \"Serie\""));
  if (!data::executar(q, {empresa, any, decimals + 3}, error)) return false;
  while (q.next())
    *llista << (q.value(1).toInt() == 1 ? QStringLiteral(" (E%1)") : QStringLiteral(" (%1)"))
                   .arg(q.value(0).toString());
  return true;
}

namespace {

const char* const kSerie = "CASE WHEN \"Esp\" <> 0 THEN 1 ELSE 0 END";

bool llistarSubcomptes(QSqlQuery& q, const QVariantList& valors, QStringList* llista,
                       QString* error) {
  if (!data::executar(q, valors, error)) return false;
  while (q.next())
    *llista << (q.value(0).toInt() == 1 ? QStringLiteral(" (E%1)") : QStringLiteral(" (%1)"))
                   .arg(q.value(1).toString());
  return true;
}

}  // namespace

bool BuscarTancamentsDesquadrats(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                                 TancamentsDesquadrats* r, QString* error) {
  const QString serie = QString::fromLatin1(kSerie);
  const QString seriesAmb = QStringLiteral(
                                "SELECT %1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                "\"AnyTreball\" = ? AND \"TipusAssentament\" = ?")
                                .arg(serie);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The subaccounts of `grup` that do not net to zero over the year, in the
  // series that hold an entry of type `tipus`.
  const auto noSaldats = [&](const char* grup, const char* tipus, QStringList* llista) {
    if (!q.prepare(QStringLiteral(
                       "SELECT \"Serie\", \"Subcompte\" FROM (SELECT %1 AS \"Serie\", "
                       "\"Subcompte\", SUM(COALESCE(\"Deure\", 0) - COALESCE(\"Haver\", 0)) AS "
                       "\"Saldo\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND "
                       "\"Subcompte\" %3 GROUP BY \"Serie\", \"Subcompte\") s "
                       "WHERE ROUND(\"Saldo\", ?) <> 0 AND \"Serie\" IN (%2) "
                       "ORDER BY \"Serie\", \"Subcompte\"")
                       .arg(serie, seriesAmb, QLatin1String(grup))))
      return data::falla(error, q.lastError().text());
    return llistarSubcomptes(
        q, {empresa, any, decimals + 3, empresa, any, QString::fromLatin1(tipus)}, llista, error);
  };
  // Once regularised, every profit-and-loss subaccount nets to zero over the
  // year: a change after it leaves the result carried to 129 wrong. Once
  // closed, every balance-sheet subaccount does.
  if (!noSaldats(">= '6'", "R", &r->Regularitzacio) || !noSaldats("< '6'", "T", &r->Tancament))
    return false;
  // The next year's opening is the closing with its sides exchanged.
  if (!q.prepare(
          QStringLiteral("SELECT \"Serie\", \"Subcompte\" FROM (SELECT %1 AS \"Serie\", "
                         "\"Subcompte\", SUM(COALESCE(\"Deure\", 0) - COALESCE(\"Haver\", 0)) AS "
                         "\"Diferencia\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                         "((\"AnyTreball\" = ? AND \"TipusAssentament\" = 'T') OR "
                         "(\"AnyTreball\" = ? AND \"TipusAssentament\" = 'A')) "
                         "GROUP BY \"Serie\", \"Subcompte\") d "
                         "WHERE ROUND(\"Diferencia\", ?) <> 0 AND \"Serie\" IN (%2) AND "
                         "\"Serie\" IN (%2) ORDER BY \"Serie\", \"Subcompte\"")
              .arg(serie, seriesAmb)))
    return data::falla(error, q.lastError().text());
  return llistarSubcomptes(q,
                           {empresa, any, any + 1, decimals + 3, empresa, any, QStringLiteral("T"),
                            empresa, any + 1, QStringLiteral("A")},
                           &r->Obertura, error);
}

bool BuscarInexistents(QSqlDatabase db, int32_t empresa, int16_t any, Inexistents* r,
                       QString* error) {
  QSqlQuery q(db);
  const QString estructura = QStringLiteral(
      "EXISTS (SELECT 1 FROM \"%1\" m WHERE m.\"Empresa\" = ? AND m.\"Compte\" IS NOT NULL AND "
      "m.\"Compte\" IN (substr(TRIM(s.\"Subcompte\"), 1, 3), substr(TRIM(s.\"Subcompte\"), 1, "
      "4)))");
  q.prepare(
      QStringLiteral(
          "SELECT s.\"Subcompte\", EXISTS (SELECT 1 FROM \"Pla\" p WHERE p.\"Empresa\" = ? "
          "AND p.\"AnyTreball\" = ? AND p.\"Codi\" = TRIM(s.\"Subcompte\")), %1, %2 "
          "FROM (SELECT \"Subcompte\" FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
          "\"AnyTreball\" = ? GROUP BY \"Subcompte\") s ORDER BY s.\"Subcompte\"")
          .arg(estructura.arg(QStringLiteral("MP")), estructura.arg(QStringLiteral("MPAbreujat"))));
  if (!data::executar(q, {empresa, any, empresa, empresa, empresa, any}, error)) return false;
  while (q.next()) {
    const QString codi = q.value(0).toString();
    const QString compte = QStringLiteral("(%1) ").arg(codi.trimmed().left(3));
    if (!q.value(1).toBool()) r->Subcomptes << QStringLiteral("(%1) ").arg(codi);
    if (!q.value(2).toBool()) r->MP << compte;
    if (!q.value(3).toBool()) r->MPAbreujat << compte;
  }
  return true;
}

ResultatRegAss ExecutarProcessos(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                                 const ProcessosTriats& processos, const AvisRegAss& avis) {
  ResultatRegAss r;
  if (processos[0]) {
    r.ok = ReordenarAssentaments(db, empresa, any, &r.SenseApunts, &r.Error, avis);
    if (!r.ok || r.SenseApunts) return r;
  }
  if (processos[1]) {
    avisar(avis, 1, QStringLiteral("Buscant desquadres ..."), QStringLiteral("Buscant ..."),
           QStringLiteral("Assentaments"));
    r.ok = BuscarDesquadrats(db, empresa, any, decimals, &r.Desquadrats, &r.Error) &&
           BuscarTancamentsDesquadrats(db, empresa, any, decimals, &r.Tancaments, &r.Error);
    if (!r.ok) return r;
  }
  if (processos[2]) {
    avisar(avis, 2, QStringLiteral("Buscant errors ..."), QStringLiteral("Buscant ..."),
           QStringLiteral("Assentaments"));
    r.ok = BuscarInexistents(db, empresa, any, &r.Falten, &r.Error);
  }
  return r;
}

QStringList missatgesResultat(const ResultatRegAss& r) {
  QStringList m;
  if (!r.Desquadrats.isEmpty())
    m << QStringLiteral("Assentaments desquadrats: ") + r.Desquadrats.join(QString());
  if (!r.Tancaments.Regularitzacio.isEmpty())
    m << QStringLiteral(
             "La regularització de l'exercici ja no deixa a zero els subcomptes de resultats "
             "(s'han de tornar a fer la regularització, el tancament i l'obertura de "
             "l'exercici següent):") +
             r.Tancaments.Regularitzacio.join(QString());
  if (!r.Tancaments.Tancament.isEmpty())
    m << QStringLiteral(
             "El tancament de l'exercici ja no quadra amb els saldos dels subcomptes "
             "(s'han de tornar a fer el tancament i l'obertura de l'exercici "
             "següent):") +
             r.Tancaments.Tancament.join(QString());
  if (!r.Tancaments.Obertura.isEmpty())
    m << QStringLiteral(
             "L'obertura de l'exercici següent ja no coincideix amb el tancament "
             "dels subcomptes:") +
             r.Tancaments.Obertura.join(QString());
  if (!r.Falten.Subcomptes.isEmpty())
    m << QStringLiteral("Falten els subcomptes: ") + r.Falten.Subcomptes.join(QString());
  if (!r.Falten.MP.isEmpty())
    m << QStringLiteral("Falten les masses patrimonials dels comptes: ") +
             r.Falten.MP.join(QString());
  if (!r.Falten.MPAbreujat.isEmpty())
    m << QStringLiteral("Falten les masses patrimonials abreujades dels comptes: ") +
             r.Falten.MPAbreujat.join(QString());
  if (r.Desquadrats.isEmpty() && r.Tancaments.Regularitzacio.isEmpty() &&
      r.Tancaments.Tancament.isEmpty() && r.Tancaments.Obertura.isEmpty() &&
      r.Falten.Subcomptes.isEmpty() && r.Falten.MP.isEmpty())
    m << QStringLiteral("Assentaments correctes i en ordre\nFi dels processos.");
  return m;
}
