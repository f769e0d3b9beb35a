#pragma once
// Moves a visible focus between the buttons a player can reach without a pointer. Every frame
// the UI system hands it the buttons nothing covers, with their screen rectangles; it reads the
// keys and the pad from the input: Tab (Shift+Tab back), the arrows, the D-pad and the left stick
// move the focus, Return, Space or pad A press the focused button, Escape or pad B press the
// button marked as the screen's way back. The focus shows from the first key or pad input and
// hides at the next touch or click, and its ring eases from one button to the next.
//
// While a component claims the play controls (the launcher aims with the same keys), the
// navigator stands aside for the next frame's input. Held keys and sticks repeat on frame
// counts, so a run with the same input moves the focus at the same frames.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class InputSystem;
}

namespace engine::ui {

class Button;
class UIDrawList;

struct FocusTarget {
    Button* button = nullptr;
    /// Screen pixels, origin bottom-left.
    RectF rect;
    /// Screen pixels per reference unit of the button's canvas.
    float unit = 1.0f;
};

class FocusNavigator {
public:
    enum class Direction { Up, Down, Left, Right };

    /// The ring's gap to the button and its thickness, in reference units.
    static constexpr float RING_GAP = 6.0f;
    static constexpr float RING_WIDTH = 6.0f;

    /// Reads this frame's keys and pad against the reachable buttons (in drawing order).
    void Poll(InputSystem& input, const std::vector<FocusTarget>& targets, float deltaSeconds);

    /// Claims the play controls for the next poll (call every frame they are used).
    void ClaimPlayControls() { claimedNext = true; }
    bool PlayControlsClaimed() const { return claimed; }

    Button* Focused() const;
    /// The ring shows: the last input was a key or a pad, and a button has the focus.
    bool Visible() const;
    void SetRingColor(Color color) { ringColor = color; }
    /// Appends the ring (when visible) to the draw list, over everything else.
    void Draw(UIDrawList& list) const;

    /// Next button from `from` in the direction, or null (exposed for the layout tests).
    static const FocusTarget* Neighbour(const std::vector<FocusTarget>& targets,
                                        const FocusTarget& from, Direction direction);
    /// The buttons in reading order: rows from the top, then left to right.
    static std::vector<const FocusTarget*> ReadingOrder(const std::vector<FocusTarget>& targets);

private:
    struct Intent {
        int tab = 0;
        bool hasDirection = false;
        Direction direction = Direction::Up;
        bool activate = false;
        bool back = false;
    };
    Intent ReadIntent(InputSystem& input);
    bool Repeats(bool held, int& heldFrames) const;
    const FocusTarget* Find(const std::vector<FocusTarget>& targets, const Button* button) const;
    void MoveTo(const FocusTarget& target);

    Handle<Button> focused;
    /// The focus went where it is by itself (a screen opened), not by the player.
    bool autoPicked = false;
    bool visible = false;
    bool claimed = false;
    bool claimedNext = false;
    // Frames each navigation input has been held, for repeats.
    int heldUp = 0, heldDown = 0, heldLeft = 0, heldRight = 0, heldTab = 0;
    RectF ringFrom, ringTo, ring;
    float ringUnit = 1.0f;
    float ringTime = 1.0f;
    Color ringColor{1.0f, 0.85f, 0.3f, 1.0f};
};

}  // namespace engine::ui
