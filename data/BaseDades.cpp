#include "data/BaseDades.h"

#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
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
  // Compares the ASCII bytes that codes and most names are, case folded, in
  // one pass; at the first non-ASCII byte before a difference the texts are
  // compared by their folded characters. An ASCII prefix folds the same way
  // both ways, so the result does not depend on where the pass stops.
  const int n = std::min(n1, n2);
  int i = 0;
  for (; i < n; ++i) {
    int ca = a[i], cb = b[i];
    if ((ca | cb) >= 0x80) break;
    if (ca == cb) continue;
    if (ca >= 'a' && ca <= 'z') ca -= 32;
    if (cb >= 'a' && cb <= 'z') cb -= 32;
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i == n) return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
  return compararTextJet(QString::fromUtf8(reinterpret_cast<const char*>(a), n1),
                         QString::fromUtf8(reinterpret_cast<const char*>(b), n2));
}

sqlite3* handle(QSqlDatabase& db) {
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.data());
}

// How long a write waits for another workstation's lock before giving up.
constexpr int kEsperaBloqueigMs = 5000;
const QString kOpcioNomesLectura = QStringLiteral("QSQLITE_OPEN_READONLY");
const QString kTextNomesLectura = QStringLiteral(
    "La base de dades només es pot llegir: el fitxer o la carpeta on és no admeten "
    "escriptura. No s'hi pot desar res.");

// The primary result code of a failure of the driver, or -1.
int codiSqlite(const QSqlError& e) {
  bool ok = false;
  const int codi = e.nativeErrorCode().toInt(&ok);
  return ok ? (codi & 0xff) : -1;
}

// LIKE over the folding of the JET collation: "%" any run, "_" one
// character, `escapada` the sign that makes the next one literal.
bool coincideix(QStringView patro, QStringView text, QChar escapada) {
  qsizetype p = 0, t = 0, estrella = -1, tornada = 0;
  const auto literal = [&](qsizetype i) { return !escapada.isNull() && patro[i] == escapada; };
  while (t < text.size()) {
    if (p < patro.size() && literal(p) && p + 1 < patro.size()) {
      if (plegar(patro[p + 1]) == plegar(text[t])) {
        p += 2;
        ++t;
        continue;
      }
    } else if (p < patro.size() && patro[p] == u'%') {
      estrella = ++p;
      tornada = t;
      continue;
    } else if (p < patro.size() && (patro[p] == u'_' || plegar(patro[p]) == plegar(text[t]))) {
      ++p;
      ++t;
      continue;
    }
    if (estrella < 0) return false;
    p = estrella;
    t = ++tornada;
  }
  while (p < patro.size() && patro[p] == u'%') ++p;
  return p == patro.size();
}

// The text of an argument as SQLite holds it, without a copy.
QStringView textArgument(sqlite3_value* v) {
  const auto* u = static_cast<const char16_t*>(sqlite3_value_text16(v));
  return u ? QStringView(u, sqlite3_value_bytes16(v) / 2) : QStringView();
}

