/*
 * Checks the package identifier and version, and which identifiers may replace the default.
 */
#include <gtest/gtest.h>

#include "engine/platform/PackageInfo.h"

namespace engine {
namespace {

TEST(PackageInfoTest, DefaultsToTheGamesIdentifierAndTheBuildVersion) {
    PackageInfo info;
    EXPECT_EQ(info.Identifier(), "com.hexfall.game");
    // The version comes from the build, so only its presence is checked.
    EXPECT_FALSE(info.Version().empty());
}

TEST(PackageInfoTest, OnlyDottedIdentifiersAreAccepted) {
    struct Case {
        const char* value;
        bool accepted;
    } cases[] = {
        {"com.example.game", true}, {"org.a_b.C2", true},
        {"single", false},          {"", false},
        {"com..game", false},       {".com.game", false},
        {"com.game.", false},       {"com.1game", false},
        {"com.ga me", false},       {"com.game&x=1", false},
        {"com.game/../x", false},   {"com.gäme", false},
    };
    for (const Case& c : cases) {
        PackageInfo info;
        EXPECT_EQ(info.SetIdentifier(c.value), c.accepted) << c.value;
        // A refused identifier must leave the previous one in place. At least two parts are
        // needed, each non-empty and not starting with a digit; underscores and capitals are fine.
        EXPECT_EQ(info.Identifier(), c.accepted ? c.value : "com.hexfall.game") << c.value;
    }
}

}  // namespace
}  // namespace engine
