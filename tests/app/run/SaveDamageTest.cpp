// Saves of real played games, damaged one bit at a time, then loaded as at the next start: no
// damage may ever cost progress silently. Either the profile loads exactly as it was saved, or
// the damage is reported and the previous good save is loaded in its place.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/HomeUI.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/run/GameSceneFixture.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "progression/ProfileSerializer.h"
#include "progression/ProfileStore.h"
#include "services/social/GameServicesStore.h"
#include "services/social/LocalGameServices.h"
#include "services/social/SocialManager.h"

namespace hexfall::test {
namespace {

// Both paths lie in the folder that DataFolder is given below, "/data". The tests plant and read
// files under these names, so they have to match the names ProfileStore loads and writes.
const std::filesystem::path SAVE = "/data/data.bin";
const std::filesystem::path PREVIOUS = "/data/data.bin.prev";

// Reads the bytes with the serializer alone, with no fallback to another file. That makes its
// result the expected value against which the store's own choice is compared.
ProfileData Decode(const std::string& bytes) {
    return ProfileSerializer().Deserialize(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

/// The save and the previous save at the end of a few games the bot played.
struct PlayedSaves {
    // Raw file bytes, not decoded data, so that a test can damage them and later compare a kept
    // copy byte for byte.
    std::string current;
    std::string previous;
};

// The 60 * 60 * 60 frames are an upper bound, an hour at 60 frames per second; the check on the
// report shows that all the games ended within it.
PlayedSaves Play(int games, std::uint32_t seed) {
    GameSceneFixture game(games, seed);
    game.Play(60 * 60 * 60);
    EXPECT_EQ(game.Report()->Games().size(), static_cast<std::size_t>(games));
    // A missing file becomes an empty string, which callers have to check before decoding or
    // damaging the bytes.
    return {game.platform.files.FileContent(SAVE).value_or(""),
            game.platform.files.FileContent(PREVIOUS).value_or("")};
}

/// Offsets to damage: a bit of every member and class name the file holds, and a spread of the
/// other bytes.
std::vector<std::pair<std::size_t, std::uint8_t>> FlipSites(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::uint8_t>> sites;
    // The names are searched as plain bytes, case included. "value" is therefore also found inside
    // "value__", which gives that name two sites: the 'e' and the last underscore.
    for (const char* name : {"highScore",
                             "gamePlayed",
                             "bubblesCollected",
                             "ballStates",
                             "themeId",
                             "ballId",
                             "themeStates",
                             "achievedIds",
                             "hideCLUF",
                             "hideRate",
                             "rateLater",
                             "lastDate",
                             "consecutiveDaysPlayed",
                             "tutoData",
                             "watchedIvs",
                             "soundActive",
                             "notifData",
                             "notMatchingColorTutoProc",
                             "firstNotifDisplayed",
                             "Version",
                             "Comparer",
                             "HashSize",
                             "KeyValuePairs",
                             "key",
                             "value",
                             "value__",
                             "_items",
                             "_size",
                             "_version",
                             "Profile+ProfileData",
                             "SKIN_STATE"}) {
        const std::string text(name);
        // Each search resumes one byte after the last match, so repeated names are all found and
        // the loop ends at npos.
        for (std::size_t at = bytes.find(text); at != std::string::npos;
             at = bytes.find(text, at + 1)) {
            // The mask flips the lowest bit of the name's last character ('e' is 0x65, 'd' is
            // 0x64). The length stays the same, so just the spelling of the name is damaged.
            sites.emplace_back(at + text.size() - 1, 0x01);  // "highScore" -> "highScord"
        }
    }
    // Steps of three with the bit taken from the offset cover all eight bit positions, as 3 and 8
    // share no factor: offsets 0, 3, 6 and 9 flip bits 0, 3, 6 and 1.
    for (std::size_t at = 0; at < bytes.size(); at += 3)
        sites.emplace_back(at, static_cast<std::uint8_t>(1u << (at % 8)));
    return sites;
}

TEST(SaveDamage, NoFlippedBitOfAPlayedSaveLosesProgressSilently) {
    auto log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink attached(log);
    for (std::uint32_t seed : {5u, 9u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const PlayedSaves saves = Play(2, seed);
        // Both saves must exist: without the current one there is nothing to damage, and without
        // the previous one there is nothing to fall back on.
        ASSERT_FALSE(saves.current.empty());
        ASSERT_FALSE(saves.previous.empty());
        // The two acceptable results, decoded once from undamaged bytes: the save as written, or
        // the one before it.
        const ProfileData current = Decode(saves.current);
        const ProfileData previous = Decode(saves.previous);
        ASSERT_GT(current.gamePlayed, 0);

        int loaded = 0, recovered = 0;
        for (const auto& [at, mask] : FlipSites(saves.current)) {
            std::string damaged = saves.current;
            // XOR changes the chosen bit and leaves the rest of the byte alone; the cast brings
            // the promoted int back to a char.
            damaged[at] = static_cast<char>(damaged[at] ^ mask);
            // Each flip gets its own file system, so a file set aside or rewritten by one load
            // cannot influence the next.
            engine::MemoryFileSystem files;
            engine::DataFolder folder(files, "/data");
            files.SetFile(SAVE, damaged);
            files.SetFile(PREVIOUS, saves.previous);
            ProfileStore store(files, folder);
            const ProfileStore::LoadResult result = store.Load();
            // Accepting the file is allowed just when the damage changed nothing that was decoded.
            // Any difference here would be silent loss.
            if (result.outcome == ProfileStore::LoadOutcome::LOADED) {
                ++loaded;
                EXPECT_EQ(store.data, current) << "byte " << at << " taken as good";
            } else {
                ++recovered;
                EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::RECOVERED) << "byte " << at;
                EXPECT_EQ(store.data, previous) << "byte " << at;
                EXPECT_FALSE(result.notice.empty()) << "byte " << at;
                // Recovery must also keep the damaged file, unaltered, under the path it reports.
                EXPECT_EQ(files.FileContent(result.keptAs), damaged) << "byte " << at;
            }
        }
        // A lower bound, so the test cannot pass on a handful of sites or on none.
        EXPECT_GT(recovered, 100);
        // Only the checksum's marker can be damaged without consequence.
        EXPECT_LE(loaded, 4);
    }
}

/// The game scene as GameSceneFixture builds it, over a data folder holding `files` already.
struct RestartedGame {
    RestartedGame(const std::map<std::filesystem::path, std::string>& files, std::uint32_t seed) {
        // Set before the scene is built, so the publisher's library is looked for in the folder
        // given by the build.
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        // The files have to be in place before the scene is built: the tests read the loaded
        // profile as soon as this constructor returns, without running a frame.
        for (const auto& [path, bytes] : files) platform.files.SetFile(path, bytes);
        options.headless = options.fast = options.bot = true;
        options.games = 1;
        options.seed = seed;
        engine::HostSettings settings;
        settings.seed = seed;
        host = std::make_unique<engine::Host>(settings);
        AddEngineSystems(*host, options);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, false});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
    }
    void Play(long frames) {
        // Stops early once the game asks to quit, so a large frame count is a limit and not a
        // fixed duration.
        for (long i = 0; i < frames && !host->QuitRequested(); ++i) host->RunFrame();
    }

    // Members are destroyed in reverse order: the context goes first, then the host it was made
    // from, then the platform under both.
    Options options;
    engine::FakePlatform platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
};

TEST(SaveDamage, TheNextStartRestoresThePreviousSaveAndTellsThePlayer) {
    const PlayedSaves saves = Play(1, 3);
    std::string damaged = saves.current;
    const std::size_t at = damaged.find("highScore");
    ASSERT_NE(at, std::string::npos);
    // Index 8 is the last letter of the nine-letter name, so the length is kept and the member is
    // no longer found under its own name.
    damaged[at + 8] = 'f';  // "highScorf"

    // Attached before the restart, because the load and its messages happen while the scene is
    // being built.
    auto log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink attached(log);
    RestartedGame next({{SAVE, damaged}, {PREVIOUS, saves.previous}}, 4);
    const Profile* profile = next.host->GetScene().FindObjectOfType<Profile>();
    ASSERT_NE(profile, nullptr);
    // The profile must equal the previous save as a whole; a mix of both files would fail here.
    EXPECT_EQ(profile->Data(), Decode(saves.previous));
    EXPECT_NE(profile->LoadNotice().find("previous save"), std::string::npos);
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "Failed to load. Reason: "));
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "restored the previous save"));

    // Two frames are enough for home to put up the notice.
    next.Play(2);
    const HomeUI* home = next.host->GetScene().FindObjectOfType<HomeUI>(true);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->noticeContainer->ActiveSelf()) << "the player is told on the home screen";
    EXPECT_EQ(home->noticeText->GetText(), profile->LoadNotice());

    // Up to 108,000 frames for the bot to play its one game and save on top of the restored
    // profile.
    next.Play(60 * 60 * 30);
    // The later saves must not have replaced or changed the copy that was set aside.
    EXPECT_EQ(next.platform.files.FileContent("/data/data.bin.corrupt-1"), damaged);
    // Compared with the previous save, as that is where the restarted game continued from.
    EXPECT_GT(Decode(*next.platform.files.FileContent(SAVE)).gamePlayed,
              Decode(saves.previous).gamePlayed);
}

