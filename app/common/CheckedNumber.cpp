#include "app/common/CheckedNumber.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <sstream>

namespace app {

std::optional<double> ParseReal(const std::string& text, double lo, double hi) {
  // Plain decimals only: no blanks, no '+', no hex and no "inf"/"nan" words. (strtod after a check
  // of the characters: the browser's library has no floating-point from_chars.)
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != 'e' && c != 'E')
      return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
  return v;
}

std::optional<std::int64_t> ParseWhole(const std::string& text, std::int64_t lo, std::int64_t hi) {
  std::int64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

std::optional<std::uint64_t> ParseUnsigned(const std::string& text) {
  std::uint64_t v = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string FormatNumber(double v) {
  std::ostringstream o;
  o.precision(17);
  o << v;
  return o.str();
}

}  // namespace app
