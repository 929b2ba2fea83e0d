#pragma once
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <memory>

namespace data {
class Sentencia;
}

// The chart rows of one company and year into which journal amounts are
// posted. Opened once per operation (a save, a deletion, a regeneration) and
// passed for every line; it keeps the prepared statements of the months used.
//
// Bulk work (thousands of entries in one transaction) opens it deferred: the
// amounts are added up in memory and each chart row touched is written once
// by escriure(), which must run before the transaction commits. Amounts in
// whole units of the currency's decimals give the same totals as posting
// line by line.
class PlaComptes {
 public:
  PlaComptes(QSqlDatabase db, int32_t empresa, int16_t any, int decimals, bool diferit = false);
  ~PlaComptes();
  PlaComptes(const PlaComptes&) = delete;
  PlaComptes& operator=(const PlaComptes&) = delete;

  int32_t empresa() const { return empresa_; }
  int16_t any() const { return any_; }
  int decimals() const { return decimals_; }
  QSqlDatabase db() const { return db_; }

  // Writes what a deferred chart holds; nothing to do otherwise.
  bool escriure(QString* error = nullptr);

  // Name of the debit or credit column of month m (0 = opening) of a series.
  static QString columna(bool deure, int mes, bool oficial);

 private:
  friend bool ActualitzarSaldosPla(PlaComptes&, const QString&, int, double, double, bool, bool,
                                   QString*);
  // The 52 total columns in stored order: official debit and credit of months
  // 0 to 12, then the special ones.
  static constexpr int kColumnes = 52;
  static int posicio(bool deure, int mes, bool oficial) {
    return (oficial ? 0 : 26) + mes * 2 + (deure ? 0 : 1);
  }
  bool sumar(const QString& codi, const QVariantList& valors, data::Sentencia& upd, QString* error);
  data::Sentencia& actualitzacio(int mes, bool oficial);
  data::Sentencia& insercio();

  QSqlDatabase db_;
  int32_t empresa_;
  int16_t any_;
  int decimals_;
  bool diferit_;
  QHash<int, std::shared_ptr<data::Sentencia>> updates_;
  std::unique_ptr<data::Sentencia> insert_;
  QHash<QString, std::array<double, kColumnes>> pendents_;
  QList<QString> ordre_;  // codes as first posted: missing rows are created in this order
  QHash<quint64, std::shared_ptr<data::Sentencia>> lots_;  // by the columns they add to
};

// Message the windows show when posting fails.
inline const QString kErrorActualitzacioPla =
    QStringLiteral("Errors en l'actualització del pla Comptable");

// Adds (afegir) or takes out a debit and credit pair in month `mes` (0..12)
// of the official or special columns, first in the row of the code's 3-digit
// account, then in the code's own row; a missing row is created, titled
// "**Inexistent**", in the company and year of `pla`. Each total is rounded to
// the currency's decimals. Returns false on any failure, so that the caller
// rolls its transaction back.
bool ActualitzarSaldosPla(PlaComptes& pla, const QString& codi, int mes, double deure, double haver,
                          bool afegir, bool oficial, QString* error = nullptr);
