/*
 * Drives the UI of one scene: lays out its canvases, routes pointer and key input to elements, and
 * turns the graphics into a command list for the renderer. Input and drawing both start with a
 * layout pass and then flatten the canvas layers into `entries`, ordered from bottom to top; hit
 * tests read that list backwards, drawing reads it forwards. `PollInput` closes its pass before it
 * calls handlers, because they may change the hierarchy. `BuildDrawList` lays out again, and
 * `Submit` sends a range of the commands, which lets the upper canvases go out in a separate
 * overlay.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RichText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextTable.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPass.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

UISystem::UISystem(Scene& scene) : scene(scene) {
    // Canvases enabled before this system existed did not find it to register with.
    for (Canvas* c : scene.FindObjectsOfType<Canvas>()) {
        if (c->IsActiveAndEnabled()) RegisterCanvas(*c);
    }
}

void UISystem::RegisterCanvas(Canvas& canvas) {
    // Registering twice is harmless. The order of this list also decides which of two layers with
    // equal sorting order is drawn first.
    for (const Handle<Canvas>& h : canvases) {
        if (h.Get() == &canvas) return;
    }
    canvases.emplace_back(&canvas);
}

void UISystem::UnregisterCanvas(Canvas& canvas) {
    // Handles whose canvas no longer exists are dropped on the same occasion.
    canvases.erase(
        std::remove_if(canvases.begin(), canvases.end(),
                       [&](const Handle<Canvas>& h) { return !h.Get() || h.Get() == &canvas; }),
        canvases.end());
}

UISystem::~UISystem() = default;

void UISystem::SetTextTable(std::shared_ptr<const TextTable> table) {
    textTable = std::move(table);
    // Counts up on every call, even for the same table, so a translation kept under an earlier
    // number can be recognised as stale.
    ++textGeneration;
}

void UISystem::SetRenderer(Renderer* value) {
    renderer = value;
}

// Only the first call has an effect; later ones return before adding a second overlay.
void UISystem::AttachTo(RenderSystem& renderSystem, int overlayOrder) {
    if (attached) return;
    attached = true;
    renderer = &renderSystem.GetRenderer();
    // The callback holds a raw `this` and may outlive it. The weak token is tested before any
    // member is touched, so an overlay left behind by a destroyed system does nothing.
    std::weak_ptr<char> token = alive;
    renderSystem.AddOverlay(overlayOrder, [this, token](Renderer& r) {
        if (token.expired()) return;
        renderer = &r;
        DrawOverlay();
    });
}

// Sends canvases with a sorting order of at least `canvasOrder` to an overlay of their own.
// Calling it again removes the previous upper overlay first, otherwise those commands would be
// drawn twice.
void UISystem::SplitOverlay(RenderSystem& renderSystem, int canvasOrder, int overlayOrder) {
    AttachTo(renderSystem);
    if (splitRenderSystem && splitOverlayId != 0) splitRenderSystem->RemoveOverlay(splitOverlayId);
    splitCanvasOrder = canvasOrder;
    splitRenderSystem = &renderSystem;
    std::weak_ptr<char> token = alive;
    // Drawn after the lower overlay of the same frame, which laid out and built the list.
    splitOverlayId = renderSystem.AddOverlay(overlayOrder, [this, token](Renderer& r) {
        if (token.expired()) return;
        renderer = &r;
        Submit(upperCommands, drawList.Commands().size());
    });
}

// Tried on every poll and render until it succeeds, so a render system that joins the scene after
// this one is still picked up.
void UISystem::AttachIfPossible() {
    if (attached) return;
    if (RenderSystem* rs = scene.GetSystem<RenderSystem>()) AttachTo(*rs);
}

Vec2 UISystem::ScreenSize() const {
    if (renderer) return renderer->ScreenSize();
    return screenSize;
}

// An input system set explicitly wins over the scene's. The result can be null, and callers check
// for it.
InputSystem* UISystem::Input() const {
    return explicitInput ? explicitInput : scene.GetSystem<InputSystem>();
}

// Builds the matrix by mapping the origin and the two unit axes and subtracting the origin. A
// transform at (100, 50) with scale 2 gives {2, 0, 0, 2, 100, 50}. World x and y are taken as
// screen pixels and z is dropped.
Affine2 UISystem::LocalToScreen(const Transform& t) {
    Vec2 origin = t.TransformPoint({0, 0, 0}).XY();
    Vec2 x = t.TransformPoint({1, 0, 0}).XY() - origin;
    Vec2 y = t.TransformPoint({0, 1, 0}).XY() - origin;
    return {x.x, x.y, y.x, y.y, origin.x, origin.y};
}

// ---- layout ----

std::vector<Canvas*> UISystem::Layers() const {
    std::vector<Canvas*> layers;
    for (const Handle<Canvas>& h : canvases) {
        Canvas* c = h.GetLive();
        if (c && c->IsActiveAndEnabled() && c->IsLayerRoot()) layers.push_back(c);
    }
    // The sort must be stable: layers with equal sorting order keep their registration order
    // instead of swapping places between frames.
    std::stable_sort(layers.begin(), layers.end(), [](const Canvas* a, const Canvas* b) {
        return a->SortingOrder() < b->SortingOrder();
    });
    return layers;
}

// Works from parent to child. The object's own rectangle is settled first, then its layout groups
// run, and only then are the children visited, since their rectangles depend on both. An inactive
// or destroyed child is skipped with everything below it.
void UISystem::LayoutFrom(GameObject& object) {
    if (auto* rect = detail::Find<RectTransform>(object, detail::kRectTransform))
        rect->FollowParent();
    detail::ForEach<LayoutGroup>(object, detail::kLayoutGroup, [](LayoutGroup& group) {
        if (group.Enabled()) group.SetLayout();
    });
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (o.ActiveSelf() && !o.IsDestroyed()) LayoutFrom(o);
    }
}

void UISystem::LayoutPass() {
    Vec2 screen = ScreenSize();
    for (const Handle<Canvas>& h : canvases) {
        Canvas* c = h.GetLive();
        // Nested canvases are skipped here because `LayoutFrom` reaches them through their root;
        // starting from them too would lay them out twice.
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        c->FitToScreen(screen);
        LayoutFrom(c->GetGameObject());
    }
}

void UISystem::ForceUpdateCanvases() {
    // `LayoutPass` does not open a pass itself. Each caller does, so that lookups made during
    // layout can be kept and shared with the collection that may follow.
    detail::PassScope pass;
    LayoutPass();
}

// ---- element order ----

void UISystem::CollectFrom(GameObject& object, const Canvas& layer, GroupEffect effect,
                           std::vector<Entry>& out) const {
    // Adds the object's own graphics, then its children's, then the caret, so later entries lie on
    // top. `effect` is passed by value: a group changes it for this object and its descendants,
    // not for siblings.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    bool hasGraphic = false;
    // All components are read before a graphic is added, so a group counts even when it comes
    // after the graphic in component order.
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        unsigned kinds = detail::KindsOf(*c);
        hasGraphic = hasGraphic || (kinds & detail::kGraphic);
        if (kinds & detail::kCanvas) {
            auto* canvas = static_cast<Canvas*>(c.get());
            // Nothing has been added for this object yet, and its whole subtree is left out.
            // `Collect` visits that layer separately, at the place its sorting order gives it.
            if (canvas != &layer && canvas->IsLayerRoot()) return;  // a layer of its own
        }
        if ((kinds & detail::kCanvasGroup) && c->Enabled()) {
            auto* group = static_cast<CanvasGroup*>(c.get());
            // The inherited effect has to be dropped before the group's own values are applied.
            // Otherwise alphas multiply down the tree: 0.5 inside 0.5 gives 0.25.
            if (group->IgnoreParentGroups()) effect = {};
            effect.alpha *= group->Alpha();
            effect.blocksRaycasts = effect.blocksRaycasts && group->BlocksRaycasts();
        }
    }
    if (hasGraphic) {
        detail::ForEach<Graphic>(object, detail::kGraphic, [&](Graphic& g) {
            if (!g.Enabled()) return;
            g.passGroupAlpha = effect.alpha;
            // The stamp ties the alpha to the current pass, so a value left from an earlier pass
            // can be told apart. A `PassScope` must therefore be open while collecting.
            g.passGroupStamp = detail::CurrentPass();
            out.push_back({&g, nullptr, effect.blocksRaycasts});
        });
    }
    for (Transform* child : object.GetTransform().Children())
        CollectFrom(child->GetGameObject(), layer, effect, out);
    // Added after the children, so the caret is drawn above them. The entry has no graphic, which
    // keeps it out of hit tests.
    if (InputField* field = FocusedField(); field && &field->GetGameObject() == &object)
        out.push_back({nullptr, field, false});
}

// Returns the index of the first entry belonging to a layer at or above `splitOrder`. With layers
// of order 0, 5 and 10 holding 4, 3 and 2 entries, a split order of 5 returns 4. When no layer
// reaches it, the result is the number of entries.
std::size_t UISystem::Collect(std::vector<Entry>& out, int splitOrder) const {
    out.clear();
    std::size_t split = SIZE_MAX;
    for (Canvas* layer : Layers()) {
        if (split == SIZE_MAX && layer->SortingOrder() >= splitOrder) split = out.size();
        // Groups above a nested layer still apply to it.
        GroupEffect effect;
        if (Transform* parent = layer->GetTransform().Parent()) {
            CanvasGroup::Effect above = CanvasGroup::Resolve(parent->GetGameObject());
            effect = {above.alpha, above.blocksRaycasts};
        }
        CollectFrom(layer->GetGameObject(), *layer, effect, out);
    }
    return split == SIZE_MAX ? out.size() : split;
}

// ---- hits ----

std::vector<Graphic*> UISystem::Hits(const std::vector<Entry>& entries, Vec2 point) {
    // Walks the drawing order backwards, so the front of the result is the topmost graphic under
    // the point.
    std::vector<Graphic*> hits;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g || !it->blocksRaycasts || !g->RaycastTarget()) continue;
        if (g->HitTest(point)) hits.push_back(g);
    }
    return hits;
}

std::vector<Graphic*> UISystem::RaycastAll(Vec2 point) const {
    detail::PassScope pass;
    // Uses a list of its own instead of `entries`, so a query leaves the member list alone. It
    // does not run a layout pass first.
    std::vector<Entry> found;
    Collect(found);
    return Hits(found, point);
}

bool UISystem::IsPointerOverUI(Vec2 point) const {
    return !RaycastAll(point).empty();
}

bool UISystem::IsPointerOverUI() const {
    InputSystem* input = Input();
    return input && IsPointerOverUI(input->PointerPosition());
}

// Climbs from the hit graphic to the root and returns the nearest enabled handler, so a press on a
// button's label reaches the button. `owner` receives the same object as a component, which is
// what callers compare and keep a handle to; it is null when no handler is found.
PointerHandler* UISystem::HandlerFor(Graphic* hit, Component** owner) const {
    *owner = nullptr;
    if (!hit) return nullptr;
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        for (const auto& c : t->GetGameObject().Components()) {
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (!(detail::KindsOf(*c) & detail::kPointerHandler)) continue;
            if (auto* handler = dynamic_cast<PointerHandler*>(c.get())) {
                *owner = c.get();
                return handler;
            }
        }
    }
    return nullptr;
}

// ---- input ----

InputField* UISystem::FocusedField() const {
    return dynamic_cast<InputField*>(focused.GetLive());
}

void UISystem::SetFocus(InputField* field) {
    InputField* current = FocusedField();
    if (current == field) return;
    // Stored before the callbacks run, so a callback that asks for the focused field already gets
    // the new one. The old field is told before the new one.
    focused = field;
    if (InputSystem* input = Input()) input->SetTextInputActive(field != nullptr);
    if (current) current->OnFocusChanged(false);
    if (field) field->OnFocusChanged(true);
}

void UISystem::DispatchPointer(InputSystem& input, Graphic* hit) {
    Vec2 position = input.PointerPosition();
    // Found once, before any handler runs: handlers may change the hierarchy.
    Component* under = nullptr;
    PointerHandler* hitHandler = HandlerFor(hit, &under);
    if (input.PointerPressed()) {
        Component* owner = under;
        PointerHandler* handler = hitHandler;
        // Focus is dropped before the press is delivered, so the handler pressed can take it for
        // itself. A press on the focused field leaves its focus alone.
        if (FocusedField() && owner != FocusedField()) SetFocus(nullptr);
        pressed = owner;
        pressEvent = {position, position};
        if (handler) handler->OnPointerDown(pressEvent);
    }
    // Read again through the handle, because `OnPointerDown` may have destroyed the component.
    // From here on events go to whatever was pressed, even when the pointer has moved off it.
    Component* owner = pressed.GetLive();
    auto* handler = dynamic_cast<PointerHandler*>(owner);
    if (!handler) return;
    PointerEvent event{position, pressEvent.pressPosition};
    if (input.PointerHeld()) handler->OnPointerInside(under == owner);
    // Press and release can arrive in one poll, in which case both are handled in this call. A
    // click also needs the pointer to be over the same owner and the release not to be a
    // cancellation.
    if (input.PointerReleased()) {
        pressed.Reset();
        handler->OnPointerInside(false);
        handler->OnPointerUp(event);
        if (!input.PointerCanceled() && under == owner) handler->OnPointerClick(event);
    }
}

// Reads `entries` and the group alphas written by `Collect`, so the caller must have collected
// within the same pass.
void UISystem::CollectReachable(std::vector<FocusTarget>& out) const {
    out.clear();
    const Vec2 screen = ScreenSize();
    for (const Entry& e : entries) {
        if (!e.graphic || !e.blocksRaycasts || !e.graphic->RaycastTarget()) continue;
        Component* owner = nullptr;
        HandlerFor(e.graphic, &owner);
        auto* button = dynamic_cast<Button*>(owner);
        if (!button || !button->IsInteractable() || !button->IsFocusable()) continue;
        // A button faded away with its group (a hidden screen) is not there for the player; its
        // own graphic may well be clear (a slider takes presses on an invisible strip).
        if (e.graphic->passGroupAlpha < 0.05f) continue;
        // A button may own several graphics, such as a background and a label, and would otherwise
        // be listed once for each.
        if (std::any_of(out.begin(), out.end(),
                        [&](const FocusTarget& t) { return t.button == button; }))
            continue;
        const auto* rect = detail::Find<RectTransform>(button->GetGameObject(),
                                                       detail::kRectTransform);
        if (!rect) continue;
        const RectF bounds = rect->WorldBounds();
        const Vec2 center{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
        if (bounds.width < 2.0f || bounds.height < 2.0f) continue;
        // Only the centre has to be on the screen, so a button that is partly cut off still
        // counts.
        if (center.x < 0 || center.y < 0 || center.x > screen.x || center.y > screen.y) continue;
        // Reachable only where a press would land on it: nothing drawn above it there.
        std::vector<Graphic*> hits = Hits(entries, center);
        Component* top = nullptr;
        // The comma runs `HandlerFor` for its output and then compares `top`. The topmost graphic
        // may be a child of the button, so owners are compared, not graphics.
        if (hits.empty() || (HandlerFor(hits.front(), &top), top) != button) continue;
        const Canvas* canvas = rect->GetCanvas();
        out.push_back({button, bounds, canvas ? canvas->ScaleFactor() : 1.0f});
    }
}

std::vector<FocusTarget> UISystem::ReachableButtons() const {
    detail::PassScope pass;
    std::vector<FocusTarget> out;
    auto& self = const_cast<UISystem&>(*this);
    self.Collect(self.entries);
    CollectReachable(out);
    // The entries are raw pointers, valid only while the hierarchy stays unchanged, so they are
    // not kept after the call.
    self.entries.clear();
    return out;
}

bool UISystem::NavigationWanted(const InputSystem& input) const {
    // Finding the reachable buttons costs a hit test each: only when keys or a pad are in use.
    return navigator.Visible() || input.LastDevice() != InputDevice::Pointer ||
           input.BackPressed();
}

void UISystem::PollInput() {
    AttachIfPossible();
    InputSystem* input = Input();
    Graphic* hit = nullptr;
    reachable.clear();
    {
        // The scope ends before any handler runs. Values kept for a pass assume a fixed hierarchy,
        // and handlers are free to change it.
        detail::PassScope pass;
        LayoutPass();
        if (!input) return;
        Collect(entries);
        std::vector<Graphic*> hits = Hits(entries, input->PointerPosition());
        if (!hits.empty()) hit = hits.front();
        // While a field has focus the list stays empty, so no keycaps are laid out and keys are
        // left to the field.
        if (!FocusedField() && NavigationWanted(*input)) CollectReachable(reachable);
    }
    entries.clear();
    if (!pressed.GetLive()) pressed.Reset();
    DispatchPointer(*input, hit);
    // Asked again after the dispatch, since a press may just have moved the focus.
    if (InputField* field = FocusedField()) {
        if (field->GetGameObject().ActiveInHierarchy()) {
            field->ProcessInput(*input);
        } else {
            // A field hidden along with one of its parents gives up focus, so it stops receiving
            // keys the player cannot see arriving.
            SetFocus(nullptr);
        }
    } else if (focused.Get()) {
        SetFocus(nullptr);  // the focused field was destroyed
    } else {
        // Unscaled time keeps navigation working while the game's clock is slowed or stopped.
        navigator.Poll(*input, reachable, scene.Clock().UnscaledDeltaTime());
    }
    caps.clear();
    if (!reachable.empty()) {
        // Laid out now, while the buttons are sure to be alive; drawn with the frame.
        const Button* ringed = navigator.Visible() ? navigator.Focused() : nullptr;
        caps = Keycaps::Layout(reachable, ringed, input->LastDevice(), ScreenSize(),
                               [&](const std::string& label, float size) {
                                   TextStyle style;
                                   style.fontSize = size;
                                   style.fontStyle = FontStyle::Bold;
                                   style.richText = false;
                                   return MeasureText(label, style, Affine2{}).width;
                               });
    }
}

// ---- drawing ----

const UIDrawList& UISystem::BuildDrawList() {
    // Layout runs again although `PollInput` already did it, because handlers and game code may
    // have changed the interface since.
    detail::PassScope pass;
    LayoutPass();
    drawList.Clear();
    const std::size_t split = Collect(entries, splitCanvasOrder);
    upperCommands = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // Turns an entry index into a command index, as one graphic may add several commands or
        // none. If the first 4 entries produced 6 commands, a split of 4 becomes 6.
        if (i == split) upperCommands = drawList.Commands().size();
        if (e.graphic) {
            e.graphic->Draw(drawList, LocalToScreen(e.graphic->GetTransform()));
        } else if (e.caretOf) {
            e.caretOf->DrawCaret(drawList);
        }
    }
    // Drawn last, so the focus ring and the keycaps lie above every canvas.
    navigator.Draw(drawList);
    keycaps.Draw(drawList, caps);
    // With no upper entries the loop never reaches `split`. The boundary then goes after the ring
    // and the keycaps, so the lower overlay draws everything.
    if (split >= entries.size()) upperCommands = drawList.Commands().size();
    entries.clear();
    return drawList;
}

// Draws the commands from `begin` up to but not including `end`, and puts the renderer's view back
// afterwards.
void UISystem::Submit(std::size_t begin, std::size_t end) {
    if (!renderer) return;
    Affine2 previous = renderer->View();
    const std::vector<UIDrawCommand>& commands = drawList.Commands();
    end = std::min(end, commands.size());
    for (std::size_t i = begin; i < end; ++i) {
        const UIDrawCommand& cmd = commands[i];
        if (cmd.kind == UIDrawCommand::Kind::Mesh) {
            // Mesh vertices are already in screen pixels, while a label before it may have left
            // its own view set.
            renderer->SetScreenView();
            renderer->DrawTriangles(cmd.picture.Empty() ? nullptr : &cmd.picture, cmd.mesh.vertices,
                                    cmd.mesh.indices, cmd.blend);
            continue;
        }
        const RectF& b = cmd.box;
        // The alignment picks the point of the box the text hangs from, with y pointing up. In a
        // box at (0, 0) of size 200 by 50, centre and middle give (100, 25), left and top give (0,
        // 50).
        Vec2 anchor{cmd.style.horizontalAlign == HorizontalAlign::Left     ? b.x
                    : cmd.style.horizontalAlign == HorizontalAlign::Center ? b.Center().x
                                                                           : b.Right(),
                    cmd.style.verticalAlign == VerticalAlign::Top      ? b.Top()
                    : cmd.style.verticalAlign == VerticalAlign::Middle ? b.Center().y
                                                                       : b.y};
        // The angle of the label's x axis on the screen: an axis mapped to (0, 1) gives 90
        // degrees.
        float rotation = std::atan2(cmd.toScreen.b, cmd.toScreen.a) * kRadToDeg;
        renderer->SetView(cmd.toScreen);
        renderer->DrawText(cmd.text, anchor, cmd.style, rotation);
    }
    renderer->SetView(previous);
}

void UISystem::DrawOverlay() {
    BuildDrawList();
    // With a split overlay in place only the lower commands go out here; its own callback submits
    // the rest from the same list.
    Submit(0, splitOverlayId != 0 ? upperCommands : drawList.Commands().size());
}

void UISystem::Render() {
    AttachIfPossible();
    // Once attached, the overlay callback does the drawing, and drawing here as well would show
    // the UI twice.
    if (!attached) DrawOverlay();
}

// ---- text ----

TextMetrics UISystem::MeasureText(std::string_view text, const TextStyle& style,
                                  const Affine2& view) {
    if (!renderer) return EstimateText(text, style);
    Affine2 previous = renderer->View();
    // Measured under the view the text will be drawn with, since glyphs are drawn at their size on
    // screen; the previous view is then restored.
    renderer->SetView(view);
    TextMetrics m = renderer->MeasureText(text, style);
    renderer->SetView(previous);
    return m;
}

// Stands in for real glyph widths when there is no renderer. At font size 20 a character is 11
// wide, so a width of 100 holds 9; 20 characters then take 3 lines, 99 wide and 72 high at line
// spacing 1. Lines break by character count, not at words.
TextMetrics UISystem::EstimateText(std::string_view text, const TextStyle& style) {
    TextMetrics m;
    if (text.empty()) return m;
    float charWidth = style.fontSize * 0.55f;
    float lineHeight = style.fontSize * 1.2f * style.lineSpacing;
    // At least one character per line, so a very narrow box cannot lead to a division by zero
    // below. Zero stands for no wrapping.
    int perLine = style.maxWidth > 0.0f
                      ? std::max(1, static_cast<int>(std::floor(style.maxWidth / charWidth)))
                      : 0;
    std::string stripped = style.richText ? StripRichText(text) : std::string(text);
    std::string_view plain = stripped;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing line break counts as one more,
    // empty line: "a\n" has two.
    while (start <= plain.size()) {
        std::size_t end = plain.find('\n', start);
        if (end == std::string_view::npos) end = plain.size();
        int count = utf8::Count(plain.substr(start, end - start));
        int lines = perLine > 0 ? std::max(1, (count + perLine - 1) / perLine) : 1;
        int widest = perLine > 0 ? std::min(count, perLine) : count;
        m.width = std::max(m.width, static_cast<float>(widest) * charWidth);
        m.lineCount += lines;
        start = end + 1;
    }
    m.height = static_cast<float>(m.lineCount) * lineHeight;
    return m;
}

}  // namespace engine::ui
