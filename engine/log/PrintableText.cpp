#include "engine/log/PrintableText.h"

namespace engine {

std::string PrintableText(std::string_view text, std::size_t maxLength) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size() < maxLength ? text.size() : maxLength);
    for (unsigned char c : text.substr(0, maxLength)) {
        if (c < 0x20 || c >= 0x7f) {
            shown += "\\x";
            shown += HEX[c >> 4];
            shown += HEX[c & 0xf];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > maxLength) shown += "...";
    return shown;
}

}  // namespace engine
