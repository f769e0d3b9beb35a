// The console in the real game scene, drawn by the software renderer: closed it shows only its
// button, open it covers the top of the screen with its messages. With HEXFALL_SCREENSHOT_DIR
// set, both frames are written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "app/cli/CommandLine.h"
#include "app/run/GameApp.h"
#include "app/scene/GameScene.h"
#include "debug/DebugConsoleView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/FakePlatform.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "screens/skins/SkinsPanelUI.h"
#include "services/publishing/NativeApi.h"

namespace hexfall {
namespace {

// Builds the real scene anew for each test, with the console switched on and the platform faked.
// Tests queue taps and keys on `script`, run frames so that they take effect, then read the
// console or a captured frame.
class DebugConsoleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        options.headless = true;
        options.console = true;
        // The order matters: the systems are looked up on the scene after AddEngineSystems has
        // run, the context needs the host and the platform view, and the console can be found only
        // once the scene is built.
        host = std::make_unique<engine::Host>();
        AddEngineSystems(*host, options);
        auto* input = host->GetScene().GetSystem<engine::InputSystem>();
        // The cast gives null for any other kind of input source; all taps and typing of the tests
        // go through this pointer.
        script = dynamic_cast<engine::ScriptedInputSource*>(input->Source());
        host->GetScene().GetSystem<engine::RenderSystem>()->SetPresentEnabled(false);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, true});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        console = DebugConsoleView::Instance(host->GetScene());
    }

    // Returns the frame whether or not it is also written to disk, so the brightness checks work
    // the same without the folder.
    engine::Image Capture(const char* name) {
        engine::Image frame =
            host->GetScene().GetSystem<engine::RenderSystem>()->GetRenderer().CaptureFrame();
        if (const char* dir = std::getenv("HEXFALL_SCREENSHOT_DIR")) {
            std::string error;
            engine::SavePng(frame, (std::filesystem::path(dir) / name).string(), &error);
        }
        return frame;
    }
    /// Screen point (origin bottom-left) of the centre of a UI element.
    static engine::Vec2 Centre(engine::Component& c) {
        auto corners = c.GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle: (100, 40) and
        // (300, 100) give (200, 70).
        return (corners[0] + corners[2]) * 0.5f;
    }
    /// Mean brightness of the screen pixels from `x0` to `x1` and `y0` to `y1` (from the bottom).
    static float Brightness(const engine::Image& frame, int x0, int x1, int y0, int y1) {
        float sum = 0.0f;
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x, ++count) {
                // `y` counts from the bottom but image rows count from the top, hence the flip: in
                // a frame 800 high, y = 0 reads row 799. The upper bounds x1 and y1 are left out.
                engine::Rgba8 p = frame.At(x, frame.Height() - 1 - y);
                sum += (p.r + p.g + p.b) / (3.0f * 255.0f);
            }
        }
        // An empty area counts as black, which would satisfy a "darker than" check, so callers
        // must make sure the area holds pixels.
        return count > 0 ? sum / static_cast<float>(count) : 0.0f;
    }

    // Members are destroyed in reverse order: the context goes first, then the host, then the view
    // and the platform they were built with. The two raw pointers at the end are borrowed and own
    // nothing.
    Options options;
    engine::FakePlatform platform;
    engine::Platform view;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<AppContext> context;
    engine::ScriptedInputSource* script = nullptr;
    DebugConsoleView* console = nullptr;
};

