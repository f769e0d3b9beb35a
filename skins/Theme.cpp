/*
 * Turns parsed theme JSON into a Theme and answers colour lookups by slot. FromJson reads the
 * plain fields, then hands each entry of the colour table to ParseColor, and gives up at the first
 * problem with a message that starts with the source name, so a caller receives a complete theme
 * or none. SlotIndex maps a ColorType to an array position for Get and SlotName, and FromJson
 * fills the colours in that same order.
 */
#include "skins/Theme.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include <fmt/core.h>

namespace hexfall {

namespace {

// The order must match both ColorType and Theme::colors, because one index serves all three. A
// name moved here would load its colour into another slot.
constexpr std::array<const char*, Theme::COLOR_COUNT> SLOT_NAMES = {
    "COLOR_BG",         "COLOR_BG_2",   "COLOR_BALL_1", "COLOR_BALL_2",
    "COLOR_BALL_3",     "COLOR_BALL_4", "COLOR_TEXT",   "COLOR_TEXT_SCORE",
    "COLOR_UI_BUTTONS", "COLOR_UI_BG",  "COLOR_ICON"};

// Value 1 gives index 0 and value 11 gives index 10; anything outside gives -1, which callers must
// test before they index with it.
int SlotIndex(ColorType slot) {
    const int v = static_cast<int>(slot);
    return v >= 1 && v <= Theme::COLOR_COUNT ? v - 1 : -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::array<engine::Color, Theme::COLOR_COUNT> Theme::MakeWhite() {
    std::array<engine::Color, COLOR_COUNT> all;
    all.fill(engine::Color::White());
    return all;
}

engine::Color Theme::Get(ColorType slot) const {
    const int i = SlotIndex(slot);
    return i < 0 ? engine::Color::White() : colors[static_cast<std::size_t>(i)];
}

std::array<engine::Color, 4> Theme::BallColors() const {
    return {Get(ColorType::COLOR_BALL_1), Get(ColorType::COLOR_BALL_2),
            Get(ColorType::COLOR_BALL_3), Get(ColorType::COLOR_BALL_4)};
}

const char* Theme::SlotName(ColorType slot) {
    const int i = SlotIndex(slot);
    return i < 0 ? "NONE" : SLOT_NAMES[static_cast<std::size_t>(i)];
}

engine::Result<engine::Color> ParseColor(const nlohmann::json& value) {
    using R = engine::Result<engine::Color>;
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return R::Failure(fmt::format("colour \"{0}\" is not #RRGGBB or #RRGGBBAA", s));
        // Alpha starts at 255, so the six-digit form comes out opaque: "#FF8000" gives 255, 128,
        // 0, 255.
        int bytes[4] = {0, 0, 0, 255};
        // Steps over digit pairs: with 7 characters i takes 0, 2 and 4 and reads positions 1 to 6;
        // with 9 it also takes 6, which fills the alpha byte.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]);
            const int lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
            if (hi < 0 || lo < 0)
                return R::Failure(fmt::format("colour \"{0}\" has a bad hex digit", s));
            bytes[i / 2] = hi * 16 + lo;
        }
        return R::Ok(engine::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]));
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number()) return R::Failure("colour components must be numbers");
            c[i] = value[i].get<float>();
            // Written as a negation so that NaN, which fails both comparisons, is refused too.
            if (!(c[i] >= 0.0f && c[i] <= 1.0f))
                return R::Failure("colour components must lie in 0..1");
        }
        return R::Ok({c[0], c[1], c[2], c[3]});
    }
    return R::Failure("a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
}

engine::Result<Theme> Theme::FromJson(const nlohmann::json& json, std::string_view source) {
    using R = engine::Result<Theme>;
    auto fail = [&](const std::string& what) {
        return R::Failure(fmt::format("{0}: {1}", source, what));
    };
    if (!json.is_object()) return fail("a theme is a JSON object");
    Theme t;
    // json.value keeps the default when a key is absent but throws when the key holds a wrong
    // type; the catch turns that into a failure naming the source.
    try {
        if (!json.contains("id") || !json["id"].is_number_integer())
            return fail("needs an integer \"id\"");
        t.id = json["id"].get<std::int32_t>();
        t.themeName = json.value("themeName", t.themeName);
        t.achievement = json.value("achievement", t.achievement);
        t.isLocked = json.value("isLocked", t.isLocked);
        t.shapeMarks = json.value("shapeMarks", t.shapeMarks);
    } catch (const nlohmann::json::exception& e) {
        return fail(e.what());
    }
    const auto it = json.find("colors");
    if (it == json.end() || !it->is_object()) return fail("needs a \"colors\" object");
    for (int i = 0; i < COLOR_COUNT; ++i) {
        const char* name = SLOT_NAMES[static_cast<std::size_t>(i)];
        const auto c = it->find(name);
        if (c == it->end()) return fail(fmt::format("colour {0} is missing", name));
        engine::Result<engine::Color> parsed = ParseColor(*c);
        if (!parsed) return fail(fmt::format("{0}: {1}", name, parsed.Error()));
        t.colors[static_cast<std::size_t>(i)] = parsed.Value();
    }
    return R::Ok(std::move(t));
}

}  // namespace hexfall
