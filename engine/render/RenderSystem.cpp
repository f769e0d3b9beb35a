/*
 * Draws a frame in a fixed order: the world through the main camera, the overlays, a requested
 * screenshot, then the present. Components and cameras are held as plain pointers that the system
 * does not own, so they must unregister before they die. SortIfNeeded prepares the renderer list
 * before DrawWorld walks it. A front layer splits the world in two: layers below it go in the
 * first pass, the rest in an overlay that calls DrawWorld again.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>

#include <fmt/core.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/RenderLog.h"

namespace engine {

namespace {
// The second attempt changes only the backend and keeps the other settings. The result is null
// when both attempts fail, or when a headless request fails at once; the constructor deals with
// that.
std::unique_ptr<Window> MakeWindow(const WindowSettings& settings) {
    std::string error;
    std::unique_ptr<Window> window = Window::Create(settings, &error);
    if (window) return window;
    if (settings.backend != RenderBackend::Headless) {
        render_detail::LogLine(fmt::format("no window ({}); drawing headless", error));
        WindowSettings headless = settings;
        headless.backend = RenderBackend::Headless;
        window = Window::Create(headless, &error);
    }
    if (!window) render_detail::LogLine(fmt::format("no renderer at all: {}", error));
    return window;
}
}  // namespace

RenderSystem::RenderSystem(Scene& scene, std::unique_ptr<Window> window)
    : scene(scene), window(std::move(window)) {
    // `this->` matters here: the parameter of the same name has already been moved from.
    if (!this->window) this->window = MakeWindow(HeadlessWindow());
    if (!this->window) throw std::runtime_error("the render system has no renderer");
    AdoptExisting();
}

RenderSystem::RenderSystem(Scene& scene, const WindowSettings& settings)
    : RenderSystem(scene, MakeWindow(settings)) {}

// The scene disables (and so unregisters) every component before it destroys its systems.
RenderSystem::~RenderSystem() = default;

void RenderSystem::AdoptExisting() {
    // Register and RegisterCamera both ignore a repeat, so a component found here is not listed
    // twice if it registers again.
    for (RenderComponent* r : scene.FindObjectsOfType<RenderComponent>()) {
        if (r->IsActiveAndEnabled() && r->IsAwake()) Register(*r);
    }
    for (Camera* c : scene.FindObjectsOfType<Camera>()) {
        if (c->IsActiveAndEnabled() && c->IsAwake()) RegisterCamera(*c);
    }
}

Vec2 RenderSystem::ScreenSize() const {
    return window->GetRenderer().ScreenSize();
}

// An active camera with the tag wins wherever it stands in the list; otherwise the active one
// registered earliest is used. Null when no camera is active.
Camera* RenderSystem::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : cameras) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int RenderSystem::AddOverlay(int order, OverlayDrawer drawer) {
    int id = nextOverlayId++;
    Overlay overlay{id, order, std::move(drawer)};
    // upper_bound lands after equal orders, which keeps them in the order added: a new 10 among 0,
    // 10, 10, 20 goes just before the 20.
    auto at = std::upper_bound(overlays.begin(), overlays.end(), order,
                               [](int o, const Overlay& e) { return o < e.order; });
    overlays.insert(at, std::move(overlay));
    return id;
}

void RenderSystem::SetFrontLayer(int sortingLayer, int overlayOrder) {
    // Overlay ids start at 1, so 0 means no front pass yet. Removing the old one keeps a single
    // front pass.
    if (frontOverlayId != 0) RemoveOverlay(frontOverlayId);
    frontLayer = sortingLayer;
    // The camera and the layer are looked up when the overlay runs, so it follows a change of main
    // camera.
    frontOverlayId = AddOverlay(overlayOrder, [this](Renderer&) {
        if (Camera* camera = MainCamera()) DrawWorld(camera->Projection(), frontLayer, INT_MAX);
    });
}

void RenderSystem::DrawWorld(const CameraProjection& projection, int fromLayer, int toLayer) {
    Renderer& renderer = window->GetRenderer();
    Affine2 worldView = projection.WorldToScreenMap();
    RenderContext context{renderer, projection, projection.WorldRect(), pictures};
    // The renderer refuses a backdrop once anything else is drawn, so only the first pass's
    // leading marked renderers can open it.
    bool inBackdrop = false;
    bool leading = true;
    for (RenderComponent* r : renderers) {
        // A slot turns null when a component unregisters during the pass.
        if (!r || !r->IsActiveAndEnabled()) continue;
        if (r->sortingLayer < fromLayer || r->sortingLayer >= toLayer) continue;
        // For backdrop, backdrop, sprite, backdrop, the first two share one backdrop, the sprite
        // closes it, and the last draws as usual because `leading` is now false.
        if (leading && r->IsBackdrop() && !inBackdrop) {
            renderer.BeginBackdrop();
            inBackdrop = true;
        } else if (!r->IsBackdrop()) {
            leading = false;
            if (inBackdrop) renderer.EndBackdrop();
            inBackdrop = false;
        }
        // Set again for each component, so a view changed by one Draw does not carry over to the
        // next.
        renderer.SetView(worldView);
        r->Draw(context);
    }
    // Closes a backdrop that no unmarked renderer followed.
    if (inBackdrop) renderer.EndBackdrop();
}

void RenderSystem::RemoveOverlay(int id) {
    overlays.erase(std::remove_if(overlays.begin(), overlays.end(),
                                  [id](const Overlay& o) { return o.id == id; }),
                   overlays.end());
}

void RenderSystem::RequestScreenshot(std::string path, long frame) {
    screenshotPath = std::move(path);
    screenshotFrame = frame;
}

std::size_t RenderSystem::RegisteredCount() const {
    return static_cast<std::size_t>(
        std::count_if(renderers.begin(), renderers.end(), [](auto* r) { return r != nullptr; }));
}

void RenderSystem::Register(RenderComponent& component) {
    if (component.system == this) return;
    component.system = this;
    // Given once and kept, so a component that is disabled and enabled again returns to its old
    // place among equals. 0 means never registered.
    if (component.sequence == 0) component.sequence = nextSequence++;
    renderers.push_back(&component);
    orderDirty = true;
}

// Leaves a null slot instead of erasing, so the positions of the others hold while DrawWorld is
// iterating. SortIfNeeded removes the slot later.
void RenderSystem::Unregister(RenderComponent& component) {
    if (component.system != this) return;
    component.system = nullptr;
    auto it = std::find(renderers.begin(), renderers.end(), &component);
    if (it != renderers.end()) {
        *it = nullptr;
        hasHoles = true;
    }
}

void RenderSystem::RegisterCamera(Camera& camera) {
    if (std::find(cameras.begin(), cameras.end(), &camera) == cameras.end())
        cameras.push_back(&camera);
}

void RenderSystem::UnregisterCamera(Camera& camera) {
    cameras.erase(std::remove(cameras.begin(), cameras.end(), &camera), cameras.end());
}

void RenderSystem::SortIfNeeded() {
    // Holes go first because the comparison below dereferences every pointer. Removing them keeps
    // the remaining order, so it needs no sort by itself.
    if (hasHoles) {
        renderers.erase(std::remove(renderers.begin(), renderers.end(), nullptr), renderers.end());
        hasHoles = false;
    }
    if (!orderDirty) return;
    std::sort(renderers.begin(), renderers.end(),
              [](const RenderComponent* a, const RenderComponent* b) {
                  if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
                  if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
                  // The sequence settles ties, which std::sort alone would leave in no particular
                  // order.
                  return a->sequence < b->sequence;
              });
    orderDirty = false;
}

void RenderSystem::Render() {
    // Reset before the early return, so a frame skipped with drawing disabled does not report the
    // previous frame's result.
    lastFrameShown = false;
    if (!drawingEnabled) return;
    Renderer& renderer = window->GetRenderer();
    Camera* camera = MainCamera();
    CameraProjection projection;
    if (camera) {
        projection = camera->Projection();
    } else {
        Vec2 screen = ScreenSize();
        projection.screenWidth = screen.x;
        projection.screenHeight = screen.y;
        projection.background = fallbackBackground;
    }
    // The bars round the portrait field take its background, so the field meets the screen's edge.
    renderer.BeginFrame(projection.background, projection.background);

    SortIfNeeded();
    // The upper bound is exclusive: with a front layer of 5, this pass draws layers up to 4 and
    // the overlay draws 5 and above.
    if (camera) DrawWorld(projection, INT_MIN, frontOverlayId != 0 ? frontLayer : INT_MAX);

    Affine2 canvas = renderer.CanvasMap();
    for (Overlay& overlay : overlays) {
        renderer.SetView(canvas);
        // An overlay that throws a standard exception is logged, and the overlays after it, the
        // screenshot and the present still go ahead.
        try {
            overlay.drawer(renderer);
        } catch (const std::exception& e) {
            render_detail::LogLine(fmt::format("overlay {} failed: {}", overlay.id, e.what()));
        }
    }

    long frame = scene.Clock().FrameCount();
    // Compares with >= so that a request survives skipped frames: if 100 was asked for but not
    // drawn, the next drawn frame is saved instead.
    if (!screenshotPath.empty() && (screenshotFrame <= 0 || frame >= screenshotFrame)) {
        std::string error;
        lastScreenshotOk = renderer.SaveScreenshot(screenshotPath, &error);
        if (lastScreenshotOk) {
            render_detail::LogLine(
                fmt::format("screenshot of frame {} written to {}", frame, screenshotPath),
                LogSeverity::Debug);
        } else {
            render_detail::LogLine(fmt::format("screenshot failed: {}", error));
        }
        // Cleared after a failure too, so a path that cannot be written is not tried again every
        // frame.
        screenshotPath.clear();
    }
    if (presentEnabled) {
        lastFrameShown = renderer.Present();
    } else {
        renderer.Flush();
        // With presenting off, every drawn frame counts as shown.
        lastFrameShown = true;
    }
    ++framesRendered;
    if (lastFrameShown) ++framesShown;
}

}  // namespace engine
