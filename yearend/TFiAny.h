#pragma once
#include <QWidget>
#include <array>

#include "yearend/FiAnyLogica.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Regularització, tancament i inicial": writes the regularisation, closing
// and next-year opening entries of the working company and year, for the
// official series and, in the special mode, for the special one.
class TFiAny : public QWidget {
  Q_OBJECT
 public:
  explicit TFiAny(QWidget* pare = nullptr);

  bool enMarxa() const { return enMarxa_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objecte, QEvent* e) override;

 private:
  // Steps in the order they run; the index also names the flag.
  enum Pas { RegOficial, RegEspecial, TancOficial, TancEspecial, IniOficial, IniEspecial, kPassos };

  void ComprovarFiAny();
  void acceptar();
  // Runs one step with its progress display; false when it was undone.
  bool executarPas(int pas);
  void enllacar(QCheckBox* reg, QCheckBox* tanc, QCheckBox* ini);
  bool habilitada(const QCheckBox* c) const;
  void marcarInhabilitades();

  QFrame* Picture1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QLabel* lbEstat_ = nullptr;
  QLabel* lbEstat2_ = nullptr;
  QProgressBar* Animacio_ = nullptr;
  std::array<QCheckBox*, kPassos> caixes_{};
  std::array<QLineEdit*, 6> teReg_{};  // by the index of the concept box
  std::array<bool, kPassos> fet_{};
  bool enMarxa_ = false;
};
