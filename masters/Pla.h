#pragma once
#include <QWidget>
#include <array>

#include "masters/PlaLogica.h"

class QAction;
class QCheckBox;
class QRadioButton;
class QTableWidget;
class QToolBar;

// The chart of accounts of the working company and year: one row per code
// with its debit and credit totals and balance; adds and edits through the
// subaccount window, deletes a code with its branch, looks a code up and
// opens its monthly balances and ledger.
class Pla : public QWidget {
  Q_OBJECT
 public:
  explicit Pla(QWidget* pare = nullptr);

  // The toolbar's actions and the re-filtering (public for tests).
  void filtrarPla();
  void afegir();
  void editar();
  void esborrarCompte();
  void buscar();
  void saldosMensuals();
  void major();
  void sortir();

  masters::NivellPla nivell() const;

  // The figures read again, the current code and the scrolling kept: what
  // the window does each time it becomes the active one again.
  void refrescar();

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  QString codiActual() const;
  void ferActual(int fila);

  masters::PlaLogica logica_;
  QToolBar* Toolbar1_;
  std::array<QRadioButton*, 3> obDesglos_;
  QCheckBox* ckSaldosZero_;
  QTableWidget* gdlPla_;
  bool vigilant_ = false;
};
