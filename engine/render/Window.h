#pragma once
// The game's window, or an off-screen surface when running headless, with the renderer that
// draws into it. The default is a portrait 540×960 window whose content is letterboxed to 9:16
// however it is resized; headless runs draw with the software renderer into memory.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

enum class RenderBackend {
    Hardware,  ///< a window with the accelerated renderer (software renderer if none)
    Software,  ///< a window with the software renderer
    Headless,  ///< no window: the software renderer draws into memory
};

struct WindowSettings {
    int width = 540;
    int height = 960;
    std::string title = "Hexfall";
    RenderBackend backend = RenderBackend::Hardware;
    bool resizable = true;
    bool vsync = false;
    /// Width / height of the letterboxed content; 0 uses the whole window.
    float contentAspect = 9.0f / 16.0f;
    /// Open inside the display's usable area (FitWindow) rather than at exactly this size.
    bool fitDisplay = true;
};

/// Settings of an off-screen surface of the given size.
inline WindowSettings HeadlessWindow(int width = 540, int height = 960) {
    WindowSettings s;
    s.width = width;
    s.height = height;
    s.backend = RenderBackend::Headless;
    return s;
}

/// Where a window opens: its top-left corner and size in desktop pixels.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The asked size, scaled down (same shape) to fit inside `usable` less `frameTop` pixels kept
/// for the title bar, centred there. A usable area with no room gives the asked size, centred
/// on it as well as it can.
WindowPlacement FitWindow(int width, int height, WindowPlacement usable, int frameTop = 40);

class Window {
public:
    /// Null, with the reason in `error`, when no window or renderer can be made.
    static std::unique_ptr<Window> Create(const WindowSettings& settings,
                                          std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& GetRenderer();
    bool IsHeadless() const;
    /// Size of the window in window coordinates (pixels of the surface when headless).
    int Width() const;
    int Height() const;
    /// A point in window coordinates (as SDL mouse and touch events give them, origin top
    /// left) in screen pixels of the game's area (origin bottom left, y up), through the
    /// high-DPI scale and the letterbox. Points on the bars fall outside [0, ScreenSize()).
    Vec2 WindowToScreen(Vec2 windowPoint) const;
    /// SDL's id of the window, to match window events; 0 when headless.
    std::uint32_t Id() const;
    void SetTitle(const std::string& title);
    /// Resizes a real window (the content is letterboxed again from the next frame); an
    /// off-screen surface keeps its size and this returns false.
    bool Resize(int width, int height);

private:
    struct State;
    explicit Window(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};

}  // namespace engine