TEST_F(DebugConsoleSceneTest, OpensFromItsButtonAndRunsWhatIsTyped) {
    ASSERT_NE(console, nullptr);
    host->RunFrames(90);
    // Two different states: the console's object is active in the scene while its panel is still
    // closed.
    ASSERT_TRUE(console->GetGameObject().ActiveSelf()) << "--console shows it";
    ASSERT_FALSE(console->IsActive());
    const engine::Image closed = Capture("console-closed.png");

    engine::Vec2 toggle = Centre(*console->consoleButton);
    script->Tap(toggle).NextFrame(2);
    host->RunFrames(3);
    ASSERT_TRUE(console->IsActive());
    // "ball" is not a full command name, yet Return runs add_10_balls, the command it matches.
    script->Type("ball").NextFrame().PressKey(engine::Key::Return).NextFrame(2);
    // Matches need not begin with the typed text, as destroy_lines shows for "s". The second Tab
    // moves on through the matches of that "s", not of the text the first Tab filled in.
    script->Type("s").NextFrame().PressKey(engine::Key::Tab).NextFrame(2);
    script->PressKey(engine::Key::Tab).NextFrame(2);
    host->RunFrames(12);
    EXPECT_EQ(console->CommandsHistory().back(), "add_10_balls");
    EXPECT_EQ(console->inputField->GetText(), "destroy_lines") << "the second match of \"s\"";
    const engine::Image open = Capture("console-open.png");

    // The panel's margin left of the messages, halfway up: the panel darkens the backdrop there
    // once open, whatever the messages say.
    auto panel =
        console->consoleContainer->GetComponent<engine::ui::RectTransform>()->WorldCorners();
    auto text = console->consoleText->GetGameObject()
                    .GetComponent<engine::ui::RectTransform>()
                    ->WorldCorners();
    // The strip is inset by two pixels on both sides to keep off the edges: a panel starting at 0
    // and text starting at 20 give columns 2 to 17.
    const int x0 = static_cast<int>(panel[0].x) + 2, x1 = static_cast<int>(text[0].x) - 2;
    const int yMid = static_cast<int>((panel[0].y + panel[1].y) * 0.5f);
    ASSERT_LT(x0, x1);
    const float before = Brightness(closed, x0, x1, yMid - 40, yMid + 40);
    const float after = Brightness(open, x0, x1, yMid - 40, yMid + 40);
    // The first check ties the darkening to the opening, the second asks for near black. A strip
    // at 0.30 before must fall below 0.15 for the first, and below 0.08 for the second.
    EXPECT_LT(after, before * 0.5f);
    EXPECT_LT(after, 0.08f);
}

TEST_F(DebugConsoleSceneTest, ItsButtonsLeaveTheKeyboardOnTheInputLine) {
    host->RunFrames(90);
    script->Tap(Centre(*console->consoleButton)).NextFrame(2);
    host->RunFrames(3);
    ASSERT_TRUE(console->inputField->IsFocused());
    // Typing after a click on Clear, then after a click on Send, still goes in.
    script->Type("end").NextFrame(2);
    host->RunFrames(3);
    script->Tap(Centre(*console->clearConsoleButton)).NextFrame(2);
    host->RunFrames(3);
    EXPECT_TRUE(console->inputField->IsFocused()) << "after Clear";
    script->Type("_turn").NextFrame(2);
    host->RunFrames(3);
    // The whole command shows that Clear left the typed "end" in the line and that "_turn" was
    // added to it.
    EXPECT_EQ(console->inputField->GetText(), "end_turn");
    script->Tap(Centre(*console->sendButton)).NextFrame(2);
    host->RunFrames(3);
    EXPECT_EQ(console->CommandsHistory().back(), "end_turn");
    EXPECT_TRUE(console->inputField->IsFocused()) << "after Send";
    script->Type("ball").NextFrame(2);
    host->RunFrames(3);
    // An exact match: Send has emptied the line, otherwise it would read "end_turnball".
    EXPECT_EQ(console->inputField->GetText(), "ball");
}

TEST_F(DebugConsoleSceneTest, UnlockAllAchievesEveryAchievementAnnouncedAndSaved) {
    host->RunFrames(30);
    engine::Scene& scene = host->GetScene();
    auto* achievements = scene.FindObjectOfType<AchievementManager>(true);
    auto* skins = scene.FindObjectOfType<SkinsPanelUI>(true);
    auto* profile = scene.FindObjectOfType<Profile>(true);
    ASSERT_TRUE(achievements && skins && profile);
    ASSERT_FALSE(achievements->achievements.empty());
    // Some skins must still be locked here, or the final count would prove nothing about the
    // command.
    ASSERT_LT(skins->UnlockedCount(), skins->TotalCount());
    // Declared before the subscription, so it outlives the handler that appends to it.
    std::string said;
    auto sub = console->OnMessageDisplayed.Subscribe(
        [&](DebugConsoleView::MessageSeverity, const std::string& m) { said += m + "\n"; });
    console->ManualSetCommand("unlock_all");
    host->RunFrames(2);
    for (const auto& a : achievements->achievements) EXPECT_TRUE(a->Achieved()) << a->id;
    // Compares counts, so an id saved twice or left out shows up even though each achievement
    // reports itself achieved.
    EXPECT_EQ(profile->Data().achievedIds.size(), achievements->achievements.size())
        << "every one saved in the profile";
    EXPECT_TRUE(achievements->HasPendingAchievments()) << "the home screen announces them";
    EXPECT_EQ(skins->UnlockedCount(), skins->TotalCount()) << "every skin unlocked";
    // The message carries the real count: with 12 achievements it must contain "unlock_all: 12
    // achievements unlocked".
    EXPECT_NE(said.find("unlock_all: " + std::to_string(achievements->achievements.size()) +
                        " achievements unlocked"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace hexfall
