#pragma once
// The game's music loop, written a bar at a time: each Step adds one bar to the track, and the
// last one finishes the clip. Composing in steps lets the game spread the work over frames
// instead of holding its first frame; run to the end in one go it gives the same clip, sample for
// sample.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace hexfall {

class MusicComposer {
public:
    /// Bars of the loop (four beats each); one Step per bar and one to finish.
    static constexpr int BARS = 8;

    MusicComposer();
    ~MusicComposer();
    MusicComposer(const MusicComposer&) = delete;
    MusicComposer& operator=(const MusicComposer&) = delete;

    /// Adds the next bar, or finishes the clip after the last; true once the clip is ready.
    bool Step();
    bool Done() const { return clip != nullptr; }
    /// Null until Done.
    const engine::AudioClipPtr& Clip() const { return clip; }
    /// The whole loop at once.
    static engine::AudioClipPtr ComposeAll();

private:
    struct Score;
    std::unique_ptr<Score> score;
    int nextBar = 0;
    engine::AudioClipPtr clip;
};

}  // namespace hexfall
