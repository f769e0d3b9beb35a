/*
 * Assembles the developer console from UI elements and, separately, the corner button for more
 * games. The console's root holds the canvas, the toggle and the panel, and also the components
 * that run it: the view gets pointers to the widgets, and the manager, the export command and the
 * input script get a pointer to the view. Widgets are therefore built first, the view next and its
 * users last. Small helpers create the elements, place them and give them text or icons.
 */
#include "app/scene/DebugConsoleScene.h"

#include <iostream>
#include <string>

#include "app/scene/AppContext.h"
#include "app/scene/MoreGamesArt.h"
#include "app/scene/ProgressExportCommand.h"
#include "app/scenekit/SceneAssets.h"
#include "debug/ConsoleScript.h"
#include "debug/DebugConsoleView.h"
#include "debug/DebugManager.h"
#include "debug/DebugUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ButtonClickSound.h"
#include "services/moregames/MoreFreeGamesButton.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// Reference-canvas units (1080 × 1920).
constexpr float MARGIN = 48.0f;
// Side of the square toggle, width of the icon buttons and height of the input row.
constexpr float TARGET = 132.0f;
// Space between the items of the input row, and between that row and the messages above it.
constexpr float GAP = 24.0f;
constexpr float PADDING = 32.0f;
constexpr float PANEL_HEIGHT = 1040.0f;
constexpr float MORE_GAMES_SIZE = 200.0f;
// Over every other canvas of the game.
constexpr int CONSOLE_SORTING_ORDER = 30000;

const Color PANEL_COLOR{0.0f, 0.0f, 0.0f, 0.85f};
const Color FIELD_COLOR{1.0f, 1.0f, 1.0f, 0.12f};
const Color BUTTON_COLOR{0.22f, 0.25f, 0.42f, 0.95f};
const Color TEXT_COLOR{0.92f, 0.93f, 0.96f, 1.0f};

// Creates a child that already has a RectTransform. Callers dereference
// GetComponent<RectTransform>() without a check, so that component has to be added here.
GameObject& Element(engine::Scene& scene, engine::Transform& parent, const std::string& name) {
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>();
    return o;
}

