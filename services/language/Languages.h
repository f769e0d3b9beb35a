#pragma once
// The languages the game speaks: English, its own, and the tables under assets/Text/ (one JSON
// object per language, English text to translation). Which one plays: the player's choice in
// the settings, else --lang, else the first of the system's preferred languages the game has,
// else English.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine {
class Assets;
}
namespace engine::ui {
class TextTable;
}

namespace hexfall {

class Languages {
public:
    static constexpr const char* FOLDER = "Text/";
    static constexpr const char* ENGLISH = "en";

    /// Every language code the game offers, English first.
    static const std::vector<std::string>& Codes();
    static bool Offered(const std::string& code);

    /// The code that plays, from the settings' choice (may be empty), the command line's
    /// (may be empty) and the system's preferred codes ("fr", "de-CH", ...), in that order.
    static std::string Choose(const std::string& chosen, const std::string& commandLine,
                              const std::vector<std::string>& system);

    /// The table of `code` (English: an empty table); a table that does not load, or has an
    /// entry that is not text, is reported with its file.
    static engine::Result<std::shared_ptr<engine::ui::TextTable>> Load(engine::Assets& assets,
                                                                       const std::string& code);
};

}  // namespace hexfall
