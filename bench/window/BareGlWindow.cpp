// The floor the windowed game is held against: a bare SDL program that opens a window like the
// game's (540×960, resizable, high-DPI), with SDL's accelerated renderer, and draws the same
// number of tinted sprites a frame from one texture, presenting each frame. Run it and the game
// side by side as whole processes (under Xvfb on a machine without a display):
//   bare_gl_window --frames 1                 start to the first presented frame
//   bare_gl_window --frames 600 --sprites N   peak memory drawing N sprites a frame
// It prints the renderer's name and how long the first present took after start.

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    int frames = 1;
    int sprites = 120;
    int width = 540;
    int height = 960;
    bool quiet = false;
};

bool ParseInt(const char* text, int low, int high, int& out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = true;
        if (arg == "--frames" && value) {
            ok = ParseInt(value, 1, 1000000, o.frames);
            ++i;
        } else if (arg == "--sprites" && value) {
            ok = ParseInt(value, 0, 1000000, o.sprites);
            ++i;
        } else if (arg == "--width" && value) {
            ok = ParseInt(value, 1, 16384, o.width);
            ++i;
        } else if (arg == "--height" && value) {
            ok = ParseInt(value, 1, 16384, o.height);
            ++i;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr,
                         "usage: %s [--frames N] [--sprites N] [--width W] [--height H] "
                         "[--quiet]\n",
                         argv[0]);
            return false;
        }
    }
    return true;
}

/// A soft white disc, the kind of picture most of the game's sprites are.
SDL_Texture* DiscTexture(SDL_Renderer* renderer, int size) {
    std::vector<Uint32> pixels(static_cast<std::size_t>(size) * size);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = std::fmin(1.0f, std::fmax(0.0f, r - d));
            pixels[static_cast<std::size_t>(y) * size + x] =
                (static_cast<Uint32>(a * 255.0f + 0.5f) << 24) | 0xffffffu;
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), size * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                         SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no window with an accelerated renderer: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    SDL_Texture* disc = DiscTexture(renderer, 128);
    int width = o.width, height = o.height;
    SDL_GetRendererOutputSize(renderer, &width, &height);

    bool quit = false;
    for (int frame = 0; frame < o.frames && !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        SDL_SetRenderDrawColor(renderer, 14, 16, 38, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < o.sprites; ++i) {
            // Sprites spread over the view, moving a little each frame, in a few tints.
            const float t = static_cast<float>(frame) * 0.02f + static_cast<float>(i);
            const float size = 40.0f + static_cast<float>(i % 5) * 12.0f;
            SDL_FRect dst{
                std::fmod(static_cast<float>(i) * 53.0f + t * 9.0f, static_cast<float>(width)),
                std::fmod(static_cast<float>(i) * 97.0f, static_cast<float>(height)), size, size};
            SDL_SetTextureColorMod(disc, static_cast<Uint8>(80 + i * 37 % 176),
                                   static_cast<Uint8>(80 + i * 61 % 176), 230);
            SDL_RenderCopyExF(renderer, disc, nullptr, &dst, std::fmod(t * 30.0f, 360.0f), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        if (frame == 0 && !o.quiet) {
            const auto shown = std::chrono::steady_clock::now();
            std::printf("%s: first frame presented %.1f ms after start\n",
                        info.name ? info.name : "?",
                        std::chrono::duration<double, std::milli>(shown - start).count());
        }
    }
    if (disc) SDL_DestroyTexture(disc);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
