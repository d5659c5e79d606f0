#pragma once
#include <string>
#include <string_view>

namespace platform {

/// Reads a plain decimal number ("12", "-0.5", "1e3", ".5"): no blanks, no '+' sign, no hex and no
/// "inf" or "nan" words. False when the text is not wholly one, or when it is too large for a
/// double. (The web build's C++ library has no floating-point from_chars, hence our own.)
bool ParseDecimal(std::string_view text, double& out);

/// The shortest decimal text that reads back as exactly v ("0.25", "1e-06").
std::string ShortestDecimal(double v);
/// The shortest decimal text that reads back as exactly the float v ("0.1", not "0.10000000149011612").
std::string ShortestDecimal(float v);

}  // namespace platform
