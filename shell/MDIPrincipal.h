#pragma once
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell/Comu.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

// The MDI area of the main window: a background colour with a picture
// centred on it.
class FonsMDI : public QMdiArea {
  Q_OBJECT
 public:
  explicit FonsMDI(QWidget* pare = nullptr);
  void setColor(const QColor& color);
  QColor color() const { return color_; }
  // A null picture brings the built-in one back.
  void setImatge(const QPixmap& imatge);
  bool imatgePropia() const { return propia_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor color_;
  QPixmap imatge_;
  bool propia_ = false;
};

// The main window "Principal": menus, toolbar, status bar and the MDI area
// that holds the child windows.
class MDIPrincipal : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDIPrincipal(QWidget* pare = nullptr);
  ~MDIPrincipal() override;

  // The one main window, or null.
  static MDIPrincipal* instancia();

  // The load at start-up: reads the settings when no database path is known,
  // lets the splash go (`treurePresentacio`), shows itself maximised, opens
  // the databases, sets caption and background, loads fons.img, and then runs
  // the company check once.
  void Carregar(const std::function<void()>& treurePresentacio = {});

  FonsMDI* area() const { return area_; }
  // A menu of the menu bar, or an item of any menu, by its caption ("&Arxiu",
  // "&Departaments"); null when there is none.
  QMenu* menu(const QString& titol) const;
  QAction* accio(const QString& titol) const;
  QToolBar* barraEines() const { return Toolbar1_; }
  QAction* boto(const QString& clau) const;

  // The working items and the toolbar; "&Arxiu" on its own.
  void setMenusTreball(bool actius);
  void setArxiu(bool actiu);
  void setCentresCost(bool actius);

  // Text of status panel n (1 to 7).
  QString textPanell(int n) const;
  void setMarcaEspecial(bool especial);

  // The company check of every activation: its message and the window it
  // opens when the working company is missing.
  // `desDeComprovacio`: the company record window the last check opened has
  // closed; the same finding then opens nothing again.
  void comprovarActivacio(bool desDeComprovacio = false);

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objecte, QEvent* e) override;

 private:
  void crearMenus();
  void crearBarraEines();
  void crearBarraEstat();
  void actualitzarRellotge();
  void actualitzarTecles();
  void finestraTancada(QWidget* finestra);
  void programarComprovacio(bool desDeComprovacio);

  FonsMDI* area_;
  QToolBar* Toolbar1_ = nullptr;
  QHash<QString, QMenu*> menus_;
  QHash<QString, QAction*> accions_;
  QHash<QString, QAction*> botons_;
  QLabel* panells_[7] = {};
  QTimer* rellotge_ = nullptr;
  bool numeric_ = false;
  bool insercio_ = true;
  bool desplacament_ = false;
  bool especial_ = false;
  // The main window becomes active again when a window of the program closes
  // (message boxes and standard dialogs aside), from the end of the load on.
  bool carregat_ = false;
  bool comprovant_ = false;
  bool comprovacioPendent_ = false;
  bool desDeComprovacio_ = false;
  EmpresaActiva resultatComprovacio_ = EmpresaActiva::Trobada;
};
