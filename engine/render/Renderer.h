#pragma once
// The drawing facade over an SDL renderer. A frame is BeginFrame, draw calls, Present. Draw
// calls are given in the current view: an affine map from the caller's units (world units, the
// 1080×1920 reference canvas, or screen pixels) to the screen. Every space has its origin at
// the bottom left and y up. Consecutive draws with the same picture and blend mode are batched
// into one SDL geometry call, so the order of calls is always the order on screen.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Stroke.h"
#include "engine/render/TextStyle.h"

namespace engine {

struct SpriteDraw {
    /// Where the pivot lands, in view units.
    Vec2 position;
    Vec2 size{1.0f, 1.0f};
    /// Share of the size: (0, 0) bottom left, (0.5, 0.5) centre.
    Vec2 pivot{0.5f, 0.5f};
    /// Degrees, counter-clockwise.
    float rotation = 0.0f;
    engine::Color color = engine::Color::White();
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
    /// Part of the picture drawn, in [0, 1] with v = 0 at its top row.
    RectF uv{0.0f, 0.0f, 1.0f, 1.0f};
    bool operator==(const SpriteDraw&) const = default;
};

struct RenderStats {
    int batches = 0;  ///< SDL geometry calls
    int triangles = 0;
    int culled = 0;  ///< draws skipped for lying outside the screen
    int textRuns = 0;
};

namespace render_detail {
class RendererImpl;
}

class Renderer {
public:
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears the whole target to `barColor` and the content area to `clearColor`, and resets
    /// the view to screen pixels and the frame's statistics.
    void BeginFrame(engine::Color clearColor, engine::Color barColor = engine::Color::Black());
    /// Sends every queued draw to SDL; capture and present do this themselves.
    void Flush();
    /// Flushes and waits until the target holds every draw so far (reads a pixel back), so a
    /// benchmark times the GPU's work too.
    void Finish();
    /// Shows the frame; false when it was held back as the same as the one on screen.
    bool Present();
    /// On: each frame is held back until Present, which sends it to SDL only when it differs
    /// from the last one shown (or a texture changed), so a still screen costs no drawing. For
    /// a target that keeps showing its last picture (a page's canvas); a desktop window paced
    /// by its presents keeps this off.
    void SetHoldBackUnchangedFrames(bool hold);

    /// Name of the SDL backend ("software", "opengl", ...).
    const std::string& BackendName() const;
    bool IsSoftware() const;
    int OutputWidth() const;
    int OutputHeight() const;
    /// The game's area in output pixels (top-left origin), letterboxed to the content aspect.
    RectF ContentRect() const;
    /// Size of the content area in pixels: the "screen" of cameras and pointers.
    Vec2 ScreenSize() const;
    /// Width / height of the content area when letterboxing; 0 fills the whole output.
    void SetContentAspect(float aspect);
    float ContentAspect() const;

    /// Map from the units of the following draw calls to screen pixels (bottom-left origin).
    void SetView(const Affine2& viewToScreen);
    const Affine2& View() const;
    /// Screen pixels themselves.
    void SetScreenView() { SetView(Affine2{}); }
    /// A canvas of `reference` units stretched over the content area (1080×1920 by default).
    Affine2 CanvasMap(Vec2 reference = {1080.0f, 1920.0f}) const;

    /// Restricts drawing to `viewRect` (intersected with any outer clip) until the matching pop.
    void PushClipRect(const RectF& viewRect);
    void PopClipRect();

    void DrawPicture(const Picture& picture, const SpriteDraw& draw);

    /// Opens the frame's backdrop, before anything else is drawn (ignored after that): the
    /// pictures drawn until EndBackdrop, or until any other kind of draw, clip or flush, lie
    /// behind everything over the clear colour. The software renderer bakes them into one
    /// opaque picture the size of the content and, while the same pictures are drawn at the
    /// same places in the same colours over the same clear colour and size, copies it 1:1
    /// instead of drawing them. Hardware renderers draw them as they come.
    void BeginBackdrop();
    void EndBackdrop();
    /// Backdrop bakes made, and backdrops drawn as a copy of one (bakes included).
    std::uint64_t BackdropBakes() const;
    std::uint64_t BackdropCopies() const;
    /// Quad with corners in view units, in the order bottom-left, bottom-right, top-right,
    /// top-left; a null picture fills it with the colour.
    void DrawQuad(const Picture* picture, const Vec2 corners[4], engine::Color color,
                  BlendMode blend = BlendMode::Alpha);
    void FillRect(const RectF& rect, engine::Color color, BlendMode blend = BlendMode::Alpha);
    /// Triangles in view units; indices refer to `vertices`. A null picture uses vertex colours
    /// only. Indices out of range make the call draw nothing.
    void DrawTriangles(const Picture* picture, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, BlendMode blend = BlendMode::Alpha);
    /// A wide polyline with anti-aliased edges; widths in view units.
    void DrawPolyline(std::span<const Vec2> points, const StrokeStyle& style);

    /// Text placed by its alignment around `position`, rotated by `rotation` degrees (counter-
    /// clockwise) about it. Glyphs are rasterised at the size they appear on screen.
    void DrawText(std::string_view text, Vec2 position, const TextStyle& style,
                  float rotation = 0.0f);
    /// Size of the text as DrawText would lay it out in the current view.
    TextMetrics MeasureText(std::string_view text, const TextStyle& style);
    /// Font file for a style (regular and bold are DejaVu Sans by default).
    void SetFontFile(FontStyle style, std::string path);

    /// The content area as drawn so far this frame (call before Present); with `wholeOutput`
    /// the whole target including the letterbox bars.
    Image CaptureFrame(bool wholeOutput = false);
    /// Writes CaptureFrame() as a PNG; false with the reason in `error` when it cannot.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    /// Software renderer: rotated pictures and labels are filtered (SDL's smoothing rotation)
    /// when on, or drawn as nearest-sampled triangles, faster but with rougher edges, when off.
    /// On by default; the hardware renderers always filter.
    void SetSmoothRotation(bool smooth);
    bool SmoothRotation() const;

    const RenderStats& Stats() const;
    /// Pictures currently uploaded, text runs cached.
    std::size_t TextureCount() const;
    std::size_t CachedTextRuns() const;

private:
    friend class Window;
    explicit Renderer(std::unique_ptr<render_detail::RendererImpl> impl);
    std::unique_ptr<render_detail::RendererImpl> impl;
};

}  // namespace engine