// What the profile still holds (the best score, the achievements earned) is reported again at
// sign-in when a damaged game-services store had to be set aside.
TEST(SaveDamage, ADamagedGameServicesStoreGetsTheProfilesBestAndAchievementsBack) {
    const PlayedSaves saves = Play(2, 3);
    const ProfileData played = Decode(saves.current);
    // A best of zero would prove little, since the search below looks for an equal score.
    ASSERT_GT(played.highScore, 0);
    // The profile is intact here; just the game-services file is broken, with text that is not
    // valid JSON.
    RestartedGame next({{SAVE, saves.current},
                        {PREVIOUS, saves.previous},
                        {"/data/game_services.json", "{\"format\": 3, damaged"}},
                       4);
    auto* social = next.host->GetScene().FindObjectOfType<SocialManager>();
    ASSERT_TRUE(social && social->Local());
    EXPECT_TRUE(social->LocalProgressLost());
    // Sign-in takes some frames, so up to 600 are run one at a time. The five after it leave time
    // for the scores and achievements to be reported.
    for (int i = 0; i < 600 && !social->IsSignedIn(); ++i) next.Play(1);
    next.Play(5);
    const GameServicesStore* store = social->Local()->Store();
    ASSERT_NE(store, nullptr);
    bool best = false;
    // Searches every board and player, so the test depends on no board or player id.
    for (const auto& [board, players] : store->GetContent().leaderboards)
        for (const auto& [player, score] : players) best |= score == played.highScore;
    EXPECT_TRUE(best) << "the profile's best is on the leaderboard again";
    int unlocked = 0;
    for (const auto& [id, state] : store->GetContent().achievements) unlocked += state.unlocked;
    // With no achievement in the played profile the bound is 0 and the check holds by itself;
    // otherwise at least one must be unlocked again.
    EXPECT_GE(unlocked, played.achievedIds.empty() ? 0 : 1);
}

