#pragma once
#include <QList>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "journal/CriterisLogica.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// Search of journal lines by criteria ("Buscar assentaments per criteris"):
// a child window of the main window with one default instance. It reads the
// accounting database only.
class BuscarCriteris : public QWidget {
  Q_OBJECT
 public:
  explicit BuscarCriteris(QWidget* pare = nullptr);

  // The criteria of the grid (every row but the last, empty one).
  QList<Criteri> criteris() const;

  // Replaces the opening of entry `ass` in a new journal window (tests); an
  // empty function restores it.
  using ObridorAssentament = std::function<void(int32_t ass, bool espe)>;
  static void setObridorAssentament(ObridorAssentament obridor);

 private:
  void PrepararCondicions();
  void PrepararResultats();
  void afegir();
  void editar();
  void eliminar();
  void acceptar();
  void filtrar();
  void veureAssentament();
  void veureMajor();
  void veureSaldos();

  void obrirPanell(bool obert);
  void omplirCamp();
  bool esDarreraFila() const;
  void posarFila(int fila, const Criteri& c);
  bool executar(const ConsultaCriteris& c);
  QString celaResultat(int columna) const;
  bool eventFilter(QObject* objecte, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  QFrame* panellCriteris_;
  QFrame* panellCriteri_;
  QFrame* panellResultats_;
  QTableWidget* gdlCondicions_;
  QTableWidget* gdlResultats_;
  QComboBox* cbEnllac_;
  QComboBox* cbCamp_;
  QComboBox* cbCondicio_;
  QLineEdit* teValor_;
  QPushButton* btFiltrar_;
  int filaEditada_ = -1;
  bool afegint_ = false;  // the open criterion is a new row
};
