#include "statements/DissenysBAP.h"

#include <algorithm>

#include "ledger/Dissenys.h"

namespace statements {

namespace {

using informes::Composicio;

const bool kBap = informes::registrarDisseny(
    QStringLiteral("bap.rpt"),
    [](const informes::Informe& inf) { return dissenyBalanc(inf, true); });
const bool kBpg = informes::registrarDisseny(
    QStringLiteral("bpg.rpt"),
    [](const informes::Informe& inf) { return dissenyBalanc(inf, false); });

}  // namespace

QString nomCostat(const QString& lletra) {
  if (lletra == QLatin1String("A")) return QStringLiteral("ACTIU");
  if (lletra == QLatin1String("P")) return QStringLiteral("PASSIU");
  if (lletra == QLatin1String("D")) return QStringLiteral("DEURE");
  if (lletra == QLatin1String("H")) return QStringLiteral("HAVER");
  return lletra;
}

QString nomEmpresaInforme(const informes::Informe& inf) {
  return dissenys::nomEmpresa(inf, 0, inf.formula(QStringLiteral("Empresa")).toInt());
}

void filesBalanc(informes::Composicio& c, const informes::Informe& inf, int empresa,
                 const QList<double>& xImports, double ample, bool negreta, const QString& que) {
  const double x0 = c.esquerra();
  QString sql = QStringLiteral("SELECT \"Camp1\", \"Camp2\", \"Camp4\", \"Camp5\"");
  for (int i = 0; i < xImports.size(); ++i) sql += QStringLiteral(", \"Camp%1\"").arg(6 + i);
  // A heading sorts before the account lines that carry its code one level down.
  sql += QStringLiteral(
      " FROM \"Temporal\" WHERE \"Empresa\" = ? ORDER BY \"Camp3\", \"Camp2\", \"Camp5\"");
  dissenys::Lectura q(inf, 1, sql, {empresa}, que);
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
    QList<informes::Composicio::Columna> columnes{
        {x0 + sagnat, xImports.front() - x0 - sagnat - 2}};
    QStringList textos{q.valor(2).toString()};
    for (int i = 0; i < xImports.size(); ++i) {
      columnes.append({xImports[i], ample, Qt::AlignRight});
      textos << q.valor(4 + i).toString();
    }
    dissenys::fila(c, columnes, textos, negreta && !compte);
  }
}

informes::ModelPagines dissenyBalanc(const informes::Informe& inf, bool situacio) {
  const int empresa = inf.formula(QStringLiteral("Empresa")).toInt();
  const QString nomEmpresa = nomEmpresaInforme(inf);
  const QString llistat = inf.textFormula(QStringLiteral("Llistat"));
  const QString titol = !llistat.isEmpty() ? llistat
                        : situacio         ? QStringLiteral("BALANÇ DE SITUACIÓ")
                                           : QStringLiteral("BALANÇ D'EXPLOTACIÓ");
  const QString subtitol = inf.textFormula(QStringLiteral("Titol"));
  const bool negreta = inf.textFormula(QStringLiteral("Negreta")) == QLatin1String("S");

  Composicio c;
  const double x0 = c.esquerra();
  const double ampleImport = 32.0;
  const double xImport = c.dreta() - ampleImport;

  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, nomEmpresa, titol, subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    dissenys::fila(k, {{x0, xImport - x0 - 2}, {xImport, ampleImport, Qt::AlignRight}},
                   {QStringLiteral("Descripció"), QStringLiteral("Import")}, true);
    k.linia(x0, k.dreta());
    k.avancar(1);
  };

  filesBalanc(c, inf, empresa, {xImport}, ampleImport, negreta,
              QStringLiteral("les files del balanç"));
  return c.acabar();
}

}  // namespace statements
