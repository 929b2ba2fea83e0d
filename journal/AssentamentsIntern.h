#pragma once
#include <QMessageBox>
#include <QString>

#include "journal/Assentaments.h"

// Shared by the two source files of the journal window.

// An invoice entry, typed ("F") or written by another window ("f").
inline bool esFactura(const QString& tipus) {
  return tipus.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0;
}

// A Yes/No question titled "Tessimor"; its answer also goes into Comptador.
bool preguntarAssentaments(QWidget* pare, const QString& text, QMessageBox::Icon icona);
// An information box, titled "Tessimor" unless told.
void informarAssentaments(QWidget* pare, const QString& text,
                          const QString& titol = QStringLiteral("Tessimor"));
// The lookup dialog, or the test's answer.
QString cercarLinia(const ParametresBuscar& p, QWidget* pare);
// The registered distribution window, when there is one.
bool hiHaEntradaCC();
void obrirEntradaCCRegistrada(QWidget* pare, RepartimentsAssentament& r, const PeticioEntradaCC& p);
