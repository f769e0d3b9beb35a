/*
 * Runs an effect as a flat list of particles that age, move and are dropped when their life ends,
 * then draws the survivors as pictures. Simulate first moves the particles already there and then
 * emits new ones, by rate and by burst, through Emit and EmitOne. A resting flag spares idle
 * systems their frame work: Update sets it once nothing plays or lives, and Play and Emit clear
 * it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameClock.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldPose.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kDefaultSpritePixels = 64;
}  // namespace

void ParticleSystem::OnRenderEnable() {
    if (settings.playOnAwake) Play();
}

// Living particles from an earlier run stay; just the clock and the fraction of a particle owed go
// back to zero.
void ParticleSystem::Play() {
    playing = true;
    SetResting(false);
    cycleTime = 0.0f;
    emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

// A constant range returns without touching the generator, so it takes no number from the seeded
// sequence; swapped ends are put in order.
float ParticleSystem::Sample(const FloatRange& r) {
    if (r.min == r.max) return r.min;
    return EffectsRng().Range(std::min(r.min, r.max), std::max(r.min, r.max));
}

void ParticleSystem::Emit(int count) {
    // Room turns negative when maxParticles is lowered below the living count; the loop then runs
    // zero times.
    int room = std::max(settings.maxParticles, 0) - static_cast<int>(particles.size());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) EmitOne();
    if (count > 0) SetResting(false);
}

void ParticleSystem::EmitOne() {
    Vec2 origin{0.0f, 0.0f};
    Vec2 up{0.0f, 1.0f};
    if (settings.worldSpace) {
        Affine2 pose = render_detail::WorldPose(GetTransform());
        origin = {pose.tx, pose.ty};
        // A zero-length axis, as with a flattened object, leaves up at (0, 1).
        Vec2 axis = Vec2{pose.c, pose.d}.Normalized();
        if (axis.SqrLength() > 0.0f) up = axis;
    }
    Vec2 direction;
    Vec2 offset;
    float radius = std::max(settings.radius, 0.0f);
    if (settings.shape == ParticleShape::Cone) {
        float spread = std::fabs(settings.coneAngle);
        float angle = Sample({-spread, spread}) * kDegToRad;
        direction = {up.x * std::cos(angle) - up.y * std::sin(angle),
                     up.x * std::sin(angle) + up.y * std::cos(angle)};
        if (radius > 0.0f) {
            float a = Sample({0.0f, 2.0f * kPi});
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, and that inner half holds a quarter of the area.
            offset = Vec2{std::cos(a), std::sin(a)} * (radius * std::sqrt(EffectsRng().Value()));
        }
    } else {
        float a = Sample({0.0f, 2.0f * kPi});
        direction = {std::cos(a), std::sin(a)};
        float r = settings.emitFromEdge ? radius : radius * std::sqrt(EffectsRng().Value());
        offset = direction * r;
    }
    Particle p;
    p.position = origin + offset;
    p.velocity = direction * Sample(settings.startSpeed);
    // The floor keeps Draw's age / lifetime from dividing by zero.
    p.lifetime = std::max(Sample(settings.startLifetime), 1e-3f);
    p.size = Sample(settings.startSize);
    p.rotation = Sample(settings.startRotation);
    p.spin = Sample(settings.angularVelocity);
    p.color = settings.randomColor
                  ? Color::Lerp(settings.startColor, settings.startColor2, EffectsRng().Value())
                  : settings.startColor;
    particles.push_back(p);
}

void ParticleSystem::RunBursts(float from, float to) {
    for (const ParticleBurst& burst : settings.bursts) {
        for (int cycle = 0; cycle < std::max(burst.cycles, 1); ++cycle) {
            float at = burst.time + static_cast<float>(cycle) * std::max(burst.interval, 0.0f);
            // The half-open window makes a burst on the boundary between two steps fire once, in
            // the later one.
            if (at >= from && at < to) Emit(burst.count);
        }
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.0f)) return;
    // With damping 2, a 0.25 s step halves the speed; the floor at zero stops particles in a long
    // step instead of reversing them.
    float damping = std::max(1.0f - settings.damping * seconds, 0.0f);
    float fall = kGravity * settings.gravityModifier * seconds;
    for (Particle& p : particles) {
        p.age += seconds;
        p.velocity.y -= fall;
        p.velocity *= damping;
        p.position += p.velocity * seconds;
        p.rotation += p.spin * seconds;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
    if (!playing) return;

    float duration = std::max(settings.duration, 1e-3f);
    float remaining = seconds;
    // A long step may cross the end of a cycle: run each part of it in its own cycle.
    for (int guard = 0; remaining > 0.0f && playing && guard < 64; ++guard) {
        // With duration 1 and cycleTime 0.9, a 0.3 s step runs 0.1 to the end, then 0.2 in the
        // next cycle.
        float step = std::min(remaining, duration - cycleTime);
        float from = cycleTime;
        cycleTime += step;
        remaining -= step;
        emitDebt += std::max(settings.emissionRate, 0.0f) * step;
        // Whole particles are emitted and the fraction is carried: rate 10 over 0.25 s owes 2.5,
        // emits 2 and keeps 0.5. What Emit refuses at the cap is not owed later.
        int due = static_cast<int>(std::floor(emitDebt));
        emitDebt -= static_cast<float>(due);
        Emit(due);
        RunBursts(from, cycleTime);
        if (cycleTime >= duration) {
            if (settings.looping) {
                cycleTime = 0.0f;
            } else {
                playing = false;
            }
        }
    }
}

void ParticleSystem::Update() {
    Simulate(Clock().DeltaTime());
    // Most systems (a ball's sparks and trail glow) sit stopped and empty: no frame visits them.
    if (!IsAlive()) SetResting(true);
}

void ParticleSystem::Draw(RenderContext& context) {
    if (particles.empty()) return;
    const Picture& picture = sprite.Empty() ? context.pictures.Glow(kDefaultSpritePixels) : sprite;
    Affine2 pose;
    if (!settings.worldSpace) pose = render_detail::WorldPose(GetTransform());
    SpriteDraw d;
    d.blend = settings.blend;
    for (const Particle& p : particles) {
        float t = Clamp01(p.age / p.lifetime);
        float size = p.size * (1.0f + (settings.endSize - 1.0f) * t);
        d.position = settings.worldSpace ? p.position : pose.Apply(p.position);
        d.size = {size, size};
        d.rotation = p.rotation;
        d.color = p.color * Color::Lerp(Color::White(), settings.endTint, t);
        context.renderer.DrawPicture(picture, d);
    }
}

}  // namespace engine
