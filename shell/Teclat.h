#pragma once

#include <functional>

class QAbstractItemView;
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
// Installed on the application by the main window.
void InstallarTeclatFinestres(QObject* pare);

// The button Escape presses in `finestra`, or null.
QWidget* BotoCancelar(QWidget* finestra);

// Alt+letter for the toolbar commands of a list window that only the mouse
// reached: "Afegir" A, "Editar" E, "Esborrar" B, "Sortir" S. Captions stay.
void TeclesOrdres(QToolBar* barra);

// Enter on a row of `vista` runs `obrir`, as a double click on it does.
void EnterObre(QAbstractItemView* vista, std::function<void()> obrir);