/// Stretches over the parent less the given insets.
void Inset(ui::RectTransform& rect, float left, float right, float bottom, float top) {
    // With the anchors on opposite corners, the size delta is relative to the parent's size, so
    // the insets go in as negatives. The shift by half their difference assumes a centred pivot.
    // For the messages, with left, right and top 32 and bottom 188, the size delta is (-64, -220)
    // and the position (0, 78).
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({-(left + right), -(bottom + top)});
    rect.SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

/// A fixed-size element pinned by its pivot to the anchor point `corner` of the parent.
void Pin(ui::RectTransform& rect, Vec2 corner, Vec2 size, Vec2 offset) {
    // Anchor and pivot are the same point, so the offset runs from the parent's corner to the
    // element's own corner and must point inwards. The toggle at {1, 0} uses {-48, 48}: 48 left of
    // the right edge and 48 above the bottom.
    rect.SetAnchors(corner, corner);
    rect.SetPivot(corner);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

ui::Text& Label(GameObject& object, const std::string& text, float size, Color color) {
    auto& label = object.AddComponent<ui::Text>();
    // The console is the developers': its log lines and commands stay in English.
    label.SetTranslatable(false);
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    // Text lies over buttons and the input field, so it must not take the pointer events meant for
    // them.
    label.SetRaycastTarget(false);
    return label;
}

// Makes a button for a horizontal layout row: a rounded back that takes the clicks, and an icon on
// top that lets them through.
ui::Button& IconButton(engine::Scene& scene, SceneAssets& assets, engine::Transform& parent,
                       const std::string& name, engine::IconKind icon) {
    GameObject& o = Element(scene, parent, name);
    auto& back = o.AddComponent<ui::Image>();
    back.SetSprite(assets.Art().Generator().RoundedRect(128, 128, 36.0f));
    back.SetColor(BUTTON_COLOR);
    // Equal minimum and preferred widths with no flexible share keep the button 132 wide, which is
    // square in a row 132 high. The input field absorbs the width that is left.
    auto& layout = o.AddComponent<ui::LayoutElement>();
    layout.SetMinWidth(TARGET);
    layout.SetPreferredWidth(TARGET);
    layout.SetFlexibleWidth(0.0f);
    auto& button = o.AddComponent<ui::Button>();
    GameObject& glyph = Element(scene, o.GetTransform(), "Icon");
    // An inset of 30 on each side leaves 72 x 72 of a 132 button for the icon.
    Inset(*glyph.GetComponent<ui::RectTransform>(), 30, 30, 30, 30);
    auto& image = glyph.AddComponent<ui::Image>();
    image.SetSprite(assets.Art().Generator().Icon(icon, 96));
    image.SetColor(TEXT_COLOR);
    image.SetRaycastTarget(false);
    return button;
}

}  // namespace

// Returns the console's root, which owns the canvas and all the console's components. The widget
// pointers handed to the view refer to components of objects below this root, so they must not
// outlive it.
GameObject& BuildDebugConsole(engine::Scene& scene, SceneAssets& assets, const AppContext& context,
                              MultiplierBooster* booster) {
    GameObject& root = scene.CreateObject("DebugConsole");
    root.AddComponent<ui::RectTransform>();
    root.AddComponent<ui::Canvas>().SetSortingOrder(CONSOLE_SORTING_ORDER);

    // The toggle, bottom right, clear of the launcher and the booster.
    GameObject& toggleObject = Element(scene, root.GetTransform(), "ConsoleButton");
    Pin(*toggleObject.GetComponent<ui::RectTransform>(), {1, 0}, {TARGET, TARGET},
        {-MARGIN, MARGIN});
    auto& toggleBack = toggleObject.AddComponent<ui::Image>();
    toggleBack.SetSprite(assets.Art().Generator().RoundedRect(128, 128, 36.0f));
    toggleBack.SetColor(Color(0.0f, 0.0f, 0.0f, 0.45f));
    auto& toggle = toggleObject.AddComponent<ui::Button>();
    // The developers' corner button stays out of the players' focus (the console key opens it).
    toggle.SetFocusable(false);
    GameObject& toggleLabel = Element(scene, toggleObject.GetTransform(), "Label");
    Inset(*toggleLabel.GetComponent<ui::RectTransform>(), 0, 0, 0, 0);
    // The label covers the whole toggle, but Label turns off its raycasts, so a press still lands
    // on the button.
    Label(toggleLabel, ">_", 56.0f, TEXT_COLOR).SetFontStyle(engine::FontStyle::Bold);

    // The panel across the top of the screen.
    GameObject& panel = Element(scene, root.GetTransform(), "ConsoleContainer");
    auto& panelRect = *panel.GetComponent<ui::RectTransform>();
    // Anchored along the parent's top edge, the panel follows the width of the canvas and has a
    // fixed height. On a canvas 1080 wide it is 1080 - 96 = 984 wide, and it hangs 48 below the
    // top.
    panelRect.SetAnchors({0, 1}, {1, 1});
    panelRect.SetPivot({0.5f, 1.0f});
    panelRect.SetSizeDelta({-2.0f * MARGIN, PANEL_HEIGHT});
    panelRect.SetAnchoredPosition({0, -MARGIN});
    auto& panelBack = panel.AddComponent<ui::Image>();
    panelBack.SetSprite(assets.Art().Generator().RoundedRect(256, 256, 48.0f));
    panelBack.SetColor(PANEL_COLOR);

    // Newest lines at the bottom; the oldest are dropped when the text outgrows its area.
    GameObject& messages = Element(scene, panel.GetTransform(), "ConsoleText");
    // The bottom inset leaves room for the input row: 32 of padding, 132 of row and 24 of gap make
    // 188. Change the row's height or place and this has to follow.
    Inset(*messages.GetComponent<ui::RectTransform>(), PADDING, PADDING, PADDING + TARGET + GAP,
          PADDING);
    auto& consoleText = Label(messages, "", 32.0f, TEXT_COLOR);
    consoleText.SetAlignment(ui::TextAnchor::LowerLeft);
    consoleText.SetWrap(true);
    consoleText.SetRichText(true);

    // The input line with its send and clear buttons.
    GameObject& row = Element(scene, panel.GetTransform(), "InputRow");
    auto& rowRect = *row.GetComponent<ui::RectTransform>();
    // The row is anchored along the panel's bottom edge, 32 above it and 32 in from both sides.
    rowRect.SetAnchors({0, 0}, {1, 0});
    rowRect.SetPivot({0.5f, 0.0f});
    rowRect.SetSizeDelta({-2.0f * PADDING, TARGET});
    rowRect.SetAnchoredPosition({0, PADDING});
    auto& rowLayout = row.AddComponent<ui::HorizontalLayoutGroup>();
    rowLayout.SetSpacing(GAP);
    rowLayout.SetChildControlWidth(true);
    rowLayout.SetChildControlHeight(true);
    // Spare width must not be forced on every child, or the icon buttons would widen too. In a
    // panel 984 wide the row is 920; two buttons of 132 and two gaps of 24 leave 608 for the
    // field. Height is forced, so the children fill the row's 132.
    rowLayout.SetChildForceExpandWidth(false);
    rowLayout.SetChildForceExpandHeight(true);
    row.AddComponent<DebugUI>();

    GameObject& fieldObject = Element(scene, row.GetTransform(), "InputField");
    // A plain band: a rounded picture would stretch out of shape across the row.
    fieldObject.AddComponent<ui::Image>().SetColor(FIELD_COLOR);
    // The one flexible child of the row, so it takes the width the two fixed buttons leave.
    fieldObject.AddComponent<ui::LayoutElement>().SetFlexibleWidth(1.0f);
    auto& field = fieldObject.AddComponent<ui::InputField>();
    field.SetCaretColor(TEXT_COLOR);
    GameObject& fieldText = Element(scene, fieldObject.GetTransform(), "Text");
    Inset(*fieldText.GetComponent<ui::RectTransform>(), 28, 28, 0, 0);
    auto& typed = Label(fieldText, "", 44.0f, TEXT_COLOR);
    typed.SetAlignment(ui::TextAnchor::MiddleLeft);
    field.SetTextComponent(&typed);
    GameObject& hint = Element(scene, fieldObject.GetTransform(), "Placeholder");
    // Same insets as the typed text, and the same alignment and size, so the hint sits exactly
    // where typing will appear.
    Inset(*hint.GetComponent<ui::RectTransform>(), 28, 28, 0, 0);
    auto& placeholder = Label(hint, "command (Tab completes)", 44.0f, TEXT_COLOR.WithAlpha(0.4f));
    placeholder.SetAlignment(ui::TextAnchor::MiddleLeft);
    placeholder.SetWrap(false);
    field.SetPlaceholder(&placeholder);

    // Created after the field, and send before clear, because the row lays out its children in
    // that order.
    auto& send =
        IconButton(scene, assets, row.GetTransform(), "SendButton", engine::IconKind::Play);
    auto& clear =
        IconButton(scene, assets, row.GetTransform(), "ClearButton", engine::IconKind::Cross);

    // The view is added once all its widgets exist, and before the components below that keep a
    // pointer to it.
    auto& view = root.AddComponent<DebugConsoleView>();
    view.consoleText = &consoleText;
    view.consoleButton = &toggle;
    view.consoleContainer = &panel;
    view.clearConsoleButton = &clear;
    view.inputField = &field;
    view.sendButton = &send;

    auto& manager = root.AddComponent<DebugManager>();
    // May be null when the scene has no booster to fill.
    manager.bonus = booster;
    manager.console = &view;
    // The export needs both a file service and a data folder. On a platform that lacks either, the
    // component is not added at all, so it never holds a null file service.
    if (context.platform.files && context.platform.dataFolder) {
        auto& exportCommand = root.AddComponent<ProgressExportCommand>();
        exportCommand.console = &view;
        exportCommand.files = context.platform.files;
        exportCommand.dataRoot = context.platform.dataFolder->Root();
    }

    if (context.options.consoleStdin) {
        auto& script = root.AddComponent<ConsoleScript>();
        script.console = &view;
        // Input supplied by the context takes precedence over standard input. The script keeps a
        // bare pointer, so the stream must live as long as the component does.
        script.input = context.consoleInput ? context.consoleInput : &std::cin;
        script.echo = &std::cout;
        // A replay's script ends where the replay does, not when its lines run out.
        script.application = context.consoleInput ? nullptr : context.platform.application;
    }
    return root;
}

// The button, its image and its pictures share one object, so the pointers between them stay valid
// for as long as that object lives.
GameObject& BuildMoreGamesButton(engine::Scene& scene, SceneAssets& assets,
                                 engine::Transform& parent) {
    GameObject& o = Element(scene, parent, "MoreFreeGamesButton");
    Pin(*o.GetComponent<ui::RectTransform>(), {1, 1}, {MORE_GAMES_SIZE, MORE_GAMES_SIZE},
        {-MARGIN, -MARGIN});
    auto& art = o.AddComponent<MoreGamesArt>();
    // The pictures are drawn before the button component gets a pointer to them. The image itself
    // is given no sprite here; it is handed to that component together with the pictures.
    art.DrawAll(assets.Art().Generator());
    auto& image = o.AddComponent<ui::Image>();
    image.SetPreserveAspect(true);
    auto& button = o.AddComponent<ui::Button>();
    o.AddComponent<ButtonClickSound>();
    auto& moreGames = o.AddComponent<MoreFreeGamesButton>();
    moreGames.img = &image;
    moreGames.button = &button;
    moreGames.pictures = &art.Pictures();
    return o;
}

}  // namespace hexfall
