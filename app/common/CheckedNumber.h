#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// A plain decimal number from the command line ("12", "-0.5", "1e3"), finite and within [lo, hi];
/// nothing when the text is not wholly such a number (blanks, a '+' sign, hex, nan, inf and overflow
/// are refused).
std::optional<double> ParseReal(const std::string& text, double lo, double hi);

/// A whole decimal number within [lo, hi]; nothing when the text is not wholly one (no sign tricks,
/// no wrapping: "4294967297" is refused when hi is smaller).
std::optional<std::int64_t> ParseWhole(const std::string& text, std::int64_t lo, std::int64_t hi);

/// A whole decimal number from 0 to 2^64-1.
std::optional<std::uint64_t> ParseUnsigned(const std::string& text);

/// A number as the error texts and recordings write it: shortest form that reads back the same.
std::string FormatNumber(double v);

}  // namespace app
