#pragma once
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "ledger/MajorLogica.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class CaixaData;
class PicBuscar;

// "Major subcompte": the journal lines of one subaccount between two dates,
// narrowed by the criteria boxes, with their totals. A child window of the
// main window; several may be open at once.
class MajorSubcompte : public QWidget {
  Q_OBJECT
 public:
  explicit MajorSubcompte(QWidget* pare = nullptr);

  // The code alone (the chart window) or the nine arguments (see modeMajor).
  Q_INVOKABLE void Engegar(const QString& mode);
  void Engegar(const ledger::ArgumentsMajor& a);

  // Engegar shows the window only for a code of the chart; a code that is no
  // number unloads it.
  bool mostrat() const { return mostrat_; }
  bool descarregat() const { return descarregat_; }

  // Fills the grid with the current criteria; false (grid untouched) when a
  // date box holds no date or the query fails (`error` says why).
  bool OmplirMajor(QString* error = nullptr);
  // The criteria button: rebuilds the criteria from the boxes and refills;
  // when it cannot, it says why and empties the grid and its totals.
  void actualitzarCriteri();
  void AnteriorSubcompte();
  void SeguentSubcompte();
  void veureAssentament();
  void veureSaldos();

  // Replaces the opening of an entry in a new journal window (tests); an
  // empty function restores it.
  using ObridorAssentament = std::function<void(int32_t ass, bool espe)>;
  static void setObridorAssentament(ObridorAssentament obridor);

 protected:
  void showEvent(QShowEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objecte, QEvent* e) override;

 private:
  void posarAmplades(bool omplint);
  void subcompteVei(bool seguent);
  void buscarSubcompte();
  void buscarProjecte(QLineEdit* caixa);
  void activada();
  void buidarMajor();
  void descarregar();

  QToolBar* Toolbar1_;
  QLineEdit* teSubc_;
  CaixaData* teDataI_;
  CaixaData* teDataF_;
  QLineEdit* teAssI_;
  QLineEdit* teAssF_;
  QLineEdit* teDocI_;
  QLineEdit* teDocF_;
  QLineEdit* teProjectI_;
  QLineEdit* teProjectF_;
  QLineEdit* teText_;
  std::array<PicBuscar*, 3> picBuscarS_{};  // indexes 2, 3 and 4
  QPushButton* btActCriteri_;
  QTableWidget* gdLinies_;
  QLabel* lbDeure_;
  QLabel* lbHaver_;
  QLabel* lbSaldo_;

  ledger::CriterisMajor criteris_;  // the criteria text, empty after Engegar
  bool mostrat_ = false;
  bool descarregat_ = false;
  bool connectat_ = false;
};
