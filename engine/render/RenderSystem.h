#pragma once
// The scene's drawing: owns the window (or off-screen surface) and its renderer, the picture
// generator, the registered world renderers and cameras, and the overlay drawers the UI toolkit
// hooks in. Each frame, in the render stage, it clears to the main camera's background (the
// letterbox bars too), draws
// the world renderers in sorting order through the main camera, then the overlays in their
// order on the 1080×1920 reference canvas, takes a requested screenshot, and presents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;
struct CameraProjection;
class RenderComponent;
class Scene;

class RenderSystem : public SceneSystem {
public:
    /// Draws into `window` (or headless when null); registers the renderers and cameras already
    /// enabled in `scene`. Throws std::runtime_error("the render system has no renderer") only
    /// when not even an off-screen renderer can be made.
    RenderSystem(Scene& scene, std::unique_ptr<Window> window);
    /// Makes its own window; when that fails (no display) it says so in the log and draws
    /// headless at the same size instead.
    explicit RenderSystem(Scene& scene, const WindowSettings& settings = HeadlessWindow());
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Window& GetWindow() { return *window; }
    Renderer& GetRenderer() { return window->GetRenderer(); }
    PictureGenerator& Pictures() { return pictures; }
    /// Size of the game's area in pixels (the screen of cameras and pointers).
    Vec2 ScreenSize() const;

    Camera* MainCamera() const;

    /// Draws on top of the world, in increasing `order` (then in the order added), with the
    /// renderer's view set to the reference canvas. Returns an id for RemoveOverlay. The drawer
    /// must not add or remove overlays itself.
    using OverlayDrawer = std::function<void(Renderer&)>;
    int AddOverlay(int order, OverlayDrawer drawer);
    void RemoveOverlay(int id);

    /// World renderers on sorting layer `sortingLayer` and above leave the world pass and are
    /// drawn, through the main camera, as an overlay at `overlayOrder`: what must pass in front
    /// of some of the UI (and behind the rest). Calling it again moves that pass.
    void SetFrontLayer(int sortingLayer, int overlayOrder);

    /// Saves the frame whose FrameCount() is `frame` (0: the next frame drawn) as a PNG at
    /// `path`, with a log line saying where, or why not.
    void RequestScreenshot(std::string path, long frame = 0);
    bool ScreenshotPending() const { return !screenshotPath.empty(); }
    /// Result of the last screenshot: true when it was written.
    bool LastScreenshotOk() const { return lastScreenshotOk; }

    /// Colour behind everything when there is no camera.
    void SetFallbackBackground(engine::Color color) { fallbackBackground = color; }
    /// Skips SDL's present (the frame is still drawn and can be captured); for benchmarks.
    void SetPresentEnabled(bool enabled) { presentEnabled = enabled; }
    /// Off: the render stage draws nothing and presents nothing, and the game moves on the same.
    /// A loop that runs several frames per screen refresh draws only the last of them.
    void SetDrawingEnabled(bool enabled) { drawingEnabled = enabled; }

    void Render() override;
    long FramesRendered() const { return framesRendered; }
    /// Frames that reached the screen: with the renderer holding back unchanged frames
    /// (Renderer::SetHoldBackUnchangedFrames), a still screen renders frames but shows none.
    long FramesShown() const { return framesShown; }
    /// Whether the last frame's render stage sent a picture to the screen.
    bool LastFrameShown() const { return lastFrameShown; }
    std::size_t RegisteredCount() const;

    // Called by the components themselves.
    void Register(RenderComponent& component);
    void Unregister(RenderComponent& component);
    void MarkOrderDirty() { orderDirty = true; }
    void RegisterCamera(Camera& camera);
    void UnregisterCamera(Camera& camera);

private:
    struct Overlay {
        int id;
        int order;
        OverlayDrawer drawer;
    };
    void AdoptExisting();
    void SortIfNeeded();
    /// Draws the sorted renderers whose layer is in [fromLayer, toLayer).
    void DrawWorld(const CameraProjection& projection, int fromLayer, int toLayer);

    Scene& scene;
    std::unique_ptr<Window> window;
    PictureGenerator pictures;
    std::vector<RenderComponent*> renderers;  // null slots are compacted before drawing
    std::vector<Camera*> cameras;
    std::vector<Overlay> overlays;
    std::uint64_t nextSequence = 1;
    int nextOverlayId = 1;
    int frontLayer = 0;
    int frontOverlayId = 0;
    bool orderDirty = false;
    bool hasHoles = false;
    bool presentEnabled = true;
    bool drawingEnabled = true;
    std::string screenshotPath;
    long screenshotFrame = 0;
    bool lastScreenshotOk = false;
    long framesRendered = 0;
    long framesShown = 0;
    bool lastFrameShown = false;
    engine::Color fallbackBackground = engine::Color::Black();
};

}  // namespace engine
