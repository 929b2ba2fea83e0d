#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>

// Every message box of the program goes through Missatge, so that tests can
// answer it without a modal loop.

// Shows a message box with the given icon, title, text and buttons, modal
// over `pare` (the main window when null), and returns the button pressed
// (a QMessageBox::StandardButton). A text that carries the database
// engine's words for a full disk, a lock or a read-only file begins with the
// program's own (data::textUsuari).
int Missatge(QMessageBox::Icon icona, const QString& titol, const QString& text,
             QMessageBox::StandardButtons botons = QMessageBox::Ok, QWidget* pare = nullptr);

// Tests: while a hook is set, Missatge shows nothing and returns what the hook
// answers for the title and text. An empty function restores the boxes.
using RespostaMissatge = std::function<int(const QString& titol, const QString& text)>;
void setRespostesMissatge(RespostaMissatge resposta);
