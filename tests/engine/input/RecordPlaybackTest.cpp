// Input recorded at the source and given back frame by frame must leave the input system in
// the same state in every frame, the awkward cases included (a tap inside one frame, a focus
// loss with a press in flight, keys and text).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/PlaybackInputSource.h"
#include "engine/input/RecordingInputSource.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine::test {
namespace {

/// What components can read of one frame's input.
std::string Snapshot(const InputSystem& in) {
    std::string s =
        std::to_string(in.PointerPosition().x) + "," + std::to_string(in.PointerPosition().y) +
        " p" + std::to_string(in.PointerPressed()) + std::to_string(in.PointerHeld()) +
        std::to_string(in.PointerReleased()) + std::to_string(in.PointerCanceled()) + " t" +
        std::to_string(in.TouchCount()) + " k" + std::to_string(in.KeyPressed(Key::A)) +
        std::to_string(in.KeyHeld(Key::A)) + " '" + in.TextInput() + "' f" +
        std::to_string(in.Focused()) + " q" + std::to_string(in.QuitRequested());
    for (const Touch& t : in.Touches())
        s += " #" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase));
    return s;
}

constexpr int FRAMES = 12;

std::vector<std::string> PollFrames(InputSystem& in) {
    std::vector<std::string> frames;
    for (int i = 0; i < FRAMES; ++i) {
        in.PollInput();
        frames.push_back(Snapshot(in));
    }
    return frames;
}

TEST(RecordPlayback, PlaybackGivesEveryFrameTheRecordedState) {
    auto script = std::make_unique<ScriptedInputSource>();
    script->Tap({10, 20});  // down and up delivered in one frame: the up waits a frame
    script->Release({10, 20});
    script->NextFrame(2).Press({30, 40}).Press({50, 60}, 1).NextFrame();
    script->Move({31, 42}).KeyDown(Key::A).Type("hé").NextFrame();
    script->Focus(false).NextFrame().Focus(true).Release(1).KeyUp(Key::A).NextFrame(2);
    script->Hover({5, 5}).Quit();
    auto recording = std::make_unique<RecordingInputSource>(std::move(script));
    const RecordingInputSource& recorder = *recording;
    std::vector<RecordedInput> told;
    ScopedSubscription listening = recording->OnDelivered.Subscribe(
        [&told](const RecordedInput& r) { told.push_back(r); });
    InputSystem original(std::move(recording));
    const std::vector<std::string> recorded = PollFrames(original);

    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().frame, 1);
    EXPECT_EQ(recorder.Frame(), FRAMES);

    InputSystem replayed(std::make_unique<PlaybackInputSource>(told, nullptr));
    EXPECT_EQ(PollFrames(replayed), recorded);
}

TEST(RecordPlayback, TheWindowMayOnlyAskToQuit) {
    auto window = std::make_unique<ScriptedInputSource>();
    window->Press({1, 1}).KeyDown(Key::A).Focus(false).NextFrame().Quit();
    std::vector<RecordedInput> recorded{{1, InputEvent::Pointer(InputEventType::Hover, 0, {7, 8})}};
    PlaybackInputSource playback(recorded, std::move(window));

    std::vector<InputEvent> first, second;
    playback.Poll(first);
    playback.Poll(second);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, InputEventType::Hover);
    EXPECT_EQ(first[0].position, (Vec2{7, 8}));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].type, InputEventType::Quit);
    EXPECT_EQ(playback.Remaining(), 0u);
}

}  // namespace
}  // namespace engine::test
