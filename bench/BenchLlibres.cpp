#include "bench/BenchLlibres.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

#include "app/Installacio.h"
#include "data/BaseDades.h"
#include "data/Esquema.h"
#include "shell/Estat.h"

namespace {

void executar(QSqlDatabase db, const QString& sql, const QVariantList& valors = {}) {
  QString error;
  if (!data::executar(db, sql, valors, &error))
    throw std::runtime_error(("generating the books: " + error).toStdString());
}

// The code subcompte(i) gives, as SQL over the integer expression `i`.
QString codiSql(const QString& i) {
  return QStringLiteral(
             "(substr('430400572600700410623629', 1 + 3 * ((%1) % 8), 3) || "
             "printf('%04d', (%1) / 8))")
      .arg(i);
}

// The 52 total columns of a chart row, in stored order.
QStringList columnesTotals() {
  QStringList r;
  for (const char* serie : {"S", "N"})
    for (int m = 0; m <= 12; ++m)
      for (const char* costat : {"D", "H"})
        r << QStringLiteral("%1%2%3")
                 .arg(QLatin1String(serie), QLatin1String(costat))
                 .arg(m == 0 ? QStringLiteral("OB")
                             : QStringLiteral("%1").arg(m, 2, 10, QChar('0')));
  return r;
}

void generarComptabilitat(QSqlDatabase db, int subcomptes, int assentaments) {
  data::Transaccio tr(db);
  // Indexes built once over the whole journal cost less than kept up line
  // by line; the schema puts them back below.
  QStringList indexos;
  {
    QSqlQuery q(db);
    q.exec(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                       "tbl_name = 'Apunts' AND sql IS NOT NULL"));
    while (q.next()) indexos << q.value(0).toString();
  }
  for (const QString& nom : indexos) executar(db, QStringLiteral("DROP INDEX \"%1\"").arg(nom));
  const QString s = QString::number(subcomptes);
  executar(
      db,
      QStringLiteral(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?), "
          "l(a) AS (VALUES (1), (2), (3)), "
          "x AS (SELECT i, a, 10000 + (i * 37) % 99700 AS c, "
          "CASE a WHEN 1 THEN i % %1 WHEN 2 THEN (i * 7 + 1) % %1 ELSE (i * 13 + 2) % %1 END AS k, "
          "CASE a WHEN 1 THEN (i * 7 + 1) % %1 ELSE i % %1 END AS r FROM n, l) "
          "INSERT INTO \"Apunts\" (\"Empresa\", \"Assentament\", \"Apunt\", \"Esp\", "
          "\"AnyTreball\", \"Data\", \"Subcompte\", \"Deure\", \"Haver\", \"Concepte\", "
          "\"Contrapartida\", \"Factura\", \"Document\", \"Projecte\", \"TipusAssentament\", "
          "\"NumeroCC\") "
          "SELECT 1, i, a, i % 10 = 0, 2026, "
          "date('2026-01-01', '+' || ((i - 1) * 365 / ?) || ' days'), %2, "
          "CASE a WHEN 1 THEN c / 100.0 ELSE 0 END, "
          "CASE a WHEN 1 THEN 0 WHEN 2 THEN (c / 2) / 100.0 ELSE (c - c / 2) / 100.0 END, "
          "'ASSENTAMENT ' || i, %3, 0, printf('%06d', i % 1000000), NULL, "
          "CASE WHEN i = 1 THEN 'A' ELSE 'N' END, 0 FROM x")
          .arg(s, codiSql(QStringLiteral("k")), codiSql(QStringLiteral("r"))),
      {assentaments, assentaments});

  // The totals posting leaves: each line in its subaccount's row and in its
  // 3-digit account's row, the opening in month 0.
  executar(db, QStringLiteral("DROP TABLE IF EXISTS temp.\"GenMoviments\""));
  executar(db, QStringLiteral(
                   "CREATE TEMP TABLE \"GenMoviments\" AS SELECT \"Subcompte\" COLLATE BINARY "
                   "AS codi, \"Esp\" AS esp, CASE WHEN \"TipusAssentament\" = 'A' THEN 0 ELSE "
                   "CAST(substr(\"Data\", 6, 2) AS INTEGER) END AS m, SUM(\"Deure\") AS d, "
                   "SUM(\"Haver\") AS h FROM \"Apunts\" WHERE \"Empresa\" = 1 AND "
                   "\"AnyTreball\" = 2026 GROUP BY 1, 2, 3"));
  executar(db, QStringLiteral("INSERT INTO temp.\"GenMoviments\" SELECT substr(codi, 1, 3), esp, "
                              "m, SUM(d), SUM(h) FROM temp.\"GenMoviments\" GROUP BY 1, 2, 3"));
  // Accounts, subgroups and groups that the chart lacks.
  executar(db,
           QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
                          "SELECT DISTINCT 1, 2026, c, CASE length(c) WHEN 1 THEN 'GRUP ' "
                          "WHEN 2 THEN 'SUBGRUP ' ELSE 'COMPTE ' END || c FROM ("
                          "SELECT codi AS c FROM temp.\"GenMoviments\" UNION "
                          "SELECT substr(codi, 1, 1) FROM temp.\"GenMoviments\" UNION "
                          "SELECT substr(codi, 1, 2) FROM temp.\"GenMoviments\") "
                          "WHERE c NOT IN (SELECT \"Codi\" FROM \"Pla\" WHERE \"Empresa\" = 1 AND "
                          "\"AnyTreball\" = 2026)"));
  QStringList pivot, sets;
  for (const QString& col : columnesTotals()) {
    const int esp = col.startsWith(QLatin1Char('N')) ? 1 : 0;
    const QString costat =
        col.mid(1, 1) == QLatin1String("D") ? QStringLiteral("d") : QStringLiteral("h");
    const int m = col.mid(2) == QLatin1String("OB") ? 0 : col.mid(2).toInt();
    pivot << QStringLiteral(
                 "ROUND(SUM(CASE WHEN esp = %1 AND m = %2 THEN %3 ELSE 0 END), 2) AS \"%4\"")
                 .arg(esp)
                 .arg(m)
                 .arg(costat, col);
    sets << QStringLiteral("\"%1\" = p.\"%1\"").arg(col);
  }
  executar(db, QStringLiteral("UPDATE \"Pla\" SET %1 FROM (SELECT codi, %2 FROM "
                              "temp.\"GenMoviments\" GROUP BY codi) AS p WHERE "
                              "\"Pla\".\"Empresa\" = 1 AND \"Pla\".\"AnyTreball\" = 2026 AND "
                              "\"Pla\".\"Codi\" = p.codi")
                   .arg(sets.join(QStringLiteral(", ")), pivot.join(QStringLiteral(", "))));
  executar(db, QStringLiteral("DROP TABLE temp.\"GenMoviments\""));
  tr.commit();
  QString error;
  if (!data::crearEsquemaComptabilitat(db, &error))
    throw std::runtime_error(("generating the books: " + error).toStdString());
}

