/*
 * Strips editor leftovers from text: the leading mark by narrowing the view, the trailing carriage
 * return in place.
 */
#include "platform/core/TextLines.h"

namespace platform {

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

void DropCarriageReturn(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace platform
