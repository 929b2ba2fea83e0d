/*
 * Reads, checks and stores the departments, projects and cost centres of one company in the
 * accounting database. The three classes follow one pattern: comprovar tests the typed texts,
 * carregar reads a row, and desar and afegir both go to escriure, which looks for the row and then
 * updates or inserts inside one transaction. escriure does not call comprovar, so the checks have
 * to be run before it. Amounts and dates arrive as typed text and are converted just before they
 * are stored. Company, year and decimals come from the shared context `ctx_`.
 */
#include "masters/AnaliticaLogica.h"

#include <QSqlQuery>
#include <QVariant>

#include "data/BaseDades.h"
#include "shell/Entrada.h"

namespace masters {

namespace {

// A NULL column reads as an empty string.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

const QString kMascaraProjecte = QStringLiteral("##,#0.##");

}  // namespace

// ---- Departments ----

std::optional<Departament> DepartamentsLogica::carregar(const QString& codi, QString* error) const {
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT \"Codi\", \"Departament\" FROM \"Departaments\" WHERE "
                     "\"Empresa\" = ? AND \"Codi\" = ?"));
  // No value means either that there is no such row or that the query failed; only the error text
  // tells them apart, and escriure depends on it.
  if (!data::executar(q, {ctx_.empresa, codi}, error) || !q.next()) return std::nullopt;
  return Departament{text(q.value(0)), text(q.value(1))};
}

// Returns the first problem found, with the name of the control it concerns, or an empty Avis when
// the texts pass. The code must have exactly three characters once trimmed, which
// ProjectesLogica::carregar relies on when it splits a project's code.
Avis DepartamentsLogica::comprovar(const QString& codi, const QString& nom) {
  if (nom.trimmed().isEmpty())
    return {QStringLiteral("La descripció del departament no pot estar en blanc"),
            kTitolComptabilitat, QStringLiteral("teDescripcio")};
  if (codi.trimmed().size() != 3)
    return {QStringLiteral("La longitud del codi de deparatament ha de ser de 3 dígits"),
            kTitolTessimor, QStringLiteral("teCodi")};
  return {};
}

// Saving also inserts: when the code has no row yet, escriure creates one. Only afegir objects to
// a row that exists.
bool DepartamentsLogica::desar(const QString& codi, const QString& nom, QString* error) const {
  return escriure(false, codi, nom, error);
}

bool DepartamentsLogica::afegir(const QString& codi, const QString& nom, QString* error) const {
  return escriure(true, codi, nom, error);
}

bool DepartamentsLogica::escriure(bool afegir, const QString& codi, const QString& nom,
                                  QString* error) const {
  const QString c = codi.toUpper();
  // Cut after the change to capitals, because some letters become longer in capitals and the limit
  // applies to the stored text.
  const QString n = nom.toUpper().left(30);
  // Opened before the look-up so that the test for an existing row and the write belong to the
  // same transaction.
  data::Transaccio t(ctx_.comptabilitat);
  QString e;
  const bool hiEs = carregar(codi, &e).has_value();
  // A failed read also comes back without a value; without this test it would be taken for a new
  // code and go on to the INSERT.
  if (!e.isEmpty()) {
    if (error) *error = e;
    return false;
  }
  if (hiEs && afegir) {
    if (error) *error = kDepartamentJaExisteix;
    return false;
  }
  // The UPDATE finds the row by the code as it was given, the same text carregar searched for, and
  // stores the code in capitals.
  const bool ok =
      hiEs ? data::executar(ctx_.comptabilitat,
                            QStringLiteral("UPDATE \"Departaments\" SET \"Codi\" = ?, "
                                           "\"Departament\" = ? WHERE \"Empresa\" = ? AND "
                                           "\"Codi\" = ?"),
                            {c, n, ctx_.empresa, codi}, error)
           : data::executar(ctx_.comptabilitat,
                            QStringLiteral("INSERT INTO \"Departaments\" (\"Empresa\", \"Codi\", "
                                           "\"Departament\") VALUES (?, ?, ?)"),
                            {ctx_.empresa, c, n}, error);
  // Success needs both the write and the commit; after a failed write no commit is tried.
  return ok && t.commit(error);
}

// ---- Projects ----

