#pragma once
// Module-private: the SDL work of one frame, held back instead of sent, so that a frame the same
// as the one on screen need not be sent at all. A still screen (the licence, home, pause) then
// costs the GPU nothing; a page keeps showing its last picture when nothing is drawn.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::render_detail {

class FrameRecord {
public:
    void Clear();
    /// The whole target to `bar`, the content area to `clear`, then clipped to the content.
    void AddClear(SDL_Color bar, SDL_Color clear, const SDL_Rect& content, int outputWidth,
                  int outputHeight);
    void AddClip(const SDL_Rect& rect);
    /// Triangles with indices into `vertices`, drawn with `texture` (or vertex colours).
    void AddGeometry(SDL_Texture* texture, SDL_BlendMode blend,
                     const std::vector<SDL_Vertex>& vertices, const std::vector<int>& indices);
    /// A blit of `src` into `dst` turned by `angle` degrees, tinted by `color`.
    void AddCopy(SDL_Texture* texture, SDL_BlendMode blend, const SDL_Rect& src,
                 const SDL_FRect& dst, double angle, SDL_RendererFlip flip, SDL_Color color);

    bool Empty() const { return commands.empty(); }
    /// Same commands with the same arguments, the same textures by address: the same picture,
    /// as long as no texture changed its pixels or address in between (the renderer's to know).
    bool SameAs(const FrameRecord& other) const;
    void Submit(SDL_Renderer* sdl) const;
    void Swap(FrameRecord& other) noexcept;

    // The same work sent at once, for a renderer that keeps nothing back.
    static void SubmitClear(SDL_Renderer* sdl, SDL_Color bar, SDL_Color clear,
                            const SDL_Rect& content);
    static void SubmitGeometry(SDL_Renderer* sdl, SDL_Texture* texture, SDL_BlendMode blend,
                               const SDL_Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount);
    static void SubmitCopy(SDL_Renderer* sdl, SDL_Texture* texture, SDL_BlendMode blend,
                           const SDL_Rect& src, const SDL_FRect& dst, double angle,
                           SDL_RendererFlip flip, SDL_Color color);

private:
    enum class Kind : std::uint8_t { Clear, Clip, Geometry, Copy };
    struct Command {
        Kind kind = Kind::Clip;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_Rect rect{};  // content, clip or copy source
        SDL_FRect dst{};
        double angle = 0.0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{};  // bar or tint
        SDL_Color clear{};
        int outputWidth = 0;
        int outputHeight = 0;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
        bool operator==(const Command& o) const;
    };
    std::vector<Command> commands;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace engine::render_detail