void likeJet(sqlite3_context* ctx, int n, sqlite3_value** v) {
  for (int i = 0; i < n; ++i)
    if (sqlite3_value_type(v[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  QChar escapada;
  if (n == 3) {
    const QStringView e = textArgument(v[2]);
    if (e.size() != 1)
      return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
    escapada = e[0];
  }
  // Each argument is read once SQLite has converted it: the views stay valid
  // until the next conversion of the same value.
  const QStringView patro = textArgument(v[0]);
  const QStringView text = textArgument(v[1]);
  sqlite3_result_int(ctx, coincideix(patro, text, escapada) ? 1 : 0);
}

bool registrarLike(sqlite3* h) {
  const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
  return sqlite3_create_function(h, "like", 2, flags, nullptr, likeJet, nullptr, nullptr) ==
             SQLITE_OK &&
         sqlite3_create_function(h, "like", 3, flags, nullptr, likeJet, nullptr, nullptr) ==
             SQLITE_OK;
}

bool escrivible(const QString& cami) {
  return ::access(QFile::encodeName(cami).constData(), W_OK) == 0;
}

// A book needs to write its file and, for the journal beside it, its folder.
bool esPotEscriure(QSqlDatabase& db, const QString& cami) {
  sqlite3* h = handle(db);
  if (h && sqlite3_db_readonly(h, "main") == 1) return false;
  const QFileInfo fi(cami);
  return escrivible(fi.absoluteFilePath()) && escrivible(fi.absolutePath());
}

void descartar(const QString& nom, QSqlDatabase& db) {
  db.close();
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(nom);
}

bool obrirConnexio(const QString& nom, const QString& cami, QString* error,
                   bool nomesLectura = false, bool reintent = false) {
  tancar(nom);
  const bool temporal = nom == kConnTemporal;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
    db.setDatabaseName(cami);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaBloqueigMs) +
                         (nomesLectura ? u';' + kOpcioNomesLectura : QString()));
    if (!db.open()) {
      if (error) *error = textError(db.lastError(), db);
      descartar(nom, db);
      return false;
    }
    // A file that is not SQLite fails on its first read.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !registrarCollacio(db)) {
      if (error) *error = textError(q.lastError(), db);
      q = QSqlQuery();
      descartar(nom, db);
      return false;
    }
    if (!nomesLectura && !esPotEscriure(db, cami)) {
      // Opened again so that nothing tries to write it and fails half-way.
      q = QSqlQuery();
      descartar(nom, db);
      return obrirConnexio(nom, cami, error, true);
    }
    if (temporal) {
      // One workstation's scratch: nothing in it has to survive a crash.
      q.exec(QStringLiteral("PRAGMA journal_mode=MEMORY"));
      q.exec(QStringLiteral("PRAGMA synchronous=OFF"));
    } else if (!nomesLectura) {
      // The rollback journal works on shared and network folders; leaving
      // a write-ahead log behind checkpoints it and removes its files.
      const bool ambJournal = q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.next() &&
                              q.value(0).toString() == QLatin1String("delete");
      // An index of the log that this user cannot write, left by a read-only
      // opening of an earlier version, would keep the books read-only for
      // ever: with no log beside it, it holds nothing and goes.
      const QString shm = cami + QStringLiteral("-shm"), wal = cami + QStringLiteral("-wal");
      if (!ambJournal && !reintent && QFileInfo::exists(shm) && !escrivible(shm) &&
          QFileInfo(wal).size() == 0) {
        q = QSqlQuery();
        descartar(nom, db);
        QFile::remove(shm);
        return obrirConnexio(nom, cami, error, false, true);
      }
      q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Room for a year's journal indexes, so that posting thousands of lines
    // in one transaction does not spill pages to disk and read them back.
    q.exec(QStringLiteral("PRAGMA cache_size=-65536"));
  }
  return true;
}

}  // namespace

QVariant dataSql(const QDate& d) {
  if (!d.isValid()) return QVariant();
  int any = 0, mes = 0, dia = 0;
  d.getDate(&any, &mes, &dia);
  // The ISO text of the four-digit years, without the general formatter.
  if (any < 1 || any > 9999) return QVariant(d.toString(Qt::ISODate));
  const char16_t text[10] = {char16_t(u'0' + any / 1000),
                             char16_t(u'0' + any / 100 % 10),
                             char16_t(u'0' + any / 10 % 10),
                             char16_t(u'0' + any % 10),
                             u'-',
                             char16_t(u'0' + mes / 10),
                             char16_t(u'0' + mes % 10),
                             u'-',
                             char16_t(u'0' + dia / 10),
                             char16_t(u'0' + dia % 10)};
  return QVariant(QString(reinterpret_cast<const QChar*>(text), 10));
}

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
  return sqlite3_create_collation(h, "JET", SQLITE_UTF8, nullptr, collacioJet) == SQLITE_OK &&
         registrarLike(h);
}

bool coincideixLike(const QString& patro, const QString& text, QChar escapada) {
  return coincideix(patro, text, escapada);
}

bool nomesLectura(const QSqlDatabase& db) {
  return db.connectOptions().contains(kOpcioNomesLectura);
}

