#include "statements/BAnualsDissenys.h"

#include <algorithm>

#include "ledger/Dissenys.h"
#include "statements/DissenysBAP.h"

namespace statements {

namespace {

using informes::Composicio;

const bool kBap = informes::registrarDisseny(
    QStringLiteral("bapAnual.rpt"),
    [](const informes::Informe& inf) { return dissenyAnual(inf, true); });
const bool kBpg = informes::registrarDisseny(
    QStringLiteral("bpgAnual.rpt"),
    [](const informes::Informe& inf) { return dissenyAnual(inf, false); });

}  // namespace

informes::ModelPagines dissenyAnual(const informes::Informe& inf, bool situacio) {
  const int empresa = inf.formula(QStringLiteral("Empresa")).toInt();
  const QString nomEmpresa = nomEmpresaInforme(inf);
  const QString titol =
      situacio ? QStringLiteral("BALANÇ DE SITUACIÓ") : QStringLiteral("BALANÇ D'EXPLOTACIÓ");
  const QString subtitol = inf.textFormula(QStringLiteral("Titol"));
  const QString any = inf.textFormula(QStringLiteral("Any"));
  const QString anyA = inf.textFormula(QStringLiteral("AnyA"));
  const bool negreta = inf.textFormula(QStringLiteral("Negreta")) == QLatin1String("S");

  Composicio c;
  const double x0 = c.esquerra();
  const double ample = 32.0;
  const double xAnterior = c.dreta() - ample;
  const double xActual = xAnterior - ample - 2.0;

  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, nomEmpresa, titol, subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    dissenys::fila(k,
                   {{x0, xActual - x0 - 2},
                    {xActual, ample, Qt::AlignRight},
                    {xAnterior, ample, Qt::AlignRight}},
                   {QStringLiteral("Descripció"), any, anyA}, true);
    k.linia(x0, k.dreta());
    k.avancar(1);
  };

  filesBalanc(c, inf, empresa, {xActual, xAnterior}, ample, negreta,
              QStringLiteral("les files del balanç anual"));
  return c.acabar();
}

}  // namespace statements
