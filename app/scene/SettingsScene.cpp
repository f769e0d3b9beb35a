/*
 * Builds the settings panel and connects both ends of it: the home and pause screens that open it,
 * and the SettingsEffects component that applies what it changes. Row, VolumeSlider and Switch
 * make the repeated pieces, and BuildSettings stacks them on a card. The home and pause screens
 * are looked up in the scene, so they must be built earlier. LeaderboardServer decides which score
 * server a run uses.
 */
#include "app/scene/SettingsScene.h"

#include <string>

#include "app/scene/AppContext.h"
#include "app/scene/ProgressTransferUI.h"
#include "app/scene/SettingsEffects.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scene/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SystemLanguages.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/MultiplierBooster.h"
#include "progression/settings/PlayerSettings.h"
#include "progression/settings/SettingsKeeper.h"
#include "screens/AnimsHelper.h"
#include "screens/HomeUI.h"
#include "screens/PauseUI.h"
#include "screens/SettingsUI.h"

namespace hexfall {

namespace {

using engine::GameObject;
using engine::Vec2;

const Vec2 TOP{0.5f, 1.0f};
const Vec2 CENTRE{0.5f, 0.5f};
constexpr Vec2 CARD{900, 1710};
// One row per setting: the label on the left, its control on the right.
constexpr float FIRST_ROW = -300.0f;
// Row n is placed at y = -300 - 150n from the card's top, so row 0 is at -300 and row 8 at -1500.
// A height of 120 leaves 30 between neighbours.
constexpr float ROW_PITCH = 150.0f;
constexpr float ROW_HEIGHT = 120.0f;
constexpr Vec2 LABEL_SIZE{430, ROW_HEIGHT};
constexpr Vec2 CONTROL_SIZE{340, ROW_HEIGHT};
// Offsets from the row's middle. The label ends at -196 + 215 = 19 and the control starts at 214 -
// 170 = 44, which keeps 25 between them. When a size changes, move its offset by half the
// difference to hold that gap.
constexpr float LABEL_X = -196.0f;
constexpr float CONTROL_X = 214.0f;

// Makes the row with its label and returns the row itself, so the caller can hang the control
// beside the label. The index alone sets the height on the card, so two rows with the same index
// would overlap.
GameObject& Row(UiKit& kit, engine::Transform& card, int index, const std::string& name,
                const std::string& label) {
    GameObject& row =
        kit.Node(card, name, TOP, {0, FIRST_ROW - ROW_PITCH * index}, {CARD.x - 112, ROW_HEIGHT});
    engine::ui::Text& text = kit.Label(row.GetTransform(), "Label", label, TextRole::Body,
                                       kit.Colors().text, CENTRE, {LABEL_X, 0}, LABEL_SIZE);
    text.SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return row;
}

// Stacks a clear press area, a thin track, its fill and a knob. The Slider sits on the press
// area's object, and the track, fill and knob give up raycasts so that they don't take the press
// from it.
engine::ui::Slider& VolumeSlider(UiKit& kit, engine::Transform& row) {
    const UiColors& c = kit.Colors();
    GameObject& o = kit.Node(row, "Slider", CENTRE, {CONTROL_X, 0}, CONTROL_SIZE);
    // The whole row height takes the press; the track is drawn thin inside it.
    kit.AddImage(o, engine::Picture(), engine::Color(0, 0, 0, 0));
    GameObject& track = kit.Node(o.GetTransform(), "Track", CENTRE, {0, 0}, {CONTROL_SIZE.x, 24});
    kit.AddImage(track, kit.Rounded({CONTROL_SIZE.x, 24}, 12), c.band).SetRaycastTarget(false);
    GameObject& fillNode = kit.Fill(track.GetTransform(), "Fill");
    auto& fill = kit.AddImage(fillNode, kit.Rounded({CONTROL_SIZE.x, 24}, 12), c.button);
    // A filled image shows only a part of itself, here growing from the left edge, so the rounded
    // shape isn't squashed at low volumes.
    fill.SetType(engine::ui::Image::Type::Filled);
    fill.SetFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill.SetFillOrigin(engine::ui::Image::FillOrigin::Left);
    fill.SetRaycastTarget(false);
    GameObject& knob = kit.Node(o.GetTransform(), "Knob", CENTRE, {0, 0}, {56, 56});
    kit.AddImage(knob, kit.Assets().Art().Disc(64), c.text).SetRaycastTarget(false);
    auto& slider = o.AddComponent<engine::ui::Slider>();
    slider.SetVisuals(&fill, knob.GetComponent<engine::ui::RectTransform>());
    return slider;
}

// Returns the button together with its text, so the panel can rewrite the text when the state
// changes. "ON" is only the text it is built with.
SettingsUI::Toggle Switch(UiKit& kit, engine::Transform& row) {
    engine::ui::Button& button = kit.PillButton(row, "Switch", "ON", kit.Colors().buttonQuiet,
                                                CENTRE, {CONTROL_X, 0}, {CONTROL_SIZE.x, 100});
    kit.QuietInk(button);
    // The loop keeps the last text found under the button. PillButton has to create at least one,
    // as state is used straight after.
    engine::ui::Text* state = nullptr;
    for (auto* t : button.GetGameObject().GetComponentsInChildren<engine::ui::Text>(true))
        state = t;
    state->SetFontSize(48.0f);
    return {&button, state};
}

}  // namespace

// The first non-empty source wins: the command line, then the player's settings, then the default
// compiled in. With "a" in the options and "b" in the settings the result is "a". The result is
// empty when all three are.
std::string LeaderboardServer(const Options& options, const PlayerSettings& settings) {
    if (!options.server.empty()) return options.server;
    if (!settings.server.empty()) return settings.server;
    return HEXFALL_DEFAULT_SERVER;
}

// Creates the keeper first, because both the panel and the effects point to it. The returned panel
// belongs to the scene and starts hidden.
SettingsUI& BuildSettings(engine::Scene& scene, SceneAssets& assets, AppContext& context,
                          const SettingsTargets& targets) {
    auto& keeper = scene.CreateObject("Settings").AddComponent<SettingsKeeper>();
    keeper.SetStorage(context.platform.files, context.platform.dataFolder);

    UiKit kit(scene, assets);
    const UiColors& c = kit.Colors();
    UiKit::Panel panel = kit.ModalPanel("SettingsPanel", Layer::POPUPS - 2, CARD);
    engine::Transform& card = panel.card->GetTransform();
    kit.Label(card, "Title", "SETTINGS", TextRole::Title, c.text, TOP, {0, -130}, {700, 130});
    auto& ui = panel.root->AddComponent<SettingsUI>();
    ui.keeper = &keeper;
    ui.animsHelper = panel.animsHelper;
    ui.music = &VolumeSlider(kit, Row(kit, card, 0, "Music", "MUSIC").GetTransform());
    ui.effects = &VolumeSlider(kit, Row(kit, card, 1, "Effects", "EFFECTS").GetTransform());
    ui.shake = Switch(kit, Row(kit, card, 2, "Shake", "SCREEN SHAKE").GetTransform());
    ui.marks = Switch(kit, Row(kit, card, 3, "Marks", "SHAPE MARKS").GetTransform());
    ui.boosterSide = Switch(kit, Row(kit, card, 4, "BoosterSide", "BOOSTER").GetTransform());
    ui.language = Switch(kit, Row(kit, card, 5, "Language", "LANGUAGE").GetTransform());
    ui.online = Switch(kit, Row(kit, card, 6, "Online", "ONLINE SCORES").GetTransform());
    // Asked with default settings, since the keeper reads its file later, at its Start. A server
    // named in the player's saved file plays no part in this flag.
    ui.serverKnown = !LeaderboardServer(context.options, PlayerSettings()).empty();
    // The whole progress in and out as one file (ProgressTransferUI says where).
    auto& transfer = panel.root->AddComponent<ProgressTransferUI>();
    transfer.panel = &ui;
    // Switch is reused here for its look and placement. Only the button is kept, and the loop
    // below replaces its "ON" text.
    transfer.exportButton =
        Switch(kit, Row(kit, card, 7, "Export", "PROGRESS").GetTransform()).button;
    // The empty label leaves this row under the "PROGRESS" heading of the row above.
    transfer.importButton = Switch(kit, Row(kit, card, 8, "Import", "").GetTransform()).button;
    for (auto [button, label] : {std::pair{transfer.exportButton, "EXPORT"},
                                 std::pair{transfer.importButton, "IMPORT"}}) {
        for (auto* t : button->GetGameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
            t->SetText(label);
            t->SetFontSize(40.0f);
        }
    }
    // Sits in the slot after row 8, raised by 20: -300 - 1350 + 20 = -1630 on a card 1710 tall.
    // Another row would need this note moved and the card made taller.
    transfer.note = &kit.Label(card, "ProgressNote", "", TextRole::Caption, c.text, TOP,
                               {0, FIRST_ROW - ROW_PITCH * 9 + 20}, {CARD.x - 112, 130});
    transfer.note->SetWrap(true);
    transfer.files = context.platform.files;
    // The data folder must already exist here, as its root is read once during the build.
    transfer.dataRoot = context.platform.dataFolder->Root();
    transfer.restart = context.restart;
    engine::ui::Button& close = kit.RoundButton(card, "Close", engine::IconKind::Cross,
                                                c.buttonQuiet, c.icon, {1.0f, 1.0f}, {-100, -100},
                                                132);
    close.SetBackAction(true);
    ui.closeButton = &close;
    ui.music->SetDefaultFocus(true);
    // Switched off last, once the whole panel is in place.
    panel.root->SetActive(false);

    // A scene without one of these screens is accepted, and that link is simply not made.
    if (auto* home = scene.FindObjectOfType<HomeUI>(true)) home->settings = &ui;
    if (auto* pause = scene.FindObjectOfType<PauseUI>(true)) pause->settings = &ui;

    // On the keeper's object, which stays active: the panel's is off until it opens.
    auto& effects = keeper.GetGameObject().AddComponent<SettingsEffects>();
    // These fields are set after the component is added, and its Awake checks them, so Awake has
    // to run later than this block.
    effects.keeper = &keeper;
    effects.sound = targets.sound;
    effects.shaker = targets.shaker;
    effects.skins = targets.skins;
    effects.assets = &assets.Files();
    effects.commandLineLanguage = context.options.language;
    if (!context.options.headless) effects.systemLanguages = engine::SystemLanguages();
    // Without a booster button the pointer stays null, and SettingsEffects then logs an error in
    // Awake and applies no settings at all.
    if (targets.booster && targets.booster->button)
        effects.booster =
            targets.booster->button->GetGameObject().GetComponent<engine::ui::RectTransform>();
    return ui;
}

}  // namespace hexfall
