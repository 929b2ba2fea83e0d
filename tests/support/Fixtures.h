#pragma once
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

namespace tessimor::test {

// A QApplication for the whole test program (offscreen platform).
void assegurarAplicacio();

// A fresh data folder ($TESSIMOR_DIR) prepared by the set-up step, with the
// accounting, invoicing and scratch databases open under their connection
// names and the working state reset to company 0 and year 2026 with two
// decimals.
class BaseDadesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // Closes the books once the fixture's own members, which may hold their
  // connections, are gone.
  ~BaseDadesTest() override;

  QSqlDatabase comptabilitat() const;
  QSqlDatabase facturacio() const;
  QSqlDatabase temporal() const;
  QString carpeta() const { return dir_->path(); }

  // Adds a company to Empreses, makes it the working one, and copies the chart
  // template into its chart for the working year (when `ambPla`).
  void crearEmpresa(int empresa, const QString& nom, int digits = 7, bool ambPla = true);

  // Adds a chart row with zero totals.
  void afegirCompte(const QString& codi, const QString& titol);
  // Adds chart rows titled "TITOL <code>".
  void afegirComptes(std::initializer_list<const char*> codis);

  // The value of one column of a chart row of the working company and year.
  double saldo(const QString& codi, const QString& columna) const;

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

}  // namespace tessimor::test
