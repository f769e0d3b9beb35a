// The stand-in's own screens, opened through the social manager.

#include <gtest/gtest.h>

#include "SocialFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesOverlay.h"

namespace hexfall::test {
namespace {

// The tests sign in through the fixture, give the local service a catalogue and a store, open a
// screen through the social manager, then read its text lines or press its buttons. Reports and
// the removal of a closed screen's object take effect by the next frame, so a test runs frames
// before it looks for them. The cutting of long lists and the rows of a server page are checked
// from content built by hand.
class GameServicesOverlayTest : public SocialFixture {
protected:
    // Signing in comes first because it creates the manager that Local() is reached through. No
    // test reports "test.other", so it supplies a locked row beside the mapped achievement.
    SocialManager& WithCatalog() {
        SignedIn();
        GameServicesCatalog catalog;
        catalog.leaderboards = {{BOARD_ID, "Best wave"}};
        catalog.achievements = {{ACHIEVEMENT_ID, "Reach wave 25"}, {"test.other", "Other one"}};
        social->Local()->SetCatalog(catalog);
        return *social;
    }
};

TEST_F(GameServicesOverlayTest, LeaderboardShowsEachPlayersBestBestFirst) {
    // The file must exist before WithCatalog() creates the manager and its store. It gives two
    // other players 40 and 12; the signed-in player's 20 and 33 count as one best of 33, which
    // lands between them.
    platform.files.SetFile(
        "/data/game_services.json",
        R"({"format": 2, "leaderboards": {"test.board": {"ann": 40, "bob": 12}}})");
    WithCatalog();
    for (int score : {20, 33}) social->SubmitScore(score, "leaderboard");
    host.RunFrame();
    social->ShowLeaderboard();
    GameServicesOverlay* overlay = social->OpenOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Lines(), (Strings{"Leaderboard", "1.  40", "2.  33", "3.  12"}));
    ASSERT_NE(overlay->GetGameObject().GetComponent<engine::ui::Canvas>(), nullptr);
    EXPECT_EQ(overlay->GetGameObject().GetComponent<engine::ui::Canvas>()->SortingOrder(),
              GameServicesOverlay::SORTING_ORDER);
}

TEST_F(GameServicesOverlayTest, AchievementsListEveryOneWithItsState) {
    WithCatalog();
    // "score_25" is the game's name for the achievement. The name table turns it into
    // ACHIEVEMENT_ID, whose catalogue title is the text the screen shows.
    social->UnlockAchievement("score_25");
    host.RunFrame();
    social->ShowAchievements();
    ASSERT_NE(social->OpenOverlay(), nullptr);
    EXPECT_EQ(social->OpenOverlay()->Lines(),
              (Strings{"Achievements", "Reach wave 25  Unlocked", "Other one  Locked"}));
}

TEST_F(GameServicesOverlayTest, EmptyLeaderboardSaysSo) {
    WithCatalog();
    social->ShowLeaderboard();
    ASSERT_NE(social->OpenOverlay(), nullptr);
    EXPECT_EQ(social->OpenOverlay()->Lines(), (Strings{"Leaderboard", "No score yet"}));
}

TEST_F(GameServicesOverlayTest, CloseButtonRemovesTheScreen) {
    WithCatalog();
    social->ShowLeaderboard();
    GameServicesOverlay* overlay = social->OpenOverlay();
    ASSERT_NE(overlay, nullptr);
    overlay->CloseButton()->Press();
    // The manager forgets the screen within the press itself, while the scene object is looked for
    // only after a frame. The overlay pointer must not be used once the button is pressed.
    EXPECT_EQ(social->OpenOverlay(), nullptr);
    host.RunFrame();
    EXPECT_EQ(host.GetScene().FindObject("GameServicesOverlay"), nullptr);
}

TEST_F(GameServicesOverlayTest, SignOutButtonSignsOutAtTheServiceAndThePollingFollows) {
    WithCatalog();
    social->ShowAchievements();
    ASSERT_NE(social->OpenOverlay(), nullptr);
    social->OpenOverlay()->SignOutButton()->Press();
    // The button signs out at the service only. The manager still has to learn of it from its
    // polling, hence the 61 frames: one second and a frame at 60 frames per second.
    EXPECT_FALSE(social->Local()->IsAuthenticated());
    EXPECT_EQ(social->OpenOverlay(), nullptr);
    host.RunFrames(61);
    EXPECT_FALSE(social->IsSignedIn());
    EXPECT_EQ(events, Strings{"OnSignedOut"});
}

TEST_F(GameServicesOverlayTest, OpeningAnotherScreenReplacesTheFirst) {
    WithCatalog();
    social->ShowLeaderboard();
    GameServicesOverlay* first = social->OpenOverlay();
    social->ShowAchievements();
    ASSERT_NE(social->OpenOverlay(), nullptr);
    // The first pointer is only compared, never followed, since its screen has been replaced. The
    // frame after this lets the old object leave the scene before the screens are counted.
    EXPECT_NE(social->OpenOverlay(), first);
    host.RunFrame();
    EXPECT_EQ(host.GetScene().FindObjectsOfType<GameServicesOverlay>().size(), 1u);
}

TEST_F(GameServicesOverlayTest, ScreensNeedASignedInPlayer) {
    // The failure is set in the callback given to Make, so it is in force before the sign-in
    // request is answered.
    Make([](SocialManager& s) { s.signInFails = true; });
    host.RunFrame();
    social->ShowLeaderboard();
    social->ShowAchievements();
    EXPECT_EQ(social->OpenOverlay(), nullptr);
}

TEST_F(GameServicesOverlayTest, LongListsAreCutWithACount) {
    GameServicesCatalog catalog;
    // Twenty achievements without titles and a null store: the content still lists all 20 rows, as
    // the cut is made by the screen and not by AchievementsContent.
    for (int i = 0; i < 20; ++i) catalog.achievements.push_back({"a" + std::to_string(i), ""});
    GameServicesOverlay::Content content =
        GameServicesOverlay::AchievementsContent(nullptr, catalog);
    ASSERT_EQ(content.rows.size(), 20u);
    EXPECT_EQ(content.rows[0].label, "a0") << "an untitled achievement shows its id";
    SignedIn();
    GameServicesOverlay& overlay = GameServicesOverlay::Open(social->GetGameObject(), content);
    std::vector<std::string> lines = overlay.Lines();
    // One title, MAX_ROWS rows and one closing line. With 20 rows and "and 6 more", 14 rows are
    // shown, so 16 lines in all.
    ASSERT_EQ(lines.size(), 1 + GameServicesOverlay::MAX_ROWS + 1);
    EXPECT_EQ(lines.back(), "and 6 more");
}

TEST_F(GameServicesOverlayTest, TappedCloseButtonClosesAndTheBackdropTakesOtherTouches) {
    // The reference is taken before the pointer is moved into the input system, which then owns
    // the source. The object itself does not move, so the test can go on scripting touches.
    auto source = std::make_unique<engine::ScriptedInputSource>();
    engine::ScriptedInputSource& script = *source;
    host.GetScene().AddSystem<engine::InputSystem>(std::move(source));
    auto& ui = host.GetScene().AddSystem<engine::ui::UISystem>(host.GetScene());
    ui.SetScreenSize({1080, 1920});
    WithCatalog();
    social->ShowLeaderboard();
    GameServicesOverlay* overlay = social->OpenOverlay();
    ASSERT_NE(overlay, nullptr);
    // Lays out the canvas now, so that the hit test below has rectangles to work with before any
    // frame has run.
    ui.ForceUpdateCanvases();
    EXPECT_TRUE(ui.IsPointerOverUI({20.0f, 20.0f})) << "the backdrop covers the whole screen";

    // A tap beside the buttons changes nothing.
    script.Press({540.0f, 960.0f}).NextFrame().Release({540.0f, 960.0f}).NextFrame();
    // One frame for the press and one for the release; a tap needs both.
    host.RunFrames(2);
    ASSERT_EQ(social->OpenOverlay(), overlay);

    auto corners = overlay->CloseButton()
                       ->GetGameObject()
                       .GetComponent<engine::ui::RectTransform>()
                       ->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button wherever
    // the layout put it.
    engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    script.Press(centre).NextFrame().Release(centre).NextFrame();
    host.RunFrames(2);
    EXPECT_EQ(social->OpenOverlay(), nullptr);
}

// A page of the server's boards as rows: the player's own line is the highlighted one, added
// after the top when it is further down, and the last line says the rank or its absence.
struct PageCase {
    const char* name;
    GlobalBoards::Page page;
    GameServicesOverlay::Tab tab;
    Strings rows;  ///< label, "!" before a highlighted one, "~" before a dim one
    // Makes a failing case print its name instead of the raw bytes of the struct.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PageRowsTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageRowsTest, ShowTheTopThePlayersLineAndTheirRank) {
    Strings got;
    // Folds each row into one string so that a whole page compares at once: Bob's highlighted row
    // with value 40 becomes "!2.  Bob = 40". A row without a value gets no " = ".
    for (const auto& row : GameServicesOverlay::PageRows(GetParam().page, GetParam().tab))
        got.push_back((row.highlighted ? "!" : row.dim ? "~" : "") + row.label +
                      (row.value.empty() ? "" : " = " + row.value));
    EXPECT_EQ(got, GetParam().rows);
}

const GlobalBoards::Line ANN{1, "Ann", 50}, BOB{2, "Bob", 40}, CID{9, "Cid", 12};

// Each page holds the top lines, the player's own line if there is one, and the number of players.
// Cid, ranked 9, is not among the two top lines, so "..." and his line follow them. Without an own
// line the player count replaces the rank, and a board with nobody on it gives no rows at all, not
// even a hint.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageRowsTest,
    ::testing::Values(
        PageCase{"MineInTheTop",
                 {{ANN, BOB}, BOB, 3, ""},
                 GameServicesOverlay::Tab::ALL_TIME,
                 {"1.  Ann = 50", "!2.  Bob = 40", "~Your rank: 2 of 3"}},
        PageCase{"MineBelowTheTop",
                 {{ANN, BOB}, CID, 9, ""},
                 GameServicesOverlay::Tab::ALL_TIME,
                 {"1.  Ann = 50", "2.  Bob = 40", "~...", "!9.  Cid = 12", "~Your rank: 9 of 9"}},
        PageCase{"NotOnTodaysBoard",
                 {{ANN}, std::nullopt, 1, ""},
                 GameServicesOverlay::Tab::TODAY,
                 {"1.  Ann = 50", "~Players on this board: 1", "~Play the DAILY to be on it"}},
        PageCase{"AnEmptyBoard", {{}, std::nullopt, 0, ""}, GameServicesOverlay::Tab::TODAY, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall::test
