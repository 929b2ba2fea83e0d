#include "journal/EntradaCCLogica.h"

#include <QSqlQuery>
#include <cmath>

#include "data/BaseDades.h"

namespace {

const char kSqlCentres[] =
    "SELECT \"CentreCost\", \"Nom\", \"DataAlta\", \"DataBaixa\" FROM \"Centres Cost\" "
    "WHERE \"Empresa\" = ?";

CentreCost centreDe(const QSqlQuery& q) {
  CentreCost c;
  c.Codi = q.value(0).toString();
  c.Nom = q.value(1).toString();
  c.DataAlta = data::dataDeSql(q.value(2));
  c.DataBaixa = data::dataDeSql(q.value(3));
  return c;
}

bool numero(const QString& text, double* valor) { return llegirImport(text, valor); }

}  // namespace

QList<CentreCost> centresEmpresa(QSqlDatabase db, int32_t empresa, QString* error) {
  QList<CentreCost> r;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QString::fromLatin1(kSqlCentres));
  if (!data::executar(q, {empresa}, error)) return r;
  while (q.next()) r << centreDe(q);
  return r;
}

std::optional<CentreCost> llegirCentre(QSqlDatabase db, int32_t empresa, const QString& codi,
                                       QString* error) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  q.prepare(QString::fromLatin1(kSqlCentres) + QStringLiteral(" AND \"CentreCost\" = ?"));
  if (!data::executar(q, {empresa, codi}, error) || !q.next()) return std::nullopt;
  return centreDe(q);
}

QString textPercentatge(double p) { return textImport(p); }

QString textImportCC(double import, int decimals) { return textImportCarregat(import, decimals); }

QString textTotalPercentatge(double p) { return textImportCarregat(p, 2) + u'%'; }

QList<FilaGraellaCC> filesDeRepartiment(const QList<FilaRepartiment>& desades,
                                        const QList<CentreCost>& centres, int decimals) {
  QList<FilaGraellaCC> r;
  for (const FilaRepartiment& d : desades) {
    FilaGraellaCC f;
    f.Codi = d.CentreCost;
    f.Descripcio = kNoTrobat;
    for (const CentreCost& c : centres)
      if (data::compararTextJet(c.Codi, d.CentreCost) == 0) {
        f.Descripcio = c.Nom;
        break;
      }
    f.Percentatge = textPercentatge(d.Percentatge);
    f.Import = textImportCC(d.Import, decimals);
    r << f;
  }
  r << FilaGraellaCC{};
  return r;
}

SumesCC CalcularSumesCC(QList<FilaGraellaCC>& files, double importLinia, int decimals) {
  // Each share is what its percentage adds to the rounded running amount, so
  // the shares of 100 % add up to the line whatever the rounding.
  SumesCC s;
  double fet = 0;
  for (FilaGraellaCC& f : files) {
    double p = 0;
    if (!numero(f.Percentatge, &p)) p = 0;
    s.Percentatge += p;
    const double fins = data::arrodonir(s.Percentatge / 100.0 * importLinia, decimals);
    const double import = data::arrodonir(fins - fet, decimals);
    fet = fins;
    f.Import = textImportCC(import, decimals);
    s.Import += import;
  }
  return s;
}

namespace {

double sumaColumna(const QList<FilaGraellaCC>& files, QString FilaGraellaCC::*camp) {
  double s = 0;
  for (const FilaGraellaCC& f : files) {
    double v = 0;
    if (numero(f.*camp, &v)) s += v;
  }
  return s;
}

}  // namespace

bool commitPercentatge(QList<FilaGraellaCC>& files, int fila, const QString& text,
                       double importLinia, int decimals) {
  double p = 0;
  files[fila].Percentatge = numero(text, &p) ? textPercentatge(p) : QStringLiteral("0");
  // Shares of two decimals summed as doubles may pass 100 by a hair.
  const bool dins = data::arrodonir(sumaColumna(files, &FilaGraellaCC::Percentatge), 2) <= 100.0;
  CalcularSumesCC(files, importLinia, decimals);
  return dins;
}

bool commitImport(QList<FilaGraellaCC>& files, int fila, const QString& text, double importLinia,
                  int decimals) {
  double import = 0;
  const bool esNumero = numero(text, &import);
  files[fila].Import = esNumero ? textPercentatge(import) : text;
  const bool dins = std::abs(data::arrodonir(sumaColumna(files, &FilaGraellaCC::Import), 2)) <=
                    std::abs(data::arrodonir(importLinia, 2));
  if (dins && esNumero)
    files[fila].Percentatge =
        textPercentatge(importLinia == 0 ? 0.0 : import / importLinia * 100.0);
  CalcularSumesCC(files, importLinia, decimals);
  return dins;
}

bool CentreCostRepetit(const QList<FilaGraellaCC>& files, const QString& codi, int fila) {
  // Compared as the database compares codes: "obert" finds the centre OBERT,
  // which must not then stand on two rows of one distribution.
  const QString c = codi.trimmed();
  for (int i = 0; i < files.size(); ++i)
    if (i != fila && data::compararTextJet(files[i].Codi.trimmed(), c) == 0) return true;
  return false;
}

EstatCentre ComprovarCentreCost(QSqlDatabase db, int32_t empresa, const QString& codi,
                                const QDate& data, const QList<FilaGraellaCC>& files, int fila,
                                CentreCost* centre) {
  if (CentreCostRepetit(files, codi, fila)) return EstatCentre::Repetit;
  const std::optional<CentreCost> c = llegirCentre(db, empresa, codi);
  if (!c) return EstatCentre::Inexistent;
  if (c->DataAlta.isValid() && c->DataAlta > data) return EstatCentre::AbansAlta;
  if (c->DataBaixa.isValid() && c->DataBaixa < data) return EstatCentre::DespresBaixa;
  if (centre) *centre = *c;
  return EstatCentre::Valid;
}

QList<FilaRepartiment> filesADesar(const QList<FilaGraellaCC>& files, const QString& subcompte,
                                   const QDate& data) {
  QList<FilaRepartiment> r;
  for (const FilaGraellaCC& f : files) {
    double import = 0;
    if (!numero(f.Import, &import) || import == 0) continue;
    FilaRepartiment d;
    d.CentreCost = f.Codi;
    d.Subcompte = subcompte;
    if (!numero(f.Percentatge, &d.Percentatge)) d.Percentatge = 0;
    d.Import = import;
    d.Data = data;
    r << d;
  }
  return r;
}

ParametresBuscar parametresBuscarCentre(int32_t empresa, const QDate& data, const QString& busca) {
  ParametresBuscar p;
  // An empty first valid date is no lower bound, as the code check has it.
  p.SQL = QStringLiteral(
      "SELECT \"Empresa\", \"CentreCost\", \"Nom\" FROM \"Centres Cost\" WHERE \"Empresa\" = ? "
      "AND (\"DataAlta\" IS NULL OR \"DataAlta\" = '' OR \"DataAlta\" <= ?) "
      "AND (\"DataBaixa\" IS NULL OR \"DataBaixa\" = '' OR \"DataBaixa\" >= ?)");
  const QVariant d = data::dataSql(data);
  p.valors = {empresa, d, d};
  p.Ordre = QStringLiteral("CentreCost");
  p.Mida1 = 1000;
  p.Titol = QStringLiteral("Buscar centre cost");
  p.Busca = busca;
  p.Formulari = QStringLiteral("CentresCost");
  return p;
}
