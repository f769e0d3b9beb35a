#pragma once
// Simple particle effects: bursts, explosions, sparkles and soft glows. Particles are emitted
// from a circle or a cone around the object's up direction, at a steady rate and in timed
// bursts, then move, fall with gravity, slow with damping, spin, shrink or grow and change
// colour over their life. Every random draw comes from the scene's generator, so a seeded run
// plays the same effect every time. Simulated in Update with the scene's frame time.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderComponent.h"

namespace engine {

/// A value drawn uniformly between min and max (both included).
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape {
    Circle,  ///< from a disc of `radius` (or its rim), flying outward
    Cone,    ///< from a disc of `radius`, flying within `coneAngle` of the object's up
};

/// `count` particles at `time` seconds into each cycle of the effect, repeated `cycles` times
/// `interval` seconds apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.1f;
};

struct ParticleSettings {
    /// Seconds of one cycle; a looping effect starts over after it, others stop emitting.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    /// World units per second.
    FloatRange startSpeed{2.0f};
    /// World units across.
    FloatRange startSize{0.2f};
    /// Degrees.
    FloatRange startRotation{0.0f};
    /// Degrees per second.
    FloatRange angularVelocity{0.0f};
    engine::Color startColor = engine::Color::White();
    /// When set, each particle's colour is a random mix of startColor and this.
    bool randomColor = false;
    engine::Color startColor2 = engine::Color::White();
    /// Multiplies a particle's colour at the end of its life (interpolated from white).
    engine::Color endTint = engine::Color::White();
    /// Multiplies the size at the end of life (interpolated from 1).
    float endSize = 1.0f;
    /// Share of the standard gravity (9.81 units/s² downward).
    float gravityModifier = 0.0f;
    /// Share of the speed lost per second.
    float damping = 0.0f;
    /// Particles per second while playing.
    float emissionRate = 10.0f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.0f;
    /// Half angle of the cone, degrees.
    float coneAngle = 25.0f;
    /// Circle: emit from the rim rather than the whole disc.
    bool emitFromEdge = false;
    /// Particles stay where they were emitted (true) or move with the object (false).
    bool worldSpace = true;
    BlendMode blend = BlendMode::Alpha;
};

class ParticleSystem : public RenderComponent {
public:
    ParticleSettings& Settings() { return settings; }
    const ParticleSettings& Settings() const { return settings; }
    /// The colour new particles start with.
    engine::Color StartColor() const { return settings.startColor; }
    void SetStartColor(engine::Color c) { settings.startColor = c; }
    /// Picture of each particle; empty uses a soft round glow.
    const Picture& Sprite() const { return sprite; }
    void SetSprite(Picture p) { sprite = std::move(p); }

    /// Starts (or restarts) the effect's cycle: emission and bursts from time 0.
    void Play();
    /// Stops emitting; living particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Emits `count` particles now, playing or not (capped by maxParticles).
    void Emit(int count);
    void Clear() { particles.clear(); }
    /// Advances the effect by `seconds` (Update does this with the frame time).
    void Simulate(float seconds);

    bool IsPlaying() const { return playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    /// Seconds into the current cycle.
    float Time() const { return cycleTime; }

    void Update() override;
    void Draw(RenderContext& context) override;

    struct Particle {
        Vec2 position;  ///< world, or local when not worldSpace
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
        float rotation = 0.0f;
        float spin = 0.0f;
        engine::Color color;
    };
    const std::vector<Particle>& Particles() const { return particles; }

protected:
    void OnRenderEnable() override;

private:
    float Sample(const FloatRange& r);
    void EmitOne();
    void RunBursts(float from, float to);

    ParticleSettings settings;
    Picture sprite;
    std::vector<Particle> particles;
    bool playing = false;
    float cycleTime = 0.0f;
    float emitDebt = 0.0f;
};

}  // namespace engine
