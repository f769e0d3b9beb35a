/*
 * Checks the text given for an enum value, which comes from a table specialised for the enum's
 * type. The description is used if the member has one, then the member's name, and the number if
 * the value is not in the table.
 */
#include "framework/util/EnumExtensions.h"

#include <gtest/gtest.h>

namespace sample {

enum class Placement { MAIN_MENU, GAME_OVER, REVIVE, EMPTY_TEXT };
enum Legacy : unsigned char { FIRST = 1, SECOND = 200 };

}  // namespace sample

// Has to come before the first use of the table for this enum, which is the static_assert below.
// REVIVE leaves the description out, while EMPTY_TEXT gives one that is empty; the two must stay
// distinct.
template <>
struct Vellum::EnumDescriptions<sample::Placement> {
    static constexpr Vellum::EnumMember<sample::Placement> MEMBERS[] = {
        {sample::Placement::MAIN_MENU, "MAIN_MENU", "main_menu"},
        {sample::Placement::GAME_OVER, "GAME_OVER", "game over"},
        {sample::Placement::REVIVE, "REVIVE"},
        {sample::Placement::EMPTY_TEXT, "EMPTY_TEXT", ""},
    };
};

template <>
struct Vellum::EnumDescriptions<sample::Legacy> {
    static constexpr Vellum::EnumMember<sample::Legacy> MEMBERS[] = {
        {sample::FIRST, "FIRST", "first one"},
        {sample::SECOND, "SECOND"},
    };
};

namespace {

using Vellum::EnumExtensions;

static_assert(Vellum::DescribedEnum<sample::Placement>);
// A type without a table must fail the concept.
static_assert(!Vellum::DescribedEnum<int>);

TEST(GetDescription, GivesTheDescriptionElseTheMemberName) {
    const struct {
        sample::Placement value;
        const char* expected;
    } cases[] = {
        {sample::Placement::MAIN_MENU, "main_menu"},
        {sample::Placement::GAME_OVER, "game over"},
        {sample::Placement::REVIVE, "REVIVE"},
        // An empty description is still a description.
        {sample::Placement::EMPTY_TEXT, ""},
    };
    for (auto c : cases) EXPECT_EQ(EnumExtensions::GetDescription(c.value), c.expected);
}

TEST(GetDescription, ValueOutsideTheTableGivesItsNumber) {
    EXPECT_EQ(EnumExtensions::GetDescription(static_cast<sample::Placement>(42)), "42");
    // The underlying type is unsigned char, so printing the value without widening it would give a
    // control character instead of the digit.
    EXPECT_EQ(EnumExtensions::GetDescription(static_cast<sample::Legacy>(7)), "7");
}

TEST(GetDescription, WorksForPlainEnumsWithOtherUnderlyingTypes) {
    EXPECT_EQ(EnumExtensions::GetDescription(sample::FIRST), "first one");
    EXPECT_EQ(EnumExtensions::GetDescription(sample::SECOND), "SECOND");
}

}  // namespace
