/*
 * Keeps one frame's drawing as a list of commands, compares it with another frame's list and
 * replays it through SDL in the order it was added. Geometry from all commands shares two growing
 * arrays, and a command holds only the offset and count of its slice. Submit passes clears,
 * geometry and copies to the static functions, which can also be called without a record. Textures
 * are held as plain pointers, so they must still exist when Submit runs.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>
#include <utility>

namespace engine::render_detail {

namespace {

bool Same(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

// Compares all fields, whatever the kind: the Add functions start from a default Command, so
// fields a kind does not use are equal on both sides. A field added to Command must be added here
// too, or frames that differ only in it would count as the same.
bool FrameRecord::Command::operator==(const Command& o) const {
    return kind == o.kind && texture == o.texture && blend == o.blend && Same(rect, o.rect) &&
           Same(dst, o.dst) && angle == o.angle && flip == o.flip && Same(color, o.color) &&
           Same(clear, o.clear) && outputWidth == o.outputWidth &&
           outputHeight == o.outputHeight && firstVertex == o.firstVertex &&
           vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
           indexCount == o.indexCount;
}

// The vectors keep their capacity, so a record that is filled again allocates only when a frame
// outgrows the earlier ones.
void FrameRecord::Clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

void FrameRecord::AddClear(SDL_Color bar, SDL_Color clear, const SDL_Rect& content,
                           int outputWidth, int outputHeight) {
    Command c;
    c.kind = Kind::Clear;
    c.color = bar;
    c.clear = clear;
    c.rect = content;
    // Submit does not read the output size. It is stored so that a resized output makes the
    // records differ even when the content rectangle stays the same.
    c.outputWidth = outputWidth;
    c.outputHeight = outputHeight;
    commands.push_back(c);
}

void FrameRecord::AddClip(const SDL_Rect& rect) {
    Command c;
    c.kind = Kind::Clip;
    c.rect = rect;
    commands.push_back(c);
}

void FrameRecord::AddGeometry(SDL_Texture* texture, SDL_BlendMode blend,
                              const std::vector<SDL_Vertex>& v, const std::vector<int>& i) {
    Command c;
    c.kind = Kind::Geometry;
    c.texture = texture;
    c.blend = blend;
    // The offsets must be read before the arrays grow. With 4 vertices and 6 indices already
    // stored, a triangle gets firstVertex 4, vertexCount 3, firstIndex 6 and indexCount 3.
    c.firstVertex = static_cast<int>(vertices.size());
    c.vertexCount = static_cast<int>(v.size());
    c.firstIndex = static_cast<int>(indices.size());
    c.indexCount = static_cast<int>(i.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    // Indices are stored unchanged and count from their own slice: Submit moves the vertex pointer
    // by firstVertex, so index 0 of that triangle is stored vertex 4.
    indices.insert(indices.end(), i.begin(), i.end());
    commands.push_back(c);
}

void FrameRecord::AddCopy(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src,
                          const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                          SDL_Color color) {
    Command c;
    c.kind = Kind::Copy;
    c.texture = texture;
    c.blend = blend;
    c.rect = src;
    c.dst = dst;
    c.angle = angle;
    c.flip = flip;
    c.color = color;
    commands.push_back(c);
}

bool FrameRecord::SameAs(const FrameRecord& other) const {
    // SDL_Vertex is five 4-byte fields, without padding: the bytes are the values.
    static_assert(sizeof(SDL_Vertex) == 20);
    // The sizes are compared before memcmp, which reads as many bytes from both arrays. Comparing
    // bytes makes 0.0 and -0.0 differ, which only makes two equal-looking frames count as
    // different.
    return commands == other.commands && indices == other.indices &&
           vertices.size() == other.vertices.size() &&
           (vertices.empty() || std::memcmp(vertices.data(), other.vertices.data(),
                                            vertices.size() * sizeof(SDL_Vertex)) == 0);
}

void FrameRecord::Submit(SDL_Renderer* sdl) const {
    for (const Command& c : commands) {
        switch (c.kind) {
            case Kind::Clear:
                SubmitClear(sdl, c.color, c.clear, c.rect);
                break;
            case Kind::Clip:
                SDL_RenderSetClipRect(sdl, &c.rect);
                break;
            case Kind::Geometry:
                // Offsets become pointers only here, because the arrays may have moved in memory
                // while the frame was being recorded.
                SubmitGeometry(sdl, c.texture, c.blend, vertices.data() + c.firstVertex,
                               c.vertexCount, indices.data() + c.firstIndex, c.indexCount);
                break;
            case Kind::Copy:
                SubmitCopy(sdl, c.texture, c.blend, c.rect, c.dst, c.angle, c.flip, c.color);
                break;
        }
    }
}

// Exchanges the buffers without copying any element, so both records keep their allocated memory
// for later frames.
void FrameRecord::Swap(FrameRecord& other) noexcept {
    commands.swap(other.commands);
    vertices.swap(other.vertices);
    indices.swap(other.indices);
}

void FrameRecord::SubmitClear(SDL_Renderer* sdl, SDL_Color bar, SDL_Color clear,
                              const SDL_Rect& content) {
    // A clip left by earlier drawing would otherwise cut the content fill below.
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, bar.r, bar.g, bar.b, 255);
    SDL_RenderClear(sdl);
    // Bars of the content's colour were cleared with it (a software renderer fills every pixel).
    if (clear.r != bar.r || clear.g != bar.g || clear.b != bar.b) {
        // The renderer keeps the draw blend mode of earlier untextured geometry; an additive one
        // would mix the content colour with the bar colour instead of replacing it.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(sdl, &content);
    }
    SDL_RenderSetClipRect(sdl, &content);
}

void FrameRecord::SubmitGeometry(SDL_Renderer* sdl, SDL_Texture* texture, SDL_BlendMode blend,
                                 const SDL_Vertex* v, int vertexCount, const int* i,
                                 int indexCount) {
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state when there is not.
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(sdl, blend);
    }
    SDL_RenderGeometry(sdl, texture, v, vertexCount, i, indexCount);
}

void FrameRecord::SubmitCopy(SDL_Renderer* sdl, SDL_Texture* texture, SDL_BlendMode blend,
                             const SDL_Rect& src, const SDL_FRect& dst, double angle,
                             SDL_RendererFlip flip, SDL_Color color) {
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureBlendMode(texture, blend);
    if (flip == SDL_FLIP_NONE && angle == 0.0) {
        SDL_RenderCopyF(sdl, texture, &src, &dst);
    } else {
        // The null centre turns the picture about the middle of `dst`.
        SDL_RenderCopyExF(sdl, texture, &src, &dst, angle, nullptr, flip);
    }
    // Tint and alpha stay on the texture in SDL, so they are put back to neutral for later copies
    // that set none.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

}  // namespace engine::render_detail
