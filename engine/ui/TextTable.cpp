/*
 * Stores one language's entries in two forms and looks texts up in them. `Add` puts a key without
 * holes into a map and cuts a key with holes into literal pieces plus hole numbers. A lookup tries
 * the map first, then the patterns in stored order through `Match`, which returns what each hole
 * captured. `Translate` walks the winning translation, copies its literal characters and
 * translates each captured piece by calling itself; a text that finds no entry comes back as it
 * is.
 */
#include "engine/ui/TextTable.h"

#include <algorithm>

namespace engine::ui {

namespace {

/// The hole at `at` ("{3}"): its number and length, or -1.
int HoleAt(std::string_view s, std::size_t at, std::size_t& length) {
    // One or two digits are accepted: "{12}" returns 12 with length 4, while "{}", "{a}" and
    // "{123}" give -1 and stay literal text. `length` is written only on success.
    if (at >= s.size() || s[at] != '{') return -1;
    std::size_t end = at + 1;
    int n = 0;
    while (end < s.size() && s[end] >= '0' && s[end] <= '9' && end - at < 3) {
        n = n * 10 + (s[end] - '0');
        ++end;
    }
    if (end == at + 1 || end >= s.size() || s[end] != '}') return -1;
    length = end - at + 1;
    return n;
}

}  // namespace

bool TextTable::Add(std::string key, std::string translation) {
    Pattern p;
    std::string piece;
    for (std::size_t i = 0; i < key.size();) {
        std::size_t length = 0;
        const int hole = HoleAt(key, i, length);
        if (hole < 0) {
            piece += key[i++];
            continue;
        }
        p.pieces.push_back(piece);
        piece.clear();
        p.holes.push_back(hole);
        i += length;
    }
    // The last piece is pushed even when empty, which keeps one more piece than holes: "Reach wave
    // {0}" gives the pieces "Reach wave " and "" around hole 0.
    p.pieces.push_back(piece);
    // Checked before anything is stored, so a refused entry leaves the table as it was.
    // `Translate` relies on this to find every hole of a translation among the key's holes.
    for (std::size_t i = 0; i < translation.size(); ++i) {
        std::size_t length = 0;
        const int hole = HoleAt(translation, i, length);
        if (hole >= 0 && std::find(p.holes.begin(), p.holes.end(), hole) == p.holes.end())
            return false;
    }
    if (p.holes.empty()) {
        exact[std::move(key)] = std::move(translation);
        return true;
    }
    p.key = std::move(key);
    p.translation = std::move(translation);
    // A replaced pattern moves to the end, which matters when several patterns match one text: the
    // first in the list wins.
    patterns.erase(std::remove_if(patterns.begin(), patterns.end(),
                                  [&](const Pattern& q) { return q.key == p.key; }),
                   patterns.end());
    patterns.push_back(std::move(p));
    return true;
}

std::optional<std::vector<std::string>> TextTable::Match(const Pattern& p, std::string_view text) {
    // Pieces in order; each hole takes what lies between its neighbours (at least a character).
    if (text.substr(0, p.pieces.front().size()) != p.pieces.front()) return std::nullopt;
    std::size_t at = p.pieces.front().size();
    std::vector<std::string> filled;
    for (std::size_t i = 1; i < p.pieces.size(); ++i) {
        const std::string& next = p.pieces[i];
        std::size_t found;
        // The last piece must end the text; a middle piece is taken at its first occurrence,
        // without trying later ones. "{0} of {1}" on "3 of 10" finds " of " at 1, captures "3",
        // then captures "10" up to the end.
        if (i + 1 == p.pieces.size()) {
            if (text.size() < at + 1 + next.size()) return std::nullopt;
            found = text.size() - next.size();
            if (text.substr(found) != next) return std::nullopt;
        } else {
            // Two holes with nothing between them have no boundary, so such a key matches no text.
            found = next.empty() ? std::string_view::npos : text.find(next, at + 1);
            if (found == std::string_view::npos) return std::nullopt;
        }
        filled.emplace_back(text.substr(at, found - at));
        at = found + next.size();
    }
    return filled;
}

bool TextTable::Knows(std::string_view text) const {
    if (exact.count(text)) return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const Pattern& p) { return Match(p, text).has_value(); });
}

std::string TextTable::Translate(std::string_view text) const {
    if (auto it = exact.find(text); it != exact.end()) return it->second;
    for (const Pattern& p : patterns) {
        std::optional<std::vector<std::string>> filled = Match(p, text);
        if (!filled) continue;
        std::string out;
        for (std::size_t i = 0; i < p.translation.size();) {
            std::size_t length = 0;
            const int hole = HoleAt(p.translation, i, length);
            if (hole < 0) {
                out += p.translation[i++];
                continue;
            }
            // Captures are stored in the key's order, not by hole number. For the key "{1} of
            // {0}", hole 0 is at index 1 and takes the second capture.
            const auto index = std::find(p.holes.begin(), p.holes.end(), hole) - p.holes.begin();
            // What fills a hole may be a text of its own ("NEW TODAY"): it is translated too.
            // Each piece is shorter than the text, so this ends.
            out += Translate((*filled)[static_cast<std::size_t>(index)]);
            i += length;
        }
        return out;
    }
    return std::string(text);
}

std::vector<std::string> TextTable::Translations() const {
    std::vector<std::string> all;
    for (const auto& [key, value] : exact) all.push_back(value);
    for (const Pattern& p : patterns) all.push_back(p.translation);
    return all;
}

// Runs in the same order as `Translations`, so equal indexes in the two lists belong to the same
// entry.
std::vector<std::string> TextTable::Keys() const {
    std::vector<std::string> all;
    for (const auto& [key, value] : exact) all.push_back(key);
    for (const Pattern& p : patterns) all.push_back(p.key);
    return all;
}

}  // namespace engine::ui
