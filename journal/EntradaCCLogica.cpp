#include "journal/EntradaCCLogica.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/BaseDades.h"
#include "data/Import.h"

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

namespace {

// The shares of a line of `importLinia` given by `percentatges`: each is what
// its percentage adds to the rounded running amount, so the shares of 100 %
// add up to the line whatever the rounding. The running amount goes through
// the rows in the order of their codes, the order the stored rows are read
// back in, so that a distribution reloaded gives the amounts it was saved
// with.
QList<double> parts(const QList<double>& percentatges, const QStringList& codis, double importLinia,
                    int decimals) {
  QList<qsizetype> ordre(percentatges.size());
  std::iota(ordre.begin(), ordre.end(), 0);
  std::stable_sort(ordre.begin(), ordre.end(), [&](qsizetype a, qsizetype b) {
    return data::compararTextJet(codis.at(a).trimmed(), codis.at(b).trimmed()) < 0;
  });
  QList<double> r(percentatges.size(), 0.0);
  double suma = 0, fet = 0;
  for (qsizetype i : ordre) {
    suma += percentatges.at(i);
    const double fins = data::arrodonir(suma / 100.0 * importLinia, decimals);
    r[i] = data::arrodonir(fins - fet, decimals);
    fet = fins;
  }
  return r;
}

}  // namespace

SumesCC CalcularSumesCC(QList<FilaGraellaCC>& files, double importLinia, int decimals) {
  SumesCC s;
  QList<double> percentatges;
  QStringList codis;
  for (const FilaGraellaCC& f : files) {
    double p = 0;
    if (!numero(f.Percentatge, &p)) p = 0;
    percentatges << p;
    codis << f.Codi;
    s.Percentatge += p;
  }
  const QList<double> imports = parts(percentatges, codis, importLinia, decimals);
  for (qsizetype i = 0; i < files.size(); ++i) {
    files[i].Import = textImportCC(imports.at(i), decimals);
    s.Import += imports.at(i);
  }
  return s;
}

QList<FilaRepartiment> repartirLinia(QList<FilaRepartiment> files, double importLinia,
                                     int decimals) {
  QList<double> percentatges;
  QStringList codis;
  for (const FilaRepartiment& f : files) {
    percentatges << f.Percentatge;
    codis << f.CentreCost;
  }
  const QList<double> imports = parts(percentatges, codis, importLinia, decimals);
  for (qsizetype i = 0; i < files.size(); ++i) files[i].Import = imports.at(i);
  return files;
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
  // The amount typed is taken in the working decimals, as every amount.
  const std::optional<double> llegit = data::llegirImport(text, decimals);
  const double import = llegit.value_or(0.0);
  const bool esNumero = llegit.has_value();
  files[fila].Import = esNumero ? textImportCC(import, decimals) : text;
  const bool dins =
      std::abs(data::arrodonir(sumaColumna(files, &FilaGraellaCC::Import), decimals)) <=
      std::abs(data::arrodonir(importLinia, decimals));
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
    double import = 0, percentatge = 0;
    if (!numero(f.Import, &import)) import = 0;
    if (!numero(f.Percentatge, &percentatge)) percentatge = 0;
    // A share whose amount rounds to nothing keeps its row and percentage.
    if (import == 0 && percentatge == 0) continue;
    FilaRepartiment d;
    d.CentreCost = f.Codi;
    d.Subcompte = subcompte;
    d.Percentatge = percentatge;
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
  p.Mida1 = 1700;  // a code of ten capitals and its heading, whole
  p.Titol = QStringLiteral("Buscar centre cost");
  p.Busca = busca;
  p.Formulari = QStringLiteral("CentresCost");
  return p;
}
