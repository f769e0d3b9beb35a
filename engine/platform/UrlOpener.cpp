/*
 * Decides whether an address may be opened, in two passes. The first looks at every byte and stops
 * at the first one not allowed; the second matches the scheme and checks that something usable
 * follows it. Because the first pass has finished, the second can split the text without meeting
 * spaces or control bytes.
 */
#include "engine/platform/UrlOpener.h"

#include <fmt/format.h>

#include <cctype>

namespace engine {

namespace {

constexpr std::size_t MAX_ADDRESS_LENGTH = 2048;

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsAddressCharacter(unsigned char c) {
    if (std::isalnum(c)) return true;
    static constexpr std::string_view ALLOWED = "-._~:/?#[]@!$&'()*+,;=%";
    return ALLOWED.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

Status UrlOpener::CheckAddress(std::string_view address) {
    if (address.empty()) return Status::Failure("empty address");
    if (address.size() > MAX_ADDRESS_LENGTH) return Status::Failure("address too long");
    for (std::size_t i = 0; i < address.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(address[i]);
        // The specific causes are tested before the general character check, so that the message
        // names them. This also means the byte quoted in the general message is printable ASCII.
        if (c < 0x20 || c == 0x7f) return Status::Failure("control character in address");
        if (c == ' ' || std::isspace(c)) return Status::Failure("whitespace in address");
        if (c >= 0x80) return Status::Failure("non-ASCII byte in address");
        if (!IsAddressCharacter(c)) {
            return Status::Failure(
                fmt::format("character '{0}' not allowed in address", static_cast<char>(c)));
        }
        // Both digits must lie inside the address: in "%2" at the very end, i + 2 equals the size
        // and is refused before any index runs past it.
        if (c == '%' && (i + 2 >= address.size() ||
                         !std::isxdigit(static_cast<unsigned char>(address[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(address[i + 2])))) {
            return Status::Failure("malformed % escape in address");
        }
    }

    std::string_view rest;
    bool web = false;
    if (StartsWithIgnoringCase(address, "https://")) {
        rest = address.substr(8);
        web = true;
    } else if (StartsWithIgnoringCase(address, "http://")) {
        rest = address.substr(7);
        web = true;
    } else if (StartsWithIgnoringCase(address, "market://")) {
        rest = address.substr(9);
    } else {
        return Status::Failure("only http, https and market addresses are opened");
    }
    if (web) {
        // The host part ends at the first '/', '?' or '#', or at the end of the text if there is
        // none.
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (std::size_t at = host.rfind('@'); at != std::string_view::npos) {
            host = host.substr(at + 1);
        }
        if (host.empty() || host[0] == ':') return Status::Failure("address has no host");
    } else if (rest.empty()) {
        return Status::Failure("store address names no page");
    }
    return Status::Ok();
}

}  // namespace engine
