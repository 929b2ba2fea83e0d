#pragma once
#include "platform/reports/Informe.h"

namespace tessimor::test {

// Lines laid out so far by "apaisat.rpt", to see when its pages leave.
inline int liniesApaisades = 0;

// "apaisat.rpt": "Linies" numbered lines on landscape A4 sheets under a page
// number; with "Mixt" the first page is a portrait one of its own.
inline informes::ModelPagines dissenyApaisat(const informes::Informe& inf) {
  using informes::Composicio;
  informes::ModelPagines r;
  if (inf.formula(QStringLiteral("Mixt")).toInt() != 0) {
    Composicio v;
    v.text(v.esquerra(), 50, 5, QStringLiteral("VERTICAL"));
    r += v.acabar();
  }
  Composicio c(QSizeF(297.0, 210.0));
  c.capcalera = [](Composicio& k) {
    k.fila({{k.dreta() - 40, 40, Qt::AlignRight}},
           {QStringLiteral("Pàgina ") + QString::number(k.numeroPagina())}, true);
  };
  const int linies = inf.formula(QStringLiteral("Linies")).toInt();
  for (int i = 1; i <= linies; ++i) {
    c.fila({{c.esquerra(), 40}}, {QString::number(i)});
    ++liniesApaisades;
  }
  r += c.acabar();
  return r;
}

inline const bool kApaisat =
    informes::registrarDisseny(QStringLiteral("apaisat.rpt"), dissenyApaisat);

}  // namespace tessimor::test
