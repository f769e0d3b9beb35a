// The skins in the whole game, drawn by the software renderer: the panel opened from home on
// each tab, a locked item's popup, equipping a theme and the whole game repainting, the banner
// of an achievement reached in play and the home popup that follows. With HEXFALL_SHOTS set to
// a folder, every step is also written there as a PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/GameManager.h"
#include "gameplay/MultiplierBooster.h"
#include "progression/ProfileSerializer.h"
#include "screens/CLUF.h"
#include "screens/MenuButton.h"
#include "screens/RateThisApp.h"
#include "screens/UIManager.h"
#include "screens/skins/AchievementPopupUI.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/HomeAchievementPopupUI.h"
#include "services/language/Languages.h"
#include "engine/assets/Assets.h"
#include "engine/ui/UISystem.h"
#include "screens/skins/LockedSkinPopupUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"
#include "services/publishing/NativeApi.h"

namespace hexfall {
namespace {

// Runs the whole game headless against a fake platform and checks what the skins do to it. Start
// stores a profile as the save file, builds the scene and steps to the home screen, so it must
// come first in a test: the host and everything found through it exist only from then on. The
// tests then call the screens' own methods in place of touches and step time with Run, since
// popups and banners need frames to come and go. Results are read from live components, or from
// pixels of a captured frame.
class SkinsInGame : public ::testing::Test {
protected:
    Options options;
    engine::FakePlatform platform;
    engine::Platform view = platform.View();
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;

    // The profile goes in through the serializer and the save file, as a real one would, so the
    // file has to be stored before the scene is built.
    void Start(const ProfileData& profile) {
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        const std::vector<std::uint8_t> bytes = ProfileSerializer().Serialize(profile);
        // The string is built from a range, so zero bytes in the serialized profile are kept;
        // built from a plain char pointer it would end at the first one.
        platform.files.SetFile("/data/data.bin", std::string(bytes.begin(), bytes.end()));
        options.headless = true;
        options.fast = false;
        options.bot = false;
        host = std::make_unique<engine::Host>(engine::HostSettings{});
        AddEngineSystems(*host, options);
        context = std::make_unique<AppContext>(AppContext{options, view, *host, true});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        Run(1.6f);  // the home screen shows after a second
    }

    // With hideCLUF set the licence screen stays down and leaves home free; the licence test sets
    // it back to false.
    static ProfileData NewPlayer() {
        ProfileData p;
        p.hideCLUF = true;
        return p;
    }

    // Sixty frames make a second, so 1.6 seconds are 96 frames. The added half rounds to the
    // nearest frame, where the cast alone would drop one whenever the product lands just under a
    // whole number.
    void Run(float seconds) { host->RunFrames(static_cast<long>(seconds * 60.0f + 0.5f)); }

    // The true extends the search to inactive objects, which lets a test take hold of the skins
    // panel before it has been opened.
    template <class T>
    T* Find() {
        return host->GetScene().FindObjectOfType<T>(true);
    }
    SkinsPanelUI& Panel() { return *Find<SkinsPanelUI>(); }
    // Names are compared exactly and the first match wins; an unknown name gives null.
    ThemeUI* ThemeItem(const std::string& name) {
        for (ThemeUI* t : Panel().ThemeList())
            if (t->SkinName() == name) return t;
        return nullptr;
    }
    BallUI* BallItem(const std::string& name) {
        for (BallUI* b : Panel().BallList())
            if (b->SkinName() == name) return b;
        return nullptr;
    }

    /// The frame as drawn now, written out when HEXFALL_SHOTS names a folder.
    engine::Image Shot(const std::string& name) {
        auto* render = host->GetScene().GetSystem<engine::RenderSystem>();
        // The frame is captured with or without the folder, because the pixel checks work on the
        // returned image.
        engine::Image frame = render->GetRenderer().CaptureFrame();
        if (const char* dir = std::getenv("HEXFALL_SHOTS"))
            engine::SavePng(frame, std::string(dir) + "/" + name + ".png");
        return frame;
    }

