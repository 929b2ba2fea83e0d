#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Sizes of a generated year of books.
struct MidesAny {
  int assentaments = 100000;  // three journal lines each
  int facturesClients = 20000;
  int facturesProveidors = 20000;
};

// A data folder with prepared databases, open under the program's
// connection names, and a company 1 with `subcomptes` subaccounts.
class LlibresGenerats {
 public:
  explicit LlibresGenerats(int subcomptes);
  ~LlibresGenerats();
  QString subcompte(int i) const;
  int subcomptes() const { return subcomptes_; }

  // Fills company 1's year 2026 in bulk, one transaction a database: the
  // journal (entry n dated in order through the year, its three lines on
  // subcompte(n), subcompte(7n + 1) and subcompte(13n + 2), one entry in ten
  // special, entry 1 the opening), the chart's stored totals exactly as
  // posting leaves them, the group, subgroup and account rows, and the
  // customers (430...) and suppliers (400...) with their invoices.
  void generarAny(const MidesAny& mides = {});

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  int subcomptes_;
};
