#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Reads a plain decimal number and nothing else: an optional '-', digits with an optional point,
/// an optional exponent. No blanks, no '+' in front, no hex, no "inf" or "nan"; a value beyond a
/// double's range (or too small to tell from 0) is refused. (The same text std::from_chars takes,
/// for libraries that have no floating-point from_chars, like emscripten's.)
bool ParseDecimal(std::string_view text, double& out);

/// The shortest decimal text that reads back as the same double ("1e-06", "0.1", "62.5").
std::string ShortestDecimal(double v);

}  // namespace platform
