#pragma once

class QApplication;
class QStyle;

// The program's style: the platform's, with a focus frame that shows on any
// background the windows are given (a dotted line in the control's own text
// colour, drawn whenever the control has the focus).
QStyle* crearEstil();

// Makes it the application's style.
void InstallarEstil(QApplication& app);
