#include "ledger/Dissenys.h"

#include "data/BaseDades.h"
#include "journal/Assentament.h"
#include "ledger/DissenysDiari.h"
#include "shell/Estat.h"

namespace dissenys {

double ampla(const QString& t, double mida, bool negreta) {
  return informes::amplaTextMm(t, mida, negreta);
}

QString ajustat(const QString& t, double amplada, double mida, bool negreta) {
  return informes::textRetallat(t, amplada, mida, negreta);
}

void text(informes::Composicio& c, double x, double amplada, double alcada, const QString& t,
          bool negreta, Qt::Alignment alineacio, double mida) {
  c.text(x, amplada, alcada, ajustat(t, amplada, mida, negreta), negreta, alineacio, mida);
}

void fila(informes::Composicio& c, const QList<informes::Composicio::Columna>& columnes,
          const QStringList& textos, bool negreta, double alcada, double mida) {
  QStringList ajustats;
  for (qsizetype i = 0; i < textos.size() && i < columnes.size(); ++i)
    ajustats << ajustat(textos.at(i), columnes.at(i).amplada, mida, negreta);
  c.fila(columnes, ajustats, negreta, alcada, mida);
}

void capcalera(informes::Composicio& k, const QString& empresa, const QString& titol,
               const QString& subtitol, const QString& pagina) {
  const double ampleP = 30.0;
  text(k, k.esquerra(), k.amplada() - ampleP - 2, 5, empresa, true, Qt::AlignLeft, 10);
  text(k, k.dreta() - ampleP, ampleP, 5, pagina, false, Qt::AlignRight, 8);
  k.avancar(6);
  text(k, k.esquerra(), k.amplada(), 6, titol, true, Qt::AlignHCenter, 12);
  k.avancar(6);
  text(k, k.esquerra(), k.amplada(), 5, subtitol, false, Qt::AlignHCenter, 9);
  k.avancar(8);
}

QString import(double valor) { return textImportCarregat(valor, estat().DecimalsTreball); }

double llegirImport(const QString& t) { return ledger::importFormula(t); }

}  // namespace dissenys
