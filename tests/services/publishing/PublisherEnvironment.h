#pragma once
// Sets up the real substitute publishing library for a test: the bridge finds it in the build's
// bin folder, and its behaviour comes from HEXFALL_PUBLISHER_* variables (read at each Init), with
// short delays so that a whole ad plays in a few milliseconds.

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "services/publishing/NativeApi.h"

extern char** environ;

namespace hexfall::test {

class PublisherEnvironment {
public:
    using Options = std::map<std::string, std::string>;

    /// Clears every HEXFALL_PUBLISHER_* variable, then sets the fast defaults and `options`
    /// (keys without the prefix, e.g. {"REWARD_RATE", "0"}).
    static void Apply(const Options& options) {
        Clear();
        Options all = {{"READY_DELAY_MS", "1"},        {"DISPLAY_DELAY_MS", "2"},
                       {"AVAILABILITY_DELAY_MS", "1"}, {"INTERSTITIAL_DURATION_MS", "3"},
                       {"REWARDED_DURATION_MS", "3"},  {"MORE_GAMES_DELAY_MS", "0"},
                       {"BANNER_EXPANDED_MS", "3"}};
        for (const auto& [key, value] : options) all[key] = value;
        for (const auto& [key, value] : all)
            setenv(("HEXFALL_PUBLISHER_" + key).c_str(), value.c_str(), 1);
        DizedavedaVEV::NativeLibrary::UseTable(nullptr);
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
    }

    static void Clear() {
        std::vector<std::string> names;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "HEXFALL_PUBLISHER_", 18) != 0) continue;
            const char* equals = std::strchr(*entry, '=');
            names.emplace_back(
                *entry, equals ? static_cast<std::size_t>(equals - *entry) : std::strlen(*entry));
        }
        for (const std::string& name : names) unsetenv(name.c_str());
    }
};

}  // namespace hexfall::test
