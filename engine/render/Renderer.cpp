/*
 * Drawing calls are turned into output pixels here and handed to SDL in batches. The view map and
 * a vertical flip combine into one map, `full`, which places every quad, triangle and text run.
 * Triangles that share a texture and blend mode collect in one vertex and index list until
 * something else forces a flush. A flush goes straight to SDL, or into a record when the frame is
 * held back; Present then compares that record with the one on screen. Pictures become textures on
 * first use, stored with smaller copies of themselves, and the software renderer gets quads as
 * blits where possible.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fmt/core.h>

#include "engine/render/ImageFile.h"
#include "engine/render/RenderLog.h"
#include "engine/render/RendererImpl.h"

namespace engine {

namespace render_detail {

namespace {

// The return after the switch covers a value outside the four enumerators, which then blends as
// Alpha.
SDL_BlendMode ToSdl(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// Gives a zero-size rectangle at the corner of `a` when the two do not meet, so the result is
// defined in every case.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) return {a.x, a.y, 0, 0};
    return r;
}

// Packs alpha into the top byte, as SDL_PIXELFORMAT_ARGB8888 expects of a 32-bit value: r 255, g
// 128, b 0, a 255 becomes 0xFFFF8000.
std::uint32_t ToArgb(Rgba8 p) {
    return (static_cast<std::uint32_t>(p.a) << 24) | (static_cast<std::uint32_t>(p.r) << 16) |
           (static_cast<std::uint32_t>(p.g) << 8) | p.b;
}

// `argb` must hold width × height pixels, row by row from the top. The caller owns the texture; on
// null the reason is still in SDL_GetError.
SDL_Texture* Upload(SDL_Renderer* sdl, const std::vector<std::uint32_t>& argb, int width,
                    int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    // The pitch is in bytes, four to a pixel.
    SDL_UpdateTexture(texture, nullptr, argb.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

/// Text pixel sizes above 24 snap to steps of about 3 %, so a label whose scale is being
/// animated reuses a few rasterisations and is stretched by at most 1.5 % between them.
int SnapPixelSize(float pixels) {
    // Small text is rounded to whole pixels only, and to at least 1, since a coarser step would
    // show there.
    if (pixels <= 24.0f) return std::max(1, static_cast<int>(std::lround(pixels)));
    // The step grows with the size: 100 pixels gives 3.125, so step 3, and 100 / 3 rounds to 33
    // steps, which makes 99. Callers stretch the result by 100 / 99 to get back to the wanted
    // size.
    int step = std::max(1, static_cast<int>(std::lround(pixels / 32.0f)));
    return std::max(1, static_cast<int>(std::lround(pixels / step)) * step);
}

// Larger text is rasterised near this size and stretched. The cap applies before snapping, which
// can round up past it: 600 has step 19 and becomes 608.
constexpr int kMaxTextPixels = 600;
constexpr float kMaxRotatedCopy = 4096.0f;
// Margin in output pixels that triangles may reach beyond the target. Cuts made at its edge lie
// off screen, so they cannot be seen.
constexpr float kGuardBand = 256.0f;

}  // namespace

// If SDL gives no information, the backend name and the other fields keep their initial values. A
// reported texture width of 0 means no stated limit, and 16384 is used in its place. UpdateOutput
// runs last so that `content` and `full` are set before the first frame.
RendererImpl::RendererImpl(SDL_Renderer* sdl) : sdl(sdl), text(sdl) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl, &info) == 0) {
        backend = info.name ? info.name : "";
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || backend == "software";
        if (info.max_texture_width > 0)
            maxTextureSide = std::min(info.max_texture_width, info.max_texture_height);
        else
            maxTextureSide = 16384;
    }
    UpdateOutput();
}

// Must run while the SDL renderer still exists, because destroying a texture needs it. Triangles
// still in the batch are dropped, not drawn.
RendererImpl::~RendererImpl() {
    backdrop.Release();
    vertices.clear();
    indices.clear();
    for (auto& [id, t] : textures) {
        if (t.texture) SDL_DestroyTexture(t.texture);
    }
}

// Fits the content area into the output, centred, with bars on two sides if the shapes differ. For
// an output of 1920 × 1200 and an aspect of 16:9, the content is 1080 rows high and starts at row
// 60. An aspect of 0 fills the whole output.
void RendererImpl::UpdateOutput() {
    SDL_GetRendererOutputSize(sdl, &outputWidth, &outputHeight);
    content = {0, 0, outputWidth, outputHeight};
    if (contentAspect > 0.0f && outputWidth > 0 && outputHeight > 0) {
        float outAspect = static_cast<float>(outputWidth) / static_cast<float>(outputHeight);
        if (outAspect > contentAspect) {
            content.w = std::max(1, static_cast<int>(std::lround(outputHeight * contentAspect)));
            content.x = (outputWidth - content.w) / 2;
        } else if (outAspect < contentAspect) {
            content.h = std::max(1, static_cast<int>(std::lround(outputWidth / contentAspect)));
            content.y = (outputHeight - content.h) / 2;
        }
    }
    // `full` contains the position and height of `content`, so it has to be rebuilt after they
    // change.
    SetView(view);
}

// SDL counts rows downwards, so the view's result is flipped inside the content area. With content
// starting at row 60 and 1080 high, y = 0 lands on row 1140 and y = 1080 on row 60. Changing the
// view needs no flush, since batched vertices are already in output pixels.
void RendererImpl::SetView(const Affine2& v) {
    view = v;
    Affine2 screenToOutput{1.0f,
                           0.0f,
                           0.0f,
                           -1.0f,
                           static_cast<float>(content.x),
                           static_cast<float>(content.y + content.h)};
    full = screenToOutput * view;
}

// Ends the current batch. Everything that must come after the batched triangles, such as a clip
// change or a blit, calls this first to keep the drawing order. The counters grow whether the
// batch goes to SDL or into the record.
void RendererImpl::Flush() {
    CloseBackdrop();
    if (indices.empty()) {
        vertices.clear();
        return;
    }
    SDL_BlendMode mode = ToSdl(batchBlend);
    if (holdingBack) {
        pending.AddGeometry(batchTexture, mode, vertices, indices);
    } else {
        FrameRecord::SubmitGeometry(sdl, batchTexture, mode, vertices.data(),
                                    static_cast<int>(vertices.size()), indices.data(),
                                    static_cast<int>(indices.size()));
    }
    ++stats.batches;
    stats.triangles += static_cast<int>(indices.size() / 3);
    vertices.clear();
    indices.clear();
}

// Makes `texture` and `blend` the state of the batch; call it before adding vertices. The flush
// has to come before the two assignments, because it draws the old triangles with the old state.
// The size is tested before the new vertices arrive, so one large draw can still pass 60000.
void RendererImpl::Use(SDL_Texture* texture, BlendMode blend) {
    if (texture != batchTexture || blend != batchBlend || vertices.size() > 60000) {
        Flush();
        batchTexture = texture;
        batchBlend = blend;
    }
}

// Triangles batched so far belong to the old clip, so they are flushed before the new one takes
// effect.
void RendererImpl::SetClip(const SDL_Rect& rect) {
    Flush();
    if (holdingBack) {
        pending.AddClip(rect);
    } else {
        SDL_RenderSetClipRect(sdl, &rect);
    }
}

bool RendererImpl::TexturesChangedSince(std::uint64_t uploadsBefore, std::uint64_t runsBefore) const {
    return uploads != uploadsBefore || text.RunMisses() != runsBefore;
}

// Hands a held-back frame to SDL, once per frame at most. Flush still writes to `pending` here,
// which puts the last batch into the record before it is submitted.
void RendererImpl::SendPending() {
    if (!holdingBack || pendingSent) return;
    Flush();
    pending.Submit(sdl);
    pendingSent = true;
}

// Finds or builds the texture of a picture; null for an empty picture or a failed upload. A
// failure is stored as an entry without a texture, so later calls return null at once and do not
// try again.
RendererImpl::PictureTextures* RendererImpl::Textures(const Picture& picture) {
    if (picture.Empty()) return nullptr;
    auto it = textures.find(picture.Id());
    if (it != textures.end()) return it->second.texture ? &it->second : nullptr;
    PictureTextures made;
    // The entry only watches the picture's data and does not keep it alive; SweepTextures uses
    // this to find entries whose picture is gone.
    made.owner = picture.Data();

    // The picture's own pixels are read in place: an upload holds no copy of them but the atlas.
    const Image* full = &picture.GetImage();
    Image reduced;
    // A picture beyond the texture limit is halved until it fits. Texture coordinates run from 0
    // to 1, so callers do not notice the smaller size.
    while (full->Width() > maxTextureSide || full->Height() > maxTextureSide) {
        reduced = full->Downsampled();
        full = &reduced;
    }
    std::vector<const Image*> levels{full};
    std::vector<Image> halved;
    // `levels` holds pointers into this vector, so it must not reallocate. At most 11 copies are
    // added, since `levels` stops at 12 with the full size included.
    halved.reserve(12);
    while (std::max(levels.back()->Width(), levels.back()->Height()) > 8 && levels.size() < 12) {
        halved.push_back(levels.back()->Downsampled());
        levels.push_back(&halved.back());
    }
    // Full size on the left, the halved copies in a column on its right.
    constexpr int gutter = 2;
    // For a 64 × 32 picture the column starts at x = 68. The copies of 32 × 16, 16 × 8 and 8 × 4
    // sit at y = 0, 20 and 32, and the texture becomes 102 × 38.
    int column = full->Width() + 2 * gutter;
    int width = full->Width(), height = full->Height();
    made.levels.push_back({0, 0, full->Width(), full->Height()});
    int y = 0;
    for (std::size_t i = 1; i < levels.size(); ++i) {
        made.levels.push_back({column, y, levels[i]->Width(), levels[i]->Height()});
        width = std::max(width, column + levels[i]->Width() + gutter);
        height = std::max(height, y + levels[i]->Height() + gutter);
        y += levels[i]->Height() + 2 * gutter;
    }
    // When the column of copies would break the texture limit, only the full size is kept, and
    // LevelFor then has just level 0 to give.
    if (width > maxTextureSide || height > maxTextureSide) {
        levels.resize(1);
        made.levels.resize(1);
        width = full->Width();
        height = full->Height();
    }
    std::vector<std::uint32_t> atlas(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const SDL_Rect& r = made.levels[i];
        const Image& level = *levels[i];
        // Each level is written with a border of `gutter` pixels that repeats its edge, through
        // the clamps on the source row and column. Linear filtering at an edge would otherwise mix
        // in empty pixels or a neighbouring level.
        for (int ty = std::max(r.y - gutter, 0); ty < std::min(r.y + r.h + gutter, height); ++ty) {
            int sy = std::clamp(ty - r.y, 0, r.h - 1);
            std::uint32_t* row = atlas.data() + static_cast<std::size_t>(ty) * width;
            for (int tx = std::max(r.x - gutter, 0); tx < std::min(r.x + r.w + gutter, width);
                 ++tx) {
                row[tx] = ToArgb(level.Row(sy)[std::clamp(tx - r.x, 0, r.w - 1)]);
            }
        }
    }
    // From here on `levels` and `full` may point at freed images and must not be read; the atlas
    // has all the pixels.
    halved.clear();
    reduced = Image();
    // The texture holds the pixels now; a picture that can draw them again lets its copy go.
    picture.DropPixels();
    made.texture = Upload(sdl, atlas, width, height);
    ++uploads;
    made.width = width;
    made.height = height;
    if (!made.texture) {
        LogOnce(
            fmt::format("upload:{}", picture.Id()),
            fmt::format("picture \"{}\" cannot be uploaded: {}", picture.Name(), SDL_GetError()));
    }
    auto& slot = textures[picture.Id()] = std::move(made);
    return slot.texture ? &slot : nullptr;
}

// Five texels per pixel go to 2.5 and then 1.25, which gives level 2. The limit is the square root
// of 2, halfway between 1 and 2 in log scale. Enlarged pictures have less than one texel per pixel
// and stay at level 0.
int RendererImpl::LevelFor(const PictureTextures& t, float texelsPerPixel) {
    int level = 0;
    int last = static_cast<int>(t.levels.size()) - 1;
    // Each level halves the texels; pick the one nearest to a texel per pixel (in log scale),
    // which is what keeps nearest sampling of the software renderer free of noise.
    while (level < last && texelsPerPixel > 1.4142f) {
        texelsPerPixel *= 0.5f;
        ++level;
    }
    return level;
}

// Call it only with an empty batch, as BeginFrame does after its flush, since batched triangles
// may still refer to a texture destroyed here.
void RendererImpl::SweepTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Tests the bounding box of the points, in output pixels, against the current clip. False means
// nothing can show; true may still be returned for a turned quad whose box alone touches the clip.
// `count` must be at least 1.
bool RendererImpl::Visible(const Vec2* points, std::size_t count) const {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (std::size_t i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    const SDL_Rect& clip = clipStack.empty() ? content : clipStack.back();
    return maxX >= static_cast<float>(clip.x) && minX <= static_cast<float>(clip.x + clip.w) &&
           maxY >= static_cast<float>(clip.y) && minY <= static_cast<float>(clip.y + clip.h);
}

// Draws a textured quad as one SDL blit. Each false return comes before anything is flushed or
// drawn, so the caller can go on with triangles. The corners run bottom left, bottom right, top
// right, top left as seen in the picture.
bool RendererImpl::CopyQuad(SDL_Texture* texture, BlendMode blend, const Vec2 c[4], float u0,
                            float v0, float u1, float v1, SDL_Color color) {
    Vec2 ax = c[2] - c[3];  // along the picture's rows
    Vec2 ay = c[0] - c[3];  // down its columns
    float w = ax.Length(), h = ay.Length();
    if (w < 1e-3f || h < 1e-3f) return false;
    float angle = std::atan2(ax.y, ax.x) * kRadToDeg;
    // Angles within 0.05 degrees of a quarter turn are snapped to it, so rounding in the maps does
    // not cause a needless free rotation. Other angles are taken only with smooth rotation on.
    float nearest = std::round(angle / 90.0f) * 90.0f;
    bool axisAligned = std::fabs(angle - nearest) < 0.05f;
    if (!axisAligned && !smoothRotation) return false;
    if (axisAligned) angle = nearest;
    float cross = ax.x * ay.y - ax.y * ay.x;
    if (std::fabs(Vec2::Dot(ax, ay)) > 1e-3f * w * h) return false;  // sheared
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    int flip = SDL_FLIP_NONE;
    // A blit needs a source rectangle with positive size, so reversed texture coordinates are put
    // in order and expressed as flip flags.
    if (u0 > u1) {
        std::swap(u0, u1);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (v0 > v1) {
        std::swap(v0, v1);
        flip |= SDL_FLIP_VERTICAL;
    }
    // With y down, an unmirrored quad has a positive cross product. A quad mirrored left to right
    // has its row axis at 180 degrees, and that turn plus a vertical flip gives the mirror image.
    // The exclusive or cancels a vertical flip that is already set.
    if (cross < 0.0f) flip ^= SDL_FLIP_VERTICAL;  // mirrored by the view
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0,
                 0};
    src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(v1 * th)) - src.y);
    // `dst` is the rectangle before turning, built around the centre because a turn leaves that
    // point in place. A 100 × 50 quad turned by 90 degrees keeps a `dst` of 100 × 50.
    Vec2 centre = (c[0] + c[2]) * 0.5f;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    bool plain = flip == SDL_FLIP_NONE && std::fabs(angle) < 0.05f;
    // Rotating and flipping blits go through a temporary surface the size of the quad, and so
    // do scaled ones; a quad far larger than the output is drawn as triangles instead, which
    // clip to the screen.
    if (!plain && (w > kMaxRotatedCopy || h > kMaxRotatedCopy)) return false;
    if (plain && outputWidth > 0 && outputHeight > 0 &&
        (w > 2.0f * static_cast<float>(outputWidth) || h > 2.0f * static_cast<float>(outputHeight)))
        return false;
    // The blit bypasses the batch, so triangles drawn earlier must go out first or they would
    // cover it.
    Flush();
    if (plain) angle = 0.0f;
    if (holdingBack) {
        pending.AddCopy(texture, ToSdl(blend), src, dst, angle, static_cast<SDL_RendererFlip>(flip),
                        color);
    } else {
        FrameRecord::SubmitCopy(sdl, texture, ToSdl(blend), src, dst, angle,
                                static_cast<SDL_RendererFlip>(flip), color);
    }
    ++stats.batches;
    stats.triangles += 2;
    return true;
}

namespace {

// Colour and texture coordinates are interpolated with the position, so a cut edge shows the same
// picture content as before the cut.
SDL_Vertex Mix(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto channel = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {{a.position.x + (b.position.x - a.position.x) * t,
             a.position.y + (b.position.y - a.position.y) * t},
            {channel(a.color.r, b.color.r), channel(a.color.g, b.color.g),
             channel(a.color.b, b.color.b), channel(a.color.a, b.color.a)},
            {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
             a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

/// Keeps the part of a convex polygon where `side(v)` >= 0 (`side` is linear in position).
template <class Side>
void ClipPolygon(std::vector<SDL_Vertex>& polygon, Side side) {
    // Walks the edges, keeps the corners inside and adds a point where an edge crosses the border.
    // With the border at x = -256, an edge from -300 to 100 has da = -44 and db = 356, so t = 0.11
    // and the new point is at -256. The signs differ there, so the divisor is not zero.
    std::vector<SDL_Vertex> out;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const SDL_Vertex& a = polygon[i];
        const SDL_Vertex& b = polygon[(i + 1) % polygon.size()];
        float da = side(a), db = side(b);
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(Mix(a, b, da / (da - db)));
    }
    polygon.swap(out);
}

}  // namespace

// Adds triangles in output pixels to the current batch; the caller sets texture and blend through
// Use beforehand. `idx` counts from 0 within `v`.
void RendererImpl::AppendTriangles(const SDL_Vertex* v, int vertexCount, const int* idx,
                                   int indexCount) {
    CloseBackdrop();
    drewThisFrame = true;
    const float left = -kGuardBand, top = -kGuardBand;
    const float right = static_cast<float>(outputWidth) + kGuardBand;
    const float bottom = static_cast<float>(outputHeight) + kGuardBand;
    bool inside = true;
    for (int i = 0; i < vertexCount && inside; ++i) {
        inside = v[i].position.x >= left && v[i].position.x <= right && v[i].position.y >= top &&
                 v[i].position.y <= bottom;
    }
    // Indices are shifted by the vertices already there: with 8 in the batch, index 2 becomes 10.
    int base = static_cast<int>(vertices.size());
    if (inside) {
        vertices.insert(vertices.end(), v, v + vertexCount);
        for (int i = 0; i < indexCount; ++i) indices.push_back(base + idx[i]);
        return;
    }
    // SDL's software rasteriser overflows on coordinates far off the target (and anything is
    // wasted work there): cut such triangles to a band around it first.
    std::vector<SDL_Vertex> polygon;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        polygon = {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]};
        ClipPolygon(polygon, [&](const SDL_Vertex& p) { return p.position.x - left; });
        ClipPolygon(polygon, [&](const SDL_Vertex& p) { return right - p.position.x; });
        ClipPolygon(polygon, [&](const SDL_Vertex& p) { return p.position.y - top; });
        ClipPolygon(polygon, [&](const SDL_Vertex& p) { return bottom - p.position.y; });
        if (polygon.size() < 3) continue;
        int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), polygon.begin(), polygon.end());
        // The cut polygon is convex, so a fan from its first corner fills it: five corners give
        // the triangles 0-1-2, 0-2-3 and 0-3-4.
        for (int k = 1; k + 1 < static_cast<int>(polygon.size()); ++k)
            indices.insert(indices.end(), {first, first + k, first + k + 1});
    }
}

// The corners run bottom left, bottom right, top right, top left, and v0 belongs to the top pair.
// A quad with a corner that is infinite or not a number is dropped whole. The software renderer
// tries a blit first and falls back to triangles.
void RendererImpl::EmitQuad(SDL_Texture* texture, BlendMode blend, const Vec2 c[4], float u0,
                            float v0, float u1, float v1, SDL_Color color) {
    CloseBackdrop();
    drewThisFrame = true;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(c[i].x) || !std::isfinite(c[i].y)) return;
    }
    if (software && texture && CopyQuad(texture, blend, c, u0, v0, u1, v1, color)) return;
    Use(texture, blend);
    const SDL_Vertex quad[4] = {{{c[0].x, c[0].y}, color, {u0, v1}},
                                {{c[1].x, c[1].y}, color, {u1, v1}},
                                {{c[2].x, c[2].y}, color, {u1, v0}},
                                {{c[3].x, c[3].y}, color, {u0, v0}}};
    static constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    AppendTriangles(quad, 4, kQuadIndices, 6);
}

// Lays text out in whole raster pixels and stretches the result to the wanted size. From the view
// it takes the scale, the anchor point and the shadow offset; a turn in the view does not turn the
// glyphs, only `rotation` does.
void RendererImpl::DrawText(std::string_view str, Vec2 position, const TextStyle& style,
                            float rotation) {
    if (str.empty() || !(style.fontSize > 0.0f)) return;
    float viewScale = full.Scale();
    float wanted = style.fontSize * viewScale;
    // Text under one output pixel high is skipped; written this way round, the test also rejects a
    // size that is not a number.
    if (!(wanted >= 1.0f)) return;
    int pixelSize = SnapPixelSize(std::min(wanted, static_cast<float>(kMaxTextPixels)));
    // A font size of 20 at a view scale of 5 wants 100 pixels and is rasterised at 99, so `s` is
    // about 1.01. Lengths in the layout are raster pixels and need this factor to become output
    // pixels.
    float s = wanted / static_cast<float>(pixelSize);  // stretch of the rasterised glyphs

    LayoutRequest request;
    request.text = str;
    request.pixelSize = pixelSize;
    request.style = style.fontStyle;
    request.richText = style.richText;
    // The wrap width is converted to raster pixels: 200 units at scale 5 come to about 990. It
    // stays at 1 or more because 0 is what an unset width passes.
    request.maxWidth =
        style.maxWidth > 0.0f ? std::max(1, static_cast<int>(style.maxWidth * viewScale / s)) : 0;
    request.lineSpacing = style.lineSpacing;
    const TextLayout* layout = text.Layout(request);
    if (!layout || layout->runs.empty()) return;

    Vec2 anchor = full.Apply(position);
    float width = layout->width * s;
    float height = layout->height * s;
    // Offsets of the text block from the anchor, before turning. With y down, Top is 0 and the
    // block extends downwards from there.
    float left = style.horizontalAlign == HorizontalAlign::Left     ? 0.0f
                 : style.horizontalAlign == HorizontalAlign::Center ? -width * 0.5f
                                                                    : -width;
    float top = style.verticalAlign == VerticalAlign::Top      ? 0.0f
                : style.verticalAlign == VerticalAlign::Middle ? -height * 0.5f
                                                               : -height;
    float align = style.horizontalAlign == HorizontalAlign::Left     ? 0.0f
                  : style.horizontalAlign == HorizontalAlign::Center ? 0.5f
                                                                     : 1.0f;
    // Output pixels have y down, so a counter-clockwise turn on screen is a negative angle.
    float radians = -rotation * kDegToRad;
    float cs = std::cos(radians), sn = std::sin(radians);
    auto place = [&](float x, float y) {
        return Vec2{anchor.x + cs * x - sn * y, anchor.y + sn * x + cs * y};
    };
    int outline =
        style.outlineWidth > 0.0f
            ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * viewScale / s)))
            : 0;
    Vec2 shadowShift = full.ApplyVector(style.shadowOffset);
    float baseAlpha = style.color.a;

    // Pass 0 is the shadow, 1 the outline and 2 the fill. Each pass covers all runs before the
    // next begins, so the outline of one run cannot cover the fill of its neighbour.
    auto drawRuns = [&](int pass) {
        for (const LayoutRun& run : layout->runs) {
            const RunTexture* tex =
                text.Run(run.text, run.bold, pixelSize, pass == 1 ? outline : 0);
            if (!tex) continue;
            float lineShift = (layout->width - layout->lineWidths[run.line]) * align;
            float x = left + (lineShift + run.x) * s;
            float y = top + static_cast<float>(run.line * layout->lineHeight) * s;
            // The outline texture is placed further left and up by its own width, so that its
            // glyphs lie under those of the fill.
            if (pass == 1) {
                x -= static_cast<float>(outline) * s;
                y -= static_cast<float>(outline) * s;
            }
            float w = static_cast<float>(tex->width) * s;
            float h = static_cast<float>(tex->height) * s;
            Vec2 corners[4] = {place(x, y + h), place(x + w, y + h), place(x + w, y), place(x, y)};
            Color color;
            if (pass == 0) {
                color = style.shadowColor;
                color.a *= baseAlpha;
                for (Vec2& c : corners) c += shadowShift;
            } else if (pass == 1) {
                color = style.outlineColor;
                color.a *= baseAlpha;
            } else {
                // The alpha of the style's colour fades everything together. A run with its own
                // colour is multiplied by it, like shadow and outline, while `style.color` already
                // contains it.
                color = run.color ? run.color->WithAlpha(run.color->a * baseAlpha) : style.color;
            }
            if (color.a <= 0.0f || !Visible(corners, 4)) continue;
            EmitQuad(tex->texture, BlendMode::Alpha, corners, 0.0f, 0.0f, 1.0f, 1.0f,
                     render_detail::ToSdl(color));
            ++stats.textRuns;
        }
    };
    if (style.shadowColor.a > 0.0f) drawRuns(0);
    if (outline > 0 && style.outlineColor.a > 0.0f) drawRuns(1);
    drawRuns(2);
}

void RendererImpl::DrawPicture(const Picture& picture, const SpriteDraw& d) {
    // With BlendMode::None even a fully transparent picture replaces the target, so it must still
    // be drawn.
    if (d.color.a <= 0.0f && d.blend != BlendMode::None) return;
    Affine2 m = full * Affine2::Pose(d.position, d.rotation, d.size);
    Vec2 corners[4] = {m.Apply({-d.pivot.x, -d.pivot.y}), m.Apply({1.0f - d.pivot.x, -d.pivot.y}),
                       m.Apply({1.0f - d.pivot.x, 1.0f - d.pivot.y}),
                       m.Apply({-d.pivot.x, 1.0f - d.pivot.y})};
    // Tested before Textures is called, so a picture that stays off screen is not uploaded.
    if (!Visible(corners, 4)) {
        ++stats.culled;
        return;
    }
    float u0 = d.uv.x, u1 = d.uv.x + d.uv.width, v0 = d.uv.y, v1 = d.uv.y + d.uv.height;
    if (d.flipX) std::swap(u0, u1);
    if (d.flipY) std::swap(v0, v1);
    PictureTextures* t = Textures(picture);
    if (!t) return;
    // The lengths of the mapped unit axes are the sprite's width and height in output pixels,
    // whatever its rotation.
    float screenW = std::sqrt(m.a * m.a + m.b * m.b);
    float screenH = std::sqrt(m.c * m.c + m.d * m.d);
    // The denser axis decides the level: 512 texels across 128 pixels are 4 texels per pixel,
    // which selects level 2.
    float texels = std::max(std::fabs(d.uv.width) * t->levels[0].w / std::max(screenW, 1e-3f),
                            std::fabs(d.uv.height) * t->levels[0].h / std::max(screenH, 1e-3f));
    int level = LevelFor(*t, texels);
    Vec2 a = t->Map(level, {u0, v0}), b = t->Map(level, {u1, v1});
    EmitQuad(t->texture, d.blend, corners, a.x, a.y, b.x, b.y, ToSdl(d.color));
}

}  // namespace render_detail

using render_detail::RendererImpl;

Renderer::Renderer(std::unique_ptr<RendererImpl> impl) : impl(std::move(impl)) {}

// Defined here, where RendererImpl is a complete type, as the unique_ptr needs for deleting it.
Renderer::~Renderer() = default;

// Starts a frame with an identity view and no clip. The flush comes first, while the old holding
// state is still in force, so leftover triangles go where the last frame's did. The output size is
// read again each time, which picks up a resized window.
void Renderer::BeginFrame(Color clearColor, Color barColor) {
    RendererImpl& r = *impl;
    r.Flush();
    ++r.frame;
    r.drewThisFrame = false;
    r.frameClear = clearColor;
    r.text.BeginFrame();
    if (r.frame % 120 == 0) r.SweepTextures();
    r.stats = {};
    r.UpdateOutput();
    r.clipStack.clear();
    r.SetView(Affine2{});
    SDL_Color bar = render_detail::ToSdl(barColor);
    SDL_Color clear = render_detail::ToSdl(clearColor);
    r.holdingBack = r.holdBackUnchanged;
    if (r.holdingBack) {
        r.pending.Clear();
        r.pendingSent = false;
        r.pending.AddClear(bar, clear, r.content, r.outputWidth, r.outputHeight);
    } else {
        render_detail::FrameRecord::SubmitClear(r.sdl, bar, clear, r.content);
    }
}

void Renderer::Flush() {
    impl->Flush();
}

// Reading one pixel back makes SDL carry out all queued drawing before this returns; the pixel's
// value is not used.
void Renderer::Finish() {
    impl->Flush();
    impl->SendPending();
    std::uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(impl->sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

// Returns false when the frame equals the one on screen and was therefore not presented. A frame
// already sent to SDL, by Finish or CaptureFrame for instance, counts as changed, as does one for
// which new textures were made.
bool Renderer::Present() {
    RendererImpl& r = *impl;
    r.Flush();
    if (r.holdingBack) {
        // Nothing new since the picture on screen: it stays, and nothing goes to SDL.
        const bool same = !r.pendingSent &&
                          !r.TexturesChangedSince(r.uploadsShown, r.runsShown) &&
                          r.pending.SameAs(r.shown);
        // Must come before `holdingBack` is cleared, since SendPending does nothing without it.
        if (!same) r.SendPending();
        r.holdingBack = false;
        if (same) return false;
        r.shown.Swap(r.pending);
        r.uploadsShown = r.uploads;
        r.runsShown = r.text.RunMisses();
    }
    SDL_RenderPresent(r.sdl);
    return true;
}

// Takes effect at the next BeginFrame. Frames shown without holding back are not recorded, so the
// old record would no longer describe the screen and is cleared.
void Renderer::SetHoldBackUnchangedFrames(bool hold) {
    if (impl->holdBackUnchanged == hold) return;
    impl->holdBackUnchanged = hold;
    impl->shown.Clear();
}

const std::string& Renderer::BackendName() const {
    return impl->backend;
}

bool Renderer::IsSoftware() const {
    return impl->software;
}

int Renderer::OutputWidth() const {
    return impl->outputWidth;
}

int Renderer::OutputHeight() const {
    return impl->outputHeight;
}

// In output pixels with y counted from the top, unlike the drawing spaces.
RectF Renderer::ContentRect() const {
    const SDL_Rect& c = impl->content;
    return {static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
            static_cast<float>(c.h)};
}

Vec2 Renderer::ScreenSize() const {
    return {static_cast<float>(impl->content.w), static_cast<float>(impl->content.h)};
}

// Zero, a negative value or one that is not a number turns the bars off.
void Renderer::SetContentAspect(float aspect) {
    impl->Flush();
    impl->contentAspect = aspect > 0.0f ? aspect : 0.0f;
    impl->UpdateOutput();
}

float Renderer::ContentAspect() const {
    return impl->contentAspect;
}

void Renderer::SetView(const Affine2& viewToScreen) {
    impl->SetView(viewToScreen);
}

const Affine2& Renderer::View() const {
    return impl->view;
}

// Maps a canvas of size `reference` onto the content area: 1920 × 1080 on a screen of 960 × 540
// scales by 0.5. The axes scale separately, so a different aspect stretches. A reference side that
// is not positive leaves its axis at 1.
Affine2 Renderer::CanvasMap(Vec2 reference) const {
    Vec2 screen = ScreenSize();
    float sx = reference.x > 0.0f ? screen.x / reference.x : 1.0f;
    float sy = reference.y > 0.0f ? screen.y / reference.y : 1.0f;
    return Affine2::Scaling({sx, sy});
}

// The flip in `full` swaps bottom and top, hence the minimum and maximum. Edges round outwards, so
// partly covered pixels stay in: 10.4 to 20.2 gives x = 10 and a width of 11.
void Renderer::PushClipRect(const RectF& rect) {
    RendererImpl& r = *impl;
    Vec2 a = r.full.Apply({rect.x, rect.y});
    Vec2 b = r.full.Apply({rect.Right(), rect.Top()});
    SDL_Rect out{static_cast<int>(std::floor(std::min(a.x, b.x))),
                 static_cast<int>(std::floor(std::min(a.y, b.y))), 0, 0};
    out.w = static_cast<int>(std::ceil(std::max(a.x, b.x))) - out.x;
    out.h = static_cast<int>(std::ceil(std::max(a.y, b.y))) - out.y;
    const SDL_Rect& outer = r.clipStack.empty() ? r.content : r.clipStack.back();
    // Intersecting with the enclosing clip means a nested one can only shrink the area.
    r.clipStack.push_back(render_detail::Intersect(out, outer));
    r.SetClip(r.clipStack.back());
}

// With the stack empty the clip returns to the content area, which keeps drawing off the bars. A
// pop without a push is ignored.
void Renderer::PopClipRect() {
    RendererImpl& r = *impl;
    if (r.clipStack.empty()) return;
    r.clipStack.pop_back();
    r.SetClip(r.clipStack.empty() ? r.content : r.clipStack.back());
}

// While a backdrop is being recorded, the picture is stored with the current view instead of being
// drawn.
void Renderer::DrawPicture(const Picture& picture, const SpriteDraw& d) {
    RendererImpl& r = *impl;
    if (r.backdrop.Recording()) {
        r.backdrop.Record(picture, d, r.view);
        return;
    }
    r.DrawPicture(picture, d);
}

// When a condition fails the call is silently ignored, and the pictures that follow are drawn as
// usual.
void Renderer::BeginBackdrop() {
    RendererImpl& r = *impl;
    // Only a backdrop over nothing but the clear colour can be replaced by a copy.
    // A frame held back for comparison goes to SDL whole, the bake's own work would bypass it.
    if (!r.software || r.holdingBack || r.drewThisFrame || r.backdrop.Recording() ||
        !r.clipStack.empty())
        return;
    r.backdrop.Open(r.frameClear);
}

// Flush, EmitQuad and AppendTriangles also close a recording, so it may be over before this call.
void Renderer::EndBackdrop() {
    impl->CloseBackdrop();
}

std::uint64_t Renderer::BackdropBakes() const {
    return impl->backdrop.Bakes();
}

std::uint64_t Renderer::BackdropCopies() const {
    return impl->backdrop.Copies();
}

// A null or empty picture gives a quad in plain colour, but one whose upload failed draws nothing.
void Renderer::DrawQuad(const Picture* picture, const Vec2 corners[4], Color color,
                        BlendMode blend) {
    RendererImpl& r = *impl;
    Vec2 out[4];
    for (int i = 0; i < 4; ++i) out[i] = r.full.Apply(corners[i]);
    if (!r.Visible(out, 4)) {
        ++r.stats.culled;
        return;
    }
    SDL_Texture* texture = nullptr;
    Vec2 a{0.0f, 0.0f}, b{1.0f, 1.0f};
    if (picture && !picture->Empty()) {
        RendererImpl::PictureTextures* t = r.Textures(*picture);
        if (!t) return;
        float w = std::max(Vec2::Distance(out[0], out[1]), 1e-3f);
        float h = std::max(Vec2::Distance(out[0], out[3]), 1e-3f);
        int level = RendererImpl::LevelFor(*t, std::max(static_cast<float>(t->levels[0].w) / w,
                                                        static_cast<float>(t->levels[0].h) / h));
        texture = t->texture;
        a = t->Map(level, a);
        b = t->Map(level, b);
    }
    r.EmitQuad(texture, blend, out, a.x, a.y, b.x, b.y, render_detail::ToSdl(color));
}

void Renderer::FillRect(const RectF& rect, Color color, BlendMode blend) {
    Vec2 corners[4] = {
        {rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Top()}, {rect.x, rect.Top()}};
    DrawQuad(nullptr, corners, color, blend);
}

// Everything is checked before the first vertex is added: one index out of range or one position
// that is not finite drops the whole call.
void Renderer::DrawTriangles(const Picture* picture, std::span<const Vertex> vertices,
                             std::span<const std::uint32_t> indices, BlendMode blend) {
    RendererImpl& r = *impl;
    if (vertices.empty() || indices.size() < 3) return;
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) return;
    }
    // Triangles that blend in at zero opacity leave every pixel as it was; the software
    // renderer would still visit each of them (a faded-out band can cover a quarter of the view).
    bool invisible = blend == BlendMode::Alpha || blend == BlendMode::Additive;
    for (const Vertex& v : vertices) {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
        // Judged on the 8-bit colour that SDL gets, so a tiny opacity that becomes 0 counts as
        // invisible too.
        invisible = invisible && render_detail::ToSdl(v.color).a == 0;
    }
    if (invisible) return;
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    float minU = 1e30f, maxU = -1e30f, minV = 1e30f, maxV = -1e30f;
    for (const Vertex& v : vertices) {
        Vec2 p = r.full.Apply(v.position);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
        minV = std::min(minV, v.uv.y);
        maxV = std::max(maxV, v.uv.y);
    }
    Vec2 box[2] = {{minX, minY}, {maxX, maxY}};
    if (!r.Visible(box, 2)) {
        ++r.stats.culled;
        return;
    }
    SDL_Texture* texture = nullptr;
    const RendererImpl::PictureTextures* t = nullptr;
    int level = 0;
    if (picture && !picture->Empty()) {
        t = r.Textures(*picture);
        if (!t) return;
        // One level serves all the triangles, estimated from the span of texture coordinates over
        // the span of pixels. A 256-texel picture stretched once over 64 pixels gives 4, so level
        // 2.
        float texels = std::max((maxU - minU) * t->levels[0].w / std::max(maxX - minX, 1e-3f),
                                (maxV - minV) * t->levels[0].h / std::max(maxY - minY, 1e-3f));
        level = RendererImpl::LevelFor(*t, texels);
        texture = t->texture;
    }
    r.Use(texture, blend);
    r.scratchSdl.clear();
    for (const Vertex& v : vertices) {
        Vec2 p = r.full.Apply(v.position);
        Vec2 uv = t ? t->Map(level, v.uv) : v.uv;
        r.scratchSdl.push_back({{p.x, p.y}, render_detail::ToSdl(v.color), {uv.x, uv.y}});
    }
    r.scratchIndexInts.assign(indices.begin(), indices.end());
    r.AppendTriangles(r.scratchSdl.data(), static_cast<int>(r.scratchSdl.size()),
                      r.scratchIndexInts.data(), static_cast<int>(r.scratchIndexInts.size()));
}

void Renderer::DrawPolyline(std::span<const Vec2> points, const StrokeStyle& style) {
    RendererImpl& r = *impl;
    float scale = r.full.Scale();
    if (points.size() < 2 || !(scale > 0.0f)) return;
    r.scratchVertices.clear();
    r.scratchIndices.clear();
    // 1 / scale is the size of one output pixel in view units. DrawTriangles reads these two
    // buffers while filling `scratchSdl` and `scratchIndexInts`, so the pairs must stay separate.
    BuildStroke(points, style, 1.0f / scale, r.scratchVertices, r.scratchIndices);
    DrawTriangles(nullptr, r.scratchVertices, r.scratchIndices, BlendMode::Alpha);
}

void Renderer::DrawText(std::string_view text, Vec2 position, const TextStyle& style,
                        float rotation) {
    impl->DrawText(text, position, style, rotation);
}

// Repeats the size and wrapping steps of DrawText, and the two must stay in step or measured text
// will not match drawn text. The result is in view units: 198 raster pixels at 99 for a wanted 100
// are 200 output pixels, or 40 units at scale 5.
TextMetrics Renderer::MeasureText(std::string_view text, const TextStyle& style) {
    RendererImpl& r = *impl;
    float viewScale = r.full.Scale();
    float wanted = style.fontSize * viewScale;
    // This also catches a view scale of 0, by which the result would be divided below.
    if (text.empty() || !(wanted >= 1.0f)) return {};
    int pixelSize = render_detail::SnapPixelSize(
        std::min(wanted, static_cast<float>(render_detail::kMaxTextPixels)));
    float s = wanted / static_cast<float>(pixelSize);
    render_detail::LayoutRequest request;
    request.text = text;
    request.pixelSize = pixelSize;
    request.style = style.fontStyle;
    request.richText = style.richText;
    request.maxWidth =
        style.maxWidth > 0.0f ? std::max(1, static_cast<int>(style.maxWidth * viewScale / s)) : 0;
    request.lineSpacing = style.lineSpacing;
    const render_detail::TextLayout* layout = r.text.Layout(request);
    if (!layout) return {};
    return {layout->width * s / viewScale, layout->height * s / viewScale,
            static_cast<int>(layout->lineWidths.size())};
}

// Batched text may still use cached run textures, so the flush comes before the cache is cleared.
// Clearing is needed because the runs were rasterised with the previous font.
void Renderer::SetFontFile(FontStyle style, std::string path) {
    impl->Flush();
    impl->text.Clear();
    impl->text.Fonts().SetFontFile(style, std::move(path));
}

// Flushes and submits a held-back frame first, so the image contains everything drawn so far.
// Returns an empty image for an empty area or a failed read.
Image Renderer::CaptureFrame(bool wholeOutput) {
    RendererImpl& r = *impl;
    r.Flush();
    r.SendPending();
    SDL_Rect area = wholeOutput ? SDL_Rect{0, 0, r.outputWidth, r.outputHeight} : r.content;
    Image image(area.w, area.h);
    if (image.Empty()) return image;
    // Reading pixels is clipped by the clip rectangle in some backends; lift it meanwhile.
    SDL_RenderSetClipRect(r.sdl, nullptr);
    // SDL_PIXELFORMAT_RGBA32 means the bytes r, g, b, a in memory order on any platform, which
    // lets SDL write straight into the image.
    int rc = SDL_RenderReadPixels(r.sdl, &area, SDL_PIXELFORMAT_RGBA32, image.Pixels().data(),
                                  image.Width() * 4);
    SDL_RenderSetClipRect(r.sdl, r.clipStack.empty() ? &r.content : &r.clipStack.back());
    if (rc != 0) {
        render_detail::LogLine(fmt::format("frame capture failed: {}", SDL_GetError()));
        return {};
    }
    // The target has no meaningful alpha: a screenshot is opaque.
    for (Rgba8& p : image.Pixels()) p.a = 255;
    return image;
}

bool Renderer::SaveScreenshot(const std::string& path, std::string* error) {
    Image image = CaptureFrame();
    if (image.Empty()) {
        if (error) *error = "nothing to capture";
        return false;
    }
    return SavePng(image, path, error);
}

// Matters to the software renderer only, in CopyQuad: when on, quads at free angles are blitted;
// when off, they are drawn as triangles.
void Renderer::SetSmoothRotation(bool smooth) {
    impl->smoothRotation = smooth;
}

bool Renderer::SmoothRotation() const {
    return impl->smoothRotation;
}

// Counts since the last BeginFrame. Batched triangles are added when they are flushed, and the
// reference follows later changes.
const RenderStats& Renderer::Stats() const {
    return impl->stats;
}

// Includes failed uploads, and pictures already gone until the next sweep, which comes every 120
// frames.
std::size_t Renderer::TextureCount() const {
    return impl->textures.size();
}

std::size_t Renderer::CachedTextRuns() const {
    return impl->text.RunCount();
}

}  // namespace engine
