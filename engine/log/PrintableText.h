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

}  // namespace engine
