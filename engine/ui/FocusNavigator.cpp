/*
 * Moves a keyboard and pad focus among the buttons it is handed each frame and draws a ring around
 * the focused one. Poll does the work in a fixed order: it advances the ring, reads input, makes
 * sure some listed button has the focus, then performs at most one action, such as going back,
 * moving or pressing. The focus exists even while the ring is hidden, and pointer use hides the
 * ring without dropping the focus. Targets are passed in afresh on each call, so pointers to them
 * are used only within that call, while the button and ring rectangles are kept between calls.
 * Rectangles have y pointing up.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/RoundedShape.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

namespace {

// Frames a held key or stick waits before it repeats, then frames between repeats.
constexpr int kRepeatDelay = 24;
constexpr int kRepeatEvery = 6;
// Stick deflection from which an axis counts as a held direction, just like a key.
constexpr float kStickPush = 0.6f;
constexpr float kRingMoveSeconds = 0.12f;
constexpr float kRingWidth = FocusNavigator::RING_WIDTH;
constexpr float kRingGap = FocusNavigator::RING_GAP;

Vec2 Center(const RectF& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Easing that runs from 0 to 1 but overshoots on the way: t = 0.5 already gives about 1.09, so the
// ring swings slightly past its goal and settles back.
float OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

// Does not clamp t, which lets the overshoot of OutBack through.
RectF Lerp(const RectF& a, const RectF& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.width + (b.width - a.width) * t,
            a.height + (b.height - a.height) * t};
}

}  // namespace

Button* FocusNavigator::Focused() const {
    return focused.GetLive();
}

bool FocusNavigator::Visible() const {
    return visible && focused.GetLive() != nullptr;
}

// Turns a held state into pulses, counted in calls rather than seconds. With the constants above
// it fires on held frames 1, 25, 31, 37 and so on; a release resets the counter, so the next press
// fires at once.
bool FocusNavigator::Repeats(bool held, int& heldFrames) const {
    if (!held) {
        heldFrames = 0;
        return false;
    }
    ++heldFrames;
    return heldFrames == 1 ||
           (heldFrames > kRepeatDelay && (heldFrames - kRepeatDelay - 1) % kRepeatEvery == 0);
}

FocusNavigator::Intent FocusNavigator::ReadIntent(InputSystem& input) {
    Intent in;
    const float sx = input.PadAxisValue(PadAxis::LeftX);
    const float sy = input.PadAxisValue(PadAxis::LeftY);  // down is positive on a pad
    const bool up = input.KeyHeld(Key::Up) || input.PadHeld(PadButton::DpadUp) || sy <= -kStickPush;
    const bool down =
        input.KeyHeld(Key::Down) || input.PadHeld(PadButton::DpadDown) || sy >= kStickPush;
    const bool left =
        input.KeyHeld(Key::Left) || input.PadHeld(PadButton::DpadLeft) || sx <= -kStickPush;
    const bool right =
        input.KeyHeld(Key::Right) || input.PadHeld(PadButton::DpadRight) || sx >= kStickPush;
    // Every counter runs, so a direction held under another one repeats on its own clock.
    const bool moves[4] = {Repeats(up, heldUp), Repeats(down, heldDown), Repeats(left, heldLeft),
                           Repeats(right, heldRight)};
    const Direction directions[4] = {Direction::Up, Direction::Down, Direction::Left,
                                     Direction::Right};
    // Only one direction is reported per frame; if several fire together, the first in the order
    // up, down, left, right wins.
    for (int i = 0; i < 4 && !in.hasDirection; ++i) {
        if (moves[i]) {
            in.hasDirection = true;
            in.direction = directions[i];
        }
    }
    if (Repeats(input.KeyHeld(Key::Tab), heldTab)) in.tab = input.KeyHeld(Key::Shift) ? -1 : 1;
    in.activate = input.ConfirmPressed();
    in.back = input.BackPressed();
    return in;
}

// Returns a pointer into targets, or null when the button is null or not listed, which Poll takes
// as a need to pick a new focus.
const FocusTarget* FocusNavigator::Find(const std::vector<FocusTarget>& targets,
                                        const Button* button) const {
    if (!button) return nullptr;
    for (const FocusTarget& t : targets) {
        if (t.button == button) return &t;
    }
    return nullptr;
}

// Starts from where the ring is drawn now, so a move made during a glide continues without a jump.
// While hidden, the ring is put straight on the target and its time set to the end, leaving
// nothing to animate.
void FocusNavigator::MoveTo(const FocusTarget& target) {
    focused = target.button;
    ringFrom = ring;
    ringTo = target.rect;
    ringUnit = target.unit;
    ringTime = visible ? 0.0f : kRingMoveSeconds;
    if (!visible) ring = ringFrom = ringTo;
}

// Sorts top to bottom, then sorts each row left to right. Rows are measured from their first
// button, so a staircase doesn't merge into one: with heights of 100 and centres at y 500, 470 and
// 440, the first two share a row, but 440 is 60 below 500 and starts another.
std::vector<const FocusTarget*> FocusNavigator::ReadingOrder(
    const std::vector<FocusTarget>& targets) {
    std::vector<const FocusTarget*> order;
    for (const FocusTarget& t : targets) order.push_back(&t);
    std::stable_sort(order.begin(), order.end(), [](const FocusTarget* a, const FocusTarget* b) {
        return Center(a->rect).y > Center(b->rect).y;
    });
    // Buttons whose centres lie within half a button of a row's first one share its row.
    std::size_t rowStart = 0;
    // Runs one step past the last button so that the final row is sorted too.
    for (std::size_t i = 1; i <= order.size(); ++i) {
        const bool sameRow =
            i < order.size() &&
            Center(order[rowStart]->rect).y - Center(order[i]->rect).y <
                0.5f * std::min(order[rowStart]->rect.height, order[i]->rect.height);
        if (sameRow) continue;
        std::stable_sort(order.begin() + static_cast<long>(rowStart),
                         order.begin() + static_cast<long>(i),
                         [](const FocusTarget* a, const FocusTarget* b) {
                             return Center(a->rect).x < Center(b->rect).x;
                         });
        rowStart = i;
    }
    return order;
}

// Scores candidates by distance along the direction plus twice the sideways offset; the lowest
// wins and a tie keeps the earlier target. A button 100 ahead and 60 aside scores 220 and loses to
// one 200 straight ahead. Null means nothing lies that way, and the focus stays.
const FocusTarget* FocusNavigator::Neighbour(const std::vector<FocusTarget>& targets,
                                             const FocusTarget& from, Direction direction) {
    const Vec2 axis = direction == Direction::Up     ? Vec2{0, 1}
                      : direction == Direction::Down ? Vec2{0, -1}
                      : direction == Direction::Left ? Vec2{-1, 0}
                                                     : Vec2{1, 0};
    const Vec2 origin = Center(from.rect);
    const FocusTarget* best = nullptr;
    float bestScore = 0.0f;
    for (const FocusTarget& t : targets) {
        if (t.button == from.button) continue;
        const Vec2 d = Center(t.rect) - origin;
        const float along = d.x * axis.x + d.y * axis.y;
        // Skips buttons behind or level with this one, with one unit of slack for nearly equal
        // centres.
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Straight ahead beats nearer but far to the side.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    return best;
}

void FocusNavigator::Poll(InputSystem& input, const std::vector<FocusTarget>& targets,
                          float deltaSeconds) {
    // A claim covers one poll: claimedNext is cleared here and must be set again before the next
    // one to keep the keys.
    claimed = claimedNext;
    claimedNext = false;
    if (ringTime < kRingMoveSeconds) {
        ringTime = std::min(kRingMoveSeconds, ringTime + deltaSeconds);
        ring = Lerp(ringFrom, ringTo, OutBack(ringTime / kRingMoveSeconds));
    }
    if (input.LastDevice() == InputDevice::Pointer) visible = false;
    // Read before the early returns below so the hold counters keep running; otherwise a key held
    // throughout a claim would look newly pressed when it ends.
    const Intent in = ReadIntent(input);
    if (claimed) {
        // The play field has the keys: no ring over the game, and Escape is its own.
        visible = false;
        return;
    }
    // The picking code below takes order.front(), so it needs at least one target.
    if (targets.empty()) return;

    const FocusTarget* current = Find(targets, focused.GetLive());
    if (current && autoPicked && !current->button->IsDefaultFocus()) {
        // Picked while the screen was still coming in: its default button takes over once it
        // can be reached, until the player moves the focus themselves.
        for (const FocusTarget& t : targets) {
            if (t.button->IsDefaultFocus()) {
                MoveTo(t);
                current = &t;
            }
        }
    }
    if (!current) {
        // A new screen or popup: its default button, else the first in reading order that is
        // not the way back.
        std::vector<const FocusTarget*> order = ReadingOrder(targets);
        const FocusTarget* pick = order.front();
        // Going backwards and overwriting leaves the earliest button that is not a back action. If
        // all of them are, pick stays the first in order.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (!(*it)->button->IsBackAction()) pick = *it;
        }
        for (const FocusTarget& t : targets) {
            if (t.button->IsDefaultFocus()) pick = &t;
        }
        MoveTo(*pick);
        current = pick;
        autoPicked = true;
    } else if (current->rect.x != ringTo.x || current->rect.y != ringTo.y ||
               current->rect.width != ringTo.width || current->rect.height != ringTo.height) {
        // The button itself moved (a show animation): the ring keeps to it.
        ringTo = current->rect;
        // During a glide only the end point changes and the animation carries on towards it; a
        // settled ring follows the button directly.
        if (ringTime >= kRingMoveSeconds) ring = ringTo;
    }

    // Checked before the visibility test, so back works with the ring hidden. Without a back
    // button among the targets, the other input is still handled.
    if (in.back) {
        for (const FocusTarget& t : targets) {
            if (t.button->IsBackAction()) {
                t.button->Press();
                return;
            }
        }
    }
    const bool navigates = in.tab != 0 || in.hasDirection || in.activate;
    if (!navigates || input.LastDevice() == InputDevice::Pointer) return;
    if (!visible) {
        // The first key or pad input only shows where the focus is.
        visible = true;
        ring = ringFrom = ringTo = current->rect;
        ringTime = kRingMoveSeconds;
        return;
    }
    // Confirming alone doesn't count as moving, so a default button may still take the focus
    // afterwards.
    if (in.tab != 0 || in.hasDirection) autoPicked = false;
    if (in.tab != 0) {
        std::vector<const FocusTarget*> order = ReadingOrder(targets);
        // Searching by address works because current and the entries of order both point into
        // targets.
        const auto at = std::find(order.begin(), order.end(), current) - order.begin();
        const long n = static_cast<long>(order.size());
        // The remainder of a negative number is negative in C++, hence the added n: with three
        // buttons, stepping back from index 0 gives -1, then 2, the last one.
        MoveTo(*order[static_cast<std::size_t>(((at + in.tab) % n + n) % n)]);
    } else if (in.hasDirection) {
        const int sideways = in.direction == Direction::Left    ? -1
                             : in.direction == Direction::Right ? 1
                                                                : 0;
        if (sideways != 0 && current->button->NavigateSideways(sideways)) return;
        if (const FocusTarget* next = Neighbour(targets, *current, in.direction)) MoveTo(*next);
    } else if (in.activate) {
        current->button->Press();
    }
}

void FocusNavigator::Draw(UIDrawList& list) const {
    if (!Visible()) return;
    const float u = ringUnit;
    const RectF inner = Grown(ring, kRingGap * u);
    const RectF outer = Grown(ring, (kRingGap + kRingWidth) * u);
    // The game's buttons are pills and discs: the ring follows their round ends.
    const float corner = ring.height * 0.5f;
    std::vector<Vec2> in, out;
    // Both radii grow by the same amounts as their rectangles, to keep the band evenly wide around
    // the ends. The loops below index out by the size of in, so the two outlines must have
    // matching points.
    RoundedOutline(inner, corner + kRingGap * u, in);
    RoundedOutline(outer, corner + (kRingGap + kRingWidth) * u, out);
    UIDrawCommand& cmd = list.Add();
    cmd.kind = UIDrawCommand::Kind::Mesh;
    const std::size_t n = in.size();
    // Interleaves the outlines: inner point i becomes vertex 2i and outer point i vertex 2i + 1.
    for (std::size_t i = 0; i < n; ++i) {
        cmd.mesh.vertices.push_back(Vertex{in[i], ringColor, {0, 0}});
        cmd.mesh.vertices.push_back(Vertex{out[i], ringColor, {0, 0}});
    }
    // Joins each pair of points to the next with two triangles, wrapping at the end. With 8
    // points, i = 7 gives a = 14 and b = 0, so triangles (14, 15, 0) and (0, 15, 1) close the
    // ring.
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i);
        const auto b = static_cast<std::uint32_t>(2 * ((i + 1) % n));
        cmd.mesh.indices.insert(cmd.mesh.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

}  // namespace engine::ui
