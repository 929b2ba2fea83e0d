#pragma once
#include <QString>
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// Seeds what the working company lacks for the working year: its chart, and
// its two balance structures. Each table being seeded shows its name on
// `etiqueta` and its rows on `barra`, which are hidden again at the end; a
// failure is reported over `pare`.
void SembrarLlibresEmpresa(QLabel* etiqueta, QProgressBar* barra, QWidget* pare);

// The company chooser: makes a company the working one, asks its password
// and seeds its chart and balance structures when they are missing.
class TriaEmpresa : public QWidget {
  Q_OBJECT
 public:
  explicit TriaEmpresa(QWidget* pare = nullptr);

  // What the window does each time it becomes active: reloads the rows and,
  // when there is no company at all, opens the company window to add one.
  void activar();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objecte, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  struct Fila {
    int empresa;
    QString nom;
    QString nif;
  };

  void programarActivacio();
  void carregarFiles();
  void moure(int fila);
  void especificar();
  void sortir();
  void sembrar();
  void tancar();

  QVector<Fila> files_;
  int fila_ = -1;
  bool treballant_ = false;
  bool situat_ = false;
  bool activacioPendent_ = false;

  QWidget* Data1_;
  QLabel* lbData1_;
  QToolButton* primer_;
  QToolButton* anterior_;
  QToolButton* seguent_;
  QToolButton* darrer_;
  QLineEdit* Nom_;
  QLineEdit* NIF_;
  QPushButton* BotoTriar_;
  QPushButton* BotoTancar_;
  QLabel* lbEstat_;
  QProgressBar* Barra_;
};
