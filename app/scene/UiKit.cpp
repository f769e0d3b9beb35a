/*
 * Assembles UI objects in the scene from small steps: Node and Fill place a rectangle, AddImage
 * and Label give it something to draw, and the button and panel builders combine these. Both
 * button kinds share one construction: the root carries the Button, and a "Face" child carries the
 * edge, the top and the content. Pictures come from the generator held by the assets, and
 * animation controllers from the assets' library. The kit keeps references to the scene and the
 * assets plus a set of colours, and builds everything directly in that scene.
 */
#include "app/scene/UiKit.h"

#include <algorithm>
#include <cmath>

#include "app/scenekit/SceneAssets.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "screens/AnimsHelper.h"
#include "screens/ButtonClickSound.h"
#include "screens/PillContent.h"
#include "screens/ButtonPress.h"

namespace hexfall {

namespace {

// Pictures are drawn at the scale of the usual window (half the reference canvas); the canvas
// scales them to the screen.
constexpr float PICTURE_SCALE = 0.5f;
// Height of the darker bottom edge of buttons.
constexpr float EDGE = 6.0f;
const engine::Color SHADOW{0.0f, 0.0f, 0.0f, 0.35f};

// Size is in reference canvas units, not in pixels of the screen.
struct RoleStyle {
    float size;
    engine::FontStyle weight;
};

// PillButton estimates its label width from the Headline size of 64, so a change to that size here
// has to be made there too.
RoleStyle StyleOf(TextRole role) {
    switch (role) {
        case TextRole::Display:
            return {150.0f, engine::FontStyle::Bold};
        case TextRole::Title:
            return {96.0f, engine::FontStyle::Bold};
        case TextRole::Headline:
            return {64.0f, engine::FontStyle::Bold};
        case TextRole::Body:
            return {44.0f, engine::FontStyle::Regular};
        case TextRole::Caption:
            return {32.0f, engine::FontStyle::Regular};
    }
    // Reached only by a value outside the enum; it then gets the Body style.
    return {44.0f, engine::FontStyle::Regular};
}

engine::Color Darker(engine::Color c, float by) {
    return {c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a};
}

}  // namespace

// Both are kept as references, so the scene and the assets must outlive the kit.
UiKit::UiKit(engine::Scene& scene, SceneAssets& assets) : scene(scene), assets(assets) {}

engine::GameObject& UiKit::Canvas(const std::string& name, int order) {
    engine::GameObject& o = scene.CreateObject(name);
    o.AddComponent<engine::ui::RectTransform>();
    auto& canvas = o.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingOrder(order);
    // Portrait phones are narrower than the reference: match the width so nothing is cut off.
    canvas.SetMatchWidthOrHeight(0.0f);
    return o;
}

engine::GameObject& UiKit::Node(engine::Transform& parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::ui::RectTransform>();
    // Both anchors sit on the same point, so the size delta is the element's own size and doesn't
    // follow the parent's.
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

engine::GameObject& UiKit::Fill(engine::Transform& parent, const std::string& name) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::ui::RectTransform>().StretchToParent();
    return o;
}

engine::ui::Image& UiKit::AddImage(engine::GameObject& node, const engine::Picture& picture,
                                   engine::Color color) {
    // A canvas renderer takes the fades, so the image keeps its own alpha.
    node.AddComponent<engine::ui::CanvasRenderer>();
    auto& image = node.AddComponent<engine::ui::Image>();
    image.SetSprite(picture);
    image.SetColor(color);
    return image;
}

engine::ui::Text& UiKit::Label(engine::Transform& parent, const std::string& name,
                               const std::string& text, TextRole role, engine::Color color,
                               engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = Node(parent, name, anchor, position, size);
    o.AddComponent<engine::ui::CanvasRenderer>();
    auto& label = o.AddComponent<engine::ui::Text>();
    const RoleStyle style = StyleOf(role);
    label.SetText(text);
    label.SetFontSize(style.size);
    label.SetFontStyle(style.weight);
    label.SetColor(color);
    // Text is kept out of hit testing, so a label lying over a button doesn't take its touches.
    label.SetRaycastTarget(false);
    auto& shadow = o.AddComponent<engine::ui::Shadow>();
    shadow.SetEffectColor(SHADOW);
    shadow.SetEffectDistance({0.0f, -6.0f});
    // Ties the shadow to the text's own alpha, so a translucent label doesn't keep a full-strength
    // shadow.
    shadow.SetUseGraphicAlpha(true);
    return label;
}

// Converts reference units to pixels, at least 4 each way, and caps the radius at half the shorter
// side. A 400 by 120 pill with radius 60 becomes 200 by 60 pixels with radius 30, which makes its
// ends full half circles.
engine::Picture UiKit::Rounded(engine::Vec2 size, float radius) {
    const int w = std::max(4, static_cast<int>(std::lround(size.x * PICTURE_SCALE)));
    const int h = std::max(4, static_cast<int>(std::lround(size.y * PICTURE_SCALE)));
    const float r = std::min(radius * PICTURE_SCALE, std::min(w, h) * 0.5f);
    return assets.Art().Generator().RoundedRect(w, h, r);
}

// Drawn at 96 pixels whatever the size of the node that shows it.
engine::Picture UiKit::Icon(engine::IconKind kind) {
    return assets.Art().Generator().Icon(kind, 96);
}

namespace {

// Handed from Face to the button builders: content goes under `face`, and `top` becomes the
// button's target graphic.
struct ButtonFace {
    engine::GameObject* face = nullptr;
    /// What the button tints for its states.
    engine::ui::Image* top = nullptr;
};

/// The button's face: a darker edge below and the face itself, with the pressed look.
ButtonFace Face(UiKit& kit, engine::GameObject& button, engine::Vec2 size, float radius,
                engine::Color color) {
    engine::GameObject& face = kit.Fill(button.GetTransform(), "Face");
    face.AddComponent<ButtonPress>();
    engine::GameObject& edge = kit.Fill(face.GetTransform(), "Edge");
    // The edge has the same picture as the top and is moved down by EDGE, so just a 6-unit strip
    // of it shows under the top. It hangs under the face with the top and the content, so whatever
    // moves the face moves them all together.
    edge.GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0.0f, -EDGE});
    kit.AddImage(edge, kit.Rounded(size, radius), Darker(color, 0.35f)).SetRaycastTarget(false);
    engine::GameObject& top = kit.Fill(face.GetTransform(), "Top");
    // Unlike the edge, the top keeps its raycast setting, which leaves it as the surface that
    // receives the button's touches.
    return {&face, &kit.AddImage(top, kit.Rounded(size, radius), color)};
}

