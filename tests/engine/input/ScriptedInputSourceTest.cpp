/*
 * Polls a scripted input source by hand, one Poll standing for one frame, and compares what comes
 * out with what was scripted. Script calls place events at a position that NextFrame moves
 * forward, while Poll consumes frames from the front. Both ends move independently, so the order
 * of script calls and polls decides in which frame an event arrives.
 */
#include "engine/input/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::test {
namespace {

std::vector<InputEventType> PollTypes(ScriptedInputSource& s) {
    std::vector<InputEvent> events;
    s.Poll(events);
    std::vector<InputEventType> types;
    for (const InputEvent& e : events) types.push_back(e.type);
    return types;
}

using T = InputEventType;

TEST(ScriptedInputSource, EventsLandInTheFramesTheyWereScriptedFor) {
    ScriptedInputSource s;
    s.Press({1, 1}).NextFrame(2).Release().KeyDown(Key::A);
    // Press fills frame one and NextFrame(2) moves on to frame three, so an empty frame two counts
    // as pending too.
    EXPECT_EQ(s.PendingFrames(), 3u);
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::PointerDown}));
    EXPECT_TRUE(PollTypes(s).empty());
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::PointerUp, T::KeyDown}));
    EXPECT_TRUE(PollTypes(s).empty());
    EXPECT_EQ(s.PendingFrames(), 0u);
}

TEST(ScriptedInputSource, ScriptingAfterPollsTargetsTheNextFrame) {
    ScriptedInputSource s;
    s.NextFrame(3);
    PollTypes(s);
    s.Type("x");  // still the fourth frame from the start: two empty polls come first
    EXPECT_TRUE(PollTypes(s).empty());
    EXPECT_TRUE(PollTypes(s).empty());
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::Text}));
}

TEST(ScriptedInputSource, TapAndPressKeySpanTwoFrames) {
    ScriptedInputSource s;
    // Neither call moves the other to a later frame: they share the first frame, and both releases
    // share the second.
    s.Tap({4, 5}).PressKey(Key::Return);
    std::vector<InputEvent> first, second;
    s.Poll(first);
    s.Poll(second);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].type, T::PointerUp);
    EXPECT_EQ(second[0].position, Vec2(4, 5));
    EXPECT_EQ(second[1].type, T::KeyUp);
}

TEST(ScriptedInputSource, SetPointerSendsOnlyTheDifference) {
    ScriptedInputSource s;
    s.SetPointer({1, 1}, true);
    s.SetPointer({1, 1}, true);
    s.NextFrame();
    s.SetPointer({2, 2}, true);
    s.NextFrame();
    // Position and button change together here, yet a single PointerUp comes out, without a move
    // before it.
    s.SetPointer({3, 3}, false);
    s.NextFrame();
    s.SetPointer({3, 3}, false);
    s.SetKey(Key::B, true);
    s.SetKey(Key::B, true);
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::PointerDown}));
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::PointerMove}));
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::PointerUp}));
    EXPECT_EQ(PollTypes(s), (std::vector<T>{T::KeyDown}));
}

}  // namespace
}  // namespace engine::test
