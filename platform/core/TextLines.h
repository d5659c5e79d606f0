#pragma once
#include <string>
#include <string_view>

namespace platform {

/// The game's text files as an editor may leave them: a UTF-8 byte-order mark before the first
/// line and CR LF line ends read as the plain text they stand for.
std::string_view WithoutByteOrderMark(std::string_view text);
/// Drops the carriage return of a CR LF line end from a line read up to its LF.
void DropCarriageReturn(std::string& line);

}  // namespace platform
