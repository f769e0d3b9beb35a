/*
 * Opens the game's window, or an in-memory surface when headless, and ties the lifetime of
 * everything SDL to one State object. Create starts SDL, picks the drawing target, makes an SDL
 * renderer for it and wraps that in the engine's Renderer; a failure at any step drops the
 * half-filled State, which frees what exists so far. After that, a null window pointer is what
 * marks a headless run, and the size, id, title and resize calls branch on the window or the
 * surface. FitWindow is plain arithmetic, and WindowToScreen links SDL's input coordinates to the
 * game's area.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>

#include <fmt/core.h>

#include "engine/render/RendererImpl.h"
#include "engine/render/SdlRuntime.h"

namespace engine {

// Owns the SDL handles. They stay null until Create fills them, so the destructor also copes with
// a State abandoned halfway. The SDL renderer goes before the window or surface it draws into.
struct Window::State {
    explicit State(bool video) : runtime(video) {}
    ~State() {
        renderer.reset();  // textures and fonts go before the SDL renderer and TTF
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
    // Being the first member, it is destroyed last, after the destructor body has released every
    // handle.
    render_detail::SdlRuntime runtime;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<Renderer> renderer;
};

Window::Window(std::unique_ptr<State> state) : state(std::move(state)) {}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Window::~Window() = default;

// Shrinks but never enlarges, as the scale is capped at 1. Asking for 540x960 in a 1600x520 area
// at the origin with frameTop 40 leaves 480 rows: the scale is 0.5, the size 270x480 and the
// corner (665, 40).
WindowPlacement FitWindow(int width, int height, WindowPlacement usable, int frameTop) {
    WindowPlacement p{0, 0, std::max(width, 1), std::max(height, 1)};
    const int roomHeight = usable.height - std::max(frameTop, 0);
    if (usable.width > 0 && roomHeight > 0) {
        const double scale = std::min({1.0, static_cast<double>(usable.width) / p.width,
                                       static_cast<double>(roomHeight) / p.height});
        p.width = std::max(1, static_cast<int>(p.width * scale));
        p.height = std::max(1, static_cast<int>(p.height * scale));
    }
    p.x = usable.x + (usable.width - p.width) / 2;
    // The title bar goes above the client area, inside the usable area.
    const int top = usable.y + std::max(frameTop, 0);
    // When the size could not be fitted the half-difference is negative; the max then keeps the
    // top edge below the title bar and lets the bottom overflow.
    p.y = std::max(top, top + (roomHeight - p.height) / 2);
    return p;
}

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    // Writes the reason if the caller wants one and yields null; returning it from Create also
    // destroys the local state.
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return std::unique_ptr<Window>();
    };
    int width = std::clamp(settings.width, 1, 16384);
    int height = std::clamp(settings.height, 1, 16384);
    bool headless = settings.backend == RenderBackend::Headless;
    auto state = std::make_unique<State>(!headless);
    if (!state->runtime.Ok()) return fail("SDL cannot start: " + state->runtime.Error());
    // SDL reads the batching hint when a renderer is created and the scale quality when a texture
    // is, so both are set before either exists.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

    if (headless) {
        state->surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!state->surface) return fail(fmt::format("no off-screen surface: {}", SDL_GetError()));
        state->sdl = SDL_CreateSoftwareRenderer(state->surface);
        if (!state->sdl) return fail(fmt::format("no software renderer: {}", SDL_GetError()));
    } else {
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
        // A 540x960 window on a 1600x900 screen would open with its top and bottom cut: it
        // opens inside the display's usable area (without panels and docks) instead.
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        SDL_Rect usable{};
        // Uses display 0. If its bounds can't be read or are empty, the asked size stays and SDL
        // centres the window.
        if (settings.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
            usable.h > 0) {
            const WindowPlacement p =
                FitWindow(width, height, {usable.x, usable.y, usable.w, usable.h});
            x = p.x;
            y = p.y;
            width = p.width;
            height = p.height;
        }
        state->window =
            SDL_CreateWindow(settings.title.c_str(), x, y, width, height, flags);
        if (!state->window) return fail(fmt::format("no window: {}", SDL_GetError()));
        SDL_SetWindowMinimumSize(state->window, 90, 160);
        Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        if (settings.backend == RenderBackend::Hardware)
            state->sdl = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_ACCELERATED | vsync);
        // Reached with a null renderer both for the Software backend and when the accelerated one
        // failed; vsync is not requested here.
        if (!state->sdl) state->sdl = SDL_CreateRenderer(state->window, -1, SDL_RENDERER_SOFTWARE);
        if (!state->sdl) return fail(fmt::format("no renderer: {}", SDL_GetError()));
    }
    auto impl = std::make_unique<render_detail::RendererImpl>(state->sdl);
    impl->contentAspect = std::max(settings.contentAspect, 0.0f);
    impl->UpdateOutput();
    state->renderer.reset(new Renderer(std::move(impl)));
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

Renderer& Window::GetRenderer() {
    return *state->renderer;
}

bool Window::IsHeadless() const {
    return state->window == nullptr;
}

int Window::Width() const {
    if (state->surface) return state->surface->w;
    int w = 0;
    SDL_GetWindowSize(state->window, &w, nullptr);
    return w;
}

int Window::Height() const {
    if (state->surface) return state->surface->h;
    int h = 0;
    SDL_GetWindowSize(state->window, nullptr, &h);
    return h;
}

// Scales window coordinates to output pixels, then measures from the content's left and bottom
// edges. With a scale of 1 and content at x 130, y 0, size 540x960, the window point (130, 0)
// becomes (0, 960).
Vec2 Window::WindowToScreen(Vec2 windowPoint) const {
    const Renderer& r = *state->renderer;
    float scaleX = 1.0f, scaleY = 1.0f;
    if (state->window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(state->window, &w, &h);
        // A window reporting no size keeps the scale at 1 instead of dividing by zero.
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(r.OutputWidth()) / static_cast<float>(w);
            scaleY = static_cast<float>(r.OutputHeight()) / static_cast<float>(h);
        }
    }
    RectF content = r.ContentRect();
    return {windowPoint.x * scaleX - content.x,
            content.y + content.height - windowPoint.y * scaleY};
}

std::uint32_t Window::Id() const {
    return state->window ? SDL_GetWindowID(state->window) : 0;
}

// True means the request was passed to SDL, not that the window now has exactly this size.
bool Window::Resize(int width, int height) {
    if (!state->window || width <= 0 || height <= 0) return false;
    SDL_SetWindowSize(state->window, width, height);
    return true;
}

void Window::SetTitle(const std::string& title) {
    if (state->window) SDL_SetWindowTitle(state->window, title.c_str());
}

}  // namespace engine
