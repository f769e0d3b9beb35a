// Feeds hand-made SDL events through the SDL source; no window is needed for the event queue.
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace engine::test {
namespace {

// Events go into SDL's own queue through the static helpers, and Poll then lets the source
// translate all of them in one go. The queue belongs to the process and not to the fixture, so
// each test must start with it empty.
class SdlSourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Anything left in the queue, from an earlier test or from starting the subsystem, would
        // shift the event counts and indices that the tests check.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    // SDL_PushEvent copies the event, so the address of a parameter is good enough. It returns 1
    // when the event was queued, 0 when a filter dropped it and a negative number on failure.
    // ASSERT leaves only this helper, not the test that called it.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The which argument names the mouse. SDL_TOUCH_MOUSEID in its place marks the mouse events
    // SDL makes up from touches.
    static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                       Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, unlike the mouse helper's window
    // coordinates.
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    // The sym depends on the keyboard layout, while the scancode names the physical key. Both are
    // passed so that a test can make them disagree.
    static void KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.repeat = repeat;
        Push(e);
    }
    static void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }

    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> out;
        source.Poll(out);
        return out;
    }

    // A letterbox of a 1000-pixel-high window: 10 pixels of bar on the left, y flipped.
    SdlInputSource source{[](Vec2 p) { return Vec2{p.x - 10.0f, 1000.0f - p.y}; }};
};

TEST_F(SdlSourceFixture, LeftMouseButtonIsTouchZeroInGameViewPixels) {
    // The expected positions follow from the fixture's mapping: 110 - 10 = 100 and 1000 - 200 =
    // 800, then 120 - 10 = 110 and 1000 - 210 = 790. Five events go in and four come out, since
    // the right button gives none.
    Button(SDL_MOUSEBUTTONDOWN, 110, 200);
    Button(SDL_MOUSEBUTTONDOWN, 110, 200, SDL_BUTTON_RIGHT);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 210;
    Push(motion);
    Button(SDL_MOUSEBUTTONUP, 130, 220);
    Push(motion);

    auto events = Poll();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].touchId, 0);
    EXPECT_EQ(events[0].position, Vec2(100, 800));
    EXPECT_EQ(events[1].type, InputEventType::PointerMove);
    EXPECT_EQ(events[1].position, Vec2(110, 790));
    EXPECT_EQ(events[2].type, InputEventType::PointerUp);
    EXPECT_EQ(events[3].type, InputEventType::Hover) << "motion with no button only hovers";
}

TEST_F(SdlSourceFixture, HoversInARowReachTheGameAsTheLastOfThem) {
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    // The last motion has x = 100 + 49 = 149, which maps to 139, and y = 300 maps to 700. The
    // other forty-nine leave no event.
    for (int i = 0; i < 50; ++i) Push(motion(100 + i, 300));
    KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    // These two collapse into the second one, (40, 50), which maps to (30, 950). The key press
    // before them ends the first run, so hovers are not merged across it and the order of events
    // is kept.
    Push(motion(20, 30));
    Push(motion(40, 50));
    Button(SDL_MOUSEBUTTONDOWN, 40, 50);
    Push(motion(60, 70));
    Push(motion(80, 90));

    auto events = Poll();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, InputEventType::Hover);
    EXPECT_EQ(events[0].position, Vec2(139, 700)) << "the last of the first fifty";
    EXPECT_EQ(events[1].type, InputEventType::KeyDown) << "a key between hovers keeps both";
    EXPECT_EQ(events[2].type, InputEventType::Hover);
    EXPECT_EQ(events[2].position, Vec2(30, 950));
    EXPECT_EQ(events[3].type, InputEventType::PointerDown);
    EXPECT_EQ(events[4].type, InputEventType::PointerMove) << "moves of a press are all kept";
    EXPECT_EQ(events[5].type, InputEventType::PointerMove);
}

