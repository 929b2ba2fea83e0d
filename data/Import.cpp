#include "data/Import.h"

#include <QLocale>
#include <cmath>

#include "data/BaseDades.h"

namespace data {

namespace {

bool digits(QStringView s) {
  for (QChar c : s)
    if (c.unicode() < u'0' || c.unicode() > u'9') return false;
  return true;
}

// "1.234.567": one to three digits, then groups of exactly three.
bool agrupat(QStringView s) {
  const auto grups = s.split(u'.');
  if (grups.size() < 2) return false;
  if (grups.front().isEmpty() || grups.front().size() > 3 || !digits(grups.front())) return false;
  for (qsizetype i = 1; i < grups.size(); ++i)
    if (grups.at(i).size() != 3 || !digits(grups.at(i))) return false;
  return true;
}

}  // namespace

std::optional<double> llegirImport(const QString& text) {
  QStringView t = QStringView(text).trimmed();
  bool negatiu = false;
  if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
    negatiu = t.front() == u'-';
    t = t.mid(1).trimmed();
  }
  if (t.isEmpty()) return std::nullopt;

  QString enter, decimal;
  const qsizetype coma = t.indexOf(u',');
  if (coma >= 0) {
    if (t.indexOf(u',', coma + 1) >= 0) return std::nullopt;
    const QStringView e = t.left(coma), d = t.mid(coma + 1);
    if (!digits(d)) return std::nullopt;
    if (digits(e)) {
      enter = e.toString();
    } else if (agrupat(e)) {
      enter = e.toString().remove(u'.');
    } else {
      return std::nullopt;
    }
    decimal = d.toString();
  } else if (t.contains(u'.')) {
    if (agrupat(t)) {
      enter = t.toString().remove(u'.');
    } else {
      const qsizetype punt = t.indexOf(u'.');
      if (t.indexOf(u'.', punt + 1) >= 0) return std::nullopt;
      const QStringView e = t.left(punt), d = t.mid(punt + 1);
      if (!digits(e) || !digits(d)) return std::nullopt;
      enter = e.toString();
      decimal = d.toString();
    }
  } else {
    if (!digits(t)) return std::nullopt;
    enter = t.toString();
  }
  if (enter.isEmpty() && decimal.isEmpty()) return std::nullopt;

  const QString net = (enter.isEmpty() ? QStringLiteral("0") : enter) +
                      (decimal.isEmpty() ? QString() : QStringLiteral(".") + decimal);
  bool ok = false;
  const double v = QLocale::c().toDouble(net, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return negatiu ? -v : v;
}

std::optional<double> llegirImport(const QString& text, int decimals) {
  const std::optional<double> v = llegirImport(text);
  if (!v) return std::nullopt;
  return arrodonir(*v, decimals < 0 ? 0 : decimals);
}

}  // namespace data
