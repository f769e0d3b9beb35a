#pragma once
// The application's package identifier and version. The identifier goes into the store address
// ("market://details?id=" + identifier), so only a well-formed dotted identifier is accepted.

#include <string>
#include <string_view>

namespace engine {

class PackageInfo {
public:
    static constexpr std::string_view DefaultIdentifier = "com.hexfall.game";

    /// Default identifier and the version the build was made with.
    PackageInfo();

    const std::string& Identifier() const { return identifier; }
    /// Refuses (and logs) anything but a dotted identifier such as "com.example.game".
    bool SetIdentifier(std::string_view value);
    const std::string& Version() const { return version; }
    void SetVersion(std::string value) { version = std::move(value); }

    /// Two or more dot-separated parts, each a letter followed by letters, digits or '_'.
    static bool IsValidIdentifier(std::string_view value);

private:
    std::string identifier;
    std::string version;
};

}  // namespace engine
