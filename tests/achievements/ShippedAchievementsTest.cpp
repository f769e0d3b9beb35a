// The shipped achievement files: every one loads, ids are unique, all six kinds are used, each
// locked skin is unlocked by exactly one achievement, and every game-services name is in the
// social manager's table with the achievement's own text as its title at the service. And the
// registry's loading of a folder with faults in it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "achievements/AchievementFile.h"
#include "achievements/WatchIVAchievement.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/render/PictureGenerator.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/SocialManager.h"
#include "skins/Ball.h"
#include "skins/Theme.h"
#include "tests/achievements/AchievementsFixture.h"

namespace hexfall {
namespace {

// Loads the shipped achievement files and checks them as a set against the skin files and the
// game-services asset; the last test builds a faulty folder in memory instead and starts a
// registry on it. The shipped tests share this one asset reader, created on first use and kept
// until the program ends. ShippedAchievements turns the files into objects and reports a bad file
// as a failure of the calling test, while ShippedSkins reduces a skin folder to ids and lock
// flags.
engine::Assets& Shipped() {
    static engine::Assets assets(std::string(HEXFALL_SOURCE_DIR) + "/assets");
    return assets;
}

std::vector<std::unique_ptr<Achievement>> ShippedAchievements() {
    // Static, so the generator still exists while callers use the achievements returned.
    static engine::PictureGenerator icons;
    std::vector<std::unique_ptr<Achievement>> out;
    auto files = Shipped().LoadJsonFolder("Achievements");
    // The ASSERT macros return without a value and cannot be used in a function that returns one.
    EXPECT_TRUE(files) << files.Error();
    for (const auto& f : files.Value()) {
        EXPECT_TRUE(f.json) << f.name;
        // The failure is already noted above; skipping the file lets the others still be checked.
        if (!f.json) continue;
        // Keeps what follows the last slash: "Achievements/x" becomes "x". Without a slash, npos +
        // 1 wraps to 0 and the whole name is kept.
        auto a = LoadAchievement(f.json.Value(), f.name.substr(f.name.rfind('/') + 1), icons);
        EXPECT_TRUE(a) << a.Error();
        if (a) out.push_back(std::move(a).Value());
    }
    return out;
}

/// id -> locked, for the shipped skins of one folder.
std::map<int, bool> ShippedSkins(const char* folder) {
    std::map<int, bool> out;
    const auto files = Shipped().LoadJsonFolder(folder);
    // A skin file without "isLocked" counts as locked, the same default Theme has; one without
    // "id" makes at() throw.
    for (const auto& f : files.Value())
        out[f.json.Value().at("id").get<int>()] = f.json.Value().value("isLocked", true);
    return out;
}

TEST(ShippedAchievements, IdsAreUniqueAndEverySixKindsIsUsed) {
    const auto all = ShippedAchievements();
    ASSERT_FALSE(all.empty());
    std::set<int> ids;
    std::set<std::string> kinds, names;
    for (const auto& a : all) {
        EXPECT_TRUE(ids.insert(a->id).second) << "id " << a->id << " is taken twice";
        EXPECT_GE(a->id, 0) << a->name;
        EXPECT_GT(a->targetScore, 0) << a->name;
        EXPECT_FALSE(a->description.empty()) << a->name;
        // Dereferencing makes typeid give the object's real class, not the Achievement base.
        kinds.insert(typeid(*a).name());
        EXPECT_TRUE(names.insert(a->name).second);
    }
    EXPECT_EQ(kinds.size(), 6u);
}

TEST(ShippedAchievements, EveryLockedSkinIsUnlockedByExactlyOneAndFreeOnesByNone) {
    // Indexed by the reward type's number, so the order balls, themes has to match the values of
    // REWARD_TYPE.
    std::map<int, bool> skins[2] = {ShippedSkins("Balls"), ShippedSkins("Themes")};
    std::map<int, int> links[2];
    for (const auto& a : ShippedAchievements()) {
        const int kind = static_cast<int>(a->rewardType);
        // Has to come before the lookup below, because operator[] would insert a missing id as a
        // free skin.
        ASSERT_TRUE(skins[kind].count(a->unlockId)) << a->name << " rewards a missing skin";
        EXPECT_TRUE(skins[kind][a->unlockId]) << a->name << " rewards a free skin";
        ++links[kind][a->unlockId];
    }
    for (int kind = 0; kind < 2; ++kind) {
        // A skin that no achievement names gets a count of 0 from operator[], so a forgotten
        // locked skin shows as 0 against 1, and one rewarded twice as 2 against 1.
        for (const auto& [id, locked] : skins[kind])
            EXPECT_EQ(links[kind][id], locked ? 1 : 0) << (kind ? "theme " : "ball ") << id;
    }
}

// A re-tuned target changes the description; the service's screen must show the same words.
TEST(ShippedAchievements, GameServicesNamesAreInTheSocialTableAndTheServiceShowsTheirText) {
    const nlohmann::json asset = Shipped().LoadJson("Services/game_services").Value();
    auto table = SocialManager::ParseNameTable(asset);
    ASSERT_TRUE(table) << table.Error();
    auto catalog = GameServicesCatalog::Parse(asset);
    ASSERT_TRUE(catalog) << catalog.Error();
    std::map<std::string, std::string> serviceIds;
    // Leads from the name an achievement carries to the id under which the catalog holds its
    // title.
    for (const auto& row : table.Value()) serviceIds[row.name] = row.googleplayName;
    for (const auto& a : ShippedAchievements()) {
        EXPECT_FALSE(a->socialRewardId.empty()) << a->name;
        // Stops at an unknown name, which operator[] below would otherwise add with an empty id.
        ASSERT_TRUE(serviceIds.count(a->socialRewardId)) << a->socialRewardId;
        EXPECT_EQ(GameServicesCatalog::TitleOf(catalog.Value().achievements,
                                               serviceIds[a->socialRewardId]),
                  a->description)
            << a->name;
    }
}

TEST(AchievementFolder, BrokenFilesAndTakenIdsAreLeftOutWithAMessage) {
    // The leading letters fix which file comes first: a_first takes id 4, so b_same_id is the one
    // left out.
    engine::MemoryFileSystem files;
    files.SetFile("/a/Achievements/a_first.json",
                  R"({"kind": "ScoreAchievement", "id": 4, "targetScore": 10})");
    files.SetFile("/a/Achievements/b_same_id.json",
                  R"({"kind": "GamePlayedAchievement", "id": 4, "targetScore": 3})");
    files.SetFile("/a/Achievements/c_unknown.json", R"({"kind": "Jump", "id": 5})");
    files.SetFile("/a/Achievements/d_no_placement.json",
                  R"({"kind": "WatchIVAchievement", "id": 6, "targetScore": 2})");
    files.SetFile("/a/Achievements/e_video.json",
                  R"({"kind": "WatchIVAchievement", "id": 7, "targetScore": 2,
                      "ivLocation": "unlock_ball_iv", "playSprite": "video",
                      "rewardType": "BALL", "unlockId": 3})");
    // An opening brace alone is not valid JSON, so this file fails at parsing, before its kind or
    // id can be looked at.
    files.SetFile("/a/Achievements/f_bad_json.json", "{");
    engine::Assets assets("/a", files);
    auto sink = std::make_shared<engine::MemorySink>();
    // In place before the scene starts, because the messages checked at the end are logged during
    // loading.
    engine::ScopedLogSink scoped(sink);