SaldoProjecte calcularSaldoProjecte(const QString& despeses, const QString& ingressos) {
  // Text that is not an amount counts as 0, so the balance can be worked out while a box is empty
  // or half typed. Expenses of 1200 and income of 1500 give a balance of 300; swapped, they give
  // -300.
  const double d = esImport(despeses) ? llegirImport(despeses) : 0;
  const double i = esImport(ingressos) ? llegirImport(ingressos) : 0;
  return {formatMascara(d, kMascaraProjecte), formatMascara(i, kMascaraProjecte),
          formatMascara(i - d, kMascaraProjecte)};
}

// Builds the key under which a project is stored: " abc " and "p1" give "ABC-P1". Both existeix
// and escriure use it, so spaces and small letters do not make a second project.
QString ProjectesLogica::codi(const QString& departament, const QString& projecte) {
  return departament.trimmed().toUpper() + QLatin1Char('-') + projecte.trimmed().toUpper();
}

std::optional<Projecte> ProjectesLogica::carregar(const QString& codi, QString* error) const {
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT \"Projecte\", \"Descripcio\", \"PDespeses\", \"PIngressos\", "
                     "\"Pressupost\", \"Tipus\" FROM \"Projectes\" WHERE \"Empresa\" = ? "
                     "AND \"Projecte\" = ?"));
  if (!data::executar(q, {ctx_.empresa, codi}, error) || !q.next()) return std::nullopt;
  Projecte p;
  const QString c = text(q.value(0));
  // Undoes codi(): three characters of department, a dash at position 3, then the project.
  // "ABC-P1" gives "ABC" and "P1". This holds only for departments of three characters.
  p.departament = c.left(3);
  p.projecte = c.mid(4);
  p.descripcio = text(q.value(1));
  p.despeses = q.value(2).toDouble();
  p.ingressos = q.value(3).toDouble();
  p.pressupost = q.value(4).toDouble();
  p.tipus = text(q.value(5));
  return p;
}

// The query selects a constant, so a valid result means that a row was found, whatever its columns
// hold.
bool ProjectesLogica::existeix(const QString& departament, const QString& projecte) const {
  return data::valor(ctx_.comptabilitat,
                     QStringLiteral("SELECT 1 FROM \"Projectes\" WHERE \"Empresa\" = ? AND "
                                    "\"Projecte\" = ?"),
                     {ctx_.empresa, codi(departament, projecte)})
      .isValid();
}

bool ProjectesLogica::departamentExisteix(const QString& departament) const {
  return DepartamentsLogica(ctx_).existeix(departament);
}

// The description is tested before the project, and the first failure is the one returned. The
// department is not looked at here; departamentExisteix answers for it separately.
Avis ProjectesLogica::comprovar(const QString& projecte, const QString& descripcio) {
  if (descripcio.trimmed().isEmpty())
    return {QStringLiteral("La descripció del projecte no pot estar en blanc"), kTitolComptabilitat,
            QString()};
  if (projecte.trimmed().isEmpty())
    return {QStringLiteral("El projecte no pot estar en blanc"), kTitolTessimor,
            QStringLiteral("teProjecte")};
  return {};
}

bool ProjectesLogica::desar(const QString& departament, const QString& projecte,
                            const QString& descripcio, const QString& despeses,
                            const QString& ingressos, const QString& saldo, QString* error) const {
  return escriure(false, departament, projecte, descripcio, despeses, ingressos, saldo, error);
}

bool ProjectesLogica::afegir(const QString& departament, const QString& projecte,
                             const QString& descripcio, const QString& despeses,
                             const QString& ingressos, const QString& saldo, QString* error) const {
  return escriure(true, departament, projecte, descripcio, despeses, ingressos, saldo, error);
}

