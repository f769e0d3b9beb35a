#pragma once
// Outside text (a file name from a setting, an address, a parser's excerpt of a broken file)
// made safe to put in a log line: control bytes, DEL and non-ASCII bytes become "\xNN", so a
// hostile value cannot forge lines or garble the console, and long values are cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// At most `maxLength` input bytes are shown; "..." marks a cut.
std::string PrintableText(std::string_view text, std::size_t maxLength = 200);

/// Longest log line kept whole.
constexpr std::size_t MAX_LOG_LINE = 4096;

/// A whole log line made safe, whatever outside text it quotes: control bytes and DEL become
/// "\xNN" (UTF-8 text is kept), and a line over MAX_LOG_LINE bytes is cut, "..." marking it.
/// Writes nothing into `out` and returns false when `line` is already safe.
bool SafeLogLine(std::string_view line, std::string& out);

}  // namespace engine
