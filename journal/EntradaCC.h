#pragma once
#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <cstdint>

#include "journal/Assentament.h"
#include "journal/EntradaCCLogica.h"

class QAction;
class QLabel;
class QLineEdit;
class QTableWidget;
class PicBuscar;

// The cost-centre distribution of one journal line ("Centres de Cost"). It
// edits the distribution kept under number `Row` in the distributions of the
// window that opens it (the journal window's entry, or the invoice window's),
// and writes nothing into any database.
class EntradaCC : public QDialog {
  Q_OBJECT
 public:
  EntradaCC(RepartimentsAssentament& repartiments, QWidget* pare = nullptr);

  // Keeps the line's distribution number, subaccount, description, amount
  // and the entry date, captions the labels and shows the window modally.
  void Engegar(int32_t Row, const QString& Subc, const QString& Descripcio, double Impo,
               const QDate& dat);
  // The same on a fresh window.
  static void Obrir(RepartimentsAssentament& repartiments, int32_t Row, const QString& Subc,
                    const QString& Descripcio, double Impo, const QDate& dat,
                    QWidget* pare = nullptr);

  // Engegar without the modal loop (tests show the window themselves).
  void preparar(int32_t Row, const QString& Subc, const QString& Descripcio, double Impo,
                const QDate& dat);
  const QList<FilaGraellaCC>& files() const { return files_; }
  bool canviat() const { return canviat_; }

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objecte, QEvent* e) override;
  // Escape is "Sortir", which asks before losing changes (the dialog's own
  // Escape would drop them).
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void PrepararGraellaCC();
  void CarregarRepartiment();
  void CalcularSumesCC();
  bool ComprovarCentreCost(const QString& codi);
  void DesarRepartiment();
  void esborrarFila();
  void sortir();
  void buscar();

  void refrescar();
  void obrirEditor(const QString& text);
  void tancarEditor();
  void reobrirEditor();
  void moure(int fila, int columna);
  void canviCela(int fila, int columna, int filaAbans, int columnaAbans);
  // "+" looks up a centre and F12 saves, from the grid and its editor alike.
  bool teclaComuna(QKeyEvent* k);
  bool teclaGraella(QKeyEvent* k);
  bool teclaEditor(QKeyEvent* k);
  int fila() const;
  int columna() const;

  RepartimentsAssentament& repartiments_;
  int32_t numero_ = 0;
  QString subcompte_;
  double importLinia_ = 0;
  QDate data_;
  bool canviat_ = false;
  bool carregat_ = false;
  bool editorObert_ = false;
  int filaEditor_ = 0;
  int columnaEditor_ = 0;
  bool movent_ = false;
  QList<FilaGraellaCC> files_;

  QTableWidget* gdLinies_;
  PicBuscar* buscarBD_;
  QLineEdit* text_;
  QLabel* lbSubcompte_;
  QLabel* lbImport_;
  QLabel* lbDescompte_;
  QLabel* lbSuma_;
};
