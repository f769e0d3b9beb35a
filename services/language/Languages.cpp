/*
 * Settles which language code plays and builds the translation table for it. Choose yields either
 * a code from the fixed list or ENGLISH, so its result can go straight to Load, which reads that
 * language's JSON through Assets and copies it into a new TextTable entry by entry.
 */
#include "services/language/Languages.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/ui/TextTable.h"

namespace hexfall {

const std::vector<std::string>& Languages::Codes() {
    static const std::vector<std::string> codes = {"en", "fr", "de", "es"};
    return codes;
}

bool Languages::Offered(const std::string& code) {
    const auto& codes = Codes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string Languages::Choose(const std::string& chosen, const std::string& commandLine,
                              const std::vector<std::string>& system) {
    // The first two candidates must match a listed code exactly: "FR" or "fr-CA" falls through
    // here, while system codes are trimmed and lowercased first.
    if (Offered(chosen)) return chosen;
    if (Offered(commandLine)) return commandLine;
    for (std::string code : system) {
        // "de-CH" or "pt_BR": the language part decides.
        code = code.substr(0, code.find_first_of("-_."));
        // "DE-ch" is cut to "DE" and becomes "de", which is offered; "pt_BR" becomes "pt", which
        // is not, so the next preference is tried.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (Offered(code)) return code;
    }
    return ENGLISH;
}

engine::Result<std::shared_ptr<engine::ui::TextTable>> Languages::Load(engine::Assets& assets,
                                                                       const std::string& code) {
    using R = engine::Result<std::shared_ptr<engine::ui::TextTable>>;
    auto table = std::make_shared<engine::ui::TextTable>();
    table->SetLanguage(code);
    // Returns before any asset is read, so English needs no file.
    if (code == ENGLISH) return R::Ok(table);
    if (!Offered(code)) return R::Failure(fmt::format("no language \"{0}\"", code));
    auto loaded = assets.LoadJson(FOLDER + code);
    if (!loaded) return R::Failure(loaded.Error());
    const nlohmann::json& j = loaded.Value();
    if (!j.is_object()) return R::Failure(fmt::format("Text/{0}.json is not a JSON object", code));
    for (const auto& [key, value] : j.items()) {
        if (!value.is_string())
            return R::Failure(fmt::format("Text/{0}.json: \"{1}\" is not a text", code, key));
        // One bad entry fails the whole load, and the partly filled table is discarded with it.
        if (!table->Add(key, value.get<std::string>()))
            return R::Failure(fmt::format(
                "Text/{0}.json: \"{1}\" names a {{N}} its English text has not", code, key));
    }
    return R::Ok(table);
}

}  // namespace hexfall
