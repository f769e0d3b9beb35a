#pragma once
// The small rounded keycaps that tell a keyboard or pad player which key does what: beside the
// focused button (what presses it, or what moves a slider), beside each reachable button that has
// a key of its own (the booster's), and beside the screen's way back. They show only while keys or
// a pad are in use, in the labels of the one last used.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"

namespace engine {
enum class InputDevice;
}

namespace engine::ui {

struct FocusTarget;
class UIDrawList;

class Keycaps {
public:
    static const KeyPrompt CONFIRM;
    static const KeyPrompt BACK;
    static const KeyPrompt SIDEWAYS;

    struct Cap {
        const Button* button = nullptr;
        std::string label;
        /// Screen pixels, origin bottom-left.
        RectF rect;
        float fontSize = 0.0f;
    };
    /// Width of a label in screen pixels at a font size in pixels (bold).
    using TextWidth = std::function<float(const std::string& label, float fontSize)>;

    /// The caps of this frame; `focused` is the button the focus ring shows on, if any.
    static std::vector<Cap> Layout(const std::vector<FocusTarget>& targets, const Button* focused,
                                   InputDevice device, Vec2 screen, const TextWidth& textWidth);
    void Draw(UIDrawList& list, const std::vector<Cap>& caps) const;

private:
    // A light key with dark ink, as keys look: it reads the same over every theme.
    Color capColor{0.95f, 0.96f, 1.0f, 1.0f};
    Color inkColor{0.1f, 0.1f, 0.22f, 1.0f};
};

}  // namespace engine::ui
