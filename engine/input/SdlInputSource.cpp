/*
 * Drains SDL's event queue on each Poll and turns every SDL event into at most one InputEvent.
 * Poll hands each event to Impl::Translate, which finds or assigns a small touch id in the
 * contacts map, or opens and closes controllers, and appends any result to the caller's list.
 * PostFingerCancel joins the same path by pushing its own event type into the queue. The
 * constructor starts the SDL subsystems that are not yet running, and the destructor stops just
 * those.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

// Letters and digits map by offset, which needs the Key values from A and from Digit0 to run in
// the same unbroken order as SDL's codes: SDLK_c is 2 past SDLK_a and gives Key::A + 2. Keys with
// no entry give Unknown, which Translate drops.
Key KeyFromSdl(const SDL_Keysym& keysym) {
    // The console key sits left of 1 whatever the layout prints on it.
    if (keysym.scancode == SDL_SCANCODE_GRAVE) return Key::BackQuote;
    SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKQUOTE:
            return Key::BackQuote;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return Key::Unknown;
    }
}

// Returns false and leaves out untouched for a button PadButton lacks, so the caller must not read
// it then. The explicit table keeps PadButton's recorded numbers independent of SDL's numbering.
bool PadButtonFromSdl(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_GUIDE: out = PadButton::Guide; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
        default: return false;
    }
}

bool PadAxisFromSdl(Uint8 axis, PadAxis& out) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
        default: return false;
    }
}

/// Identifies a contact before it gets its small id: the mouse, or one finger of one device.
struct ContactKey {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    bool mouse = false;
    // Orders by mouse flag, then device, then finger, so equal finger ids on two touch devices
    // stay separate contacts.
    bool operator<(const ContactKey& o) const {
        if (mouse != o.mouse) return mouse < o.mouse;
        if (device != o.device) return device < o.device;
        return finger < o.finger;
    }
};

/// SDL's event type of PostFingerCancel, registered once.
Uint32 FingerCancelEvent() {
    // The static makes registration happen once, on first use. SDL returns (Uint32)-1 when no
    // event numbers are left, which PostFingerCancel checks for.
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

struct SdlInputSource::Impl {
    ViewMapping mapping;
    // Set when the constructor started the subsystem itself; the destructor quits a subsystem only
    // if its flag is set.
    bool ownsEvents = false;
    bool ownsControllers = false;
    // Contacts that are down now, with the ids the game sees. An entry is made on a press and
    // erased on a lift, a cancel or focus loss, so a missing entry means the contact is not held.
    std::map<ContactKey, int> contacts;
    /// Open controllers by joystick instance id.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;

    // Takes a device index, which is what SDL's added event carries, while CloseController takes
    // the instance id from the removed event. The map uses instance ids because indices shift as
    // devices come and go.
    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning("input: a game controller could not be opened: {0}", SDL_GetError());
            return;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // SDL counts opens of the same controller, so closing here gives back just the extra open
        // and the stored pointer stays valid.
        if (controllers.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        controllers[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Debug("input: game controller connected: {0}", name ? name : "unnamed");
    }
    void CloseController(SDL_JoystickID id) {
        auto it = controllers.find(id);
        if (it == controllers.end()) return;
        SDL_GameControllerClose(it->second);
        controllers.erase(it);
        Log::Debug("input: game controller disconnected");
    }

    // Without a mapping, y is measured from the bottom: y 10 in a window 720 high becomes 710. If
    // the window is not found, h stays 0 and y is only negated.
    Vec2 ToView(Vec2 windowPoint, Uint32 windowId) const {
        if (mapping) return mapping(windowPoint);
        int w = 0, h = 0;
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
        return {windowPoint.x, static_cast<float>(h) - windowPoint.y};
    }

    // SDL gives finger positions as fractions of the window, so x 0.25 in a window 1280 wide is
    // 320. If the event's window is not found, the one with mouse focus is used; with neither, the
    // fraction is returned as it is.
    Vec2 FingerToWindow(const SDL_TouchFingerEvent& f) const {
        int w = 1, h = 1;
        if (SDL_Window* window = SDL_GetWindowFromID(f.windowID)) {
            SDL_GetWindowSize(window, &w, &h);
        } else if (SDL_Window* focus = SDL_GetMouseFocus()) {
            SDL_GetWindowSize(focus, &w, &h);
        }
        return {f.x * static_cast<float>(w), f.y * static_cast<float>(h)};
    }

    /// The lowest id no contact holds, so the mouse is 0 on a desktop.
    int Allocate(const ContactKey& key) {
        // Tries 0, 1, 2 and so on against the held contacts: with ids 0 and 2 in use it returns 1.
        // Callers look the key up first, since a second call for a held contact would replace its
        // id.
        int id = 0;
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [k, v] : contacts) taken = taken || v == id;
            if (!taken) break;
        }
        contacts[key] = id;
        return id;
    }
    int Lookup(const ContactKey& key) const {
        auto it = contacts.find(key);
        return it == contacts.end() ? -1 : it->second;
    }

    void Translate(const SDL_Event& ev, std::vector<InputEvent>& out);
};

// A lift for a contact that is not held, because its press was not seen or it was cancelled or
// cleared since, adds nothing. A PointerUp from here therefore has an earlier PointerDown with the
// same id.
void SdlInputSource::Impl::Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
    ContactKey mouseKey;
    mouseKey.mouse = true;
    // Tested before the switch because the type number is known only at run time and cannot be a
    // case label.
    if (ev.type == FingerCancelEvent()) {
        const auto finger = static_cast<SDL_FingerID>(ev.user.code);
        for (auto it = contacts.begin(); it != contacts.end(); ++it) {
            // Matched by finger id alone, since the posted event carries no device.
            if (it->first.mouse || it->first.finger != finger) continue;
            // A cancel has no position of its own: the touch stays where it was.
            out.push_back(InputEvent::Pointer(InputEventType::PointerCancel, it->second, {}));
            // Erasing invalidates the iterator, so the loop must end here. The lift SDL sends
            // later then finds no contact.
            contacts.erase(it);
            return;
        }
        return;
    }
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch screens also send mouse copies of their fingers; the fingers are read directly.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            Vec2 p = ToView({static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)},
                            ev.button.windowID);
            if (ev.type == SDL_MOUSEBUTTONDOWN) {
                int id = Lookup(mouseKey);
                if (id < 0) id = Allocate(mouseKey);
                out.push_back(InputEvent::Pointer(InputEventType::PointerDown, id, p));
            } else {
                int id = Lookup(mouseKey);
                if (id < 0) return;
                contacts.erase(mouseKey);
                out.push_back(InputEvent::Pointer(InputEventType::PointerUp, id, p));
            }
            return;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            Vec2 p = ToView({static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)},
                            ev.motion.windowID);
            int id = Lookup(mouseKey);
            if (id >= 0) {
                out.push_back(InputEvent::Pointer(InputEventType::PointerMove, id, p));
            } else {
                // With the button up there is no contact to look up, so the move is reported as a
                // hover under the fixed id 0.
                out.push_back(InputEvent::Pointer(InputEventType::Hover, 0, p));
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            ContactKey key{ev.tfinger.touchId, ev.tfinger.fingerId, false};
            Vec2 p = ToView(FingerToWindow(ev.tfinger), ev.tfinger.windowID);
            int id = Lookup(key);
            if (ev.type == SDL_FINGERDOWN) {
                if (id < 0) id = Allocate(key);
                out.push_back(InputEvent::Pointer(InputEventType::PointerDown, id, p));
            } else if (id >= 0 && ev.type == SDL_FINGERMOTION) {
                out.push_back(InputEvent::Pointer(InputEventType::PointerMove, id, p));
            } else if (id >= 0) {
                contacts.erase(key);
                out.push_back(InputEvent::Pointer(InputEventType::PointerUp, id, p));
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats the key-down while a key is held; only the first press is passed on.
            if (ev.key.repeat) return;
            Key key = KeyFromSdl(ev.key.keysym);
            if (key == Key::Unknown) return;
            out.push_back(InputEvent::ForKey(
                ev.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, key));
            return;
        }
        case SDL_TEXTINPUT:
            // Text comes separately from keys: SDL has already applied layout and modifiers, and
            // the bytes are UTF-8.
            out.push_back(InputEvent::ForText(ev.text.text));
            return;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton button;
            if (!PadButtonFromSdl(ev.cbutton.button, button)) return;
            out.push_back(InputEvent::ForPadButton(ev.type == SDL_CONTROLLERBUTTONDOWN
                                                       ? InputEventType::PadButtonDown
                                                       : InputEventType::PadButtonUp,
                                                   button));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis axis;
            if (!PadAxisFromSdl(ev.caxis.axis, axis)) return;
            // The device's range is uneven: -32768 times the step is about -1.00003, which is
            // raised to -1.
            float value = std::max(-1.0f, static_cast<float>(ev.caxis.value) * kPadAxisStep);
            out.push_back(InputEvent::ForPadAxis(axis, value));
            return;
        }
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.push_back(InputEvent::Of(InputEventType::Quit));
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(InputEvent::Of(InputEventType::Paused));
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(InputEvent::Of(InputEventType::Resumed));
            return;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(InputEvent::Of(InputEventType::FocusGained));
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Held buttons are cancelled by the input system; their ids are free again.
                    contacts.clear();
                    out.push_back(InputEvent::Of(InputEventType::FocusLost));
                    return;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.push_back(InputEvent::Of(InputEventType::Paused));
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                    out.push_back(InputEvent::Of(InputEventType::Resumed));
                    return;
                default:
                    return;
            }
        default:
            return;
    }
}

SdlInputSource::SdlInputSource(ViewMapping mapping) : impl(std::make_unique<Impl>()) {
    impl->mapping = std::move(mapping);
    // SDL may already be running for the window, and then its owner also shuts it down. A failure
    // here is logged, not thrown; Poll checks for itself whether events are running.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Log::Error("input: SDL events unavailable: {0}", SDL_GetError());
        } else {
            impl->ownsEvents = true;
        }
    }
    // Pads are optional: without the subsystem the game plays with pointer and keys.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::Warning("input: game controllers unavailable: {0}", SDL_GetError());
        } else {
            impl->ownsControllers = true;
        }
    }
    // Pads plugged in before start arrive as added events too, but only once the subsystem is up.
}

SdlInputSource::~SdlInputSource() {
    // Controllers must be closed while their subsystem still runs, so this comes before the quit
    // calls.
    for (auto& [id, pad] : impl->controllers) SDL_GameControllerClose(pad);
    impl->controllers.clear();
    if (impl->ownsControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl->ownsEvents) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputSource::SetViewMapping(ViewMapping mapping) {
    impl->mapping = std::move(mapping);
}

// Needs no instance, since the queue is SDL's. The cancel goes behind events already queued, so it
// must be posted before the lift to have an effect: once the lift is translated, the contact is
// gone.
void SdlInputSource::PostFingerCancel(long long fingerId) {
    const Uint32 type = FingerCancelEvent();
    if (type == static_cast<Uint32>(-1)) return;
    SDL_Event ev{};
    ev.type = type;
    ev.user.code = static_cast<Sint32>(fingerId);
    SDL_PushEvent(&ev);
}

void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event ev;
    // Marks where this poll's events begin, so the merging below leaves alone what the caller
    // already had in the list.
    const std::size_t first = out.size();
    while (SDL_PollEvent(&ev)) {
        impl->Translate(ev, out);
        // Hovers in a row only move the pointer, so the last says all of them: a fast mouse
        // reports dozens a frame, which would fill a recording for nothing.
        const std::size_t n = out.size();
        // Just the two newest events are compared, so other events keep their place between
        // hovers: Hover, Hover, KeyDown, Hover becomes Hover, KeyDown, Hover, and the pointer is
        // still where it was when the key went down.
        if (n >= first + 2 && out[n - 1].type == InputEventType::Hover &&
            out[n - 2].type == InputEventType::Hover) {
            out[n - 2] = std::move(out[n - 1]);
            out.pop_back();
        }
    }
}

void SdlInputSource::SetTextInputActive(bool active) {
    // Text input belongs to SDL's video subsystem; while that is not running, the request is
    // dropped and not remembered.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

}  // namespace engine
