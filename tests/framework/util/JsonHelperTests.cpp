/*
 * Feeds JSON text to the object and array readers and checks both the value and the error string.
 * A failed read gives an empty optional or an empty list, so the error text is what tells a
 * failure from a valid empty result. The tests therefore check that the error stays unset on
 * success and is filled for each kind of bad text.
 */
#include "framework/util/JsonHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Outside the anonymous namespace: the macro also defines a writer the tests never call.
namespace jsontest {

struct Reward {
    std::string name;
    int amount = 1;
    bool rare = false;
};
// The WITH_DEFAULT form takes an absent field from a default-constructed Reward, so the member
// initialisers above are the values the tests expect: amount 1 and rare false.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Reward, name, amount, rare)

}  // namespace jsontest

namespace {

using jsontest::Reward;
using Vellum::JsonHelper;

TEST(GetJsonObject, ReadsFieldsByNameAndKeepsDefaultsForMissingOnes) {
    std::string error;
    auto reward = JsonHelper::GetJsonObject<Reward>(R"({"name": "gold", "rare": true})", &error);
    ASSERT_TRUE(reward.has_value()) << error;
    EXPECT_EQ(reward->name, "gold");
    EXPECT_EQ(reward->amount, 1);
    EXPECT_TRUE(reward->rare);
}

TEST(GetJsonObject, ExactlyNullGivesNothingWithoutAnError) {
    // The preset text proves that this path neither writes nor clears the error.
    std::string error = "untouched";
    // The match is case-sensitive: "Null" alone is the quiet case, while "null" and "NULL" are
    // reported as errors in the next test.
    EXPECT_FALSE(JsonHelper::GetJsonObject<Reward>("Null", &error).has_value());
    EXPECT_EQ(error, "untouched");
}

// Bad text of every kind gives nothing and a reason, never an exception.
TEST(GetJsonObject, UnreadableTextGivesNothingAndAReason) {
    // The last two inputs are valid JSON with a wrong field type, so conversion errors must be
    // caught as well as parse errors.
    const char* inputs[] = {"",         "null",   "NULL",           "{\"name\": ",
                            "not json", "[1, 2]", R"({"name": 5})", R"({"amount": "many"})"};
    for (const char* input : inputs) {
        std::string error;
        EXPECT_FALSE(JsonHelper::GetJsonObject<Reward>(input, &error).has_value()) << input;
        EXPECT_FALSE(error.empty()) << input;
    }
    // The error pointer may be null; the failure then shows only in the empty result.
    EXPECT_FALSE(JsonHelper::GetJsonObject<Reward>("{", nullptr).has_value());
}

TEST(GetJsonArray, ReadsABareArrayOfRecords) {
    std::string error;
    auto rewards = JsonHelper::GetJsonArray<Reward>(
        R"([{"name": "gold", "amount": 3}, {"name": "gem"}])", &error);
    ASSERT_EQ(rewards.size(), 2u) << error;
    EXPECT_EQ(rewards[0].name, "gold");
    EXPECT_EQ(rewards[0].amount, 3);
    EXPECT_EQ(rewards[1].name, "gem");
    EXPECT_EQ(rewards[1].amount, 1);

    // The error argument can be left out, and elements may be plain values as well as records.
    EXPECT_EQ(JsonHelper::GetJsonArray<int>("[4, 5, 6]"), (std::vector<int>{4, 5, 6}));
}

TEST(GetJsonArray, EmptyArrayGivesAnEmptyListWithoutAnError) {
    std::string error;
    EXPECT_TRUE(JsonHelper::GetJsonArray<Reward>("[]", &error).empty());
    EXPECT_TRUE(error.empty());
}

TEST(GetJsonArray, AnythingButAnArrayOfRecordsGivesAnEmptyListAndAReason) {
    // The second form would read as an array with an extra field if the text were spliced
    // into the wrapper object.
    const char* inputs[] = {
        "", "{}", R"([], "array": [{"name": "x"}])", "[1, 2]", "[{\"name\"", "null", "\"text\""};
    // Spliced in, the third input would become {"array": [], "array": [{"name": "x"}]}, which
    // parses, so the text has to be checked as an array by itself.
    for (const char* input : inputs) {
        std::string error;
        EXPECT_TRUE(JsonHelper::GetJsonArray<Reward>(input, &error).empty()) << input;
        EXPECT_FALSE(error.empty()) << input;
    }
}

TEST(Wrapper, ReadsTheArrayField) {
    auto wrapper = nlohmann::json::parse(R"({"array": [1, 2]})").get<Vellum::Wrapper<int>>();
    EXPECT_EQ(wrapper.array, (std::vector<int>{1, 2}));
}

}  // namespace
