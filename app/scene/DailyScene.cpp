/*
 * Creates the daily challenge, connects it to the platform clock, the managers and the options,
 * then ties it to the home screen. The home screen is looked up in the scene, so the screens must
 * be built before BuildDaily runs. When one is found, BuildPanel adds the button and status line
 * to it and puts the tag on a canvas of its own. A DailyPanel on that canvas holds pointers to
 * these parts, to the challenge and to the home screen.
 */
#include "app/scene/DailyScene.h"

#include "app/scene/AppContext.h"
#include "app/scene/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/DailyChallenge.h"
#include "screens/DailyPanel.h"
#include "screens/HomeUI.h"

namespace hexfall {

namespace {

constexpr engine::Vec2 CENTRE{0.5f, 0.5f};
constexpr engine::Vec2 TOP{0.5f, 1.0f};
constexpr engine::Vec2 TOP_LEFT{0.0f, 1.0f};

void BuildPanel(UiKit& kit, DailyChallenge& daily, HomeUI& home) {
    const UiColors& c = kit.Colors();
    // The button and status go under "Content" when home has such a child, and straight under home
    // itself otherwise.
    engine::Transform* content = home.GetTransform().Find("Content");
    engine::Transform& t = content ? *content : home.GetTransform();
    engine::GameObject& root = kit.Node(t, "Daily", CENTRE, {0, -760}, {1000, 260});
    engine::Transform& r = root.GetTransform();
    engine::ui::Button& button =
        kit.PillButton(r, "DailyButton", "DAILY", c.button2, TOP, {0, -75}, {520, 150});
    engine::ui::Text& status =
        kit.Label(r, "Status", "", TextRole::Caption, c.textDim, TOP, {0, -195}, {1000, 56});

    // The tag in the HUD's band, left of the wave, while a daily game is on.
    engine::GameObject& canvas = kit.Canvas("DailyTag", Layer::HUD + 1);
    // The 160 is half the tag's width of 320: placed by its centre, the tag has its left edge 48
    // from the screen's left.
    engine::GameObject& tag =
        kit.Node(canvas.GetTransform(), "Tag", TOP_LEFT, {48 + 160, -112}, {320, 64});
    kit.AddImage(tag, kit.Rounded({320, 64}, 32), c.panel.WithAlpha(0.9f)).SetRaycastTarget(false);
    engine::ui::Text& tagText = kit.Label(tag.GetTransform(), "Text", "DAILY", TextRole::Caption,
                                          c.textScore, CENTRE, {0, 0}, {300, 56});
    // Only the tag starts hidden; its canvas is left active.
    tag.SetActive(false);

    // On the tag's canvas, which stays active while home is hidden.
    auto& panel = canvas.AddComponent<DailyPanel>();
    panel.button = &button;
    panel.statusText = &status;
    panel.playTag = &tag;
    panel.playTagText = &tagText;
    panel.daily = &daily;
    panel.home = &home;
}

}  // namespace

DailyChallenge& BuildDaily(engine::Scene& scene, SceneAssets& assets, AppContext& context,
                           GameManager& gameManager, SocialManager* social) {
    auto& daily = scene.CreateObject("Daily").AddComponent<DailyChallenge>();
    daily.contentVersion = context.contentVersion;
    daily.systemClock = context.platform.clock;
    daily.gameManager = &gameManager;
    daily.socialManager = social;
    daily.playIsDaily = context.options.daily;
    HomeUI* home = scene.FindObjectOfType<HomeUI>(true);
    // Without a home screen the challenge is still returned with its managers set, but it has no
    // button, status line or tag.
    if (!home) return daily;
    home->daily = &daily;
    UiKit kit(scene, assets);
    BuildPanel(kit, daily, *home);
    return daily;
}

}  // namespace hexfall
