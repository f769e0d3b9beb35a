// A save written after skins were won and equipped, read back by a second MS-NRBF decoder that
// shares no code with the game's: the profile's record and its dictionaries of skin states must
// be there as the format lays them out.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/progression/NrbfSampleFolder.h"
#include "tests/screens/skins/PlainNrbfReader.h"
#include "tests/screens/skins/SkinsFixture.h"

namespace hexfall::testing {
namespace {

using plain_nrbf::Decoder;
using plain_nrbf::Object;
using plain_nrbf::Value;

/// The pairs of a dictionary written in the standard library's form.
std::map<std::string, std::int64_t> Pairs(const Decoder& d, const Object& dict) {
    // Keys come out as text and values as whole numbers, so dictionaries keyed by skin id and
    // those keyed by string compare against the same map type: id 1 becomes "1".
    std::map<std::string, std::int64_t> out;
    const Value* pairs = dict.Member("KeyValuePairs");
    // A dictionary record without the pair array gives an empty map, which compares like a
    // dictionary with no entries.
    if (!pairs) return out;
    for (const Value& element : d.Deref(*pairs).elements) {
        const Object& pair = d.Deref(element);
        const Value* key = pair.Member("key");
        const Value* value = pair.Member("value");
        EXPECT_TRUE(key && value);
        // EXPECT_TRUE only records the failure and goes on, so this skip keeps the null pointers
        // below from being followed.
        if (!key || !value) continue;
        const std::string k =
            key->kind == Value::Kind::OBJECT ? d.Deref(*key).text : std::to_string(key->integer);
        // An enumeration value is a record holding "value__".
        std::int64_t v = value->integer;
        if (value->kind == Value::Kind::OBJECT) v = d.Deref(*value).Member("value__")->integer;
        // A repeated key would overwrite its earlier value, so duplicates in the file do not show
        // in the result.
        out[k] = v;
    }
    return out;
}

class SavedSkins : public SkinsFixture {};

// Achievements 5 and 6 ask for a score of 3 and give theme 1 and ball 2, which are then equipped.
// Ball 1 hangs on a rewarded video, so the file also gets an entry in watchedIvs.
TEST_F(SavedSkins, ReadInAnIndependentDecoderWithTheSkinStatesFilled) {
    Add<ScoreAchievement>(5, 3, REWARD::THEME, 1);
    Add<ScoreAchievement>(6, 3, REWARD::BALL, 2);
    auto& video = Add<WatchIVAchievement>(7, 5, REWARD::BALL, 1, "watch_ball");
    video.ivLocation = AdsManager::LocationList::unlock_ball_iv;
    StartScene();
    PlayGame(3);
    // One watch is counted but does not win achievement 7: the checks below expect no state for
    // ball 1 and only 5 and 6 among the achieved ids.
    ads->OnAdsRewardReceived.Raise(AdsManager::LocationList::unlock_ball_iv, "watch_ball");
    // Equipping turns a freshly won skin from NEW to UNLOCKED, the state expected as 1 in both
    // dictionaries below.
    panel->SelectTheme(ThemeItem(1));
    panel->SelectBall(BallItem(2));

    profile->Flush();
    const std::optional<std::string> file = platform.files.FileContent("/data/data.bin");
    ASSERT_TRUE(file.has_value());
    // Held by pointer so that the decoder can be built inside ASSERT_NO_THROW and still be used
    // after it.
    std::unique_ptr<Decoder> decoder;
    ASSERT_NO_THROW(
        decoder = std::make_unique<Decoder>(std::vector<std::uint8_t>(file->begin(), file->end())));
    const Decoder& d = *decoder;
    EXPECT_LE(d.Consumed(), file->size());

    const Object& root = d.Root();
    EXPECT_EQ(root.className, "Profile+ProfileData");
    const std::vector<std::string> expected = {
        "highScore",   "gamePlayed",  "bubblesCollected",      "ballStates", "themeId",
        "ballId",      "themeStates", "achievedIds",           "hideCLUF",   "hideRate",
        "rateLater",   "lastDate",    "consecutiveDaysPlayed", "tutoData",   "watchedIvs",
        "soundActive", "notifData"};
    // Compared as a list, so a member that is missing, added, renamed or out of order fails the
    // test.
    std::vector<std::string> names;
    for (const auto& [name, value] : root.members) names.push_back(name);
    EXPECT_EQ(names, expected);

    EXPECT_EQ(root.Member("themeId")->integer, 1);
    EXPECT_EQ(root.Member("ballId")->integer, 2);
    EXPECT_EQ(root.Member("highScore")->integer, 3);
    EXPECT_EQ(root.Member("gamePlayed")->integer, 1);

    const Object& themeStates = d.Deref(*root.Member("themeStates"));
    // rfind with start position 0 can only match at the beginning, so this is a prefix test; the
    // type arguments that follow in the name are left open.
    EXPECT_EQ(themeStates.className.rfind("System.Collections.Generic.Dictionary`2", 0), 0u);
    EXPECT_EQ(Pairs(d, themeStates), (std::map<std::string, std::int64_t>{{"0", 1}, {"1", 1}}));
    const Object& ballStates = d.Deref(*root.Member("ballStates"));
    EXPECT_EQ(Pairs(d, ballStates), (std::map<std::string, std::int64_t>{{"0", 1}, {"2", 1}}));
    EXPECT_EQ(Pairs(d, d.Deref(*root.Member("watchedIvs"))),
              (std::map<std::string, std::int64_t>{{"unlock_ball_iv_watch_ball", 1}}));

    const Object& achieved = d.Deref(*root.Member("achievedIds"));
    // The list's backing array may be longer than its number of entries, so _size gives the exact
    // count while the array only has to hold at least two.
    ASSERT_EQ(achieved.Member("_size")->integer, 2);
    const Object& items = d.Deref(*achieved.Member("_items"));
    ASSERT_GE(items.elements.size(), 2u);
    EXPECT_EQ(items.elements[0].integer, 5);
    EXPECT_EQ(items.elements[1].integer, 6);
}

TEST(PlainNrbfReader, ReadsFilesOfTheRuntimesOwnSerializerToTheirLastByte) {
    REQUIRE_NRBF_SAMPLES();
    const std::filesystem::path folder = NrbfSampleFolder();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".bin") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        // The stream buffer iterators take the raw bytes without skipping whitespace, and the
        // empty braces stand for the end of the stream.
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::unique_ptr<Decoder> d;
        // A file that cannot be decoded ends the test here, since d would still be null in the
        // next check.
        ASSERT_NO_THROW(d = std::make_unique<Decoder>(bytes));
        EXPECT_EQ(d->Consumed(), bytes.size());
    }
    // Without this an empty folder would pass, the loop having checked nothing.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace hexfall::testing
