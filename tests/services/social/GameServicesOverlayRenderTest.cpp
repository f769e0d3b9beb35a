// The stand-in's screen as the software renderer draws it over the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SocialFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesOverlay.h"

namespace hexfall::test {
namespace {

class GameServicesOverlayRender : public SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        engine::Scene& scene = host.GetScene();
        scene.AddSystem<engine::InputSystem>(std::make_unique<engine::ScriptedInputSource>());
        render = &scene.AddSystem<engine::RenderSystem>(scene);  // headless, 540×960
        render->SetFallbackBackground(engine::Color::White());
        render->SetPresentEnabled(false);
        scene.AddSystem<engine::ui::UISystem>(scene);
    }
    /// Pixel at screen coordinates (origin bottom-left).
    engine::Rgba8 At(int x, int y) const { return frame.At(x, frame.Height() - 1 - y); }

    engine::RenderSystem* render = nullptr;
    engine::Image frame;
};

TEST_F(GameServicesOverlayRender, DimsTheGameAndDrawsThePanelWithItsLines) {
    SignedIn();
    social->SubmitScore(120, "leaderboard");
    host.RunFrame();
    social->ShowLeaderboard();
    ASSERT_NE(social->OpenOverlay(), nullptr);
    host.RunFrame();
    frame = render->GetRenderer().CaptureFrame();
    if (const char* dump = std::getenv("HEXFALL_DUMP_OVERLAY")) engine::SavePng(frame, dump);

    // Outside the panel the white background shows through the dark backdrop.
    engine::Rgba8 corner = At(5, 5);
    EXPECT_LT(corner.r, 110);
    EXPECT_GT(corner.r, 40);
    // Inside the panel, away from text: the panel's own dark blue.
    engine::Rgba8 panel = At(60, 480);
    EXPECT_LT(panel.r, 60);
    EXPECT_GT(panel.b, panel.r);
    // The title's row holds light glyph pixels.
    int light = 0;
    for (int x = 170; x < 370; ++x)
        for (int y = 805 - 20; y < 805 + 20; ++y) light += At(x, y).r > 180 ? 1 : 0;
    EXPECT_GT(light, 20) << "no title drawn";
}

}  // namespace
}  // namespace hexfall::test
