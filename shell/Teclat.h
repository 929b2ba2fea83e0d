#pragma once

#include <QKeyCombination>
#include <functional>

class QAbstractItemView;
class QAction;
class QString;
class QObject;
class QToolBar;
class QWidget;

// The keyboard of the windows that live inside the main window, written once
// for all of them:
// - Alt+letter presses the control of the active child window whose caption
//   carries that mnemonic, before the menu bar's item with the same letter;
// - Enter on a focused push or tool button presses it;
// - Enter that no control of a child window took (a radio, a tick box)
//   presses the window's default push button, as in a dialog;
// - Escape that no control of a child window or dialog took presses the
//   window's "Cancelar", "Tancar", "Sortir", "Anular" or "Anul·lar" button,
//   the first of them it has.
// - every window of the program, as it is shown, gets one mnemonic a control:
//   a button, tick box, radio, checkable group or tab without one takes a
//   letter of its caption that no other control of the window uses, and of
//   two controls with the same letter the later takes another;
// - Enter that no control of a dialog took presses its default button.
// Installed on the application by the main window.
void InstallarTeclatFinestres(QObject* pare);

// Gives the controls of `finestra` their mnemonics as said above. Controls on
// different pages of a tab or stacked widget may share a letter.
void AssignarMnemonics(QWidget* finestra);

// The control that Alt+`tecla` acts on in `finestra` when one and only one
// control answers it; null otherwise.
QWidget* ControlMnemonic(QWidget* finestra, QKeyCombination tecla);

// The button Escape presses in `finestra`, or null.
QWidget* BotoCancelar(QWidget* finestra);

// The caption `rotul` of the toolbar command `a` with the letter of its Alt
// key marked by "&" (and its own ampersands doubled), as a button draws it
// underlined; `rotul` itself when the command has no such key.
QString RotulAmbTecla(const QString& rotul, const QAction* a);

// Alt+letter for the toolbar commands of a list window that only the mouse
// reached: "Afegir" A, "Editar" E, "Esborrar" B, "Sortir" S. Captions stay.
void TeclesOrdres(QToolBar* barra);

// Enter on a row of `vista` runs `obrir`, as a double click on it does.
void EnterObre(QAbstractItemView* vista, std::function<void()> obrir);
