// The console in the real game scene, drawn by the software renderer: closed it shows only its
// button, open it covers the top of the screen with its messages. With HEXFALL_SCREENSHOT_DIR
// set, both frames are written there as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameScene.h"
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
#include "services/publishing/NativeApi.h"

namespace hexfall {
namespace {

class DebugConsoleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        DizedavedaVEV::NativeLibrary::SetSearchFolders({HEXFALL_PUBLISHER_DIR});
        options.headless = true;
        options.console = true;
        host = std::make_unique<engine::Host>();
        AddEngineSystems(*host, options);
        auto* input = host->GetScene().GetSystem<engine::InputSystem>();
        script = dynamic_cast<engine::ScriptedInputSource*>(input->Source());
        host->GetScene().GetSystem<engine::RenderSystem>()->SetPresentEnabled(false);
        view = platform.View();
        context = std::make_unique<AppContext>(AppContext{options, view, *host, true});
        host->GetScene().Build([&](engine::Scene& s) { BuildGameScene(s, *context); });
        console = DebugConsoleView::Instance();
    }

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
        return (corners[0] + corners[2]) * 0.5f;
    }
    /// Mean brightness of a band across the screen, `fromTop` a share of the height.
    static float Brightness(const engine::Image& frame, float fromTop) {
        const int y = static_cast<int>(frame.Height() * fromTop);
        float sum = 0.0f;
        int count = 0;
        for (int x = frame.Width() / 8; x < frame.Width() * 7 / 8; ++x, ++count) {
            engine::Rgba8 p = frame.At(x, y);
            sum += (p.r + p.g + p.b) / (3.0f * 255.0f);
        }
        return sum / static_cast<float>(count);
    }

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
    ASSERT_TRUE(console->GetGameObject().ActiveSelf()) << "--console shows it";
    ASSERT_FALSE(console->IsActive());
    const engine::Image closed = Capture("console-closed.png");

    engine::Vec2 toggle = Centre(*console->consoleButton);
    script->Tap(toggle).NextFrame(2);
    host->RunFrames(3);
    ASSERT_TRUE(console->IsActive());
    script->Type("ball").NextFrame().PressKey(engine::Key::Return).NextFrame(2);
    script->Type("s").NextFrame().PressKey(engine::Key::Tab).NextFrame(2);
    script->PressKey(engine::Key::Tab).NextFrame(2);
    host->RunFrames(12);
    EXPECT_EQ(console->CommandsHistory().back(), "add_10_balls");
    EXPECT_EQ(console->inputField->GetText(), "destroy_lines") << "the second match of \"s\"";
    const engine::Image open = Capture("console-open.png");

    // Below the top row of bubbles and above the messages, the panel darkens the backdrop.
    EXPECT_LT(Brightness(open, 0.16f), Brightness(closed, 0.16f) * 0.5f);
    EXPECT_LT(Brightness(open, 0.16f), 0.08f);
}

}  // namespace
}  // namespace hexfall
