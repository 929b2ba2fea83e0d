#pragma once
#include <QDialog>

#include "portfolio/CarteraLogica.h"

class CaixaData;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Books the due items left in the scratch table: the entries of their
// collection, payment or discount and their new states.
class ActualitzarCartera : public QDialog {
  Q_OBJECT
 public:
  ActualitzarCartera(bool client, bool desc, QWidget* pare = nullptr);

  // Shows the dialog modally over `pare`.
  static void Engegar(bool client, bool desc, QWidget* pare = nullptr);

 private:
  void acceptar();
  void buscar(int index);

  ContextCartera ctx_;
  bool deClients_;
  bool descomptats_;
  bool enCurs_ = false;

  CaixaData* teDataR_;
  QLineEdit* teSubcCaixa_;
  QLineEdit* teTPInteres_;
  QLineEdit* teInteressos_;
  QComboBox* cbTP_;
  QCheckBox* ckMarcar_;
  QCheckBox* ckDescomptats_;
  QProgressBar* Barra_;
  QLabel* lbEstat_;
  QPushButton* btAceptar_;
  QPushButton* Command1_;
};
