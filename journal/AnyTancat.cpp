/*
 * Tells whether a year already holds its closing entry and words the warning shown before that
 * entry stops matching the balances. CalConfirmarAnyTancat decides whether to ask, and the two
 * question functions only build the text, so asking and acting on the answer is up to the caller.
 */
#include "journal/AnyTancat.h"

#include "data/BaseDades.h"

bool AnyTancat(const ContextAssentaments& ctx, bool oficial) {
  return AnyTancat(ctx.Comptabilitat, ctx.Empresa, ctx.AnyTreball, oficial);
}

// One stored line of type 'T' is enough. The series are kept apart: "Esp" is 0 for the official
// one and 1 for the other, so closing one leaves the other open.
bool AnyTancat(QSqlDatabase comptabilitat, int32_t empresa, int any, bool oficial) {
  return data::valor(comptabilitat,
                     QStringLiteral("SELECT 1 FROM \"Apunts\" WHERE \"Empresa\" = ? AND "
                                    "\"AnyTreball\" = ? AND \"Esp\" = ? AND "
                                    "\"TipusAssentament\" = 'T' LIMIT 1"),
                     {empresa, any, oficial ? 0 : 1})
      .isValid();
}

bool CalConfirmarAnyTancat(const ContextAssentaments& ctx, const QString& tipus, bool oficial) {
  // Changing the closing itself is redoing it, not undoing it.
  if (tipus.trimmed().toUpper() == QLatin1String("T")) return false;
  return AnyTancat(ctx, oficial);
}

QString preguntaAnyTancat(int any, bool esborrar) {
  // The arguments fill %1, %2 and %3 in this order; for 2023 the opening named is that of 2024.
  return QStringLiteral(
             "L'exercici %1 ja té l'assentament de tancament. Si %2 aquest assentament, el "
             "tancament i l'assentament d'obertura de l'exercici %3 ja no quadraran amb els "
             "saldos, i s'hauran de tornar a fer.\n\nVols continuar?")
      .arg(any)
      .arg(esborrar ? QStringLiteral("s'esborra") : QStringLiteral("es desa"))
      .arg(any + 1);
}

QString preguntaAnyTancatVenciments(int any) {
  return QStringLiteral(
             "L'exercici %1 ja té l'assentament de tancament. Si es comptabilitzen aquests "
             "venciments, el tancament i l'assentament d'obertura de l'exercici %2 ja no "
             "quadraran amb els saldos, i s'hauran de tornar a fer.\n\nVols continuar?")
      .arg(any)
      .arg(any + 1);
}