TEST(SaveDamage, SavesThatKeepFailingAreShownOnTheHomeScreenUntilOneSucceeds) {
    const PlayedSaves saves = Play(1, 3);
    RestartedGame next({{SAVE, saves.current}, {PREVIOUS, saves.previous}}, 4);
    // Set after the start, so loading is not affected. The limit equals the size of the two files
    // already there, which leaves no spare byte for another.
    next.platform.files.SetCapacity(saves.current.size() + saves.previous.size());  // a full disk
    Profile* profile = next.host->GetScene().FindObjectOfType<Profile>();
    ASSERT_NE(profile, nullptr);
    // Runs until the first failed save is reported, for at most 36,000 frames, ten minutes at 60
    // per second.
    for (long i = 0; i < 60 * 60 * 10 && profile->SaveNotice().empty(); ++i) next.Play(1);
    ASSERT_FALSE(profile->SaveNotice().empty()) << "the bot's turns were never saved";
    EXPECT_NE(profile->SaveNotice().find("cannot be saved"), std::string::npos);

    auto* gm = next.host->GetScene().FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The notice is shown on home, so the running game has to be left first.
    gm->GoToHome();
    next.Play(2);
    const HomeUI* home = next.host->GetScene().FindObjectOfType<HomeUI>(true);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->noticeContainer->ActiveSelf());
    EXPECT_EQ(home->noticeText->GetText(), profile->SaveNotice());

    // No limit any more: the next successful write must also clear the notice. Flush gives the
    // outcome at once, without running frames.
    next.platform.files.SetCapacity(std::nullopt);
    profile->Save();
    EXPECT_TRUE(profile->Flush());
    EXPECT_TRUE(profile->SaveNotice().empty());
}

}  // namespace
// The notice (a damaged save, a score the server refused) covers no other text or button of
// home: the daily challenge's button and line sit at the bottom, where the notice once was.
TEST(SaveDamage, TheNoticeOnHomeCoversNoOtherTextOrButton) {
    // Nobody plays: home stays up.
    GameSceneFixture game(1, 1, nullptr, /*drawn=*/true, [](Options& o) { o.bot = false; });
    HomeUI* home = game.host->GetScene().FindObjectOfType<HomeUI>(true);
    ASSERT_NE(home, nullptr);
    // Home gets a second to appear before the notice is put on it, then half a second to settle
    // with it.
    game.Play(60);
    // A deliberately long reason, as the last check is about text that needs several lines.
    home->ShowNotice("Score refused: the replay does not play back as recorded: the end of turn "
                     "12 at frame 3456 differs");
    game.Play(30);
    ASSERT_TRUE(home->noticeContainer->ActiveInHierarchy()) << "home is not on screen";
    auto box = [](const engine::GameObject& o) {
        return o.GetComponent<engine::ui::RectTransform>()->WorldCorners();
    };
    // Of the four corners, index 0 is used as the lower left and index 2 as the upper right.
    const auto notice = box(*home->noticeContainer);
    std::vector<const engine::GameObject*> shown;
    engine::GameObject& root = home->GetGameObject();
    for (const auto* t : root.GetComponentsInChildren<engine::ui::Text>())
        shown.push_back(&t->GetGameObject());
    for (const auto* b : root.GetComponentsInChildren<engine::ui::Button>())
        shown.push_back(&b->GetGameObject());
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GT(shown.size(), 4u);
    for (const engine::GameObject* o : shown) {
        bool inNotice = false;
        // Walks up the parents to skip the notice's own text and anything else inside it, which
        // overlap it by design.
        for (const engine::Transform* t = &o->GetTransform(); t && !inNotice; t = t->Parent())
            inNotice = &t->GetGameObject() == home->noticeContainer;
        if (inNotice) continue;
        const auto other = box(*o);
        // Two upright boxes are apart when one ends before the other begins on either axis.
        // Touching edges count as apart: 10 to 50 beside 50 to 80 passes.
        const bool apart = other[2].x <= notice[0].x || other[0].x >= notice[2].x ||
                           other[2].y <= notice[0].y || other[0].y >= notice[2].y;
        EXPECT_TRUE(apart) << o->Name() << " is under the notice";
    }
    // World width over the container's own width gives the scale on screen: 540 over 360 would be
    // 1.5.
    const float scale = (notice[2].x - notice[0].x) / home->noticeContainer->GetComponent<engine::ui::RectTransform>()->SizeDelta().x;
    const auto text = box(home->noticeText->GetGameObject());
    // The preferred height is in the text's own units, so it is scaled before being compared with
    // the world box. One unit is allowed for rounding: 80 at scale 1.5 needs 120 and still fits a
    // box of 119.
    EXPECT_LE(home->noticeText->PreferredHeight() * scale, text[2].y - text[0].y + 1.0f)
        << "a long reason runs out of the notice";
}

}  // namespace hexfall::test
