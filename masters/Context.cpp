#include "masters/Context.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "data/BaseDades.h"
#include "data/Import.h"
#include "shell/Estat.h"

namespace masters {

Context Context::actual() {
  const EstatTreball& e = estat();
  Context c;
  c.comptabilitat = data::bd(data::kConnComptabilitat);
  c.facturacio = data::bd(data::kConnFacturacio);
  c.empresa = e.Empresa;
  c.any = e.AnyTreball;
  c.dadesEmpresa = e.DadesEmpresa != 0 ? e.DadesEmpresa : e.Empresa;
  c.digits = e.DigitsComptabilitat >= 5 ? e.DigitsComptabilitat : 7;
  c.decimals = e.DecimalsTreball;
  c.oficial = e.ModeOficial;
  return c;
}

namespace {

const QRegularExpression& patroNumeric() {
  static const QRegularExpression re(
      QStringLiteral(R"(^\s*[+-]?(\d+([.,]\d*)?|[.,]\d+)([eE][+-]?\d+)?\s*$)"));
  return re;
}

}  // namespace

bool esNumeric(const QString& text) { return patroNumeric().match(text).hasMatch(); }

double valorNumeric(const QString& text) {
  if (!esNumeric(text)) return 0;
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return QLocale::c().toDouble(t);
}

bool esImport(const QString& text) { return data::llegirImport(text).has_value(); }

double llegirImport(const QString& text) { return data::llegirImport(text).value_or(0); }

QString formatMascara(double valor, const QString& mascara) {
  const qsizetype punt = mascara.indexOf(QLatin1Char('.'));
  const QString enter = punt < 0 ? mascara : mascara.left(punt);
  const QString decimal = punt < 0 ? QString() : mascara.mid(punt + 1);
  const bool agrupar = enter.contains(QLatin1Char(','));
  const int minEnter = static_cast<int>(enter.count(QLatin1Char('0')));
  const int fixos = static_cast<int>(decimal.count(QLatin1Char('0')));
  const int maxDecimals = static_cast<int>(decimal.size());

  const double arrodonit = data::arrodonir(valor, maxDecimals);
  const bool negatiu = arrodonit < 0;
  QString digits = QString::number(std::fabs(arrodonit), 'f', maxDecimals);
  QString partEnter = digits.section(QLatin1Char('.'), 0, 0);
  QString partDecimal = maxDecimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
  while (partDecimal.size() > fixos && partDecimal.endsWith(QLatin1Char('0'))) partDecimal.chop(1);

  // Leading zeros only as far as the mask forces them.
  while (partEnter.size() > minEnter && partEnter.startsWith(QLatin1Char('0')))
    partEnter.remove(0, 1);
  while (partEnter.size() < minEnter) partEnter.prepend(QLatin1Char('0'));
  if (agrupar) {
    for (qsizetype i = partEnter.size() - 3; i > 0; i -= 3) partEnter.insert(i, QLatin1Char('.'));
  }
  QString resultat = partEnter;
  if (!partDecimal.isEmpty()) resultat += QLatin1Char(',') + partDecimal;
  if (resultat.isEmpty()) resultat = QStringLiteral("0");
  if (negatiu) resultat.prepend(QLatin1Char('-'));
  return resultat;
}

QString formatImport(double valor, int decimals) {
  static constexpr double kPotencies[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  const double arrodonit = data::arrodonir(valor, decimals);
  if (decimals < 0 || decimals > 10 || !(std::fabs(arrodonit) < 1e15))
    return formatMascara(valor, QStringLiteral("#,##0.") + QString(qMax(0, decimals), u'0'));
  // The rounded amount in units of its last decimal, exactly; its digits
  // from the last decimal up.
  long long unitats = std::llround(std::fabs(arrodonit) * kPotencies[decimals]);
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + unitats % 10);
    unitats /= 10;
  } while (unitats > 0 || n <= decimals);
  QString r;
  r.reserve(n + n / 3 + 2);
  if (arrodonit < 0) r += QLatin1Char('-');
  const int enter = n - decimals;
  for (int i = 0; i < enter; ++i) {
    if (i > 0 && (enter - i) % 3 == 0) r += QLatin1Char('.');
    r += QLatin1Char(digits[n - 1 - i]);
  }
  if (decimals > 0) {
    r += QLatin1Char(',');
    for (int i = decimals - 1; i >= 0; --i) r += QLatin1Char(digits[i]);
  }
  return r;
}

QString mascaraDecimals(int decimals, bool zeroEnter) {
  return (zeroEnter ? QStringLiteral("##,##0.") : QStringLiteral("##,##.")) +
         QString(qMax(0, decimals), QLatin1Char('0'));
}

}  // namespace masters
