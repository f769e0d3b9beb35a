/*
 * Moves pictures between files and Image by way of SDL surfaces, with SDL_image decoding and
 * encoding. Loading converts the file's pixel format to RGBA bytes and copies them out, while
 * saving wraps the image's own pixels. Failures travel as a message through an optional pointer,
 * and LoadPicture turns that message into a log line.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include <fmt/core.h>

#include "engine/render/RenderLog.h"

namespace engine {

namespace {
void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}
}  // namespace

std::optional<Image> LoadImageFile(const std::string& path, std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        SetError(error, fmt::format("cannot read picture \"{}\": {}", path, IMG_GetError()));
        return std::nullopt;
    }
    // RGBA32 means the bytes r, g, b, a in memory order on either endianness. That is the layout
    // of Rgba8, so rows can be copied raw.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        SetError(error, fmt::format("cannot convert picture \"{}\": {}", path, SDL_GetError()));
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad rows, so the source advances by `pitch` while only width * 4 bytes are
        // copied.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::memcpy(image.Row(y), src, static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool SavePng(const Image& image, const std::string& path, std::string* error) {
    if (image.Empty()) {
        SetError(error, fmt::format("cannot write \"{}\": the image is empty", path));
        return false;
    }
    // The surface borrows the pixels; IMG_SavePNG only reads them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Rgba8*>(image.Pixels().data()), image.Width(), image.Height(), 32,
        image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, fmt::format("cannot write \"{}\": {}", path, SDL_GetError()));
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    // Frees the surface alone, since SDL does not own pixels passed in this way. Doing it before
    // the check covers both outcomes.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        SetError(error, fmt::format("cannot write \"{}\": {}", path, IMG_GetError()));
        return false;
    }
    return true;
}

Picture LoadPicture(const std::string& path) {
    std::string error;
    std::optional<Image> image = LoadImageFile(path, &error);
    if (!image) {
        render_detail::LogLine(error);
        return {};
    }
    return Picture(std::move(*image), path);
}

}  // namespace engine
