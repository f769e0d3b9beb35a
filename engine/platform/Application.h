#pragma once
// The application's own state as the platform sees it: whether the game asked to quit (the host
// ends its frame loop when it sees the request) and whether the window has focus or the
// application is paused. The host sets focus and pause from window events and passes changes on
// to the scene's components.

namespace engine {

class Application {
public:
    /// Asks the host to stop after the current frame.
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    bool Focused() const { return focused; }
    /// True when the value changed, so the host knows to tell the components.
    bool SetFocused(bool value) { return Change(focused, value); }
    bool Paused() const { return paused; }
    /// True when the value changed.
    bool SetPaused(bool value) { return Change(paused, value); }

private:
    static bool Change(bool& field, bool value) {
        bool changed = field != value;
        field = value;
        return changed;
    }

    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
};

}  // namespace engine
