#pragma once
#include <QString>
#include <optional>

namespace data {

// The one reader of an amount or a rate typed by the user: an optional sign,
// digits, at most one decimal comma. A point groups thousands only where it
// stands before exactly three digits of a properly grouped integer part
// ("1.234", "98.765.432,11"); a lone point elsewhere is the decimal sign (the
// numeric keypad's key: "1234.56", "12.5"). Anything else is no amount.
std::optional<double> llegirImport(const QString& text);

// The amount rounded to `decimals`, as it is stored once it has been typed.
std::optional<double> llegirImport(const QString& text, int decimals);

}  // namespace data
