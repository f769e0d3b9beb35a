#pragma once
// Module-private: the software renderer's copy of the frame's backdrop. What a game draws behind
// everything (a gradient over the whole view, a panel, a frame) costs the software renderer a
// stretched, blended pass over most of the screen for each picture, frame after frame. The
// backdrop's pictures are recorded instead; when they are the ones of the last bake (same
// pictures, places, colours, clear colour and size), one opaque 1:1 copy of the bake draws them;
// otherwise they are drawn into the bake first. Hardware renderers draw them as they come.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace engine::render_detail {

class RendererImpl;

class BackdropBake {
public:
    BackdropBake() = default;
    ~BackdropBake();
    BackdropBake(const BackdropBake&) = delete;
    BackdropBake& operator=(const BackdropBake&) = delete;

    bool Recording() const { return recording; }
    /// Starts recording over `clear`, the colour the content was cleared to.
    void Open(Color clear);
    /// `view` is the renderer's whole map (view units → output pixels) at the call.
    void Record(const Picture& picture, const SpriteDraw& draw, const Affine2& view);
    /// Stops recording and puts the backdrop on `renderer`'s target: a copy of the bake, made
    /// again first when what was recorded differs from what it was made of.
    void Close(RendererImpl& renderer);
    /// Drops the texture (the SDL renderer is going away).
    void Release();

    /// Bakes made so far, and frames the backdrop came from the bake.
    std::uint64_t Bakes() const { return bakes; }
    std::uint64_t Copies() const { return copies; }

private:
    struct Draw {
        std::uint64_t picture = 0;
        SpriteDraw sprite;
        Affine2 view;
        bool operator==(const Draw&) const = default;
    };
    /// What the pixels of a bake depend on.
    struct Key {
        std::vector<Draw> draws;
        Color clear;
        int width = 0;
        int height = 0;
        bool smoothRotation = true;
        bool operator==(const Key&) const = default;
    };
    void Bake(RendererImpl& renderer);

    bool recording = false;
    Key wanted;
    std::vector<Picture> pictures;  // held while recording, in the order of wanted.draws
    Key baked;
    SDL_Texture* texture = nullptr;
    std::uint64_t bakes = 0;
    std::uint64_t copies = 0;
};

}  // namespace engine::render_detail
