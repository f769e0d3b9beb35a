/*
 * Checks how tagged text is split into spans that carry a colour and a bold flag. A table of
 * inputs runs through ParseRichText and is compared with complete span lists, while separate tests
 * cover the colour syntax and the removal of tags. Markup that is not understood stays in the text
 * as written.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace engine {

// GoogleTest finds this by the namespace of RichSpan, so it must stay outside the unnamed
// namespace below. It makes a failed comparison show the spans in readable form.
void PrintTo(const RichSpan& s, std::ostream* os) {
    *os << "{\"" << s.text << "\"";
    if (s.color)
        *os << " rgba(" << s.color->r << "," << s.color->g << "," << s.color->b << "," << s.color->a
            << ")";
    if (s.bold) *os << " bold";
    *os << "}";
}

namespace {

const Color kRed = Color::FromBytes(255, 0, 0);
const Color kGold = Color::FromBytes(0xFF, 0xD0, 0x40);

struct ParseCase {
    const char* name;
    const char* input;
    std::vector<RichSpan> expected;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

// Neighbouring spans of equal style must be merged: two red tags around "a" and "b" give the
// single span "ab". An input of nothing but tags gives an empty list.
TEST_P(RichTextParse, SplitsIntoStyledSpans) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseRichText(c.input), c.expected) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Wave 12", {{"Wave 12", std::nullopt, false}}},
        ParseCase{"coloured middle",
                  "Best <color=#FFD040>40</color> waves",
                  {{"Best ", std::nullopt, false},
                   {"40", kGold, false},
                   {" waves", std::nullopt, false}}},
        ParseCase{"with alpha",
                  "<color=#FF000080>x</color>",
                  {{"x", Color::FromBytes(255, 0, 0, 128), false}}},
        ParseCase{"quoted and named",
                  "<color=\"red\">a</color><color=#ff0000>b</color>",
                  {{"ab", kRed, false}}},
        ParseCase{"nested restores outer",
                  "<color=red>a<color=#FFD040>b</color>c</color>d",
                  {{"a", kRed, false},
                   {"b", kGold, false},
                   {"c", kRed, false},
                   {"d", std::nullopt, false}}},
        ParseCase{"bold", "<b>Go</b>!", {{"Go", std::nullopt, true}, {"!", std::nullopt, false}}},
        ParseCase{"unknown tag kept", "a <i>b</i>", {{"a <i>b</i>", std::nullopt, false}}},
        ParseCase{"bad colour kept", "<color=#12>x", {{"<color=#12>x", std::nullopt, false}}},
        ParseCase{"stray close dropped", "a</color>b", {{"ab", std::nullopt, false}}},
        ParseCase{"unclosed lasts to end", "<color=red>abc", {{"abc", kRed, false}}},
        ParseCase{"lone angle bracket", "1 < 2", {{"1 < 2", std::nullopt, false}}},
        ParseCase{"only tags", "<color=red></color>", {}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "with alpha" becomes
        // "with_alpha". Case names must still differ after this change.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Three digits are doubled, so #F00 equals #FF0000, and eight digits add alpha, where 80 is 128.
// Names ignore case. Five or nine digits, a missing # and a nearly right name are refused.
TEST(RichText, ColorValues) {
    EXPECT_EQ(ParseColorValue("#FFD040"), kGold);
    EXPECT_EQ(ParseColorValue("#ffd040"), kGold);
    EXPECT_EQ(ParseColorValue("#FF000080"), Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(ParseColorValue("#F00"), kRed);
    EXPECT_EQ(ParseColorValue("RED"), kRed);
    for (const char* bad : {"", "#", "#GG0000", "#12345", "#123456789", "redd", "FFD040"})
        EXPECT_FALSE(ParseColorValue(bad).has_value()) << bad;
}

// Stripping follows the parser: known tags vanish, while an unknown one such as <x> is kept as
// text.
TEST(RichText, StripKeepsOnlyText) {
    EXPECT_EQ(StripRichText("<b>Best</b> <color=#FFD040>40</color>"), "Best 40");
    EXPECT_EQ(StripRichText("a <x> b"), "a <x> b");
}

}  // namespace
}  // namespace engine
