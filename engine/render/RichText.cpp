/*
 * Turns text with inline colour and bold tags into a list of styled spans, or into plain text with
 * those tags removed. ParseRichText scans from left to right, asks ReadTag about each '<', and
 * keeps a stack of open colours and a count of open bold tags that decide the style of the
 * characters that follow. Colour values go through ParseColorValue, which also works on its own.
 * Malformed markup is not an error: a tag that cannot be read stays in the output as ordinary
 * text.
 */
#include "engine/render/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Goes through unsigned char because std::tolower is undefined for negative values, which bytes of
// UTF-8 text can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The colour is filled in for ColorOpen alone.
struct Tag {
    enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose } kind;
    Color color;
};

/// Reads the tag starting at text[0] == '<'; returns its length, or 0 when it is not ours.
std::size_t ReadTag(std::string_view text, Tag& tag) {
    std::size_t end = text.find('>');
    if (end == std::string_view::npos) return 0;
    std::string body = Lower(text.substr(1, end - 1));
    if (body == "/color") {
        tag.kind = Tag::ColorClose;
    } else if (body == "b") {
        tag.kind = Tag::BoldOpen;
    } else if (body == "/b") {
        tag.kind = Tag::BoldClose;
    } else if (body.rfind("color=", 0) == 0) {
        // The value starts after the 7 characters of "<color=", so "<color=red>" has end = 10 and
        // yields 3 characters.
        std::string_view value = std::string_view(text).substr(7, end - 7);
        // Matching single or double quotes are dropped; the size test keeps a lone quote from
        // counting as its own pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::optional<Color> color = ParseColorValue(value);
        if (!color) return 0;
        tag.kind = Tag::ColorOpen;
        tag.color = *color;
    } else {
        return 0;
    }
    return end + 1;
}

}  // namespace

std::optional<Color> ParseColorValue(std::string_view value) {
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        std::vector<int> digits;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            digits.push_back(d);
        }
        // Joins two digits into 0 to 255; call it after the digit count is checked, since it does
        // not test its index.
        auto byte = [&](int i) { return digits[i] * 16 + digits[i + 1]; };
        if (digits.size() == 6) return Color::FromBytes(byte(0), byte(2), byte(4));
        if (digits.size() == 8) return Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
        // Short form: multiplying by 17 repeats the digit, so 8 becomes 136, the same as "88".
        if (digits.size() == 3)
            return Color::FromBytes(digits[0] * 17, digits[1] * 17, digits[2] * 17);
        return std::nullopt;
    }
    static const struct {
        const char* name;
        Color color;
    } named[] = {
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f}},
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
        {"orange", {1, 0.5f, 0}},     {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}}, {"cyan", {0, 1, 1}},
        {"magenta", {1, 0, 1}},       {"purple", {0.63f, 0.13f, 0.94f}},
    };
    std::string lower = Lower(value);
    for (const auto& n : named) {
        if (lower == n.name) return n.color;
    }
    return std::nullopt;
}

std::vector<RichSpan> ParseRichText(std::string_view text) {
    std::vector<RichSpan> spans;
    std::vector<Color> colors;
    int boldDepth = 0;
    RichSpan current;
    // Text that continues in the style of the last span is joined to it, so "a<b></b>c" gives one
    // span "ac".
    auto flush = [&] {
        if (current.text.empty()) return;
        if (!spans.empty() && spans.back().color == current.color &&
            spans.back().bold == current.bold) {
            spans.back().text += current.text;
        } else {
            spans.push_back(current);
        }
        current.text.clear();
    };
    // Flushes first, because the pending text still belongs to the old style. An empty stack means
    // no colour override.
    auto restyle = [&] {
        flush();
        current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        current.bold = boldDepth > 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            Tag tag{};
            std::size_t length = ReadTag(text.substr(i), tag);
            if (length > 0) {
                switch (tag.kind) {
                    case Tag::ColorOpen:
                        colors.push_back(tag.color);
                        break;
                    case Tag::ColorClose:
                        // Closing uncovers the enclosing colour; a surplus closing tag changes
                        // nothing but is still removed from the text.
                        if (!colors.empty()) colors.pop_back();
                        break;
                    case Tag::BoldOpen:
                        ++boldDepth;
                        break;
                    case Tag::BoldClose:
                        if (boldDepth > 0) --boldDepth;
                        break;
                }
                restyle();
                i += length;
                continue;
            }
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const RichSpan& span : ParseRichText(text)) plain += span.text;
    return plain;
}

}  // namespace engine
