/*
 * Converts text to numbers, giving nullopt unless the whole text is one, and writes doubles back
 * as text; no state is kept between calls.
 */
#include "app/common/CheckedNumber.h"

#include "platform/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace app {

std::optional<double> ParseReal(const std::string& text, double lo, double hi) {
  // Plain decimals only: no blanks, no '+', no hex and no "inf"/"nan" words.
  double v = 0.0;
  if (!platform::ParseDecimal(text, v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::int64_t> ParseWhole(const std::string& text, std::int64_t lo, std::int64_t hi) {
  std::int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // For "12x" from_chars succeeds with 12 and stops at the x, so only the end pointer shows the
  // leftover.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  std::uint64_t v = 0;
  // from_chars takes a minus only for signed types, so "-1" fails here instead of wrapping.
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatNumber(double v) {
  std::ostringstream o;
  // 17 significant digits let any finite double read back unchanged.
  o.precision(17);
  o << v;
  return o.str();
}

}  // namespace app
