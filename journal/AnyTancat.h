#pragma once
#include <QString>

#include "journal/AssentamentLogica.h"

// A year whose closing entry has been written. Its closing (and the next
// year's opening, copied from it) were taken from the balances as they
// stood, so any later change to its entries leaves them no longer matching.

// The working year holds a closing entry ("T") in the series.
bool AnyTancat(const ContextAssentaments& ctx, bool oficial);
// The same for the year `any` of the company.
bool AnyTancat(QSqlDatabase comptabilitat, int32_t empresa, int any, bool oficial);

// Saving or deleting an entry of type `tipus` in the series must be
// confirmed first: the year is closed and the entry is not the closing itself.
bool CalConfirmarAnyTancat(const ContextAssentaments& ctx, const QString& tipus, bool oficial);

// The question, for a save or for a deletion.
QString preguntaAnyTancat(int any, bool esborrar);
// The question before booking due items into the closed year `any`.
QString preguntaAnyTancatVenciments(int any);
