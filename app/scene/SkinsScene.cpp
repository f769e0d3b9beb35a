#include "app/scene/SkinsScene.h"

#include <string_view>

#include "achievements/AchievementManager.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/SceneKit.h"
#include "app/scene/SkinsScreens.h"
#include "app/scene/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/skins/SkinsPanelUI.h"
#include "skins/SkinSelection.h"
#include "skins/SkinnableObject.h"

namespace hexfall {

namespace {

/// The grid's colours before a theme is applied (the home screen's bubbles use them too).
constexpr engine::Color DEFAULT_BUBBLES[4] = {
    {1.0f, 0.36f, 0.45f}, {0.27f, 0.66f, 1.0f}, {1.0f, 0.8f, 0.24f}, {0.33f, 0.88f, 0.62f}};
constexpr engine::Color EDGE_SHADE{0.0f, 0.0f, 0.0f, 0.3f};

/// The object at `path` ("Launcher/Body/Base"): a root, then children by name.
engine::GameObject* FindPath(engine::Scene& scene, std::string_view path) {
    engine::GameObject* at = nullptr;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        engine::GameObject* next = nullptr;
        if (!at) {
            for (engine::Transform* root : scene.Roots())
                if (root->GetGameObject().Name() == part) next = &root->GetGameObject();
        } else {
            for (engine::Transform* child : at->GetTransform().Children())
                if (child->GetGameObject().Name() == part) next = &child->GetGameObject();
        }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

/// Makes the object at `path` follow `slot` through its first paintable part.
void FollowTheme(engine::Scene& scene, std::string_view path, ColorType slot) {
    engine::GameObject* object = FindPath(scene, path);
    if (!object) {
        engine::Log::Warning("skins: no object {0} to follow the theme", path);
        return;
    }
    auto& skin = object->AddComponent<SkinnableObject>();
    skin.colorType = slot;
    skin.cam = object->GetComponent<engine::Camera>();
    skin.renderer = object->GetComponent<engine::SpriteRenderer>();
    skin.image = object->GetComponent<engine::ui::Image>();
    skin.text = object->GetComponent<engine::ui::Text>();
    skin.textPro = object->GetComponent<engine::WorldText>();
}

/// The slot an interface colour of the default look stands for; NONE for colours that keep
/// their meaning whatever the theme (warnings, shadows, dimmed backdrops).
ColorType SlotOf(engine::Color c, const UiColors& ui) {
    auto same = [c](engine::Color k) { return c.r == k.r && c.g == k.g && c.b == k.b; };
    if (same(ui.text) || same(ui.icon) || same(ui.textDim)) return ColorType::COLOR_TEXT;
    if (same(ui.textScore)) return ColorType::COLOR_TEXT_SCORE;
    if (same(ui.panel)) return ColorType::COLOR_UI_BG;
    if (same(ui.band) || same(ui.buttonQuiet)) return ColorType::COLOR_BG_2;
    if (same(ui.button) || same(ui.button2)) return ColorType::COLOR_UI_BUTTONS;
    if (same(ui.onButton)) return ColorType::COLOR_ICON;
    for (int i = 0; i < 4; ++i)
        if (same(DEFAULT_BUBBLES[i]))
            return static_cast<ColorType>(static_cast<int>(ColorType::COLOR_BALL_1) + i);
    return ColorType::NONE;
}

/// Every image and label of the screens whose colour is one of the default look's follows the
/// theme. A button's darker edge becomes a translucent shade, right under any colour.
void FollowThemeOnScreens(engine::Scene& scene, const UiColors& ui) {
    for (engine::Transform* root : scene.Roots()) {
        engine::GameObject& canvas = root->GetGameObject();
        // The new-colour announcement paints its bubble itself.
        if (!canvas.GetComponent<engine::ui::Canvas>() || canvas.Name() == "NewColor") continue;
        for (auto* image : canvas.GetComponentsInChildren<engine::ui::Image>(true)) {
            engine::GameObject& o = image->GetGameObject();
            if (o.GetComponent<SkinnableObject>()) continue;
            if (o.Name() == "Edge") {
                image->SetColor(EDGE_SHADE);
                continue;
            }
            // The home screen's veil over the empty field is the background itself.
            const ColorType slot =
                o.Name() == "Veil" ? ColorType::COLOR_BG : SlotOf(image->GetColor(), ui);
            if (slot == ColorType::NONE) continue;
            auto& skin = o.AddComponent<SkinnableObject>();
            skin.colorType = slot;
            skin.image = image;
        }
        for (auto* text : canvas.GetComponentsInChildren<engine::ui::Text>(true)) {
            engine::GameObject& o = text->GetGameObject();
            if (o.GetComponent<SkinnableObject>()) continue;
            const ColorType slot = SlotOf(text->GetColor(), ui);
            if (slot == ColorType::NONE) continue;
            auto& skin = o.AddComponent<SkinnableObject>();
            skin.colorType = slot;
            skin.text = text;
        }
    }
}

}  // namespace

SkinsSceneParts BuildSkinsScene(engine::Scene& scene, SceneAssets& assets) {
    SkinsSceneParts parts;
    parts.selection = &scene.CreateObject("SkinSelection").AddComponent<SkinSelection>();
    // The panel's object goes inactive after its start-up; the items live under it.
    engine::GameObject& panelObject = scene.CreateObject("SkinsPanel");
    parts.panel = &panelObject.AddComponent<SkinsPanelUI>();
    parts.panel->assets = &assets.Files();
    UiKit kit(scene, assets);
    BuildSkinsScreens(kit, *parts.panel);

    engine::GameObject& achievementsObject = scene.CreateObject("Achievements");
    parts.achievements = &achievementsObject.AddComponent<AchievementManager>();
    parts.achievements->assets = &assets.Files();

    // A neutral backdrop, so that the theme's background colour tints it.
    if (engine::GameObject* backdrop = FindPath(scene, "CameraRig/Main Camera/Backdrop")) {
        if (auto* sprite = backdrop->GetComponent<engine::SpriteRenderer>())
            sprite->SetSprite(assets.Art().Generator().LinearGradient(
                4, 256, engine::Color(0.7f, 0.7f, 0.76f), engine::Color::White()));
    }
    if (engine::GameObject* panel = FindPath(scene, "FieldPanel")) {
        if (auto* sprite = panel->GetComponent<engine::SpriteRenderer>())
            sprite->SetColor(sprite->Color().WithAlpha(0.55f));
    }
    FollowTheme(scene, "CameraRig/Main Camera", ColorType::COLOR_BG);
    FollowTheme(scene, "CameraRig/Main Camera/Backdrop", ColorType::COLOR_BG);
    FollowTheme(scene, "FieldPanel", ColorType::COLOR_BG_2);
    FollowTheme(scene, "WallLeft/Bar", ColorType::COLOR_UI_BUTTONS);
    FollowTheme(scene, "WallRight/Bar", ColorType::COLOR_UI_BUTTONS);
    FollowTheme(scene, "Collector/Bar", ColorType::COLOR_UI_BUTTONS);
    FollowTheme(scene, "Collector/Glow", ColorType::COLOR_UI_BUTTONS);
    FollowTheme(scene, "Collector/CatchCount", ColorType::COLOR_TEXT_SCORE);
    FollowTheme(scene, "Launcher/Body/Barrel/BarrelSprite", ColorType::COLOR_TEXT);
    FollowTheme(scene, "Launcher/Body/Base", ColorType::COLOR_UI_BUTTONS);
    FollowTheme(scene, "Launcher/BallsCount", ColorType::COLOR_TEXT);
    FollowTheme(scene, "Canvas/Booster", ColorType::COLOR_UI_BG);
    FollowTheme(scene, "Canvas/Booster/Gauge", ColorType::COLOR_TEXT_SCORE);
    // The gauge's colour, which every theme makes readable on the disc (icon colours are for
    // buttons, and white on a light theme's white disc).
    FollowTheme(scene, "Canvas/Booster/Icon", ColorType::COLOR_TEXT_SCORE);

    FollowThemeOnScreens(scene, kit.Colors());

    if (engine::GameObject* next = FindPath(scene, "Launcher/Body/NextColor")) {
        if (auto* sprite = next->GetComponent<engine::SpriteRenderer>())
            AddShapeMark(scene, next->GetTransform(), *sprite, sprite->Size().x * 0.55f,
                         sprite->SortingOrder() + 1);
    }
    return parts;
}

}  // namespace hexfall
