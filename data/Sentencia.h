#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace data {

// A prepared write statement run many times with positional values, for
// the loops that write thousands of rows (posting, scratch tables). On an
// SQLite connection it binds straight onto the engine's statement, which
// costs a fraction of the general query's binding; on any other driver it
// is a QSqlQuery. Values bind as the general query binds them: a null
// QVariant or a null QString is NULL, bools and integers are integers.
class Sentencia {
 public:
  Sentencia(QSqlDatabase db, const QString& sql);
  ~Sentencia();
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;

  bool ok() const { return ok_; }
  QString error() const { return error_; }

  // Binds the values from position 1 and runs the statement once.
  bool executar(std::initializer_list<QVariant> valors, QString* error = nullptr);
  bool executar(const QVariantList& valors, QString* error = nullptr);
  // Rows changed by the last run.
  int filesCanviades() const { return canviades_; }

 private:
  bool executar(const QVariant* valors, qsizetype n, QString* error);
  bool lligar(int posicio, const QVariant& valor);
  bool lligarText(int posicio, const QString& text);

  QSqlDatabase db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::unique_ptr<QSqlQuery> q_;
  std::vector<QByteArray> textos_;  // bound texts, one per position
  bool ok_ = false;
  QString error_;
  int canviades_ = 0;
};

}  // namespace data
