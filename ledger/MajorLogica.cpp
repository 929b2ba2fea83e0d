#include "ledger/MajorLogica.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

#include "data/BaseDades.h"
#include "data/CriterisText.h"
#include "journal/Assentament.h"
#include "shell/Entrada.h"

namespace ledger {

namespace {

constexpr QChar kSeparador = u'\t';

std::optional<QString> opcional(const QStringList& parts, int i) {
  if (i >= parts.size()) return std::nullopt;
  return parts.at(i);
}

std::optional<int32_t> opcionalEnter(const QStringList& parts, int i) {
  bool ok = false;
  const int32_t v = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
  return ok ? std::optional<int32_t>(v) : std::nullopt;
}

// Case- and accent-blind, as the text columns compare.
QString plegat(const QString& text) {
  const QString d = text.normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(d.size());
  for (const QChar c : d)
    if (c.category() != QChar::Mark_NonSpacing) r += c;
  return r.toUpper();
}

// The typed pattern as a whole-text expression: "*" any run, "?" one
// character, "#" one digit; everything else literal.
QRegularExpression expressioPatro(const QString& patro) {
  QString re = QStringLiteral("^");
  for (const QChar c : plegat(patro)) {
    if (c == u'*')
      re += QStringLiteral(".*");
    else if (c == u'?')
      re += u'.';
    else if (c == u'#')
      re += QStringLiteral("\\d");
    else
      re += QRegularExpression::escape(QString(c));
  }
  re += u'$';
  return QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
}

bool llegirNumero(const QString& text, double* valor) { return llegirImport(text, valor); }

const char kSelect[] =
    "SELECT \"Data\", \"Assentament\", \"Apunt\", \"Esp\", \"Deure\", \"Haver\", \"Concepte\", "
    "\"Document\", \"Projecte\", \"Factura\" FROM \"Apunts\" "
    "WHERE \"Empresa\" = ? AND \"Subcompte\" = ? AND \"Data\" >= ? AND \"Data\" <= ?";

}  // namespace

QString modeMajor(const ArgumentsMajor& a) {
  if (!a.AssI && !a.AssF && !a.DocI && !a.DocF && !a.ProjectI && !a.ProjectF && !a.DataI &&
      !a.DataF)
    return a.Subc;
  auto enter = [](const std::optional<int32_t>& v) { return v ? QString::number(*v) : QString(); };
  return QStringList{a.Subc,
                     enter(a.AssI),
                     enter(a.AssF),
                     a.DocI.value_or(QString()),
                     a.DocF.value_or(QString()),
                     a.ProjectI.value_or(QString()),
                     a.ProjectF.value_or(QString()),
                     a.DataI.value_or(QString()),
                     a.DataF.value_or(QString())}
      .join(kSeparador);
}

ArgumentsMajor argumentsDeMode(const QString& mode) {
  const QStringList parts = mode.split(kSeparador);
  ArgumentsMajor a;
  a.Subc = parts.value(0);
  if (parts.size() == 1) return a;
  a.AssI = opcionalEnter(parts, 1);
  a.AssF = opcionalEnter(parts, 2);
  a.DocI = opcional(parts, 3);
  a.DocF = opcional(parts, 4);
  a.ProjectI = opcional(parts, 5);
  a.ProjectF = opcional(parts, 6);
  a.DataI = opcional(parts, 7);
  a.DataF = opcional(parts, 8);
  return a;
}

CriterisMajor construirCriteris(const CaixesCriteri& c) {
  CriterisMajor r;
  r.Text = c.Text.trimmed().toUpper();
  double v = 0;
  if (llegirNumero(c.AssI, &v)) {
    r.Sql += QStringLiteral(" AND \"Assentament\" >= ?");
    r.Valors << v;
  }
  if (llegirNumero(c.AssF, &v)) {
    r.Sql += QStringLiteral(" AND \"Assentament\" <= ?");
    r.Valors << v;
  }
  r.Sql += data::rangText(QStringLiteral("Document")) + data::rangText(QStringLiteral("Projecte"));
  for (const QString* t : {&c.DocI, &c.DocF, &c.ProjectI, &c.ProjectF})
    r.Valors << data::valorText(*t);
  return r;
}

double Major::saldo() const { return Deure - Haver; }

bool passaText(const LiniaMajor& l, const QString& text) {
  if (text.isEmpty()) return true;
  double n = 0;
  if (llegirNumero(text, &n) && (l.Assentament == n || l.Apunt == n)) return true;
  const QRegularExpression re = expressioPatro(text);
  auto coincideix = [&](const QString& valor) { return re.match(plegat(valor)).hasMatch(); };
  // The amounts are matched by their own text, not the grouped one the grid shows.
  return coincideix(textImportPla(l.Deure)) || coincideix(textImportPla(l.Haver)) ||
         coincideix(l.Concepte) || coincideix(l.Document) || coincideix(l.Projecte);
}

bool llegirMajor(QSqlDatabase db, int32_t empresa, const QString& subc, const QDate& dataI,
                 const QDate& dataF, const CriterisMajor& criteris, bool modeOficial, int decimals,
                 Major* major, QString* error) {
  QString sql = QString::fromLatin1(kSelect);
  QVariantList valors{empresa, subc, data::dataSql(dataI), data::dataSql(dataF)};
  if (modeOficial) {
    sql += QStringLiteral(" AND \"Esp\" = ?");
    valors << false;
  }
  sql += criteris.Sql;
  valors << criteris.Valors;
  sql += QStringLiteral(" ORDER BY \"Data\", \"Assentament\", \"Apunt\"");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(sql) || !data::executar(q, valors, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return false;
  }
  Major m;
  // Summed in units of the last decimal, so that the totals carry no leftover.
  const double escala = std::pow(10.0, decimals < 0 ? 0 : decimals);
  double deure = 0, haver = 0;
  while (q.next()) {
    LiniaMajor l;
    l.Data = data::dataDeSql(q.value(0));
    l.Assentament = q.value(1).toInt();
    l.Apunt = q.value(2).toInt();
    l.Esp = q.value(3).toBool();
    l.Deure = q.value(4).toDouble();
    l.Haver = q.value(5).toDouble();
    l.Concepte = q.value(6).toString();
    l.Document = q.value(7).toString();
    l.Projecte = q.value(8).toString();
    l.Factura = q.value(9);
    if (!passaText(l, criteris.Text)) continue;
    deure += std::round(data::arrodonir(l.Deure, decimals) * escala);
    haver += std::round(data::arrodonir(l.Haver, decimals) * escala);
    m.Linies << l;
  }
  if (q.lastError().isValid()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  m.Deure = deure / escala;
  m.Haver = haver / escala;
  if (major) *major = std::move(m);
  return true;
}

QStringList capcaleresMajor(bool modeOficial) {
  QStringList c{QStringLiteral("Data"), QStringLiteral("Assent"), QStringLiteral("Línia")};
  if (!modeOficial) c << QStringLiteral("Tip");
  c << QStringLiteral("ImpDeure") << QStringLiteral("ImpHaver") << QStringLiteral("Concepte")
    << QStringLiteral("Document") << QStringLiteral("Projecte") << QStringLiteral("Factura");
  return c;
}

QStringList filaMajor(const LiniaMajor& l, bool modeOficial, int decimals) {
  QStringList f{textData(l.Data), QString::number(l.Assentament), QString::number(l.Apunt)};
  if (!modeOficial) f << (l.Esp ? QStringLiteral("ESP") : QStringLiteral("NOR"));
  f << textImportCarregat(l.Deure, decimals) << textImportCarregat(l.Haver, decimals) << l.Concepte
    << l.Document << l.Projecte << (l.Factura.isNull() ? QString() : l.Factura.toString());
  return f;
}

int columnaDeure(bool modeOficial) { return modeOficial ? 3 : 4; }
int columnaHaver(bool modeOficial) { return modeOficial ? 4 : 5; }

bool subcompteVei(QSqlDatabase db, int32_t empresa, int16_t any, int digits, const QString& codi,
                  bool seguent, QString* vei, QString* titol, QString* error) {
  *vei = codi;
  // The next or previous code of subaccount length; the chart must hold `codi`.
  QSqlQuery q(db);
  const QString sql =
      QStringLiteral(
          "SELECT \"Codi\", \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? "
          "AND length(trim(\"Codi\")) = ? AND \"Codi\" %1 ? AND EXISTS (SELECT 1 FROM \"Pla\" p "
          "WHERE p.\"Empresa\" = ? AND p.\"AnyTreball\" = ? AND p.\"Codi\" = ? AND "
          "length(trim(p.\"Codi\")) = ?) ORDER BY \"Codi\" %2 LIMIT 1")
          .arg(seguent ? QStringLiteral(">") : QStringLiteral("<"),
               seguent ? QStringLiteral("ASC") : QStringLiteral("DESC"));
  if (!q.prepare(sql) ||
      !data::executar(q, {empresa, any, digits, codi, empresa, any, codi, digits}, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return false;
  }
  if (q.next()) {
    *vei = q.value(0).toString();
    if (titol) *titol = q.value(1).toString();
  }
  return true;
}

std::optional<QString> titolPla(QSqlDatabase db, int32_t empresa, int16_t any, const QString& codi,
                                QString* error) {
  QSqlQuery q(db);
  if (!q.prepare(QStringLiteral("SELECT \"Titol\" FROM \"Pla\" WHERE \"Empresa\" = ? AND "
                                "\"Codi\" = ? AND \"AnyTreball\" = ?")) ||
      !data::executar(q, {empresa, codi, any}, error)) {
    if (error && error->isEmpty()) *error = q.lastError().text();
    return std::nullopt;
  }
  if (!q.next()) return std::nullopt;
  return q.value(0).toString();
}

QString titolMajor(const QString& codi, const QString& titol) {
  return QStringLiteral("Major del subcompte (") + codi + QStringLiteral(" - ") + titol +
         QStringLiteral(")");
}

}  // namespace ledger
