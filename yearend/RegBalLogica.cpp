#include "yearend/RegBalLogica.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include "data/BaseDades.h"
#include "journal/Saldos.h"

namespace {

// Totals of the run, per code, month and series: level 0 rows group the
// lines by their exact code (a plain comparison, cheap over many lines),
// level 1 rows merge those the way chart codes compare, level 2 rows are
// their 3-digit accounts.
const QString kTotals = QStringLiteral("temp.\"RegBalTotals\"");

const QString kCrearTotals = QStringLiteral(
    "CREATE TEMP TABLE \"RegBalTotals\" (\"Codi\" TEXT COLLATE JET, \"Mes\" INTEGER, "
    "\"Oficial\" INTEGER, \"Nivell\" INTEGER, \"Deure\" REAL, \"Haver\" REAL)");

// The month a line is posted into: the opening pair for an opening line,
// else its date's month (dates are stored as ISO text). Posting tells the
// opening type by its exact letter.
const QString kMesLinia = QStringLiteral(
    "CASE WHEN \"TipusAssentament\" = 'A' COLLATE BINARY THEN 0 "
    "ELSE CAST(substr(\"Data\", 6, 2) AS INTEGER) END");

// Posting rounds the total after each line; over amounts that start on the
// currency's grid that is the sum of each line rounded, which is summed here.
QString sqlAcumular(bool oficial, int mesos) {
  QStringList marques;
  for (int i = 0; i < mesos; ++i) marques << QStringLiteral("?");
  return QStringLiteral(
             "INSERT INTO %1 (\"Codi\", \"Mes\", \"Oficial\", \"Nivell\", \"Deure\", \"Haver\") "
             "SELECT \"Subcompte\", \"Mes\", ?, 0, SUM(ROUND(\"Deure\", ?)), SUM(ROUND(\"Haver\", "
             "?)) "
             "FROM (SELECT \"Subcompte\", %2 AS \"Mes\", COALESCE(\"Deure\", 0) AS \"Deure\", "
             "COALESCE(\"Haver\", 0) AS \"Haver\" FROM \"Apunts\" "
             "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND %3 AND \"Subcompte\" IS NOT NULL) l "
             "WHERE \"Mes\" IN (%4) GROUP BY \"Subcompte\" COLLATE BINARY, \"Mes\"")
      .arg(kTotals, kMesLinia,
           oficial ? QStringLiteral("(\"Esp\" = 0 OR \"Esp\" IS NULL)")
                   : QStringLiteral("\"Esp\" <> 0"),
           marques.join(u','));
}

const QString kAcumularSubcomptes = QStringLiteral(
    "INSERT INTO temp.\"RegBalTotals\" (\"Codi\", \"Mes\", \"Oficial\", \"Nivell\", \"Deure\", "
    "\"Haver\") SELECT \"Codi\", \"Mes\", \"Oficial\", 1, SUM(\"Deure\"), SUM(\"Haver\") "
    "FROM temp.\"RegBalTotals\" WHERE \"Nivell\" = 0 GROUP BY \"Codi\", \"Mes\", \"Oficial\"");

const QString kAcumularComptes = QStringLiteral(
    "INSERT INTO temp.\"RegBalTotals\" (\"Codi\", \"Mes\", \"Oficial\", \"Nivell\", \"Deure\", "
    "\"Haver\") SELECT substr(\"Codi\", 1, 3), \"Mes\", \"Oficial\", 2, SUM(\"Deure\"), "
    "SUM(\"Haver\") FROM temp.\"RegBalTotals\" WHERE \"Nivell\" = 1 "
    "GROUP BY substr(\"Codi\", 1, 3) COLLATE JET, \"Mes\", \"Oficial\"");

// A code of three characters or fewer is posted once, into its own row.
const QString kFilaAPostar =
    QStringLiteral("(t.\"Nivell\" = 2 OR (t.\"Nivell\" = 1 AND length(t.\"Codi\") > 3))");

QString sqlCrearFiles() {
  return QStringLiteral(
             "INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
             "SELECT ?, ?, t.\"Codi\", ? FROM temp.\"RegBalTotals\" t WHERE %1 AND NOT EXISTS "
             "(SELECT 1 FROM \"Pla\" p WHERE p.\"Empresa\" = ? AND p.\"AnyTreball\" = ? AND "
             "p.\"Codi\" = t.\"Codi\") GROUP BY t.\"Codi\"")
      .arg(kFilaAPostar);
}

QString sqlPostar(int mes, bool oficial) {
  // Column names come from the fixed list of the chart, never from input.
  const QString d = PlaComptes::columna(true, mes, oficial);
  const QString h = PlaComptes::columna(false, mes, oficial);
  return QStringLiteral(
             "UPDATE \"Pla\" SET \"%1\" = ROUND(\"%1\" + t.\"Deure\", ?), "
             "\"%2\" = ROUND(\"%2\" + t.\"Haver\", ?) FROM temp.\"RegBalTotals\" t "
             "WHERE t.\"Mes\" = ? AND t.\"Oficial\" = ? AND %3 AND \"Pla\".\"Empresa\" = ? AND "
             "\"Pla\".\"AnyTreball\" = ? AND \"Pla\".\"Codi\" = t.\"Codi\"")
      .arg(d, h, kFilaAPostar);
}

QString sqlZero(const MesosTriats& mesos) {
  QStringList sets;
  for (int m = 0; m <= 12; ++m) {
    if (!mesos[m]) continue;
    for (bool oficial : {true, false})
      for (bool deure : {true, false})
        sets << QStringLiteral("\"%1\" = 0").arg(PlaComptes::columna(deure, m, oficial));
  }
  return QStringLiteral("UPDATE \"Pla\" SET %1 WHERE \"Empresa\" = ? AND \"AnyTreball\" = ?")
      .arg(sets.join(QStringLiteral(", ")));
}

struct Fallada {
  QString text;
};

void fer(QSqlDatabase& db, const QString& sql, const QVariantList& valors = {}) {
  QString error;
  if (!data::executar(db, sql, valors, &error)) throw Fallada{error};
}

}  // namespace