void generarFacturacio(QSqlDatabase db, int subcomptes, const MidesAny& m) {
  data::Transaccio tr(db);
  const int clients = (subcomptes + 7) / 8, proveidors = (subcomptes + 6) / 8;
  executar(db,
           QStringLiteral("INSERT INTO \"Empreses\" (\"Empresa\", \"Nom\", \"NIF\", "
                          "\"DígitsComptabilitat\", \"DadesEmpresa\", \"TipusMoneda\") SELECT 1, "
                          "'EMPRESA GENERADA, S.L.', 'B00000000', 7, 1, 'EUR' WHERE NOT EXISTS "
                          "(SELECT 1 FROM \"Empreses\" WHERE \"Empresa\" = 1)"));
  executar(db,
           QStringLiteral("WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE "
                          "j + 1 < ?) INSERT INTO \"Clients\" (\"Empresa\", \"CodiDeClient\", "
                          "\"Nom\", \"nif\", \"població\") SELECT 1, 4300000 + j, "
                          "'CLIENT ' || j || ', S.A.', printf('A%08d', j), 'GIRONA' FROM n"),
           {clients});
  executar(db,
           QStringLiteral("WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE "
                          "j + 1 < ?) INSERT INTO \"Proveïdors\" (\"Empresa\", "
                          "\"CodiDeProveïdor\", \"Nom\", \"nif\", \"població\") SELECT 1, "
                          "4000000 + j, 'PROVEÏDOR ' || j || ', S.L.', printf('B%08d', j), "
                          "'LLEIDA' FROM n"),
           {proveidors});
  executar(
      db,
      QStringLiteral(
          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?), "
          "x AS (SELECT k, 5000 + (k * 53) % 200000 AS b FROM n) "
          "INSERT INTO \"Històric Factures Clients\" (\"Empresa\", \"Factura\", \"Esp\", "
          "\"Data\", \"CodiDeClient\", \"BaseImposable1\", \"BaseImposable2\", "
          "\"BaseImposable3\", \"%IVA1\", \"%IVA2\", \"%IVA3\", \"%Reeq1\", \"%Reeq2\", "
          "\"%Reeq3\", \"Recàrrec\", \"Retenció\", \"%Retenció\", \"ImportRetenció\", "
          "\"TotalFactura\", \"Cobrada\", \"Concepte\", \"Comptabilitzada\") "
          "SELECT 1, k, k % 10 = 0, date('2026-01-01', '+' || ((k - 1) * 365 / ?) || ' days'), "
          "4300000 + k % ?, b / 100.0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
          "(b + (b * 21 + 50) / 100) / 100.0, k % 3 = 0, 'VENDA ' || k, 1 FROM x"),
      {m.facturesClients, m.facturesClients, clients});
  // Three bases per purchase, over the expense categories and the assets.
  executar(
      db,
      QStringLiteral(
          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?), "
          "cat(i, nom) AS (VALUES (0, 'COMPRES'), (1, 'LLOGUERS'), (2, 'ENERGIA I AIGUA'), "
          "(3, 'REPARACIONS I CONSERVACIO'), (4, 'VARIS'), (5, 'INVERSIONS'), "
          "(6, 'COST DE PERSONAL'), (7, 'TRIBUTS NO ESTATALS'), "
          "(8, 'INTERESSOS I ASSEGURANCES')), "
          "x AS (SELECT k, 2000 + (k * 71) % 150000 AS b1, 1000 + (k * 13) % 40000 AS b2, "
          "(k * 7) % 9000 AS b3, (k * 31) % 300 AS d1 FROM n), "
          "y AS (SELECT k, b1, b2, b3, d1, (b1 - d1) * 21 / 100 AS i1, b2 * 10 / 100 AS i2, "
          "b3 * 4 / 100 AS i3, CASE WHEN k % 5 = 0 THEN b2 * 15 / 100 ELSE 0 END AS ret FROM x) "
          "INSERT INTO \"Històric Factures Proveïdors\" (\"Empresa\", \"Factura\", \"Data\", "
          "\"Referència\", \"CodiDeProveïdor\", \"Esp\", \"BaseImposable1\", \"BaseImposable2\", "
          "\"BaseImposable3\", \"Concepte1\", \"Concepte2\", \"Concepte3\", \"Descompte1\", "
          "\"Descompte2\", \"Descompte3\", \"%IVA1\", \"%IVA2\", \"%IVA3\", \"ImportIVA1\", "
          "\"ImportIVA2\", \"ImportIVA3\", \"%Reeq1\", \"%Reeq2\", \"%Reeq3\", \"ImportReeq1\", "
          "\"ImportReeq2\", \"ImportReeq3\", \"Retenció\", \"%Retenció\", \"ImportRetenció\", "
          "\"TotalFactura\", \"Pagada\") "
          "SELECT 1, k, date('2026-01-01', '+' || ((k - 1) * 365 / ?) || ' days'), "
          "printf('R%06d', k), 4000000 + k % ?, k % 10 = 0, b1 / 100.0, b2 / 100.0, b3 / 100.0, "
          "(SELECT nom FROM cat WHERE i = k % 9), (SELECT nom FROM cat WHERE i = (k + 4) % 9), "
          "(SELECT nom FROM cat WHERE i = (k + 7) % 9), d1 / 100.0, 0, 0, 21, 10, 4, "
          "i1 / 100.0, i2 / 100.0, i3 / 100.0, 0, 0, 0, 0, 0, 0, ret / 100.0, "
          "CASE WHEN ret <> 0 THEN 15 ELSE 0 END, ret / 100.0, "
          "(b1 - d1 + b2 + b3 + i1 + i2 + i3 - ret) / 100.0, k % 4 = 0 FROM y"),
      {m.facturesProveidors, m.facturesProveidors, proveidors});
  tr.commit();
}

}  // namespace

