#pragma once
// The texts of one language: each English text a player reads, as written in the game, and what
// to show instead. A key may hold numbered holes ("Reach wave {0}"): a text matching the key
// around them shows the translation with the same pieces put in ({0} in "Atteindre la vague
// {0}"), each piece translated in turn. A text with no entry shows as it is, so names, numbers and anything not meant for
// translation pass through unchanged.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class TextTable {
public:
    /// The language's code ("fr"); empty for the game's own English.
    const std::string& Language() const { return language; }
    void SetLanguage(std::string code) { language = std::move(code); }

    /// Adds or replaces one entry. A key with holes becomes a pattern; false when the
    /// translation names a hole the key does not have.
    bool Add(std::string key, std::string translation);
    std::size_t Size() const { return exact.size() + patterns.size(); }

    /// Whether `text` has an entry (exact, or a pattern it matches).
    bool Knows(std::string_view text) const;
    /// The translation of `text`, or `text` itself.
    std::string Translate(std::string_view text) const;
    /// Every translation, for checks over the whole table.
    std::vector<std::string> Translations() const;
    std::vector<std::string> Keys() const;

private:
    struct Pattern {
        std::string key;
        /// The literal pieces between the holes; holes.size() + 1 of them.
        std::vector<std::string> pieces;
        std::vector<int> holes;
        std::string translation;
    };
    static std::optional<std::vector<std::string>> Match(const Pattern& p, std::string_view text);

    std::string language;
    std::map<std::string, std::string, std::less<>> exact;
    std::vector<Pattern> patterns;
};

}  // namespace engine::ui
