/*
 * Records the backdrop's draws and puts them on screen from a cached texture when nothing about
 * them has changed. A frame runs Open, then Record for each picture, then Close, which compares
 * the recorded key with the baked one, calls Bake on a difference and copies the texture. If no
 * valid bake results, Close draws the recorded pictures directly.
 */
#include "engine/render/BackdropBake.h"

#include "engine/render/RendererImpl.h"

namespace engine::render_detail {

BackdropBake::~BackdropBake() {
    Release();
}

void BackdropBake::Release() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
    baked = {};
}

void BackdropBake::Open(Color clear) {
    recording = true;
    wanted.draws.clear();
    wanted.clear = clear;
    pictures.clear();
}

void BackdropBake::Record(const Picture& picture, const SpriteDraw& draw, const Affine2& view) {
    wanted.draws.push_back({picture.Id(), draw, view});
    pictures.push_back(picture);
}

void BackdropBake::Close(RendererImpl& r) {
    // Cleared first, so the DrawPicture calls made from here and from Bake find Recording() false.
    recording = false;
    if (wanted.draws.empty()) return;
    wanted.width = r.content.w;
    wanted.height = r.content.h;
    wanted.smoothRotation = r.smoothRotation;
    // One changed draw, view or size rebakes everything. Two identical frames in a row from a
    // fresh start leave bakes at 1 and copies at 2.
    if (!texture || !(wanted == baked)) Bake(r);
    // Tested again because Bake can fail; baked equals wanted only after it has run to its end.
    if (texture && wanted == baked) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r.sdl, texture, nullptr, &r.content);
        ++r.stats.batches;
        r.stats.triangles += 2;
        ++copies;
    } else {
        // No bake to be had: the pictures go straight onto the target, as on other renderers.
        const Affine2 view = r.view;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            r.SetView(wanted.draws[i].view);
            r.DrawPicture(pictures[i], wanted.draws[i].sprite);
        }
        r.SetView(view);
    }
    pictures.clear();
}

void BackdropBake::Bake(RendererImpl& r) {
    const int width = wanted.width, height = wanted.height;
    if (width <= 0 || height <= 0) return;
    // A texture cannot be resized, so a new content size needs a new one.
    if (texture && (baked.width != width || baked.height != height)) Release();
    if (!texture) {
        texture = SDL_CreateTexture(r.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    width, height);
        if (!texture) return;
    }
    // Pending drawing belongs to the current target and must reach it before the switch; the
    // second flush does the same for the bake.
    r.Flush();
    if (SDL_SetRenderTarget(r.sdl, texture) != 0) {
        Release();
        return;
    }
    // Drawn as if the content were the whole output, so the copy lands pixel for pixel where
    // the pictures themselves would have.
    const SDL_Rect content = r.content;
    const int outputWidth = r.outputWidth, outputHeight = r.outputHeight;
    const Affine2 view = r.view;
    r.content = {0, 0, width, height};
    r.outputWidth = width;
    r.outputHeight = height;
    SDL_RenderSetClipRect(r.sdl, nullptr);
    const SDL_Color clear = ToSdl(wanted.clear);
    SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r.sdl, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(r.sdl);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        r.SetView(wanted.draws[i].view);
        r.DrawPicture(pictures[i], wanted.draws[i].sprite);
    }
    r.Flush();
    SDL_SetRenderTarget(r.sdl, nullptr);
    r.content = content;
    r.outputWidth = outputWidth;
    r.outputHeight = outputHeight;
    r.SetView(view);
    SDL_RenderSetClipRect(r.sdl, &r.content);
    // Set last, so a bake that stopped early is not taken for a finished one.
    baked = wanted;
    ++bakes;
}

}  // namespace engine::render_detail
