/*
 * Parses and prints decimals by wrapping strtod, strtof and snprintf: text must pass a grammar
 * check before it is converted, and printing takes the first precision whose text reads back
 * equal, with a separate limit for floats.
 */
#include "platform/core/DecimalText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// -? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
bool IsPlainDecimal(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  std::size_t mantissa = 0;
  while (i < s.size() && Digit(s[i])) ++i, ++mantissa;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Digit(s[i])) ++i, ++mantissa;
  }
  if (mantissa == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t exponent = 0;
    while (i < s.size() && Digit(s[i])) ++i, ++exponent;
    if (exponent == 0) return false;
  }
  return i == s.size();
}

}  // namespace

bool ParseDecimal(std::string_view text, double& out) {
  if (!IsPlainDecimal(text)) return false;
  const std::string s(text);
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // Overflow shows up as infinity, so "1e999" is refused, while "1e-999" underflows to a finite
  // value and is accepted; out stays untouched on failure.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

std::string ShortestDecimal(double v) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

std::string ShortestDecimal(float v) {
  char buf[40];
  // Nine significant digits identify a float. Reading back with strtof compares at float
  // precision, so 0.1f already matches at one digit.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace platform
