#pragma once
#include <QString>
#include <QWidget>
#include <array>

#include "invoices/InformesFacturesLogica.h"
#include "invoices/Llibres.h"
#include "invoices/ResumIVA.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class PicBuscar;
namespace informes {
class Informe;
}
namespace ledger {
class SeleccioPeriode;
}

// Criteria window of the sales and purchase invoice listings, the VAT books
// and the income and expense books, one instance per mode.
class InformesFactures : public QWidget {
  Q_OBJECT
 public:
  explicit InformesFactures(QWidget* pare = nullptr);

  void Engegar(const QString& Opcio);

  // The criteria as typed, for the listings and the books.
  invoices::ParametresLlistat parametres() const;
  invoices::CriterisLlibre criterisLlibre() const;
  const invoices::ResumIVA& resum() const { return resum_; }

  // The Acceptar button.
  void acceptar();

 private:
  void ImprimirLlistatFactures();
  void ImprimirLlibreIngressos();
  void ImprimirLlibreDespeses();
  // False with `error` when the summary could not be computed.
  bool CalcularResumIVAClients(QString* error);
  bool CalcularResumIVAProv(QString* error);
  // Prints and says so when the print failed.
  void imprimir(informes::Informe& inf);
  void actualitzarTitol();
  void buscar(bool primer);
  void desglosCanviat();

  QString ModeInforme;
  bool ModeClients = true;
  invoices::ResumIVA resum_;

  ledger::SeleccioPeriode* periode_;
  QLabel* lbInicial_;
  QLabel* lbFinal_;
  QLabel* lbClient_;
  QLineEdit* TeClientI_;
  QLineEdit* teClientF_;
  std::array<PicBuscar*, 2> picBuscar_{};
  QLabel* Label8_;
  QLineEdit* teFacturaI_;
  QLineEdit* teFacturaF_;
  std::array<QCheckBox*, 2> ckFacturesPC_{};
  QCheckBox* ckResumIVA_;
  std::array<QRadioButton*, 2> obDesglos_{};
  QLabel* Label6_;
  QLineEdit* teSaldo_;
  QCheckBox* ckOficial_;
  QCheckBox* ckEspecial_;
  QLineEdit* teTitol_;
  QPushButton* btAceptar_;
  QPushButton* btTancar_;
  QProgressBar* Barra_;
  QLabel* lbEstat_;
};
