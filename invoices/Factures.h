#pragma once
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "invoices/FacturaLogica.h"
#include "journal/Assentament.h"
#include "shell/Buscar.h"

class Assentaments;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PicBuscar;

// The invoice of a journal entry ("Entrada factures"): up to three taxable
// bases with their VAT, a withholding, the payment form and its due items.
// Acceptance stores the invoice and writes its lines into the grid of the
// journal window that opened it.
class Factures : public QDialog {
  Q_OBJECT
 public:
  // Opens the window modally over the journal window `assentaments` (may be
  // null) for the entry's first subaccount; always returns "". Nothing opens
  // when the subaccount is not in the working year's chart.
  static QString Engegar(const QString& Subc, bool Cli, const QDate& Data, const QString& Factura,
                         bool Neg, QWidget* assentaments = nullptr);

  // Engegar without the modal loop: null when the window would not open.
  static Factures* preparar(const QString& Subc, bool Cli, const QDate& Data,
                            const QString& Factura, bool Neg, QWidget* assentaments = nullptr);

  // The boxes as the logic sees them.
  invoices::DadesFactura dades() const;

  // Tests answer the lookups without the modal dialog; empty restores it.
  using Buscador = std::function<QString(const ParametresBuscar& p)>;
  static void setBuscador(Buscador b);

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override;

 private:
  Factures(const invoices::TercerFactura& t, QWidget* assentaments);
  void construir();
  void mostrar(const invoices::DadesFactura& d);
  void sortirEntrada(int i);
  void sortirFormaPagament(int i);
  void sortirCaixa();
  bool comprovarCodi(QLineEdit* caixa);
  void buscar(int i);
  void Acceptar();
  void escriureLinies(Assentaments& a, const invoices::DadesFactura& d);
  void CalcularTotalFactura();
  void CarregarFacturaAssentament();
  QLineEdit* entrada(int i) const { return teEntrada_[static_cast<size_t>(i)]; }

  invoices::ContextFactures ctx_;
  invoices::TercerFactura tercer_;
  QPointer<Assentaments> assentaments_;
  RepartimentsAssentament repartimentsPropis_;
  bool saltar_ = false;
  int refusada_ = -1;  // the box whose text was refused, until it is left again

  std::array<QLineEdit*, 32> teEntrada_{};  // 2, 3 and 24 do not exist
  std::array<QLineEdit*, 6> TxtFPag_{};
  std::array<QLineEdit*, 18> teVenci_{};
  QLabel* lbRetencio_ = nullptr;
  QLabel* lbTotal_ = nullptr;
  QCheckBox* ckPagada_ = nullptr;
  QLineEdit* teCaixa_ = nullptr;
  QPushButton* btAceptar_ = nullptr;
  QPushButton* btCancelar_ = nullptr;
};
