#pragma once
// Runs the UI of a scene. In the input stage of every frame it lays the canvases out, finds the
// topmost graphic under the primary pointer and dispatches presses, releases and clicks to the
// nearest pointer handler above it, and feeds keys and text to the focused input field. When
// drawing, it lays out again and draws every canvas after the world, in sorting order, each tree
// depth-first in sibling order, so later siblings cover earlier ones; hit tests read the same
// order backwards.
//
// Drawing goes through the render system's overlay stage when the scene has one; without it
// the UI still lays out, hits and records its draw list, which is what logic tests read.

#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Keycaps.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
class Component;
class GameObject;
class InputSystem;
class RenderSystem;
class Renderer;
class Scene;
class Transform;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class TextTable;

class UISystem : public SceneSystem {
public:
    explicit UISystem(Scene& scene);
    ~UISystem() override;

    /// Draws and measures text through `renderer` (not owned; null for none). Its content size
    /// becomes the screen size.
    void SetRenderer(Renderer* renderer);
    Renderer* GetRenderer() const { return renderer; }
    /// Screen size in pixels when there is no renderer.
    void SetScreenSize(Vec2 size) { screenSize = size; }
    Vec2 ScreenSize() const;
    /// The input read for pointer and keys; by default the scene's input system.
    void SetInput(InputSystem* input) { explicitInput = input; }

    /// Draws in the render system's overlay stage from now on (over the world, before the frame
    /// is presented) and measures text with its renderer. Done on the first frame by itself when
    /// the scene has a render system; call it to choose the overlay order.
    void AttachTo(RenderSystem& renderSystem, int overlayOrder = 0);
    bool Attached() const { return attached; }
    /// Draws the canvases sorted at `canvasOrder` and above in a second overlay of
    /// `renderSystem`, at `overlayOrder` (attaching first when needed), so that an overlay
    /// between the two passes over the lower canvases and under the upper ones. Laying out and
    /// hit tests still see one UI.
    void SplitOverlay(RenderSystem& renderSystem, int canvasOrder, int overlayOrder);

    void PollInput() override;
    /// Without a render system: records the draw list (and draws when a renderer was given).
    void Render() override;
    /// Lays out, records the draw list and sends it to the renderer (if any).
    void DrawOverlay();

    /// Lays every canvas out now: fits root canvases to the screen, moves elements after their
    /// parents' rectangles and runs the layout groups, from the roots down.
    void ForceUpdateCanvases();

    /// Whether a raycast-target graphic of an active canvas lies under the primary pointer.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(Vec2 screenPoint) const;
    /// Raycast targets under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;

    /// Canvases announce themselves when enabled and leave when disabled.
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

    InputField* FocusedField() const;
    /// Moves the keyboard focus (null clears it) and turns text entry on or off to match.
    void SetFocus(InputField* field);

    /// The language every label is shown in (null: the game's own English). Shared, so a
    /// language can be swapped while labels still point at the old table within a frame.
    void SetTextTable(std::shared_ptr<const TextTable> table);
    const TextTable* GetTextTable() const { return textTable.get(); }
    /// Changes with every SetTextTable, so labels know to translate again.
    unsigned TextGeneration() const { return textGeneration; }

    /// The focus that keys and pads move between buttons.
    FocusNavigator& Focus() { return navigator; }
    const FocusNavigator& Focus() const { return navigator; }
    /// The key and pad prompts laid out at the last input poll.
    const std::vector<Keycaps::Cap>& PromptCaps() const { return caps; }
    /// Interactable buttons that nothing covers at their centre, in drawing order.
    std::vector<FocusTarget> ReachableButtons() const;

    /// What the last layout-and-draw recorded.
    const UIDrawList& DrawList() const { return drawList; }
    /// Lays out and records the draw list without drawing.
    const UIDrawList& BuildDrawList();

    /// Text size in the units of `view` (local → screen); estimated when there is no renderer.
    TextMetrics MeasureText(std::string_view text, const TextStyle& style, const Affine2& view);
    /// A font-free guess: 0.55 em per character, 1.2 em per line, wrapping by characters.
    static TextMetrics EstimateText(std::string_view text, const TextStyle& style);
    /// Map from a UI element's local space to screen pixels.
    static Affine2 LocalToScreen(const Transform& transform);

private:
    struct Entry {
        Graphic* graphic = nullptr;
        InputField* caretOf = nullptr;
        bool blocksRaycasts = true;
    };
    struct GroupEffect {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    std::vector<Canvas*> Layers() const;
    /// Every drawn element in drawing order; call inside a pass. Returns the index of the
    /// first entry from a canvas sorted at `splitOrder` or above (the size when none).
    std::size_t Collect(std::vector<Entry>& out, int splitOrder = INT_MAX) const;
    void CollectFrom(GameObject& object, const Canvas& layer, GroupEffect effect,
                     std::vector<Entry>& out) const;
    void LayoutPass();
    void LayoutFrom(GameObject& object);
    static std::vector<Graphic*> Hits(const std::vector<Entry>& entries, Vec2 point);
    PointerHandler* HandlerFor(Graphic* hit, Component** owner) const;
    InputSystem* Input() const;
    void DispatchPointer(InputSystem& input, Graphic* hit);
    /// Call inside a pass, with `entries` collected.
    void CollectReachable(std::vector<FocusTarget>& out) const;
    bool NavigationWanted(const InputSystem& input) const;
    /// Sends the draw list's commands [begin, end) to the renderer.
    void Submit(std::size_t begin, std::size_t end);
    void AttachIfPossible();

    Scene& scene;
    Renderer* renderer = nullptr;
    InputSystem* explicitInput = nullptr;
    Vec2 screenSize{1080.0f, 1920.0f};
    bool attached = false;
    /// Expires with this system, so an overlay left behind in the render system does nothing.
    std::shared_ptr<char> alive = std::make_shared<char>();

    std::vector<Handle<Canvas>> canvases;
    std::vector<Entry> entries;
    Handle<Component> pressed;
    PointerEvent pressEvent;
    Handle<Component> focused;
    UIDrawList drawList;
    FocusNavigator navigator;
    Keycaps keycaps;
    std::vector<Keycaps::Cap> caps;
    std::shared_ptr<const TextTable> textTable;
    unsigned textGeneration = 0;
    std::vector<FocusTarget> reachable;
    int splitCanvasOrder = INT_MAX;
    int splitOverlayId = 0;
    RenderSystem* splitRenderSystem = nullptr;
    /// First command of the draw list that belongs to the upper overlay.
    std::size_t upperCommands = 0;
};

}  // namespace engine::ui
