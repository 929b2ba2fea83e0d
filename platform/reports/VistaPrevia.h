#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryFile>
#include <memory>

#include "platform/reports/Informe.h"

class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace informes {

// The print preview of a report: the first page shows as soon as the layout
// has finished it, the rest come in while the user looks. Pages wait in a
// scratch file and are read back and drawn only when shown, so a book of any
// length is previewed in bounded memory. Prints what it shows.
class VistaPrevia : public QDialog {
  Q_OBJECT

 public:
  explicit VistaPrevia(QWidget* pare = nullptr);
  ~VistaPrevia() override;

  // Lays out the report, showing the window with its first page; returns when
  // the layout has ended or the window was closed. False when the layout
  // failed (Informe::error()): the window is then closed and keeps no page.
  bool carregar(const Informe& informe);

  qsizetype nombrePagines() const { return index_.size(); }
  bool complet() const { return complet_; }
  int paginaActual() const { return actual_; }  // from 0
  void anarA(int pagina);
  Pagina pagina(int index) const;
  double zoom() const { return zoom_; }
  void setZoom(double zoom);
  QString estat() const;  // the status line: a failure, or empty

  // Prints every page; false, and says so in the window, when it could not.
  bool imprimirA(QPrinter& printer);

 signals:
  void primeraPaginaMostrada();

 protected:
  void done(int resultat) override;

 private:
  class Full;
  void rebre(Pagina&& pagina);
  // Zoom and width that show the whole width of the page shown, within the screen.
  void ajustarAlFull();
  void actualitzar();
  void imprimir();

  QTemporaryFile magatzem_;
  QList<qint64> index_;  // where each page starts in the scratch file
  bool complet_ = false;
  bool tancada_ = false;
  int actual_ = 0;
  double zoom_ = 1.0;
  Pagina mostrada_;
  int numMostrada_ = -1;
  QElapsedTimer rellotge_;

  Full* full_;
  QScrollArea* desplacament_;
  QSpinBox* sbPagina_;
  QLabel* lblTotal_;
  QLabel* lblEstat_;
  QPushButton* cmdPrimera_;
  QPushButton* cmdAnterior_;
  QPushButton* cmdSeguent_;
  QPushButton* cmdDarrera_;
  QPushButton* cmdImprimir_;
};

}  // namespace informes