LlibresGenerats::LlibresGenerats(int subcomptes)
    : dir_(std::make_unique<QTemporaryDir>()), subcomptes_(subcomptes) {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char nom[] = "bench";
    static char* argv[] = {nom, nullptr};
    new QCoreApplication(argc, argv);
  }
  qputenv("TESSIMOR_DIR", dir_->path().toLocal8Bit());
  prepararCarpetaDades(dir_->path());
  QDir d(dir_->path());
  data::obrir(data::kConnComptabilitat, d.filePath(kNomBDComptabilitat));
  data::obrir(data::kConnFacturacio, d.filePath(kNomBDFacturacio));
  data::obrir(data::kConnTemporal, d.filePath(QStringLiteral("Temporal.mdb")));
  reiniciarEstat();
  EstatTreball& e = estat();
  e.Empresa = 1;
  e.AnyTreball = 2026;
  e.DecimalsTreball = 2;
  e.DigitsComptabilitat = 7;
  e.DadesEmpresa = 1;
  e.CamiFacturacio = d.filePath(kNomBDFacturacio);
  QSqlDatabase db = e.BDComptabilitat();
  data::Transaccio tr(db);
  QSqlQuery q(db);
  q.prepare(
      QStringLiteral("INSERT INTO \"Pla\" (\"Empresa\", \"AnyTreball\", \"Codi\", \"Titol\") "
                     "VALUES (1, 2026, ?, ?)"));
  for (int i = 0; i < subcomptes; ++i) data::executar(q, {subcompte(i), QStringLiteral("BENCH")});
  tr.commit();
}

LlibresGenerats::~LlibresGenerats() {
  data::tancar(data::kConnComptabilitat);
  data::tancar(data::kConnFacturacio);
  data::tancar(data::kConnTemporal);
}

QString LlibresGenerats::subcompte(int i) const {
  static const char* comptes[] = {"430", "400", "572", "600", "700", "410", "623", "629"};
  return QString::fromLatin1(comptes[i % 8]) + QStringLiteral("%1").arg(i / 8, 4, 10, QChar('0'));
}

void LlibresGenerats::generarAny(const MidesAny& mides) {
  generarComptabilitat(estat().BDComptabilitat(), subcomptes_, mides.assentaments);
  generarFacturacio(estat().BDFacturacio(), subcomptes_, mides);
}
