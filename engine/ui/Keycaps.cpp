#include "engine/ui/Keycaps.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RoundedShape.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

namespace {

// In reference units: the cap's height, its label's size and side margin, its corners; how far
// below a button's edge its centre sits (on the focused one, the ring's outer edge), and the
// screen's margin.
constexpr float kCapHeight = 46.0f;
constexpr float kFontSize = 26.0f;
constexpr float kPadding = 12.0f;
constexpr float kCorner = 12.0f;
constexpr float kHang = 8.0f;
constexpr float kRingReach = FocusNavigator::RING_GAP + FocusNavigator::RING_WIDTH;
constexpr float kScreenMargin = 8.0f;

const KeyPrompt* PromptFor(const FocusTarget& t, const Button* focused) {
    if (t.button == focused) return t.button->AdjustsSideways() ? &Keycaps::SIDEWAYS : &Keycaps::CONFIRM;
    if (!t.button->Prompt().Empty()) return &t.button->Prompt();
    if (t.button->IsBackAction()) return &Keycaps::BACK;
    return nullptr;
}

}  // namespace

const KeyPrompt Keycaps::CONFIRM{"ENTER", "A"};
const KeyPrompt Keycaps::BACK{"ESC", "B"};
const KeyPrompt Keycaps::SIDEWAYS{"\u2190 \u2192", "\u2190 \u2192"};

std::vector<Keycaps::Cap> Keycaps::Layout(const std::vector<FocusTarget>& targets,
                                          const Button* focused, InputDevice device, Vec2 screen,
                                          const TextWidth& textWidth) {
    std::vector<Cap> caps;
    if (device == InputDevice::Pointer) return caps;
    for (const FocusTarget& t : targets) {
        const KeyPrompt* prompt = PromptFor(t, focused);
        if (!prompt) continue;
        const std::string& label = device == InputDevice::Gamepad ? prompt->pad : prompt->key;
        if (label.empty()) continue;
        const float u = t.unit;
        const float h = kCapHeight * u, size = kFontSize * u;
        const float w = std::max(h, textWidth(label, size) + 2.0f * kPadding * u);
        // Hung from the button's lower edge (the focus ring's, on the focused one), centred:
        // it reads as part of the button and stays clear of its label and its neighbours.
        const RectF& b = t.rect;
        const float drop = (t.button == focused ? kRingReach : kHang) * u;
        const float margin = kScreenMargin * u;
        RectF at{b.x + (b.width - w) * 0.5f, b.y - drop - h * 0.5f, w, h};
        if (at.y < margin) at.y = b.y + b.height + drop - h * 0.5f;
        at.x = std::clamp(at.x, margin, std::max(margin, screen.x - margin - w));
        caps.push_back({t.button, label, at, size});
    }
    return caps;
}

void Keycaps::Draw(UIDrawList& list, const std::vector<Cap>& caps) const {
    for (const Cap& cap : caps) {
        UIDrawCommand& fill = list.Add();
        fill.kind = UIDrawCommand::Kind::Mesh;
        AddRoundedFill(fill.mesh, cap.rect, cap.rect.height * (kCorner / kCapHeight), capColor);
        UIDrawCommand& text = list.Add();
        text.kind = UIDrawCommand::Kind::Text;
        text.text = cap.label;
        text.style.fontSize = cap.fontSize;
        text.style.fontStyle = FontStyle::Bold;
        text.style.color = inkColor;
        text.style.richText = false;
        text.box = cap.rect;
    }
}

}  // namespace engine::ui
