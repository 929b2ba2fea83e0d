#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include "listings/Superficie.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace listings {

// One page of the preview: the report engine paints the page model it holds,
// a pixel every 15 twips.
class FullaVista : public QWidget {
 public:
  explicit FullaVista(QWidget* pare = nullptr);
  void setPagina(PaginaLlistat p);
  const PaginaLlistat& pagina() const { return pagina_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  PaginaLlistat pagina_;
};

}  // namespace listings

// The print preview: the pages of the last listing shown, a zoom box and the
// page navigation.
class Vista : public QWidget {
  Q_OBJECT
 public:
  explicit Vista(QWidget* pare = nullptr);

  // Loads one more page picture.
  void NovaPagina();
  // Shows these pages (those of an earlier preview are dropped) and places
  // the window over the main window's client area; `origen`, the window that
  // asked for them, gets the focus back when the preview closes.
  void mostrarPagines(QList<listings::PaginaLlistat> pagines, QWidget* origen = nullptr);

  // Closes the window (its sub-window in the main window).
  void tancar();

  int NumFulles() const { return numFulles_; }
  int paginaMostrada() const;  // from 0

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void canviPagina(int index);
  void paginaEscrita();
  void zoomEntrat();
  void colocar();

  QList<listings::FullaVista*> Fulla_;
  QComboBox* cbZoom_;
  QLineEdit* tePagina_;
  QScrollBar* sPagines_;
  QLabel* lbPagines_;
  QPushButton* Command2_;
  QPushButton* btImprimir_;
  int numFulles_ = 0;
  QPointer<QWidget> origen_;
};