// The state colours act on the target alone: a disabled button's top drops to 0.4 alpha, while the
// edge, icon and label keep their own colours.
engine::ui::Button& MakeButton(engine::GameObject& o, engine::ui::Image& target) {
    auto& button = o.AddComponent<engine::ui::Button>();
    button.SetTargetGraphic(&target);
    engine::ui::ColorBlock colors;
    colors.pressed = {0.92f, 0.92f, 0.92f, 1.0f};
    colors.disabled = {1.0f, 1.0f, 1.0f, 0.4f};
    colors.fadeDuration = 0.08f;
    button.SetColors(colors);
    o.AddComponent<ButtonClickSound>();
    return button;
}

}  // namespace

engine::ui::Button& UiKit::PillButton(engine::Transform& parent, const std::string& name,
                                      const std::string& label, engine::Color color,
                                      engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                      const engine::IconKind* icon) {
    engine::GameObject& o = Node(parent, name, anchor, position, size);
    // A radius of half the height gives the pill its round ends.
    const ButtonFace parts = Face(*this, o, size, size.y * 0.5f, color);
    engine::GameObject& face = *parts.face;
    const engine::Color ink = colors.onButton;
    float textShift = 0.0f;
    engine::GameObject* iconNode = nullptr;
    if (icon) {
        const float iconSize = size.y * 0.5f;
        // Icon and label centred together as one group.
        const float gap = 36.0f;
        // An estimate, not a measurement: 0.68 of the Headline size per byte of the label. "PLAY"
        // gives 0.68 * 64 * 4 = 174.08 units. A character that takes several bytes in UTF-8 counts
        // as several letters.
        const float labelWidth = 0.68f * 64.0f * static_cast<float>(label.size());
        const float group = iconSize + gap + labelWidth;
        // The icon's centre lies half an icon in from the group's left end. With a height of 140
        // and the label "PLAY", the icon is 70 and the group 70 + 36 + 174.08 = 280.08, so the
        // centre is at -140.04 + 35 = -105.04.
        engine::GameObject& i = Node(face.GetTransform(), "Icon", {0.5f, 0.5f},
                                     {-group * 0.5f + iconSize * 0.5f, 0.0f}, {iconSize, iconSize});
        AddImage(i, Icon(*icon), ink).SetRaycastTarget(false);
        // Moves the label's centre right by half of what the icon and gap take up: (70 + 36) / 2 =
        // 53 in the same example. The text then starts at 53 - 87.04 = -34.04, which is 36 past
        // the icon's right edge at -70.04.
        textShift = (iconSize + gap) * 0.5f;
        iconNode = &i;
    }
    // Narrowing the box by twice the shift keeps its right edge on the pill's: at a width of 500
    // and a shift of 53, it is 394 wide and ends at 53 + 197 = 250. Without an icon the shift is 0
    // and the box fills the pill.
    auto& text = Label(face.GetTransform(), "Label", label, TextRole::Headline, ink, {0.5f, 0.5f},
                       {textShift, 0.0f}, {size.x - 2.0f * textShift, size.y});
    // Dark ink on a light face: the shadow would only muddy it.
    if (auto* s = text.GetGameObject().GetComponent<engine::ui::Shadow>()) s->SetEnabled(false);
    if (iconNode) {
        auto& content = face.AddComponent<PillContent>();
        content.icon = iconNode->GetComponent<engine::ui::RectTransform>();
        content.label = &text;
    }
    return MakeButton(o, *parts.top);
}

