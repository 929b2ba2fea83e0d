#pragma once
#include <QString>
#include <array>

// Instalments of an invoice: entries 1 to N of both arrays are written (the
// index 0 is unused), the others are left as they were.
using QuotesVenciments = std::array<double, 11>;
using DatesVenciments = std::array<QString, 11>;

// Splits `Total` into N instalments (at most 10, at least 1; N is updated)
// of whole currency units, the last taking the remainder rounded to
// `decimals`, and dates each one
// "dd/mm/yy" from the invoice date `Data` ("dd/mm/yy"): DPP days (or months,
// for multiples of 30 and 31) to the first, DEP between the others, then moved
// to the payment days DP1 <= DP2 <= DP3 of the month (0 = none). Months are
// counted with fixed lengths, February always 28.
void CalcularVenciments(double& N, int DPP, int DEP, int DP1, int DP2, int DP3, double Total,
                        const QString& Data, QuotesVenciments& Quotes, DatesVenciments& Dates,
                        int decimals = 2);
