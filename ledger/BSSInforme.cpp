// Layout of bss.rpt: the trial balance rows of Temporal (data file 1) in code
// order, under the company name (Empreses of data file 0) and the subtitle.

#include <algorithm>

#include "ledger/Dissenys.h"
#include "platform/reports/Informe.h"

namespace {

using informes::Composicio;

constexpr Qt::Alignment kDreta = Qt::AlignRight;

informes::ModelPagines dissenyBSS(const informes::Informe& inf) {
  const QVariant empresa = inf.formula(QStringLiteral("Empresa"));
  const QString nomEmpresa = dissenys::nomEmpresa(inf, 0, empresa.toInt());
  const QString llistat = inf.textFormula(QStringLiteral("llistat"));
  const QString titol = llistat.isEmpty() ? QStringLiteral("BALANÇ DE SUMES I SALDOS") : llistat;
  const QString subtitol = inf.textFormula(QStringLiteral("Titol"));
  const bool acumulats = !inf.textFormula(QStringLiteral("SumaDA")).isEmpty();
  const bool negreta = inf.textFormula(QStringLiteral("Negreta")) == QLatin1String("S");

  // Landscape A4: code, title, three period amounts and three accumulated.
  Composicio c(QSizeF(297.0, 210.0));
  c.setPrimeraPagina(std::max(1, inf.formula(QStringLiteral("Pagina")).toInt()));
  const double x0 = c.esquerra();
  const double ample = 26.0;
  const double xImports = acumulats ? c.dreta() - 6 * ample : c.dreta() - 3 * ample;
  QList<Composicio::Columna> cols{{x0, 24}, {x0 + 25, xImports - x0 - 26}};
  for (int i = 0; i < (acumulats ? 6 : 3); ++i) cols.append({xImports + i * ample, ample, kDreta});

  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, nomEmpresa, titol, subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    k.text(xImports, 3 * ample, 4, QStringLiteral("PERIODE"), true, Qt::AlignHCenter);
    if (acumulats)
      k.text(xImports + 3 * ample, 3 * ample, 4, QStringLiteral("ACUMULAT"), true,
             Qt::AlignHCenter);
    k.avancar(4.5);
    QStringList caps{QStringLiteral("Compte"), QStringLiteral("Títol"), QStringLiteral("Deure"),
                     QStringLiteral("Haver"), QStringLiteral("Saldo")};
    if (acumulats)
      caps << QStringLiteral("Deure") << QStringLiteral("Haver") << QStringLiteral("Saldo");
    dissenys::fila(k, cols, caps, true);
    k.linia(x0, k.dreta());
    k.avancar(1);
  };

  dissenys::Lectura q(inf, 1,
                      QStringLiteral("SELECT \"Camp1\", \"Camp2\", \"Camp3\", \"Camp4\", "
                                     "\"Camp5\", \"Camp6\", \"Camp7\", \"Camp8\" FROM \"Temporal\" "
                                     "WHERE \"Empresa\" = ? ORDER BY \"Camp1\""),
                      {empresa.toInt()}, QStringLiteral("les files del balanç de sumes i saldos"));
  while (q.seguent()) {
    QStringList textos;
    for (int i = 0; i < (acumulats ? 8 : 5); ++i) textos << q.valor(i).toString();
    // With subaccounts listed, the levels above them stand out.
    dissenys::fila(c, cols, textos, negreta && textos.first().trimmed().size() <= 3);
  }
  c.reservar(6);
  c.avancar(1);
  c.linia(x0, c.dreta());
  c.avancar(0.5);
  QStringList totals{QString(), QStringLiteral("TOTALS"), inf.textFormula(QStringLiteral("SumaDP")),
                     inf.textFormula(QStringLiteral("SumaHP")),
                     inf.textFormula(QStringLiteral("SaldoP"))};
  if (acumulats)
    totals << inf.textFormula(QStringLiteral("SumaDA")) << inf.textFormula(QStringLiteral("SumaHA"))
           << inf.textFormula(QStringLiteral("SaldoA"));
  dissenys::fila(c, cols, totals, true);
  return c.acabar();
}

const bool registrat = informes::registrarDisseny(QStringLiteral("bss.rpt"), dissenyBSS);

}  // namespace