TEST_F(SdlSourceFixture, FingersGetTheLowestFreeIdsAndMouseCopiesAreSkipped) {
    // The mouse takes id 0 and finger 555 gets 1. When the mouse lifts, 0 is free again and goes
    // to finger 556, while 555 keeps its 1 until it lifts. Of the eight events the mouse copy and
    // the lift of 999 give nothing, which leaves six.
    Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f);
    Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERMOTION, 555, 0.6f, 0.5f);
    Button(SDL_MOUSEBUTTONUP, 10, 10);
    Finger(SDL_FINGERDOWN, 556, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 555, 0.6f, 0.5f);
    Finger(SDL_FINGERUP, 999, 0.6f, 0.5f);  // never went down

    auto events = Poll();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[1].type, InputEventType::PointerDown);
    EXPECT_EQ(events[1].touchId, 1) << "the mouse holds 0";
    EXPECT_EQ(events[2].type, InputEventType::PointerMove);
    EXPECT_EQ(events[2].touchId, 1);
    EXPECT_EQ(events[4].type, InputEventType::PointerDown);
    EXPECT_EQ(events[4].touchId, 0) << "the mouse let go of 0";
    EXPECT_EQ(events[5].type, InputEventType::PointerUp);
    EXPECT_EQ(events[5].touchId, 1);
}

TEST_F(SdlSourceFixture, ACancelledFingerEndsAsACancelAndItsLiftIsIgnored) {
    Finger(SDL_FINGERDOWN, 555, 0.5f, 0.5f);
    Finger(SDL_FINGERDOWN, 556, 0.2f, 0.2f);
    // The cancel takes SDL's finger id, not the touch id the game sees: finger 555 comes out as
    // touch 0. It ends that contact, so the lift below finds no finger to end, and touch 1 is not
    // affected.
    SdlInputSource::PostFingerCancel(555);
    Finger(SDL_FINGERUP, 555, 0.5f, 0.5f);  // the lift SDL reports for the cancel
    SdlInputSource::PostFingerCancel(999);  // never went down
    Finger(SDL_FINGERUP, 556, 0.2f, 0.2f);

    std::vector<std::pair<InputEventType, int>> seen;
    for (const InputEvent& e : Poll()) seen.emplace_back(e.type, e.touchId);
    using T = InputEventType;
    EXPECT_EQ(seen, (std::vector<std::pair<T, int>>{
                        {T::PointerDown, 0}, {T::PointerDown, 1}, {T::PointerCancel, 0},
                        {T::PointerUp, 1}}));
}

TEST_F(SdlSourceFixture, KeysMapToOurEnumAndRepeatsAreDropped) {
    // Seven events go in and five come out: the repeat is dropped and F5 gives no event. The caret
    // key arrives as BackQuote because of its place on the keyboard, and the keypad's enter key
    // counts as Return.
    KeyEvent(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T);
    KeyEvent(SDL_KEYDOWN, SDLK_t, SDL_SCANCODE_T, 1);
    KeyEvent(SDL_KEYDOWN, SDLK_CARET, SDL_SCANCODE_GRAVE);  // the console key on another layout
    KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER);
    KeyEvent(SDL_KEYDOWN, SDLK_F5, SDL_SCANCODE_F5);
    KeyEvent(SDL_KEYUP, SDLK_7, SDL_SCANCODE_7);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "h\xC3\xA9");
    Push(text);

    auto events = Poll();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].key, Key::T);
    EXPECT_EQ(events[1].key, Key::BackQuote);
    EXPECT_EQ(events[2].key, Key::Return);
    EXPECT_EQ(events[3].type, InputEventType::KeyUp);
    EXPECT_EQ(events[3].key, Key::Digit7);
    EXPECT_EQ(events[4].type, InputEventType::Text);
    EXPECT_EQ(events[4].text, "h\xC3\xA9");
}

TEST_F(SdlSourceFixture, WindowNoticesAndFocusLossFreesContacts) {
    // The focus loss already freed the mouse contact, so the button up after it must give no
    // PointerUp. A source that kept the contact would report a second end for the same press.
    Button(SDL_MOUSEBUTTONDOWN, 10, 10);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Button(SDL_MOUSEBUTTONUP, 10, 10);  // the system already cancelled this press
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    std::vector<InputEventType> types;
    for (const InputEvent& e : Poll()) types.push_back(e.type);
    using T = InputEventType;
    EXPECT_EQ(types, (std::vector<T>{T::PointerDown, T::FocusLost, T::FocusGained, T::Paused,
                                     T::Resumed, T::Quit}));
}

}  // namespace
}  // namespace engine::test
