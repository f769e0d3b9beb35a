// Framing of the field by the camera's orthographic size, the stepped screen shake, and the
// kick of a big burst.

#include <cmath>
#include <vector>

#include "gameplay/BurstShake.h"
#include "gameplay/CameraScaleManager.h"
#include "tests/gameplay/ShootingFixture.h"

namespace hexfall::shooting {
namespace {

// One row of the framing table: the field in world units, the screen in pixels, and the expected
// orthographic size, which is half the visible height.
struct FramingCase {
    float gridWidth;
    float gridHeight;
    float screenWidth;
    float screenHeight;
    float size;
};

class CameraFramingTest : public ::testing::TestWithParam<FramingCase> {};

// The size is the larger of two needs: the field's height with its margin, halved, and the field's
// half width scaled by screen height over screen width. The call is static, so no scene or camera
// is built.
TEST_P(CameraFramingTest, FitsHeightPlusMarginAndWidth) {
    const FramingCase& c = GetParam();
    EXPECT_NEAR(
        CameraScaleManager::OrthoSizeFor(c.gridWidth, c.gridHeight, c.screenWidth, c.screenHeight),
        c.size, 1e-4f);
}

// On the wide screen the width term is just 8 / 2 * 1080 / 1920 = 2.25, so 7.8 wins clearly. The
// last row covers a zero divisor in the width term.
INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFramingTest,
    ::testing::Values(
        // Reference screen: the height term (12 * 1.3 / 2) beats the width term (7.11).
        FramingCase{8, 12, 1080, 1920, 7.8f},
        // A taller phone: the width term 8 / 2 * 2340 / 1080 wins.
        FramingCase{8, 12, 1080, 2340, 8.6666667f},
        // A wide screen keeps the height term.
        FramingCase{8, 12, 1920, 1080, 7.8f},
        // A screen with no width cannot fit a width: the height term stands.
        FramingCase{8, 12, 0, 1920, 7.8f}));

/// The scale manager on the fixture's main camera, over the 8 x 12 field.
class CameraScaleManagerTest : public ShootingFixture {
protected:
    CameraScaleManager* scaler = nullptr;
    // The camera and the grid must exist before this hook runs, because both are used here.
    void BuildExtra(engine::Scene& s) override {
        (void)s;
        scaler = &camera->GetGameObject().AddComponent<CameraScaleManager>();
        scaler->SetBubbleGrid(grid);
        // The margin counts on both sides: 8.5 + 2 * 0.1 = 8.7 across, so a 1080 x 2340 screen
        // needs 8.7 / 2 * 2340 / 1080 = 9.425.
        scaler->sideMargin = 0.1f;
    }
};

// No frame is run before the first checks, so the framing has to be done by the time the fixture's
// setup ends.
TEST_F(CameraScaleManagerTest, FramesTheGridOnceOnTheFirstFrame) {
    EXPECT_NEAR(scaler->DefaultOrthoSize(), 7.8f, 1e-4f);
    EXPECT_NEAR(camera->OrthographicSize(), 7.8f, 1e-4f);
    EXPECT_EQ(scaler->Res().width, 1080);
    EXPECT_EQ(scaler->Res().height, 1920);
    // Across a tall screen the width counts: the bubbles' 8.5 and a margin of 0.1 on each side.
    EXPECT_NEAR(scaler->GetOrthoSize(1080, 2340), 8.7f * 0.5f * 2340.0f / 1080.0f, 1e-4f);
    // The size is not recomputed afterwards.
    camera->SetOrthographicSize(3.0f);
    // A size of 3 could not come from this field and screen, so a recomputation during these
    // frames would show up as 7.8.
    RunSeconds(0.2f);
    EXPECT_EQ(camera->OrthographicSize(), 3.0f);
}

class ShakeTest : public ShootingFixture {
protected:
    engine::Vec3 CameraPos() const { return camera->GetTransform().LocalPosition(); }

