/*
 * Adds up clock differences between Tick calls while started and not paused, and ends the run once
 * the sum exceeds the total time.
 */
#include "framework/timing/Cooldown.h"

#include "engine/core/FrameClock.h"

namespace Vellum {

Cooldown::Cooldown(const engine::FrameClock& clock, float time) : clock(clock), time(time) {}

float Cooldown::Now() const {
    return clock.Time();
}

float Cooldown::Coef() const {
    if (!isStarted || elapsedTime > time) return 1.0f;
    return elapsedTime / time;
}

void Cooldown::Begin() {
    elapsedTime = 0.0f;
    prevTime = Now();
    isStarted = true;
    isPaused = false;
    reachedCooldown = false;
}

void Cooldown::Stop() {
    elapsedTime = 0.0f;
    prevTime = Now();
    isStarted = false;
    isPaused = false;
    reachedCooldown = false;
}

void Cooldown::Tick() {
    if (isPaused || !isStarted) return;
    float now = Now();
    elapsedTime += now - prevTime;
    prevTime = now;
    // At exactly the total time the run still goes on. All state is settled before the event is
    // raised, so a handler may call Begin to restart.
    if (elapsedTime > time) {
        isStarted = false;
        if (!reachedCooldown) {
            reachedCooldown = true;
            OnCooldown.Raise(*this);
        }
    }
}

}  // namespace Vellum
