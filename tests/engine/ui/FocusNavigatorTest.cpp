// Keys and a pad reach every button a pointer could: the focus moves in reading order and by
// direction, presses what it is on, goes back through the screen's back button, skips what is
// covered, and stands aside while the play field has the controls; keycaps say which key does
// what, in the labels of the device last used.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include <algorithm>
#include <map>
#include <string>

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Keycaps.h"
#include "engine/ui/Slider.h"

namespace engine::ui::test {
namespace {

class FocusFixture : public UiFixture {
protected:
    // A home-like screen: a big button on top, two side by side below it, one at the foot.
    FocusFixture() {
        GameObject& canvas = MakeCanvas();
        play = &MakeButton("play", canvas, {0, 300}, {600, 200}, &playClicks);
        left = &MakeButton("left", canvas, {-200, 0}, {200, 200}, &leftClicks);
        right = &MakeButton("right", canvas, {200, 20}, {200, 200}, &rightClicks);
        close = &MakeButton("close", canvas, {0, -400}, {200, 200}, &closeClicks);
        close->SetBackAction(true);
    }

    Button* Focused() const { return ui->Focus().Focused(); }
    void Key(engine::Key key) {
        script->PressKey(key).NextFrame().NextFrame();
        host.RunFrames(2);
    }
    void Pad(PadButton button) {
        script->PressPad(button).NextFrame().NextFrame();
        host.RunFrames(2);
    }

