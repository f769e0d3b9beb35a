#include <gtest/gtest.h>

#include "debug/DebugMessageDecorator.h"
#include "engine/core/ColorScience.h"

namespace hexfall {
namespace {

using Severity = DebugMessageDecorator::MessageSeverity;

// `decorated` includes the line break that separates messages in the text area; `plain` has none,
// so the caller adds its own.
struct DecorateCase {
    Severity severity;
    const char* message;
    const char* decorated;
    const char* plain;
};

class DecorateTest : public ::testing::TestWithParam<DecorateCase> {};

TEST_P(DecorateTest, BuildsTheExactLine) {
    const DecorateCase& c = GetParam();
    EXPECT_EQ(DebugMessageDecorator::Decorate(c.severity, c.message), c.decorated);
    EXPECT_EQ(DebugMessageDecorator::PlainLine(c.severity, c.message), c.plain);
}

// An empty message still gets its label and separator. For `a\nb\n` the decorated form keeps both
// breaks and adds one, while the plain form turns the inner break into a space and drops the last.
INSTANTIATE_TEST_SUITE_P(
    Severities, DecorateTest,
    ::testing::Values(
        DecorateCase{Severity::DEBUG, "insert Line",
                     "<color=#0000FF>[DEBUG]</color> : insert Line\n", "[DEBUG] : insert Line"},
        DecorateCase{Severity::WARNING, "Selected command: end_turn",
                     "<color=#FFEB04>[WARNING]</color> : Selected command: end_turn\n",
                     "[WARNING] : Selected command: end_turn"},
        DecorateCase{Severity::ERROR, "", "<color=#FF0000>[ERROR]</color> : \n", "[ERROR] : "},
        // A value outside the enumeration: no label, black.
        DecorateCase{static_cast<Severity>(7), "x", "<color=#000000>[]</color> : x\n", "[] : x"},
        // Plain lines stay one line whatever the message holds.
        DecorateCase{Severity::DEBUG, "a\nb\n", "<color=#0000FF>[DEBUG]</color> : a\nb\n\n",
                     "[DEBUG] : a b"}));

TEST(DecorateOnPanelTest, EveryLabelReadsOnTheConsolePanel) {
    // The panel: black at 85 % over the brightest game picture.
    const engine::Color panel = engine::Over(engine::Color(0, 0, 0, 0.85f), engine::Color::White());
    for (Severity s : {Severity::DEBUG, Severity::WARNING, Severity::ERROR}) {
        EXPECT_GE(engine::ContrastRatio(DebugMessageDecorator::PanelLabelColor(s), panel), 4.5f)
            << DebugMessageDecorator::Label(s);
        const std::string line = DebugMessageDecorator::DecorateOnPanel(s, "m");
        EXPECT_EQ(line, "<color=" +
                            DebugMessageDecorator::ColorToHexConverter(
                                DebugMessageDecorator::PanelLabelColor(s)) +
                            ">[" + DebugMessageDecorator::Label(s) + "]</color> : m\n");
    }
}

struct HexCase {
    engine::Color color;
    const char* hex;
};

class ColorToHexTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(ColorToHexTest, TruncatesEachComponentAndLeavesAlphaOut) {
    EXPECT_EQ(DebugMessageDecorator::ColorToHexConverter(GetParam().color), GetParam().hex);
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorToHexTest,
                         ::testing::Values(HexCase{{1.0f, 0.0f, 0.0f, 0.2f}, "#FF0000"},
                                           // 0.999 * 255 = 254.7: truncated, not rounded.
                                           HexCase{{0.999f, 0.5f, 0.0039f, 1.0f}, "#FE7F00"},
                                           HexCase{engine::Color::FromBytes(16, 176, 240, 9),
                                                   "#10B0F0"},
                                           HexCase{{-0.5f, 2.0f, 0.0f, 1.0f}, "#00FF00"}));

}  // namespace
}  // namespace hexfall
