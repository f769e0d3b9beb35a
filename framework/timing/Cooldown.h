#pragma once
// A plain timer its owner advances once per frame with Tick(); it raises OnCooldown once when
// its time has run out.

#include "engine/core/Event.h"

namespace engine {
class FrameClock;
}

namespace Vellum {

class Cooldown {
public:
    /// `clock` is the frame clock whose time the cooldown accumulates; it must outlive it.
    Cooldown(const engine::FrameClock& clock, float time);

    /// 1 when not started or run out, else the fraction of the time elapsed.
    float Coef() const;
    float TotalTime() const { return time; }
    void SetTotalTime(float value) { time = value; }
    bool IsAvailable() const { return !isStarted || elapsedTime > time; }
    bool IsStarted() const { return isStarted; }
    bool IsPaused() const { return isPaused; }

    void Begin();
    void Pause() { isPaused = true; }
    /// The first Tick after this adds the whole time since the last advance, paused time too.
    void Unpause() { isPaused = false; }
    void Stop();
    void Tick();

    engine::Event<Cooldown&> OnCooldown;

private:
    float Now() const;

    const engine::FrameClock& clock;
    float elapsedTime = 0.0f;
    float time;
    float prevTime = 0.0f;
    bool isStarted = false;
    bool isPaused = false;
    bool reachedCooldown = false;
};

}  // namespace Vellum
