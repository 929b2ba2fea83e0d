#include "statements/BCCDisseny.h"

#include "ledger/Dissenys.h"

namespace statements {

namespace {

const bool kBcc = informes::registrarDisseny(QStringLiteral("bcc.rpt"), dissenyResumCentres);

}  // namespace

informes::ModelPagines dissenyResumCentres(const informes::Informe& inf) {
  using informes::Composicio;
  // The code comes as "Empresa= 1", with the blank of a number written as text.
  const int empresa = inf.formula(QStringLiteral("Empresa")).toString().trimmed().toInt();
  const QString nomEmpresa = dissenys::nomEmpresa(inf, 0, empresa);
  const QString subtitol = inf.textFormula(QStringLiteral("Titol"));
  const QVariant pagina = inf.formula(QStringLiteral("Pagina"));

  // Landscape: the name and six amount columns side by side.
  Composicio c({297.0, 210.0});
  if (pagina.isValid()) c.setPrimeraPagina(pagina.toInt());
  const double x0 = c.esquerra();
  const double ampleCodi = 22.0, ampleImport = 27.0;
  const double xNom = x0 + ampleCodi;
  // Without the accumulated amounts their columns and heading go.
  const bool acumulats = !inf.textFormula(QStringLiteral("SumaDA")).isEmpty();
  const int nImports = acumulats ? 6 : 3;
  const double xImports = c.dreta() - nImports * ampleImport;
  QList<Composicio::Columna> columnes{{x0, ampleCodi}, {xNom, xImports - xNom - 2}};
  for (int i = 0; i < nImports; ++i)
    columnes.append({xImports + i * ampleImport, ampleImport, Qt::AlignRight});

  c.capcalera = [&](Composicio& k) {
    dissenys::capcalera(k, nomEmpresa, QStringLiteral("BALANÇ PER CENTRES DE COSTOS"), subtitol,
                        QStringLiteral("Pàgina ") + QString::number(k.numeroPagina()));
    QList<Composicio::Columna> grups{{xImports, 3 * ampleImport, Qt::AlignHCenter}};
    QStringList titolsGrups{QStringLiteral("Període")};
    QStringList titols{QStringLiteral("Centre"), QStringLiteral("Nom"), QStringLiteral("Deure"),
                       QStringLiteral("Haver"), QStringLiteral("Saldo")};
    if (acumulats) {
      grups.append({xImports + 3 * ampleImport, 3 * ampleImport, Qt::AlignHCenter});
      titolsGrups << QStringLiteral("Acumulat");
      titols << QStringLiteral("Deure") << QStringLiteral("Haver") << QStringLiteral("Saldo");
    }
    dissenys::fila(k, grups, titolsGrups, true);
    dissenys::fila(k, columnes, titols, true);
    k.linia(x0, k.dreta());
    k.avancar(1);
  };

  dissenys::Lectura q(inf, 1,
                      QStringLiteral("SELECT \"Camp1\", \"Camp2\", \"Camp3\", \"Camp4\", "
                                     "\"Camp5\", \"Camp6\", \"Camp7\", \"Camp8\" FROM \"Temporal\" "
                                     "WHERE \"Empresa\" = ? ORDER BY \"Camp1\""),
                      {empresa}, QStringLiteral("les files del resum per centres de cost"));
  while (q.seguent()) {
    QStringList textos;
    for (int i = 0; i < 2 + nImports; ++i) textos << q.valor(i).toString();
    dissenys::fila(c, columnes, textos);
  }
  c.reservar(6);
  c.linia(x0, c.dreta());
  c.avancar(1);
  QList<Composicio::Columna> columnesTotals = columnes.mid(1);
  columnesTotals.first() = {x0, xImports - x0 - 2};
  QStringList totals{QStringLiteral("TOTALS")};
  for (const char* nom : {"SumaDP", "SumaHP", "SaldoP", "SumaDA", "SumaHA", "SaldoA"})
    totals << inf.textFormula(QString::fromLatin1(nom));
  dissenys::fila(c, columnesTotals, totals.mid(0, 1 + nImports), true);
  return c.acabar();
}

}  // namespace statements
