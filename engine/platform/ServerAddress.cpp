/*
 * Checks a server address in two steps: a pattern for its whole shape, then a numeric test of the
 * port, which the pattern cannot bound.
 */
#include "engine/platform/ServerAddress.h"

#include <regex>

namespace engine {

bool IsServerAddress(const std::string& url) {
    static const std::regex FORM(
        R"(^https?://([A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(:([0-9]{1,5}))?/?$)");
    std::smatch match;
    if (!std::regex_match(url, match, FORM)) return false;
    if (!match[4].matched) return true;
    // Group 4 is the port without its colon. Five digits at most keep stoi within int: "70000"
    // converts, then fails the range.
    const int port = std::stoi(match[4].str());
    return port >= 1 && port <= 65535;
}

}  // namespace engine