QString missatgeNomesLectura(const QSqlDatabase& db) {
  return QStringLiteral(
             "La base de dades %1 només es pot llegir: el fitxer o la carpeta on és no "
             "admeten escriptura. No s'hi pot desar res.")
      .arg(QDir::toNativeSeparators(db.databaseName()));
}

bool esBloqueig(const QSqlError& e) {
  const int codi = codiSqlite(e);
  return codi == SQLITE_BUSY || codi == SQLITE_LOCKED;
}

QString textError(const QSqlError& e, const QSqlDatabase& db) {
  switch (codiSqlite(e)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return kMissatgeBloqueig;
    case SQLITE_READONLY:
      return db.databaseName().isEmpty() ? kTextNomesLectura : missatgeNomesLectura(db);
    case SQLITE_FULL:
      return kMissatgeDiscPle;
    case SQLITE_IOERR:
      return kMissatgeAccesDisc + u' ' + e.text();
    default:
      return e.text();
  }
}

QString textUsuari(const QString& text) {
  // The engine's texts (sqlite3_errstr) of the failures the program names.
  static const struct {
    const char* motor;
    const QString* programa;
  } kCauses[] = {{"database or disk is full", &kMissatgeDiscPle},
                 {"database is locked", &kMissatgeBloqueig},
                 {"database table is locked", &kMissatgeBloqueig},
                 {"database schema is locked", &kMissatgeBloqueig},
                 {"disk I/O error", &kMissatgeAccesDisc}};
  const QString* causa = nullptr;
  for (const auto& c : kCauses)
    if (text.contains(QLatin1String(c.motor), Qt::CaseInsensitive)) {
      causa = c.programa;
      break;
    }
  if (!causa && text.contains(QLatin1String("readonly database"), Qt::CaseInsensitive))
    causa = &kTextNomesLectura;
  if (!causa || text.startsWith(*causa)) return text;
  return *causa + QStringLiteral("\n\n") + text;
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
    // The books hold password digests: only their owner reads them.
    if (!f.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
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
  if (error) *error = textError(q.lastError(), QSqlDatabase());
  return false;
}

bool executar(QSqlDatabase db, const QString& sql, const QVariantList& valors, QString* error) {
  QSqlQuery q(db);
  if (!q.prepare(sql)) {
    if (error) *error = textError(q.lastError(), db);
    return false;
  }
  return executar(q, valors, error);
}

bool consulta(QSqlQuery& q, const QString& sql, const QVariantList& valors, QString* error) {
  if (!q.prepare(sql)) return falla(error, textError(q.lastError(), QSqlDatabase()));
  return executar(q, valors, error);
}

QVariant valor(QSqlDatabase db, const QString& sql, const QVariantList& valors,
               const QVariant& perDefecte) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql) || !executar(q, valors) || !q.next()) return perDefecte;
  return q.value(0);
}

// Begun as a writer, so that two workstations never both read under a
// shared lock and then find that neither may write: the second waits for
// the first (busy timeout) and only then gives up, before it wrote anything.
Transaccio::Transaccio(QSqlDatabase db) : db_(std::move(db)) {
  if (!db_.isOpen()) {
    error_ = QStringLiteral("La base de dades no és oberta.");
    return;
  }
  if (nomesLectura(db_)) {
    error_ = missatgeNomesLectura(db_);
    return;
  }
  QSqlQuery q(db_);
  actiu_ = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
  if (!actiu_) error_ = textError(q.lastError(), db_);
}

Transaccio::~Transaccio() { rollback(); }

bool Transaccio::commit(QString* error) {
  if (!actiu_)
    return falla(error,
                 error_.isEmpty() ? QStringLiteral("No hi ha cap transacció activa") : error_);
  QSqlQuery q(db_);
  if (q.exec(QStringLiteral("COMMIT"))) {
    actiu_ = false;
    return true;
  }
  error_ = textError(q.lastError(), db_);
  rollback();
  return falla(error, error_);
}

void Transaccio::rollback() {
  if (actiu_) {
    actiu_ = false;
    QSqlQuery q(db_);
    q.exec(QStringLiteral("ROLLBACK"));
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