QString nomMes(int mes) {
  static const char* const kNoms[] = {"Inicial", "Gener",    "Febrer",  "Març",  "Abril",
                                      "Maig",    "Juny",     "Juliol",  "Agost", "Setembre",
                                      "Octubre", "Novembre", "Desembre"};
  return mes >= 0 && mes <= 12 ? QString::fromUtf8(kNoms[mes]) : QString();
}

ResultatRegBal RegenerarBalancos(QSqlDatabase db, int32_t empresa, int16_t any, int decimals,
                                 const MesosTriats& mesos, const AvisRegBal& avis) {
  const auto avisar = [&](const QString& etapa, const QString& element, int mes) {
    if (avis) avis({etapa, element, mes});
  };
  QVariantList triats;
  for (int m = 0; m <= 12; ++m)
    if (mesos[m]) triats << m;

  ResultatRegBal r;
  try {
    data::Transaccio tr(db);
    if (!tr.ok()) throw Fallada{tr.error()};
    avisar(QStringLiteral("Pla a zero ..."), QString(), -1);
    if (!triats.isEmpty()) {
      fer(db, sqlZero(mesos), {empresa, any});
      fer(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(kTotals));
      fer(db, kCrearTotals);
      const QString acumulant = QStringLiteral("Acumulant assentaments ...");
      for (bool oficial : {true, false}) {
        avisar(acumulant, oficial ? QStringLiteral("Oficials") : QStringLiteral("Especials"), -1);
        fer(db, sqlAcumular(oficial, static_cast<int>(triats.size())),
            QVariantList{oficial ? 1 : 0, decimals, decimals, empresa, any} + triats);
      }
      fer(db, kAcumularSubcomptes);
      fer(db, kAcumularComptes);
      fer(db, sqlCrearFiles(), {empresa, any, QStringLiteral("**Inexistent**"), empresa, any});
      for (int m = 0; m <= 12; ++m) {
        avisar(acumulant, nomMes(m), m);
        if (!mesos[m]) continue;
        for (bool oficial : {true, false})
          fer(db, sqlPostar(m, oficial), {decimals, decimals, m, oficial ? 1 : 0, empresa, any});
      }
      fer(db, QStringLiteral("DROP TABLE %1").arg(kTotals));
    } else {
      for (int m = 0; m <= 12; ++m)
        avisar(QStringLiteral("Acumulant assentaments ..."), nomMes(m), m);
    }
    QString error;
    if (!tr.commit(&error)) throw Fallada{error};
  } catch (const Fallada& f) {
    r.ok = false;
    r.Error = f.text;
  }
  return r;
}