// Call it on a finished button, since it recolours the children it finds there.
void UiKit::QuietInk(engine::ui::Button& button) const {
    for (auto* label : button.GetGameObject().GetComponentsInChildren<engine::ui::Text>(true))
        label->SetColor(colors.text);
    // Icons are told apart from the edge and top images by the object name "Icon", which both
    // button builders use; renaming that node would leave its icon dark.
    for (auto* image : button.GetGameObject().GetComponentsInChildren<engine::ui::Image>(true))
        if (image->GetGameObject().Name() == "Icon") image->SetColor(colors.text);
}

engine::ui::Button& UiKit::RoundButton(engine::Transform& parent, const std::string& name,
                                       engine::IconKind icon, engine::Color color,
                                       engine::Color iconColor, engine::Vec2 anchor,
                                       engine::Vec2 position, float diameter) {
    const engine::Vec2 size{diameter, diameter};
    engine::GameObject& o = Node(parent, name, anchor, position, size);
    const ButtonFace parts = Face(*this, o, size, diameter * 0.5f, color);
    // The icon takes 0.52 of the diameter, so a button of 100 holds an icon of 52, centred on the
    // face.
    engine::GameObject& i =
        Node(parts.face->GetTransform(), "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, size * 0.52f);
    AddImage(i, Icon(icon), iconColor).SetRaycastTarget(false);
    return MakeButton(o, *parts.top);
}

// Adds a new canvas group and animator on each call, so call it once per object.
engine::Animator& UiKit::AddUiAnimator(engine::GameObject& object, const std::string& controller) {
    auto& group = object.AddComponent<engine::ui::CanvasGroup>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(assets.Animations().Get("Animations/" + controller));
    // The callback holds a handle instead of a raw pointer, so an opacity update that arrives
    // after the group is gone does nothing.
    engine::Handle<engine::ui::CanvasGroup> handle(&group);
    animator.opacityTarget = [handle](float a) {
        if (auto* g = handle.Get()) g->SetAlpha(a);
    };
    return animator;
}

// The helper collects the animators to drive together: the backdrop's "fade" first, then the
// card's "panel". Without a backdrop, the card's is the only one.
UiKit::Panel UiKit::ModalPanel(const std::string& name, int order, engine::Vec2 cardSize,
                               bool backdrop) {
    Panel panel;
    engine::GameObject& root = Canvas(name, order);
    panel.root = &root;
    auto& helper = root.AddComponent<AnimsHelper>();
    panel.animsHelper = &helper;
    if (backdrop) {
        engine::GameObject& dim = Fill(root.GetTransform(), "Backdrop");
        // An empty picture leaves the image a plain fill, here black at 0.55 alpha.
        AddImage(dim, engine::Picture(), engine::Color(0.0f, 0.0f, 0.0f, 0.55f));
        helper.animators.push_back(&AddUiAnimator(dim, "fade"));
    }
    engine::GameObject& card = Node(root.GetTransform(), "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
    AddImage(card, Rounded(cardSize, 48.0f), colors.panel);
    helper.animators.push_back(&AddUiAnimator(card, "panel"));
    panel.card = &card;
    return panel;
}

}  // namespace hexfall