bool ProjectesLogica::escriure(bool afegir, const QString& departament, const QString& projecte,
                               const QString& descripcio, const QString& despeses,
                               const QString& ingressos, const QString& saldo,
                               QString* error) const {
  const QString c = codi(departament, projecte);
  // The budget is the balance text as passed in; it is not worked out again from expenses and
  // income.
  const double pressupost = llegirImport(saldo);
  // The order serves both statements below: it is the INSERT's column list and the UPDATE's SET
  // list. The type follows the sign of the balance: 300 and 0 store "I", -300 stores "D".
  const QVariantList valors = {ctx_.empresa,
                               c,
                               descripcio.toUpper().left(30),
                               pressupost,
                               llegirImport(despeses),
                               llegirImport(ingressos),
                               pressupost >= 0 ? QStringLiteral("I") : QStringLiteral("D")};
  data::Transaccio t(ctx_.comptabilitat);
  const bool hiEs = existeix(departament, projecte);
  if (hiEs && afegir) {
    if (error) *error = kDepartamentJaExisteix;
    return false;
  }
  bool ok;
  if (hiEs) {
    QVariantList v = valors;
    // The UPDATE has nine placeholders: the seven values, then company and code again for its
    // WHERE.
    v << ctx_.empresa << c;
    ok =
        data::executar(ctx_.comptabilitat,
                       QStringLiteral("UPDATE \"Projectes\" SET \"Empresa\" = ?, \"Projecte\" = ?, "
                                      "\"Descripcio\" = ?, \"Pressupost\" = ?, \"PDespeses\" = ?, "
                                      "\"PIngressos\" = ?, \"Tipus\" = ? WHERE \"Empresa\" = ? "
                                      "AND \"Projecte\" = ?"),
                       v, error);
  } else {
    ok = data::executar(ctx_.comptabilitat,
                        QStringLiteral("INSERT INTO \"Projectes\" (\"Empresa\", \"Projecte\", "
                                       "\"Descripcio\", \"Pressupost\", \"PDespeses\", "
                                       "\"PIngressos\", \"Tipus\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        valors, error);
  }
  return ok && t.commit(error);
}

// Only the text of the query is returned; whoever runs it must bind the company to its one
// placeholder.
QString ProjectesLogica::sqlDepartaments() const {
  return QStringLiteral(
      "SELECT \"Empresa\", \"Codi\", \"Departament\" FROM \"Departaments\" WHERE \"Empresa\" = ?");
}

// ---- Cost centres ----

std::optional<CentreCost> CentresCostLogica::carregar(const QString& codi, QString* error) const {
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  q.prepare(
      QStringLiteral("SELECT \"CentreCost\", \"Nom\", \"DataAlta\", \"DataBaixa\", "
                     "\"Estat\" FROM \"Centres Cost\" WHERE \"Empresa\" = ? AND "
                     "\"CentreCost\" = ?"));
  // As with departments, a missing row and a failed query both give no value, and escriure reads
  // the error text to tell which it was.
  if (!data::executar(q, {ctx_.empresa, codi}, error) || !q.next()) return std::nullopt;
  return CentreCost{text(q.value(0)), text(q.value(1)), data::dataDeSql(q.value(2)),
                    data::dataDeSql(q.value(3)), text(q.value(4))};
}

// Adds up a centre's entries for the context's year, month by month, with January at index 0. Type
// "D" subtracts and any other type adds: in March, a "D" of 100 and another entry of 250 leave 150
// at index 2. Months without entries stay at 0, and a failed query returns twelve zeros with the
// error text.
std::array<double, 12> CentresCostLogica::resultatsMensuals(const QString& codi,
                                                            QString* error) const {
  std::array<double, 12> mesos{};
  QSqlQuery q(ctx_.comptabilitat);
  q.setForwardOnly(true);
  // A date range rather than the year of the date, so that the index on
  // company, centre and date answers it.
  q.prepare(
      QStringLiteral("SELECT \"Data\", \"Tipus\", \"Import\" FROM \"AssCC\" WHERE "
                     "\"Empresa\" = ? AND \"CentreCost\" = ? AND \"Data\" >= ? AND "
                     "\"Data\" <= ?"));
  if (!data::executar(q,
                      {ctx_.empresa, codi, data::dataSql(QDate(ctx_.any, 1, 1)),
                       data::dataSql(QDate(ctx_.any, 12, 31))},
                      error))
    return mesos;
  while (q.next()) {
    const QDate d = data::dataDeSql(q.value(0));
    // A date that cannot be read has no month to index with, so its row is left out.
    if (!d.isValid() || d.year() != ctx_.any) continue;
    const double import = q.value(2).toDouble();
    double& mes = mesos[static_cast<size_t>(d.month() - 1)];
    mes += q.value(1).toString() == QLatin1String("D") ? -import : import;
  }
  // Rounded once, after adding, so that the rounding of single entries does not build up in the
  // month's figure.
  for (double& m : mesos) m = data::arrodonir(m, ctx_.decimals);
  return mesos;
}

// Uses the same number of decimals that resultatsMensuals rounds to, so the text shows the figure
// as it was rounded.
QString CentresCostLogica::formatMes(double valor) const {
  return formatMascara(valor, mascaraDecimals(ctx_.decimals, false));
}

// Tests name, code, start date and end date in that order and returns the first failure. The start
// date is required; the end date may be blank, but if something is typed it must be a valid date.
Avis CentresCostLogica::comprovar(const QString& codi, const QString& nom, const QString& dataAlta,
                                  const QString& dataBaixa) {
  if (nom.trimmed().isEmpty())
    return {QStringLiteral("La descripció del centre de cost no pot estar en blanc"),
            kTitolComptabilitat, QString()};
  if (codi.trimmed().isEmpty())
    return {QStringLiteral("El codi de centre de cost no pot estar en blanc"), kTitolTessimor,
            QStringLiteral("teCC")};
  if (!llegirData(dataAlta).isValid())
    return {QStringLiteral("La data d'alta no és correcte"), kTitolTessimor,
            QStringLiteral("teDataAlta")};
  if (!dataBaixa.trimmed().isEmpty() && !llegirData(dataBaixa).isValid())
    return {QStringLiteral("La data de baixa no és correcte"), kTitolTessimor,
            QStringLiteral("teDataBaixa")};
  return {};
}

bool CentresCostLogica::desar(const QString& codi, const QString& nom, const QString& dataAlta,
                              const QString& dataBaixa, const QString& estat,
                              QString* error) const {
  return escriure(false, codi, nom, dataAlta, dataBaixa, estat, error);
}

bool CentresCostLogica::afegir(const QString& codi, const QString& nom, const QString& dataAlta,
                               const QString& dataBaixa, const QString& estat,
                               QString* error) const {
  return escriure(true, codi, nom, dataAlta, dataBaixa, estat, error);
}

bool CentresCostLogica::escriure(bool afegir, const QString& codi, const QString& nom,
                                 const QString& dataAlta, const QString& dataBaixa,
                                 const QString& estat, QString* error) const {
  // This one form of the code is used for the look-up, the stored value and the WHERE, so " a1 "
  // and "A1" are the same centre.
  const QString c = codi.trimmed().toUpper();
  // Both statements below take their values in this order. The name is cut to 50 characters after
  // the change to capitals, and the state to 10.
  const QVariantList valors = {ctx_.empresa,
                               c,
                               nom.toUpper().left(50),
                               data::dataSql(llegirData(dataAlta)),
                               data::dataSql(llegirData(dataBaixa)),
                               estat.left(10)};
  data::Transaccio t(ctx_.comptabilitat);
  QString e;
  const bool hiEs = carregar(c, &e).has_value();
  // An error text means the look-up itself failed, so it is not known whether the centre exists
  // and nothing may be written.
  if (!e.isEmpty()) {
    if (error) *error = e;
    return false;
  }
  if (hiEs && afegir) {
    if (error) *error = kCentreJaExisteix;
    return false;
  }
  bool ok;
  if (hiEs) {
    QVariantList v = valors;
    // Company and code are bound a second time for the WHERE, after the six values of the SET
    // list.
    v << ctx_.empresa << c;
    ok = data::executar(ctx_.comptabilitat,
                        QStringLiteral("UPDATE \"Centres Cost\" SET \"Empresa\" = ?, "
                                       "\"CentreCost\" = ?, \"Nom\" = ?, \"DataAlta\" = ?, "
                                       "\"DataBaixa\" = ?, \"Estat\" = ? WHERE \"Empresa\" = ? "
                                       "AND \"CentreCost\" = ?"),
                        v, error);
  } else {
    ok = data::executar(ctx_.comptabilitat,
                        QStringLiteral("INSERT INTO \"Centres Cost\" (\"Empresa\", \"CentreCost\", "
                                       "\"Nom\", \"DataAlta\", \"DataBaixa\", \"Estat\") VALUES "
                                       "(?, ?, ?, ?, ?, ?)"),
                        valors, error);
  }
  return ok && t.commit(error);
}

}  // namespace masters
