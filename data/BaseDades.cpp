#include "data/BaseDades.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <cmath>

namespace data {

namespace {

// Folds a character as the engine's text order does: accents dropped, case ignored.
QChar plegar(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80) return (u >= 'a' && u <= 'z') ? QChar(u - 32) : c;
  const QString d = QString(c).normalized(QString::NormalizationForm_D);
  return d.isEmpty() ? c.toUpper() : d.at(0).toUpper();
}

int collacioJet(void*, int n1, const void* p1, int n2, const void* p2) {
  const auto* a = static_cast<const unsigned char*>(p1);
  const auto* b = static_cast<const unsigned char*>(p2);
  // Fast path for the pure-ASCII texts that codes and most names are.
  bool ascii = true;
  for (int i = 0; i < n1 && ascii; ++i) ascii = a[i] < 0x80;
  for (int i = 0; i < n2 && ascii; ++i) ascii = b[i] < 0x80;
  if (ascii) {
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
      int ca = a[i], cb = b[i];
      if (ca >= 'a' && ca <= 'z') ca -= 32;
      if (cb >= 'a' && cb <= 'z') cb -= 32;
      if (ca != cb) return ca < cb ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
  }
  return compararTextJet(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                         QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
}

sqlite3* handle(QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.data());
}

bool obrirConnexio(const QString& nom, const QString& cami, QString* error) {
  tancar(nom);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(cami);
    if (!db.open()) {
      if (error) *error = db.lastError().text();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(nom);
      return false;
    }
    // A file that is not SQLite fails on its first read.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !registrarCollacio(db)) {
      if (error) *error = q.lastError().text();
      q = QSqlQuery();
      db.close();
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(nom);
      return false;
    }
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Room for a year's journal indexes, so that posting thousands of lines
    // in one transaction does not spill pages to disk and read them back.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
  }
  // This workstation's scratch: no journal on disk, no durable commit.
  if (nom == kConnTemporal) {
    QSqlQuery q(bd(nom));
    q.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
    q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
  }
  return true;
}

}  // namespace

int compararTextJet(const QString& a, const QString& b) {
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const QChar ca = plegar(a[i]), cb = plegar(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool registrarCollacio(QSqlDatabase& db) {
  sqlite3* h = handle(db);
  if (!h) return false;
  return sqlite3_create_collation(h, "JET", SQLITE_UTF8, nullptr, collacioJet) == SQLITE_OK;
}

bool obrir(const QString& nom, const QString& cami, QString* error) {
  const QFileInfo fi(cami);
  if (cami.trimmed().isEmpty() || !fi.exists() || !fi.isFile()) {
    if (error) *error = QStringLiteral("No existeix el fitxer %1").arg(cami);
    return false;
  }
  return obrirConnexio(nom, cami, error);
}

bool crear(const QString& nom, const QString& cami, QString* error) {
  QFile f(cami);
  if (!f.exists()) {
    if (!f.open(QIODevice::WriteOnly)) {
      if (error) *error = f.errorString();
      return false;
    }
    f.close();
  }
  return obrirConnexio(nom, cami, error);
}

void tancar(const QString& nom) {
  if (!QSqlDatabase::contains(nom)) return;
  {
    QSqlDatabase db = QSqlDatabase::database(nom, false);
    if (db.isOpen()) db.close();
  }
  QSqlDatabase::removeDatabase(nom);
}

QSqlDatabase bd(const QString& nom) { return QSqlDatabase::database(nom, false); }

bool esObert(const QString& nom) { return QSqlDatabase::contains(nom) && bd(nom).isOpen(); }

bool executar(QSqlQuery& q, const QVariantList& valors, QString* error) {
  for (int i = 0; i < valors.size(); ++i) q.bindValue(i, valors[i]);
  if (q.exec()) return true;
  if (error) *error = q.lastError().text();
  return false;
}

bool executar(QSqlDatabase db, const QString& sql, const QVariantList& valors, QString* error) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) {
    if (error) *error = q.lastError().text();
    return false;
  }
  return executar(q, valors, error);
}

bool consulta(QSqlQuery& q, const QString& sql, const QVariantList& valors, QString* error) {
  if (!q.prepare(sql)) return falla(error, q.lastError().text());
  return executar(q, valors, error);
}

QVariant valor(QSqlDatabase db, const QString& sql, const QVariantList& valors,
               const QVariant& perDefecte) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql) || !executar(q, valors) || !q.next()) return perDefecte;
  return q.value(0);
}

Transaccio::Transaccio(QSqlDatabase db) : db_(std::move(db)) { actiu_ = db_.transaction(); }

Transaccio::~Transaccio() { rollback(); }

bool Transaccio::commit(QString* error) {
  if (!actiu_) {
    if (error) *error = QStringLiteral("No hi ha cap transacció activa");
    return false;
  }
  actiu_ = false;
  if (db_.commit()) return true;
  if (error) *error = db_.lastError().text();
  db_.rollback();
  return false;
}

void Transaccio::rollback() {
  if (actiu_) {
    actiu_ = false;
    db_.rollback();
  }
}

QDate dataDeSql(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  const QString s = v.toString();
  return QDate::fromString(s.left(10), Qt::ISODate);
}

double arrodonir(double import, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 10) decimals = 10;
  static constexpr double kPotencies[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const double f = kPotencies[decimals];
  // The small nudge absorbs binary representation error (2.675 -> 2.68).
  const double v = std::round(import * f + (import >= 0 ? 1e-9 : -1e-9));
  const double r = v / f;
  return r == 0.0 ? 0.0 : r;
}

}  // namespace data
