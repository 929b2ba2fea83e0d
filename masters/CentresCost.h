#pragma once
#include <array>

#include "masters/RegistreMestre.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Record window of a cost centre of the working company, with the results
// of the months of the working year.
class CentresCost : public RegistreMestre {
  Q_OBJECT
 public:
  explicit CentresCost(QWidget* pare = nullptr);
  void preparar(bool Afeg, const QString& Subc) override;
  // Leaving the code box while adding: false, after the warning, when the
  // code is a stored centre's.
  bool comprovarCodi();
  void acceptar();

 protected:
  bool eventFilter(QObject* objecte, QEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void carregarCentreCost();

  bool afeg_ = true;
  QString subc_;
  QLineEdit* teCC_;
  QLineEdit* teDescripcio_;
  QLineEdit* teDataAlta_;
  QLineEdit* teDataBaixa_;
  QLineEdit* teEstat_;
  std::array<QLabel*, 12> lbMesos_;
  QPushButton* btAceptar_;
  QPushButton* btCancelar_;
};