    // Each channel is compared by itself on the 0 to 255 scale and alpha is ignored. With the
    // default tolerance a wanted 100 accepts 88 to 112.
    static bool Near(engine::Rgba8 p, engine::Color c, int tolerance = 12) {
        const engine::Rgba8 q = engine::Rgba8::FromColor(c);
        return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
               std::abs(p.b - q.b) <= tolerance;
    }
};

// One session from end to end: each step starts from the state the one before it left, so the
// order of the blocks matters.
TEST_F(SkinsInGame, PanelOpensOnEachTabAndEquippingAThemeRepaintsTheGame) {
    ProfileData p = NewPlayer();
    p.gamePlayed = 7;
    p.achievedIds = {12};  // five games played: Daylight is won and not yet equipped
    // Entry 1 is Daylight's state. This NEW is what lights both the item and the themes tab's
    // marker below.
    p.themeStates[1] = SKIN_STATE::NEW;
    Start(p);
    SkinsPanelUI& panel = Panel();
    ASSERT_TRUE(panel.Started());
    // The counter is filled in although the panel has not been opened yet: unlocked skins over all
    // skins.
    EXPECT_EQ(panel.totalSkinText->GetText(), "4/21");

    Find<UIManager>()->ShowSkinsMenu();
    Run(1.0f);
    ASSERT_TRUE(panel.GetGameObject().ActiveSelf());
    const engine::Image themes = Shot("skins_themes");
    // The card is the equipped theme's panel colour.
    const Theme& midnight = *panel.CurrentTheme();
    // Rows count down from the top of the image, so this samples the middle column 380 pixels
    // below the centre.
    EXPECT_TRUE(Near(themes.At(themes.Width() / 2, themes.Height() / 2 + 380),
                     midnight.Get(ColorType::COLOR_UI_BG)));
    EXPECT_TRUE(panel.themeNotification->GetGameObject().ActiveSelf());
    EXPECT_EQ(ThemeItem("Daylight")->Notification(), NotificationType::NEW);

    // Category 0 is the themes tab and 1 the balls tab. The profile marks no ball as new, so the
    // balls' marker must stay off.
    panel.SelectCategory(1);
    Run(0.5f);
    Shot("skins_balls");
    EXPECT_FALSE(panel.ballNotification->GetGameObject().ActiveSelf());

    BallUI* star = BallItem("Star");
    ASSERT_TRUE(star->IsLocked());
    // Clicking a locked item opens the popup and must not equip it, which is why Classic is still
    // expected as the ball in use further down.
    star->Clicked();
    Run(0.6f);
    LockedSkinPopupUI& popup = *panel.lockedSkinPopup;
    EXPECT_TRUE(popup.Displayed());
    EXPECT_EQ(popup.title->GetText(), "Star");
    ASSERT_NE(star->LinkedAchievement(), nullptr);
    // The target comes from the achievement itself, so changing its score does not break the
    // check; the new profile gives the 0.
    EXPECT_EQ(popup.progressText->GetText(),
              "0 / " + std::to_string(star->LinkedAchievement()->targetScore));
    EXPECT_EQ(panel.EquipedBall(), BallItem("Classic"));
    Shot("skins_locked_popup");
    // A video achievement's button waits for a connection to offer one.
    platform.network.Set(engine::Reachability::NotReachable);
    // The popup is still open on Star. A click on another locked item refills it in place, without
    // a Hide between.
    BallItem("Swirl")->Clicked();
    Run(0.3f);
    EXPECT_EQ(popup.title->GetText(), "Swirl");
    EXPECT_FALSE(popup.playButton->ButtonActive());
    platform.network.Set(engine::Reachability::Reachable);
    BallItem("Swirl")->Clicked();
    // No frame has run since the click, so the button has to be active again as soon as the click
    // returns.
    EXPECT_TRUE(popup.playButton->ButtonActive());
    popup.Hide();
    Run(0.5f);

    panel.SelectCategory(0);
    // Clicking an unlocked item equips it and also uses up its NEW state, so the tab's marker goes
    // out.
    ThemeItem("Daylight")->Clicked();
    Run(0.5f);
    const Theme& daylight = *panel.CurrentTheme();
    EXPECT_EQ(daylight.themeName, "Daylight");
    EXPECT_FALSE(panel.themeNotification->GetGameObject().ActiveSelf());
    Shot("skins_daylight_equipped");
    Find<UIManager>()->HideSkinsMenu();
    Run(1.0f);
    const engine::Image home = Shot("home_daylight");
    // The camera, the home screen's veil and the field behind it follow the new theme.
    EXPECT_EQ(engine::Camera::Main(host->GetScene())->BackgroundColor().r,
              daylight.Get(ColorType::COLOR_BG).r);
    // The veil and the field are drawn over the background at this spot, so the pixel gets a
    // tolerance of 40 instead of 12. The camera's own colour is compared exactly.
    EXPECT_TRUE(Near(home.At(20, home.Height() / 2), daylight.Get(ColorType::COLOR_BG), 40));

    // In play, a new game keeps the theme on the booster and on the collector.
    Find<UIManager>()->HomePlay();
    Run(3.0f);
    // Alpha is forced to 1 on both sides, so a faded or translucent element still passes on its
    // colour alone.
    const auto rgb = [](engine::Color c) { return engine::Color(c.r, c.g, c.b, 1.0f); };
    EXPECT_EQ(rgb(Find<MultiplierBooster>()->multiplierIcon->GetColor()),
              rgb(daylight.Get(ColorType::COLOR_TEXT_SCORE)));
    // Starting over must not put the booster's icon back to another colour, hence the same check a
    // second time.
    Find<GameManager>()->Retry();
    Run(3.0f);
    EXPECT_EQ(rgb(Find<MultiplierBooster>()->multiplierIcon->GetColor()),
              rgb(daylight.Get(ColorType::COLOR_TEXT_SCORE)));
    const auto* bar = Find<BubblesCollector>()
                          ->GetTransform()
                          .Find("Bar")
                          ->GetGameObject()
                          .GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(rgb(bar->Color()), rgb(daylight.Get(ColorType::COLOR_UI_BUTTONS)));
}

// Both achievements are reached in the same frame, but only the ball may be announced in play; the
// theme has to wait for home.
TEST_F(SkinsInGame, AchievementInPlayShowsItsBannerThenTheHomePopupEquipsIt) {
    Start(NewPlayer());
    AchievementManager& registry = *Find<AchievementManager>();
    Find<UIManager>()->HomePlay();
    Run(1.0f);
    AchievementPopupUI& banner = *Find<AchievementPopupUI>();
    // Shortened before anything is reached: the banner is still up after 0.5 seconds and gone
    // after 1.5. A second banner for the theme would show up in that later check.
    banner.timeToDisplay = 1.0f;
    Achievement* score = registry.Find(0);   // best wave 30: a ball, announced at once
    Achievement* games = registry.Find(12);  // five games: a theme, at home only
    ASSERT_NE(score, nullptr);
    ASSERT_NE(games, nullptr);
    score->DebugAchieve();
    games->DebugAchieve();
    Run(0.5f);
    EXPECT_TRUE(banner.Displayed());
    EXPECT_EQ(banner.title->GetText(), "NEW BALL UNLOCKED !");
    Shot("achievement_banner");
    Run(1.0f);
    EXPECT_FALSE(banner.Displayed());

    Find<GameManager>()->GoToHome();
    Run(1.0f);
    HomeAchievementPopupUI& home = *Find<HomeAchievementPopupUI>();
    ASSERT_TRUE(home.Displayed());
    // Matched to the letter: the banner has a space before its exclamation mark and this popup has
    // none.
    EXPECT_EQ(home.title->GetText(), "NEW BALL UNLOCKED!");
    EXPECT_EQ(home.skinName->GetText(), "Stripes");
    Shot("achievement_home_popup");
    // Equip both puts the ball on, checked at once, and closes the popup, checked half a second
    // later.
    home.Equip();
    EXPECT_EQ(Panel().EquipedBall(), BallItem("Stripes"));
    Run(0.5f);
    EXPECT_FALSE(home.Displayed());
    Run(1.0f);  // the next one a second after
    ASSERT_TRUE(home.Displayed());
    EXPECT_EQ(home.title->GetText(), "NEW THEME UNLOCKED!");
    EXPECT_EQ(home.skinName->GetText(), "Daylight");
    home.Hide();
    // The second popup was up within 1.5 seconds of the first being dismissed, so the same wait
    // shows that no third one follows.
    Run(1.5f);
    EXPECT_FALSE(home.Displayed());
}

TEST_F(SkinsInGame, TheColourBlindThemeColoursTheFieldAndTheScreens) {
    // The equipped ids are read back from the save. The ball needs its achievement listed beside
    // it, while the theme is equipped here without one.
    ProfileData p = NewPlayer();
    p.themeId = 8;
    p.ballId = 9;
    p.achievedIds = {6};  // the ball Gem
    Start(p);
    const Theme& theme = *Panel().CurrentTheme();
    ASSERT_EQ(theme.themeName, "Clear Sight");
    Find<UIManager>()->HomePlay();
    Run(2.0f);
    const engine::Image frame = Shot("game_clear_sight");
    // The band at the top of play is the theme's second background.
    EXPECT_TRUE(Near(frame.At(40, 10), theme.Get(ColorType::COLOR_BG_2)));
    EXPECT_EQ(engine::Camera::Main(host->GetScene())->BackgroundColor().g,
              theme.Get(ColorType::COLOR_BG).g);
    // The grid's list must match the palette in count and order, not just in content, so a colour
    // index means the same ball colour in both.
    const auto palette = theme.BallColors();
    EXPECT_EQ(Find<BubbleGrid>()->bubbleColors,
              std::vector<engine::Color>(palette.begin(), palette.end()));
    EXPECT_EQ(Panel().CurrentBall()->ballName, "Gem");
}

/// Screen rectangle of a UI element: left, bottom, right, top.
struct Box {
    float left, bottom, right, top;
};
// Corner 0 is the bottom left and corner 2 the top right, which holds for an element that is not
// rotated. Here y grows upwards, the opposite of the rows in a captured frame. The component's
// object must carry a RectTransform.
Box BoxOf(const engine::Component& c) {
    auto corners = c.GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Tries each language with each achievement that has a skin to show, since a text that fits in one
// language may run over in another.
TEST_F(SkinsInGame, TheLockedPopupLaysOutEveryShippedAchievementsTextWithoutOverlaps) {
    Start(NewPlayer());
    SkinsPanelUI& panel = Panel();
    LockedSkinPopupUI& popup = *panel.lockedSkinPopup;
    auto* achievements = Find<AchievementManager>();
    ASSERT_FALSE(achievements->achievements.empty());
    // Any text serves as a starting value; the loop then looks for the one named How, and the
    // assertion stops the test if there is none.
    auto* how = popup.GetGameObject().GetComponentInChildren<engine::ui::Text>(true);
    for (auto* t : popup.GetGameObject().GetComponentsInChildren<engine::ui::Text>(true))
        if (t->GetGameObject().Name() == "How") how = t;
    ASSERT_EQ(how->GetGameObject().Name(), "How");
    engine::Assets files{engine::Assets::DefaultRoot()};
    for (const std::string& code : Languages::Codes()) {
    auto table = Languages::Load(files, code);
    ASSERT_TRUE(table) << table.Error();
    // The table is swapped before Display, so the popup is filled and laid out in the language
    // under test.
    host->GetScene().GetSystem<engine::ui::UISystem>()->SetTextTable(table.Value());
    for (const auto& a : achievements->achievements) {
        // An achievement without a reward graphic has no skin for this popup to show.
        if (!panel.RewardGraphic(*a)) continue;
        popup.Display(a.get());
        Run(0.3f);
        SCOPED_TRACE(code + ": " + a->description);
        const Box above = BoxOf(*how), desc = BoxOf(*popup.desc);
        const Box progress = BoxOf(*popup.progressGroup->GetGameObject().GetComponent<engine::ui::RectTransform>());
        const Box play = BoxOf(*popup.playButton);
        // Boxes are in screen pixels but PreferredHeight is in the text's own units. The drawn
        // width over the set width converts them: 800 units drawn 400 pixels wide give 0.5, so a
        // text 200 units high needs 100 pixels. Taking it from the element itself also covers any
        // scale the popup has at that moment.
        const float scale = (desc.right - desc.left) / popup.desc->GetRectTransform()->SizeDelta().x;
        EXPECT_LE(popup.desc->PreferredHeight() * scale, desc.top - desc.bottom + 1.0f)
            << "the text runs out of its room";
        // The parts are checked from top to bottom. With y growing upwards, each part's top may
        // not rise above the bottom of the part over it.
        EXPECT_LE(desc.top, above.bottom + 0.5f) << "into TO UNLOCK";
        EXPECT_LE(progress.top, desc.bottom) << "into the progress bar";
        EXPECT_LE(play.top, progress.bottom) << "into PLAY";
        popup.Hide();
        Run(0.2f);
    }
    }
}

// The panel is never closed and reopened here, so the new count can only come from an update while
// it is shown.
TEST_F(SkinsInGame, TheCounterCountsASkinWonWhileThePanelIsOpen) {
    Start(NewPlayer());
    Find<UIManager>()->ShowSkinsMenu();
    Run(1.0f);
    SkinsPanelUI& panel = Panel();
    ASSERT_TRUE(panel.Shown());
    const int before = panel.UnlockedCount();
    ASSERT_EQ(panel.totalSkinText->GetText(),
              std::to_string(before) + "/" + std::to_string(panel.TotalCount()));
    // A video watched from a locked skin's popup reaches its achievement with the panel open.
    Achievement* won = nullptr;
    // There is no break, so the last match is taken. It must be unachieved and have a skin to
    // give, or the count would not move.
    for (const auto& a : Find<AchievementManager>()->achievements)
        if (!a->Achieved() && panel.RewardGraphic(*a)) won = a.get();
    ASSERT_NE(won, nullptr);
    won->DebugAchieve();
    Run(0.1f);
    EXPECT_EQ(panel.UnlockedCount(), before + 1);
    EXPECT_EQ(panel.totalSkinText->GetText(),
              std::to_string(before + 1) + "/" + std::to_string(panel.TotalCount()));
}

TEST_F(SkinsInGame, TheLicenceAndTheRatePromptKeepTheStylesGaps) {
    ProfileData p = NewPlayer();
    p.hideCLUF = false;
    p.gamePlayed = 5;  // the rate prompt is due at the next return home
    Start(p);
    // Searches by object name below the given root. It reports a missing button with ADD_FAILURE
    // because the ASSERT macros return without a value and cannot be used in a function that
    // returns one; the empty box lets the test go on.
    auto buttonBox = [](const engine::Component& root, const char* name) {
        for (auto* b : root.GetGameObject().GetComponentsInChildren<engine::ui::Button>(true))
            if (b->GetGameObject().Name() == name) return BoxOf(*b);
        ADD_FAILURE() << "no button " << name;
        return Box{};
    };
    // Screen pixels are half the canvas units here (540 of 1080 across).
    auto units = [](float pixels) { return pixels * 2.0f; };
    auto* licence = Find<CLUF>();
    ASSERT_TRUE(licence->Displayed());
    Run(0.5f);
    const Box privacy = buttonBox(*licence, "Privacy"), terms = buttonBox(*licence, "Terms"),
              eula = buttonBox(*licence, "Eula");
    // Privacy, Terms and Eula are stacked downwards, so a gap is the upper button's bottom minus
    // the lower one's top. Half a unit is allowed for rounding.
    EXPECT_GE(units(privacy.bottom - terms.top), 24.0f - 0.5f);
    EXPECT_GE(units(terms.bottom - eula.top), 24.0f - 0.5f);
    // The licence has to be accepted first; the return home that follows is what brings up the
    // rate prompt.
    licence->Accept();
    Run(0.5f);
    Find<GameManager>()->GoToHome();
    Run(1.0f);
    auto* rate = Find<RateThisApp>();
    ASSERT_TRUE(rate->Displayed());
    engine::Transform* cardObject = rate->GetTransform().Find("Card");
    ASSERT_NE(cardObject, nullptr);
    const Box card = BoxOf(*cardObject->GetGameObject().GetComponent<engine::ui::RectTransform>());
    const Box yes = buttonBox(*rate, "RateNow"), later = buttonBox(*rate, "Later"),
              no = buttonBox(*rate, "NoThanks");
    // The lowest button is measured against the card's own bottom edge, the two above it against
    // their neighbours.
    EXPECT_GE(units(no.bottom - card.bottom), 56.0f - 0.5f) << "NO THANKS inside the padding";
    EXPECT_GE(units(later.bottom - no.top), 24.0f - 0.5f);
    EXPECT_GE(units(yes.bottom - later.top), 24.0f - 0.5f);
    EXPECT_GE(units(no.top - no.bottom), 132.0f - 0.5f) << "a touch target's height";
}

TEST_F(SkinsInGame, TheOpenTabsBarIsTheThickOne) {
    Start(NewPlayer());
    Find<UIManager>()->ShowSkinsMenu();
    Run(1.0f);
    SkinsPanelUI& panel = Panel();
    // Going to balls and then back to themes shows each bar both open and closed. No frame runs
    // after the switch, so the scales must be set by SelectCategory itself.
    for (int category : {1, 0}) {
        panel.SelectCategory(category);
        const float themes = panel.themeButtonImage->GetTransform().LocalScale().y;
        const float balls = panel.ballsButtonImage->GetTransform().LocalScale().y;
        EXPECT_EQ(category == 0 ? themes : balls, 1.0f) << category;
        EXPECT_LT(category == 0 ? balls : themes, 0.5f) << category;
    }
}

}  // namespace
}  // namespace hexfall
