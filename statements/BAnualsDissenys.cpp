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

  // A heading sorts before the account lines that carry its code one level down.
  dissenys::Lectura q(inf, 1,
                      QStringLiteral("SELECT \"Camp1\", \"Camp2\", \"Camp4\", \"Camp5\", "
                                     "\"Camp6\", \"Camp7\" FROM \"Temporal\" WHERE \"Empresa\" = ? "
                                     "ORDER BY \"Camp3\", \"Camp2\", \"Camp5\""),
                      {empresa}, QStringLiteral("les files del balanç anual"));
  QString costat;
  while (q.seguent()) {
    const QString lletra = q.valor(0).toString();
    if (lletra != costat) {
      if (!costat.isEmpty()) c.avancar(3);
      c.reservar(10);
      dissenys::fila(c, {{x0, c.amplada()}}, {nomCostat(lletra)}, true, 5.5, 10);
      costat = lletra;
    }
    const int nivell = std::max(2, q.valor(1).toInt());
    const double sagnat = 3.0 * (nivell - 2);
    const bool compte = !q.valor(3).toString().trimmed().isEmpty();
    dissenys::fila(c,
                   {{x0 + sagnat, xActual - x0 - sagnat - 2},
                    {xActual, ample, Qt::AlignRight},
                    {xAnterior, ample, Qt::AlignRight}},
                   {q.valor(2).toString(), q.valor(4).toString(), q.valor(5).toString()},
                   negreta && !compte);
  }
  return c.acabar();
}

}  // namespace statements
