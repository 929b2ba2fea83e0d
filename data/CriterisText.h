#pragma once
#include <QString>
#include <QVariant>

// Criteria over the optional text columns (document, project, department,
// cost centre, entry type ...). Some writers store an empty text as Null and
// others as "", and old books hold both: every criterion therefore compares
// the column with a missing text read as the blank one, in the order of the
// text columns, so that a range from "" takes the lines without a text.

namespace data {

// `nom` is a column name of ours (never typed by the user); `taula`, when
// given, the table or alias that qualifies it.
inline QString textCriteri(const QString& nom, const QString& taula = QString()) {
  QString columna = QLatin1Char('"') + nom + QLatin1Char('"');
  if (!taula.isEmpty()) columna.prepend(taula + QLatin1Char('.'));
  return QStringLiteral("COALESCE(%1, '') COLLATE JET").arg(columna);
}

// " AND <column> BETWEEN ? AND ?"; bind the two bounds through valorText().
inline QString rangText(const QString& nom, const QString& taula = QString()) {
  return QStringLiteral(" AND ") + textCriteri(nom, taula) + QStringLiteral(" BETWEEN ? AND ?");
}

// A text bound as it is bound: a box never filled is the blank text, since a
// Null bound would match nothing.
inline QVariant valorText(const QString& text) {
  return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

}  // namespace data