    engine::FrameClock clock;
    engine::Random random(1);
    engine::Scene scene(clock, random);
    AchievementManager* registry = nullptr;
    scene.Build([&](engine::Scene& s) {
        registry = &s.CreateObject("Achievements").AddComponent<AchievementManager>();
        registry->assets = &assets;
    });
    // The folder is read when the registry starts, so its assets pointer is set during the build
    // above.
    scene.RunStarts();

    // Of six files, a taken id, an unknown kind, a missing placement and broken JSON drop out,
    // leaving a_first and e_video.
    ASSERT_EQ(registry->achievements.size(), 2u);
    // The JSON gives no name, so the file's own name is used.
    EXPECT_EQ(registry->achievements[0]->name, "a_first");
    auto* video = dynamic_cast<WatchIVAchievement*>(registry->achievements[1].get());
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->ivLocation, AdsManager::LocationList::unlock_ball_iv);
    EXPECT_FALSE(video->playSprite.Empty());
    // The placement and the achievement's name joined by an underscore, here again with the name
    // taken from the file.
    EXPECT_EQ(video->FullIVLocation(), "unlock_ball_iv_e_video");
    EXPECT_TRUE(sink->Contains("b_same_id: id 4 is taken"));
    EXPECT_TRUE(sink->Contains("c_unknown: unknown kind \"Jump\""));
    EXPECT_TRUE(sink->Contains("d_no_placement: a WatchIVAchievement needs \"ivLocation\""));
}

}  // namespace
}  // namespace hexfall
