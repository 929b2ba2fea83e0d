#include "data/Sentencia.h"

#include <sqlite3.h>

#include <QSqlDriver>
#include <QSqlError>

namespace data {

namespace {

sqlite3* handle(const QSqlDatabase& db) {
  if (!db.isOpen()) return nullptr;
  const QVariant v = db.driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.data());
}

}  // namespace

Sentencia::Sentencia(QSqlDatabase db, const QString& sql) : db_(std::move(db)) {
  if (sqlite3* h = handle(db_)) {
    const QByteArray text = sql.toUtf8();
    ok_ = sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) ==
          SQLITE_OK;
    if (!ok_) error_ = QString::fromUtf8(sqlite3_errmsg(h));
    textos_.resize(static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)));
    return;
  }
  q_ = std::make_unique<QSqlQuery>(db_);
  ok_ = q_->prepare(sql);
  if (!ok_) error_ = q_->lastError().text();
}

Sentencia::~Sentencia() { sqlite3_finalize(stmt_); }

bool Sentencia::executar(std::initializer_list<QVariant> valors, QString* error) {
  return executar(valors.begin(), static_cast<qsizetype>(valors.size()), error);
}

bool Sentencia::executar(const QVariantList& valors, QString* error) {
  return executar(valors.constData(), valors.size(), error);
}

bool Sentencia::lligar(int posicio, const QVariant& v) {
  if (v.isNull()) return sqlite3_bind_null(stmt_, posicio) == SQLITE_OK;
  switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int(stmt_, posicio, v.toInt()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      return sqlite3_bind_int64(stmt_, posicio, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(stmt_, posicio, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      return sqlite3_bind_blob(stmt_, posicio, b.constData(), static_cast<int>(b.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK;
    }
    case QMetaType::QString: {
      const QString& s = *static_cast<const QString*>(v.constData());
      if (s.isNull()) return sqlite3_bind_null(stmt_, posicio) == SQLITE_OK;
      return lligarText(posicio, s);
    }
    default:
      // Dates and the rest as their text, as the general query binds them.
      return lligarText(posicio, v.toString());
  }
}

// The engine reads the text from the position's own buffer until the next
// run, so that no copy is made; an ASCII text is narrowed in place, reusing
// the buffer's room.
bool Sentencia::lligarText(int posicio, const QString& s) {
  if (posicio < 1 || static_cast<size_t>(posicio) > textos_.size()) return false;
  QByteArray& u = textos_[static_cast<size_t>(posicio - 1)];
  const qsizetype n = s.size();
  u.resize(n);
  char* d = u.data();
  const QChar* c = s.constData();
  qsizetype i = 0;
  for (; i < n && c[i].unicode() < 0x80; ++i) d[i] = static_cast<char>(c[i].unicode());
  if (i < n) u = s.toUtf8();
  return sqlite3_bind_text(stmt_, posicio, u.constData(), static_cast<int>(u.size()),
                           SQLITE_STATIC) == SQLITE_OK;
}

bool Sentencia::executar(const QVariant* valors, qsizetype n, QString* error) {
  canviades_ = 0;
  if (!ok_) {
    if (error) *error = error_;
    return false;
  }
  if (q_) {
    for (qsizetype i = 0; i < n; ++i) q_->bindValue(static_cast<int>(i), valors[i]);
    if (!q_->exec()) {
      if (error) *error = q_->lastError().text();
      return false;
    }
    canviades_ = q_->numRowsAffected();
    return true;
  }
  sqlite3_reset(stmt_);
  bool lligat = true;
  for (qsizetype i = 0; i < n && lligat; ++i) lligat = lligar(static_cast<int>(i) + 1, valors[i]);
  const int rc = lligat ? sqlite3_step(stmt_) : SQLITE_MISUSE;
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
    canviades_ = sqlite3_changes(sqlite3_db_handle(stmt_));
    sqlite3_reset(stmt_);
    return true;
  }
  if (error) *error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
  sqlite3_reset(stmt_);
  return false;
}

}  // namespace data
