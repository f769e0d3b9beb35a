/*
 * Drives the trail and particle components through a headless scene and checks the outcome by
 * counts, particle data and captured pixels. Tests set up an object, advance it with whole frames
 * or with Simulate, then read state back. Frame counts stand for time, so 60 frames make one
 * second and lifetimes are chosen to fall clearly before or after a check. The last tests build
 * their own seeded scenes to show that effects repeat by seed and draw from a generator separate
 * from gameplay.
 */
#include <gtest/gtest.h>

#include <string>

#include "PixelProbe.h"
#include "SceneFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

using test::kSky;

class Effects : public test::SceneFixture {
protected:
    explicit Effects(std::uint32_t seed = 7) : SceneFixture(seed) {}
    ParticleSystem& Particles(Vec3 at = {0, 0, 0}) {
        GameObject& o = Make("particles", at);
        auto& p = o.AddComponent<ParticleSystem>();
        // With the rate at zero, particles come only from Emit or bursts, so tests can assert
        // exact counts.
        p.Settings().emissionRate = 0.0f;
        return p;
    }
};

TEST_F(Effects, TrailFollowsTheObjectAndFadesAfterItsTime) {
    GameObject& ball = Make("ball", {-3, 0, 0});
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.SetTime(0.5f);
    trail.SetWidth(0.3f);
    trail.SetStartColor(Color(1, 1, 1, 1));
    trail.SetEndColor(Color(1, 1, 1, 1));
    // The ball ends at x = -3 + 0.25 * 11 = -0.25 after 12 frames, or 0.2 s, so no point has
    // reached the 0.5 s limit yet. The probe at x = 0.5 is therefore still ahead of it.
    for (int i = 0; i < 12; ++i) {
        ball.GetTransform().SetPosition({-3.0f + 0.25f * static_cast<float>(i), 0, 0});
        host.RunFrame();
    }
    EXPECT_GE(trail.PositionCount(), 12);
    Image frame = System().GetRenderer().CaptureFrame();
    // The ribbon lies along the path just travelled, not ahead of the ball.
    EXPECT_GT(At(frame, {-1.5f, 0}).r, 200);
    EXPECT_EQ(At(frame, {0.5f, 0}), kSky);
    EXPECT_EQ(At(frame, {-1.5f, 0.5f}), kSky);

    // Standing still: after its time has passed only the live head is left.
    for (int i = 0; i < 40; ++i) host.RunFrame();
    // 40 frames are about 0.67 s, longer than the trail's 0.5 s.
    EXPECT_LE(trail.PositionCount(), 2);
    Image later = System().GetRenderer().CaptureFrame();
    EXPECT_EQ(At(later, {-1.5f, 0}), kSky);

    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(Effects, TrailStartsAfreshWhenReEnabled) {
    GameObject& ball = Make("ball", {0, 0, 0});
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.SetTime(10.0f);
    for (int i = 0; i < 5; ++i) {
        ball.GetTransform().SetPosition({0.3f * static_cast<float>(i), 0, 0});
        host.RunFrame();
    }
    EXPECT_EQ(trail.PositionCount(), 5);
    ball.SetActive(false);
    ball.GetTransform().SetPosition({-4, -4, 0});  // a pooled ball reappears elsewhere
    ball.SetActive(true);
    host.RunFrame();
    // The five old points must be dropped on re-enabling. Keeping them would draw a streak from
    // (1.2, 0) to the new place at (-4, -4).
    EXPECT_EQ(trail.PositionCount(), 1);
}

TEST_F(Effects, TrailWithoutEmittingAddsNothing) {
    GameObject& ball = Make("ball", {0, 0, 0});
    auto& trail = ball.AddComponent<TrailRenderer>();
    trail.SetEmitting(false);
    for (int i = 0; i < 5; ++i) {
        ball.GetTransform().SetPosition({0.3f * static_cast<float>(i), 0, 0});
        host.RunFrame();
    }
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(Effects, BurstEmitsItsCountOnceAtItsTime) {
    ParticleSystem& p = Particles();
    p.Settings().looping = false;
    p.Settings().duration = 1.0f;
    p.Settings().startLifetime = 5.0f;
    // The second burst repeats: 5 particles at 0.5 s and 5 more at 0.6 s, which brings 20 up to
    // 30. The 5 s lifetime keeps them all alive for the later counts.
    p.Settings().bursts = {{0.0f, 20, 1, 0.0f}, {0.5f, 5, 2, 0.1f}};
    p.Play();
    host.RunFrame();
    EXPECT_EQ(p.ParticleCount(), 20);
    for (int i = 0; i < 40; ++i) host.RunFrame();  // past 0.5 s and 0.6 s
    EXPECT_EQ(p.ParticleCount(), 30);
    EXPECT_TRUE(p.IsPlaying());
    // 71 frames have now run, about 1.18 s, which is past the 1 s duration.
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_EQ(p.ParticleCount(), 30);
    EXPECT_FALSE(p.IsPlaying());  // a one-shot effect ends after its duration
    EXPECT_TRUE(p.IsAlive());
}

TEST_F(Effects, EmissionRateOverTime) {
    ParticleSystem& p = Particles();
    p.Settings().emissionRate = 30.0f;
    p.Settings().startLifetime = 10.0f;
    p.Play();
    for (int i = 0; i < 60; ++i) host.RunFrame();  // one second at the fixed 1/60 s
    // One particle of slack allows for rounding when the rate is added up frame by frame.
    EXPECT_NEAR(p.ParticleCount(), 30, 1);
    // A plain Stop ends emission but leaves living particles alone; passing true also removes
    // them.
    p.Stop();
    for (int i = 0; i < 30; ++i) host.RunFrame();
    EXPECT_NEAR(p.ParticleCount(), 30, 1);
    p.Stop(true);
    EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(Effects, ParticlesDieAtTheEndOfTheirLifeAndRespectTheCap) {
    ParticleSystem& p = Particles();
    p.Settings().startLifetime = 0.25f;
    p.Settings().maxParticles = 8;
    p.Emit(100);
    EXPECT_EQ(p.ParticleCount(), 8);
    // 16 frames are about 0.267 s, just over the 0.25 s lifetime.
    for (int i = 0; i < 16; ++i) host.RunFrame();
    EXPECT_EQ(p.ParticleCount(), 0);
}

TEST_F(Effects, AStoppedEmptySystemWakesForEmitAndPlay) {
    ParticleSystem& p = Particles();
    p.Settings().startLifetime = 0.25f;
    p.Stop(true);
    host.RunFrames(3);  // stopped and empty: it rests
    // Emit works without Play, and the resting system must resume ageing, or these four would stay
    // forever.
    p.Emit(4);
    host.RunFrames(16);
    EXPECT_EQ(p.ParticleCount(), 0) << "emitted particles age and die";
    p.Settings().emissionRate = 60.0f;
    p.Play();
    // Six frames at 60 per second last 0.1 s, too short for any new particle to die before the
    // count.
    host.RunFrames(6);
    EXPECT_GT(p.ParticleCount(), 0) << "playing again emits";
}

TEST_F(Effects, GravityAndDampingShapeTheMotion) {
    ParticleSystem& p = Particles();
    p.Settings().startSpeed = 0.0f;
    p.Settings().gravityModifier = 1.0f;
    p.Settings().startLifetime = 10.0f;
    p.Emit(1);
    p.Simulate(0.5f);
    ASSERT_EQ(p.ParticleCount(), 1);
    EXPECT_NEAR(p.Particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
    // Continuous fall over 0.5 s covers 0.5 * 9.81 * 0.25 = 1.23 units; the looser bound leaves
    // room for the integration step.
    EXPECT_LT(p.Particles()[0].position.y, -1.0f);

    ParticleSystem& q = Particles();
    q.Settings().startSpeed = 4.0f;
    q.Settings().coneAngle = 0.0f;
    q.Settings().damping = 1.0f;
    q.Settings().startLifetime = 10.0f;
    q.Emit(1);
    EXPECT_NEAR(q.Particles()[0].velocity.y, 4.0f, 1e-4f);  // straight up the object's axis
    q.Simulate(0.25f);
    // Damping acts as a linear factor over the step: 4 * (1 - 1.0 * 0.25) = 3. Exponential decay
    // would give about 3.12 and fail.
    EXPECT_NEAR(q.Particles()[0].velocity.y, 3.0f, 1e-4f);
}

TEST_F(Effects, ConeFollowsTheObjectsUpDirection) {
    ParticleSystem& p = Particles();
    p.GetTransform().SetEulerAngles({0, 0, -90.0f});  // up now points along +x
    p.Settings().coneAngle = 10.0f;
    p.Settings().startLifetime = 10.0f;
    p.Emit(50);
    for (const auto& particle : p.Particles()) {
        EXPECT_GT(particle.velocity.x, 0.0f);
        // The cone angle is measured from the axis to the side, and tan(10°) is about 0.176, just
        // under this limit.
        EXPECT_LT(std::fabs(particle.velocity.y), particle.velocity.x * 0.18f);
    }
}

TEST_F(Effects, CircleRimEmitsOutwardFromTheRadius) {
    ParticleSystem& p = Particles({1, 1, 0});
    p.Settings().shape = ParticleShape::Circle;
    p.Settings().radius = 2.0f;
    p.Settings().emitFromEdge = true;
    p.Settings().startLifetime = 10.0f;
    p.Emit(30);
    for (const auto& particle : p.Particles()) {
        // Particle positions are in world space here, so the object's own (1, 1) has to be taken
        // off before measuring the radius.
        Vec2 offset = particle.position - Vec2{1, 1};
        EXPECT_NEAR(offset.Length(), 2.0f, 1e-3f);
        // A dot product above 0.999 allows less than 3 degrees between the velocity and the
        // outward direction.
        EXPECT_GT(Vec2::Dot(offset.Normalized(), particle.velocity.Normalized()), 0.999f);
    }
}

TEST_F(Effects, ParticlesAreDrawnWithTheirStartColour) {
    ParticleSystem& p = Particles();
    p.SetStartColor(Color(1, 0.2f, 0.2f, 1));
    p.Settings().startSpeed = 0.0f;
    p.Settings().startSize = 1.0f;
    p.Settings().startLifetime = 10.0f;
    p.SetSprite(System().Pictures().Disc(32));
    p.Emit(1);
    Image frame = Frame();
    // The disc is white, so the tint shows directly: 0.2 * 255 = 51.
    EXPECT_LE(test::ColorDistance(At(frame, {0, 0}), {255, 51, 51, 255}), 3);
}

TEST_F(Effects, LocalSpaceParticlesMoveWithTheObject) {
    ParticleSystem& p = Particles();
    p.Settings().worldSpace = false;
    p.Settings().startSpeed = 0.0f;
    p.Settings().startSize = 0.5f;
    p.Settings().startLifetime = 10.0f;
    p.SetSprite(System().Pictures().Disc(32));
    p.Emit(1);
    // Moving after the emission is the point: a world-space particle would stay behind at the
    // origin.
    p.GetTransform().SetPosition({2, -1, 0});
    Image frame = Frame();
    EXPECT_GT(At(frame, {2, -1}).r, 200);
    EXPECT_EQ(At(frame, {0, 0}), kSky);
}

/// Two scenes seeded alike play the same effect; another seed plays another.
std::vector<Vec2> Explosion(std::uint32_t seed) {
    // Each call owns a fresh scene, so no generator state leaks from one run into the next.
    test::TestScene run(seed);
    GameObject& o = run.GetScene().CreateObject("boom");
    auto& p = o.AddComponent<ParticleSystem>();
    p.Settings().emissionRate = 0.0f;
    p.Settings().startSpeed = {1.0f, 5.0f};
    p.Settings().shape = ParticleShape::Circle;
    p.Settings().startLifetime = 3.0f;
    p.Settings().bursts = {{0.0f, 25, 1, 0.0f}};
    // No Play call is needed, as the system starts by itself. Ten frames are far below the 3 s
    // lifetime, so all 25 particles remain.
    for (int i = 0; i < 10; ++i) run.host.RunFrame();
    std::vector<Vec2> positions;
    for (const auto& particle : p.Particles()) positions.push_back(particle.position);
    return positions;
}

TEST(ParticleDeterminism, SameSeedSameEffect) {
    std::vector<Vec2> a = Explosion(42), b = Explosion(42), c = Explosion(43);
    ASSERT_EQ(a.size(), 25u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleDeterminism, AnEffectLeavesTheGameplayGeneratorAlone) {
    test::TestScene run(42);
    const std::string gameplay = run.host.Rng().SaveState();
    const std::string effects = run.GetScene().EffectsRng().SaveState();
    GameObject& o = run.GetScene().CreateObject("boom");
    auto& p = o.AddComponent<ParticleSystem>();
    p.Settings().emissionRate = 0.0f;
    p.Settings().startSpeed = {1.0f, 5.0f};
    p.Settings().shape = ParticleShape::Circle;
    p.Settings().bursts = {{0.0f, 25, 1, 0.0f}};
    run.host.RunFrame();
    ASSERT_EQ(p.ParticleCount(), 25);
    EXPECT_EQ(run.host.Rng().SaveState(), gameplay);
    // The effects generator must have moved on; otherwise the unchanged gameplay state would prove
    // nothing about where the burst got its random numbers.
    EXPECT_NE(run.GetScene().EffectsRng().SaveState(), effects);
}

}  // namespace
}  // namespace engine