    // The parameters are written before the start call, so the shake begins with them. A count of
    // -1 means no end.
    void StartShake(float maxMove, int count, float interval) {
        shaker->shakeParams.maxMove = maxMove;
        shaker->shakeParams.shakeCount = count;
        shaker->shakeParams.shakeInterval = interval;
        shaker->StartScreenShake();
    }
};

// One step of 0.1 s out and 0.1 s back gives 0.2 s in all; the checks fall at the end of the step,
// halfway back, and at the end.
TEST_F(ShakeTest, OneStepThenBackHomeAfterTwoIntervals) {
    const engine::Vec3 home = CameraPos();
    StartShake(0.5f, 1, 0.1f);
    EXPECT_TRUE(shaker->IsShaking());
    RunSeconds(0.1f);
    // The length is measured from the origin rather than from `home`, which works because the
    // camera rests at x = y = 0.
    EXPECT_NEAR(CameraPos().XY().Length(), 0.5f, 1e-3f) << "the offset lies on the radius";
    RunSeconds(0.05f);
    EXPECT_GT((CameraPos() - home).Length(), 0.1f) << "still on its way back";
    RunSeconds(0.05f);
    EXPECT_NEAR((CameraPos() - home).Length(), 0.0f, 1e-4f);
    EXPECT_FALSE(shaker->IsShaking());
}

// Steps 0 and 2 draw a direction and steps 1 and 3 flip its y. If step 0 ends at (0.18, 0.24),
// step 1 ends at (0.18, -0.24), and both are 0.3 from the centre.
TEST_F(ShakeTest, OddStepsMirrorTheEvenOnesAcrossTheHorizontalAxis) {
    StartShake(0.3f, 4, 0.1f);
    std::vector<engine::Vec3> ends;
    for (int step = 0; step < 4; ++step) {
        // Waiting exactly one interval samples the camera at the end of each step, the one moment
        // when it lies on the full radius.
        RunSeconds(0.1f);
        ends.push_back(CameraPos());
    }
    for (const engine::Vec3& p : ends) EXPECT_NEAR(p.XY().Length(), 0.3f, 1e-3f);
    EXPECT_NEAR(ends[1].x, ends[0].x, 1e-4f);
    EXPECT_NEAR(ends[1].y, -ends[0].y, 1e-4f);
    EXPECT_NEAR(ends[3].x, ends[2].x, 1e-4f);
    EXPECT_NEAR(ends[3].y, -ends[2].y, 1e-4f);
    EXPECT_NE(ends[2], ends[0]) << "an even step draws a new direction";
}

TEST_F(ShakeTest, EndlessShakeRunsUntilStoppedAndStopReturnsAtOnce) {
    const engine::Vec3 home = CameraPos();
    StartShake(0.2f, -1, 0.05f);
    // Two seconds are 40 intervals of 0.05 s, far more than a counted shake in these tests would
    // last.
    RunSeconds(2.0f);
    EXPECT_TRUE(shaker->IsShaking());
    host.RunFrames(2);  // mid-step: a move is under way
    shaker->StopScreenShake();
    // No frame runs between the stop and this check, so the return must happen inside the stop
    // call itself.
    EXPECT_EQ(CameraPos(), home);
    RunSeconds(0.2f);
    EXPECT_EQ(CameraPos(), home) << "no step tween carries the camera off again";
}

class BurstShakeTest : public ShakeTest {
protected:
    void BuildExtra(engine::Scene& s) override {
        burstShake = &s.CreateObject("BurstShake").AddComponent<BurstShake>();
        // The threshold is set here so that the case table can sit on both sides of it: 5 bubbles
        // stay quiet and 6 shake.
        burstShake->minBubbles = 6;
        burstShake->SetGameManager(gm);
        burstShake->SetScreenShake(shaker);
    }
    /// Bursts `n` bubbles of the field at once, as a turn's resolution does.
    void Burst(int n) {
        // No frame runs inside the loop, so the bursts all belong to one frame and count as one
        // group. They fill cells 0 to n - 1.
        for (int i = 0; i < n; ++i) {
            Bubble* b = Place(i, RED, 1);
            b->SetCurrentResistance(0);
            b->DestroyBubbleIfNeeded();
        }
    }
    BurstShake* burstShake = nullptr;
};

struct BurstCase {
    int bursts;
    bool shakes;
};

// The parameter interface is added separately because BurstShakeTest already brings the gtest base
// class and also serves plain TEST_F tests.
class BurstShakeSizes : public BurstShakeTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstShakeSizes, OnlyABigGroupShakesTheCamera) {
    StartGame();
    const engine::Vec3 home = CameraPos();
    Burst(GetParam().bursts);
    host.RunFrame();
    EXPECT_EQ(shaker->IsShaking(), GetParam().shakes);
    // Below the threshold there is no kick to measure, so the remaining checks apply to shaking
    // cases only.
    if (!GetParam().shakes) return;
    const float reach = shaker->shakeParams.maxMove;
    EXPECT_GT(reach, 0.0f);
    EXPECT_LE(reach, burstShake->maxMove);
    RunSeconds(1.0f);
    EXPECT_NEAR((CameraPos() - home).Length(), 0.0f, 1e-4f) << "the kick ends where it began";
}

INSTANTIATE_TEST_SUITE_P(Cases, BurstShakeSizes,
                         ::testing::Values(BurstCase{1, false}, BurstCase{5, false},
                                           BurstCase{6, true}, BurstCase{20, true},
                                           BurstCase{40, true}));

TEST_F(BurstShakeTest, ReachGrowsWithTheGroupUpToItsCap) {
    float previous = 0.0f;
    // The range starts at the smallest group that shakes. The reach may stay level between sizes
    // but never drop, and by 60 bubbles it must equal the cap exactly.
    for (int n = burstShake->minBubbles; n <= 60; ++n) {
        const CameraScreenShaker::ShakeParameters kick = burstShake->ShakeFor(n);
        EXPECT_GT(kick.shakeCount, 0);
        EXPECT_GE(kick.maxMove, previous);
        EXPECT_LE(kick.maxMove, burstShake->maxMove);
        previous = kick.maxMove;
    }
    EXPECT_EQ(previous, burstShake->maxMove);
    // A count of 0 is how ShakeFor says that a group is too small to shake.
    EXPECT_EQ(burstShake->ShakeFor(burstShake->minBubbles - 1).shakeCount, 0);
}

TEST_F(BurstShakeTest, BurstsOfDifferentFramesAreNotOneGroup) {
    StartGame();
    Burst(5);
    host.RunFrame();
    // Cells 20 to 24 keep clear of the first group's cells 0 to 4. Added together, the two groups
    // would make 10, above the threshold of 6.
    for (int i = 0; i < 5; ++i) {
        Bubble* b = Place(20 + i, RED, 1);
        b->SetCurrentResistance(0);
        b->DestroyBubbleIfNeeded();
    }
    host.RunFrame();
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(BurstShakeTest, TheArmedBoostersTremorIsNotCutShort) {
    StartGame();
    StartShake(0.015f, -1, 0.1f);
    // Twenty bubbles are enough for a kick on a resting camera, so unchanged parameters show that
    // the running endless shake was left in place.
    Burst(20);
    host.RunFrame();
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_EQ(shaker->shakeParams.shakeCount, -1);
    EXPECT_EQ(shaker->shakeParams.maxMove, 0.015f);
}

}  // namespace
}  // namespace hexfall::shooting
