#pragma once
// Module-private: the state behind Renderer — the SDL renderer, uploaded pictures with their
// reduced copies, the text engine, the open batch and the clip stack.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/BackdropBake.h"
#include "engine/render/FrameRecord.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextEngine.h"

namespace engine::render_detail {

inline SDL_Color ToSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

class RendererImpl {
public:
    /// Borrows `sdl`, which must outlive this object.
    explicit RendererImpl(SDL_Renderer* sdl);
    ~RendererImpl();

    /// A picture and its halved copies side by side in one texture, so draws of one picture
    /// at different sizes still share a batch. Each copy has a gutter of repeated edge pixels
    /// so filtering never reaches its neighbour.
    struct PictureTextures {
        std::weak_ptr<const PictureData> owner;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::vector<SDL_Rect> levels;  // full size first
        /// Picture uv → texture uv inside `level`.
        Vec2 Map(int level, Vec2 uv) const {
            const SDL_Rect& r = levels[static_cast<std::size_t>(level)];
            return {(static_cast<float>(r.x) + uv.x * static_cast<float>(r.w)) /
                        static_cast<float>(width),
                    (static_cast<float>(r.y) + uv.y * static_cast<float>(r.h)) /
                        static_cast<float>(height)};
        }
    };

    void UpdateOutput();
    void SetView(const Affine2& v);
    void Flush();
    void SetClip(const SDL_Rect& rect);
    /// Whether a picture was uploaded or a text run rasterised since those counts.
    bool TexturesChangedSince(std::uint64_t uploadsBefore, std::uint64_t runsBefore) const;
    /// Sends the frame held back so far, when holding back; the target then holds it.
    void SendPending();
    PictureTextures* Textures(const Picture& picture);
    /// The copy whose texel density is nearest to one texel per output pixel, for a draw that
    /// would use `texelsPerPixel` texels of the full-size picture per pixel.
    static int LevelFor(const PictureTextures& t, float texelsPerPixel);
    /// Starts or continues a batch for this texture and blend mode.
    void Use(SDL_Texture* texture, BlendMode blend);
    /// Appends triangles (output pixels, indices into `v`) to the open batch, cutting those
    /// that reach far beyond the target down to a band around it.
    void AppendTriangles(const SDL_Vertex* v, int vertexCount, const int* idx, int indexCount);
    /// Corners in output pixels (bottom-left, bottom-right, top-right, top-left).
    void EmitQuad(SDL_Texture* texture, BlendMode blend, const Vec2 corners[4], float u0, float v0,
                  float u1, float v1, SDL_Color color);
    /// Software renderer only: a textured quad through SDL's filtered blits and smoothing
    /// rotation; its triangle drawing samples the nearest texel, a texel off. False when the
    /// quad has to be drawn as triangles (sheared, or rotated with smoothRotation off).
    bool CopyQuad(SDL_Texture* texture, BlendMode blend, const Vec2 corners[4], float u0, float v0,
                  float u1, float v1, SDL_Color color);
    bool Visible(const Vec2* points, std::size_t count) const;
    void DrawPicture(const Picture& picture, const SpriteDraw& draw);
    /// Ends an open backdrop: anything but a backdrop picture is drawn in front of it.
    void CloseBackdrop() {
        if (backdrop.Recording()) backdrop.Close(*this);
    }
    void DrawText(std::string_view text, Vec2 position, const TextStyle& style, float rotation);
    void SweepTextures();

    SDL_Renderer* sdl;
    std::string backend;
    bool software = false;
    bool smoothRotation = true;
    int maxTextureSide = 4096;
    float contentAspect = 9.0f / 16.0f;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_Rect content{0, 0, 0, 0};
    Affine2 view;
    Affine2 full;  // view units → output pixels
    std::vector<SDL_Rect> clipStack;
    TextEngine text;
    std::unordered_map<std::uint64_t, PictureTextures> textures;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Alpha;
    RenderStats stats;
    BackdropBake backdrop;
    Color frameClear;
    bool drewThisFrame = false;
    std::uint64_t frame = 0;
    std::vector<Vertex> scratchVertices;
    std::vector<SDL_Vertex> scratchSdl;
    std::vector<int> scratchIndexInts;
    std::vector<std::uint32_t> scratchIndices;

    // Frames held back until Present, which sends one only when it differs from the last shown.
    bool holdBackUnchanged = false;
    bool holdingBack = false;  // this frame's work goes to `pending`
    bool pendingSent = false;  // a read of the target sent it early
    FrameRecord pending;
    FrameRecord shown;
    std::uint64_t uploads = 0;  // pictures uploaded, ever
    std::uint64_t uploadsShown = 0;  // ... when the frame on screen was sent
    std::uint64_t runsShown = 0;  // text runs rasterised then
};

}  // namespace engine::render_detail