    Button* play = nullptr;
    Button* left = nullptr;
    Button* right = nullptr;
    Button* close = nullptr;
    int playClicks = 0, leftClicks = 0, rightClicks = 0, closeClicks = 0;
};

TEST_F(FocusFixture, FirstKeyShowsTheFocusThenTabWalksInReadingOrder) {
    host.RunFrame();
    EXPECT_FALSE(ui->Focus().Visible()) << "no ring before any key";
    Key(engine::Key::Tab);
    ASSERT_TRUE(ui->Focus().Visible());
    EXPECT_EQ(Focused(), play) << "the first key only shows where the focus is";
    const Button* order[] = {left, right, close, play};
    for (const Button* expected : order) {
        Key(engine::Key::Tab);
        EXPECT_EQ(Focused(), expected);
    }
    script->KeyDown(engine::Key::Shift).NextFrame().PressKey(engine::Key::Tab).NextFrame();
    script->NextFrame().KeyUp(engine::Key::Shift).NextFrame();
    host.RunFrames(4);
    EXPECT_EQ(Focused(), close) << "Shift+Tab goes back";
    EXPECT_EQ(playClicks + leftClicks + rightClicks + closeClicks, 0) << "moving presses nothing";
}

TEST_F(FocusFixture, ArrowsAndPadMoveByDirectionAndPressTheFocusedButton) {
    Key(engine::Key::Down);  // shows the ring on play
    Key(engine::Key::Down);
    EXPECT_EQ(Focused(), right) << "the nearer of the two below, as much to the side";
    Key(engine::Key::Left);
    EXPECT_EQ(Focused(), left);
    Key(engine::Key::Left);
    EXPECT_EQ(Focused(), left) << "nothing further left: the focus stays";
    Key(engine::Key::Return);
    EXPECT_EQ(leftClicks, 1);

    Pad(PadButton::DpadDown);
    EXPECT_EQ(Focused(), close);
    script->PadAxisTo(PadAxis::LeftY, -1.0f).NextFrame().PadAxisTo(PadAxis::LeftY, 0.0f);
    script->NextFrame();
    host.RunFrames(2);
    EXPECT_EQ(Focused(), play) << "the stick pushed up: straight ahead beats the nearer side ones";
    Pad(PadButton::A);
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(rightClicks + closeClicks, 0);
}

TEST_F(FocusFixture, HeldDirectionRepeatsOnFrameCounts) {
    // A column of buttons; a held Down walks it.
    GameObject& column = MakeCanvas("column", 5);
    MakeImage("cover", column, {0, 0}, {1080, 1920});  // covers the screen above
    Button* rows[4];
    for (int i = 0; i < 4; ++i)
        rows[i] = &MakeButton("row", column, {0, 600.0f - 300.0f * i}, {300, 150}, nullptr);
    Key(engine::Key::Down);  // show
    ASSERT_EQ(Focused(), rows[0]) << "covered buttons are not reachable";
    script->KeyDown(engine::Key::Down);
    host.RunFrames(1);
    EXPECT_EQ(Focused(), rows[1]);
    host.RunFrames(23);
    EXPECT_EQ(Focused(), rows[1]) << "no repeat before the delay";
    host.RunFrames(1);
    EXPECT_EQ(Focused(), rows[2]);
    host.RunFrames(6);
    EXPECT_EQ(Focused(), rows[3]);
}

TEST_F(FocusFixture, EscapeAndPadBPressTheBackButtonEvenWithoutTheRing) {
    Key(engine::Key::Escape);
    EXPECT_EQ(closeClicks, 1);
    Pad(PadButton::B);
    EXPECT_EQ(closeClicks, 2);
}

TEST_F(FocusFixture, PointerHidesTheRingAndClaimedPlayControlsIgnoreNavigation) {
    Key(engine::Key::Tab);
    ASSERT_TRUE(ui->Focus().Visible());
    Click(Screen({1000, 1000}));
    EXPECT_FALSE(ui->Focus().Visible()) << "a touch hides the ring";

    // The play field claims the controls each frame: keys go to it, not to the buttons.
    for (int i = 0; i < 4; ++i) {
        ui->Focus().ClaimPlayControls();
        script->PressKey(i % 2 ? engine::Key::Return : engine::Key::Down).NextFrame().NextFrame();
        host.RunFrame();
        ui->Focus().ClaimPlayControls();
        host.RunFrame();
    }
    EXPECT_FALSE(ui->Focus().Visible());
    EXPECT_EQ(playClicks + leftClicks + rightClicks, 0);
}

TEST_F(FocusFixture, TheRingIsDrawnAroundTheFocusedButton) {
    Key(engine::Key::Tab);
    const UIDrawList& list = ui->BuildDrawList();
    // The keycaps (a cap and its label each) come over the ring.
    const std::size_t caps = 2 * ui->PromptCaps().size();
    ASSERT_GT(list.Commands().size(), caps);
    const UIDrawCommand& ring = list.Commands()[list.Commands().size() - caps - 1];
    ASSERT_EQ(ring.kind, UIDrawCommand::Kind::Mesh);
    float minX = 1e9f, maxX = -1e9f;
    for (const Vertex& v : ring.mesh.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Play is 600 wide at the reference size; the ring sits 6 + 6 outside it.
    EXPECT_NEAR(maxX - minX, 600 + 24, 1.0f);
}

TEST_F(FocusFixture, KeycapsSayWhatPressesWhatInTheLabelsOfTheLastDevice) {
    left->SetPrompt({"B", "X"});
    auto labels = [&] {
        std::map<const Button*, std::string> out;
        for (const Keycaps::Cap& cap : ui->PromptCaps()) out[cap.button] = cap.label;
        return out;
    };
    host.RunFrame();
    EXPECT_TRUE(labels().empty()) << "nothing for a pointer player";
    Key(engine::Key::Tab);
    using Labels = std::map<const Button*, std::string>;
    EXPECT_EQ(labels(), (Labels{{play, "ENTER"}, {left, "B"}, {close, "ESC"}}))
        << "the focused button's confirm, a button's own key, the way back; nothing on the rest";
    Pad(PadButton::Y);
    EXPECT_EQ(labels(), (Labels{{play, "A"}, {left, "X"}, {close, "B"}})) << "a pad button";
    Click(Screen({1000, 1000}));
    EXPECT_TRUE(labels().empty()) << "a touch hides them again";
}

TEST_F(FocusFixture, KeycapsHangUnderTheirButtonClearOfTheRingAndInsideTheScreen) {
    GameObject& canvas = play->GetTransform().Parent()->GetGameObject();
    // Against the bottom and right edges: the cap goes over the button and is kept on screen.
    Button& corner = MakeButton("corner", canvas, {520, -940}, {120, 40}, nullptr);
    corner.SetBackAction(true);
    Key(engine::Key::Tab);
    const std::vector<FocusTarget> reachable = ui->ReachableButtons();
    const FocusTarget playTarget = *std::find_if(
        reachable.begin(), reachable.end(), [&](const FocusTarget& t) { return t.button == play; });
    ASSERT_EQ(ui->PromptCaps().size(), 3u);
    for (const Keycaps::Cap& cap : ui->PromptCaps()) {
        EXPECT_GE(cap.rect.x, 0.0f);
        EXPECT_GE(cap.rect.y, 0.0f);
        EXPECT_LE(cap.rect.x + cap.rect.width, 1080.0f);
        EXPECT_LE(cap.rect.y + cap.rect.height, 1920.0f);
        if (cap.button == play) {
            // Centred on the ring's lower edge (12 under the button), under the label's middle.
            EXPECT_NEAR(cap.rect.y + cap.rect.height * 0.5f, playTarget.rect.y - 12.0f, 0.5f);
            EXPECT_NEAR(cap.rect.x + cap.rect.width * 0.5f, Screen({0, 0}).x, 0.5f);
        }
        if (cap.button == &corner) {
            EXPECT_GT(cap.rect.y, 0.0f) << "lifted over the screen's edge";
        }
    }
}

TEST_F(FocusFixture, ASliderTakesLeftAndRightInStepsAndFollowsADrag) {
    GameObject& canvas = MakeCanvas("settings", 5);
    MakeImage("cover", canvas, {0, 0}, {1080, 1920});
    GameObject& o = MakeElement("volume", canvas, {0, 200}, {600, 100});
    o.AddComponent<Image>();
    Slider& slider = o.AddComponent<Slider>();
    Button& below = MakeButton("below", canvas, {0, -200}, {300, 150}, nullptr);
    std::vector<float> heard;
    subscriptions.push_back(slider.OnValueChanged.Subscribe([&](float v) { heard.push_back(v); }));
    slider.SetValueWithoutNotify(0.75f);

    Key(engine::Key::Tab);  // show
    ASSERT_EQ(Focused(), &slider);
    Key(engine::Key::Left);
    Key(engine::Key::Left);
    EXPECT_NEAR(slider.Value(), 0.6f, 1e-6f) << "0.75 snaps to whole steps going down";
    EXPECT_EQ(Focused(), &slider) << "left and right stay on the slider";
    for (int i = 0; i < 8; ++i) Key(engine::Key::Left);
    EXPECT_EQ(slider.Value(), 0.0f);
    Key(engine::Key::Down);
    EXPECT_EQ(Focused(), &below) << "up and down still move the focus";

    // Pressed at a quarter of its width, then dragged to its right end and past it.
    script->Press(Screen({-150, 200})).NextFrame().Move(Screen({400, 200})).NextFrame();
    script->Release(Screen({400, 200})).NextFrame();
    host.RunFrames(1);
    EXPECT_NEAR(slider.Value(), 0.25f, 0.01f);
    host.RunFrames(2);
    EXPECT_EQ(slider.Value(), 1.0f);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 1.0f);
}

}  // namespace
}  // namespace engine::ui::test
