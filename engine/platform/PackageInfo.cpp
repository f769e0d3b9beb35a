/*
 * Holds the package identifier and version, and takes a new identifier only once SetIdentifier has
 * run it through the character scan; a refused value leaves the old one in place.
 */
#include "engine/platform/PackageInfo.h"

#include <cctype>

#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "hexfall/Version.h"

namespace engine {

PackageInfo::PackageInfo() : identifier(DefaultIdentifier), version(hexfall::VERSION) {}

bool PackageInfo::SetIdentifier(std::string_view value) {
    if (!IsValidIdentifier(value)) {
        Log::Warning("refused package identifier \"{0}\"", PrintableText(value));
        return false;
    }
    identifier = value;
    return true;
}

// A flag tells whether the next character opens a part: "com.hexfall.game" counts 3 parts and
// passes, "com..game" fails at the second dot, and "com." ends with the flag still set.
bool PackageInfo::IsValidIdentifier(std::string_view value) {
    if (value.empty() || value.size() > 255) return false;
    int parts = 0;
    bool partStart = true;
    for (char ch : value) {
        // The cctype functions are undefined for negative values, which a signed char gives for
        // bytes above 127.
        unsigned char c = static_cast<unsigned char>(ch);
        if (partStart) {
            if (!std::isalpha(c)) return false;
            partStart = false;
            ++parts;
        } else if (c == '.') {
            partStart = true;
        } else if (!std::isalnum(c) && c != '_') {
            return false;
        }
    }
    return !partStart && parts >= 2;
}

}  // namespace engine
