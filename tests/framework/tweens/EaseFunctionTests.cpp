#include "framework/tweens/EaseFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Vellum::Tweens::EaseFunc;
using Vellum::Tweens::EaseFunction;

// Every curve as a fraction of the way from start to end at t = 0, 0.5 and 1, worked out by hand
// from the curve definitions (double precision), independent of the code under test.
struct CurveCase {
    const char* name;
    EaseFunc fn;
    double at0;
    double atHalf;
    double at1;
};

const double SQRT3_HALF = std::sqrt(3.0) / 2.0;
const double SQRT2_HALF = std::sqrt(2.0) / 2.0;

const CurveCase CURVES[] = {
    {"Linear", EaseFunction::Linear, 0, 0.5, 1},
    {"QuadIn", EaseFunction::QuadIn, 0, 0.25, 1},
    {"QuadOut", EaseFunction::QuadOut, 0, 0.75, 1},
    {"QuadInOut", EaseFunction::QuadInOut, 0, 0.5, 1},
    {"CubicIn", EaseFunction::CubicIn, 0, 0.125, 1},
    {"CubicOut", EaseFunction::CubicOut, 0, 0.875, 1},
    {"CubicInOut", EaseFunction::CubicInOut, 0, 0.5, 1},
    {"QuarticIn", EaseFunction::QuarticIn, 0, 0.0625, 1},
    {"QuarticOut", EaseFunction::QuarticOut, 0, 0.9375, 1},
    {"QuarticInOut", EaseFunction::QuarticInOut, 0, 0.5, 1},
    {"QuintIn", EaseFunction::QuintIn, 0, 0.03125, 1},
    {"QuintOut", EaseFunction::QuintOut, 0, 0.96875, 1},
    {"QuintInOut", EaseFunction::QuintInOut, 0, 0.5, 1},
    {"SinIn", EaseFunction::SinIn, 0, 1 - SQRT2_HALF, 1},
    {"SinOut", EaseFunction::SinOut, 0, SQRT2_HALF, 1},
    {"SinInOut", EaseFunction::SinInOut, 0, 0.5, 1},
    {"ExpIn", EaseFunction::ExpIn, 1.0 / 1024, 1.0 / 32, 1},
    {"ExpOut", EaseFunction::ExpOut, 0, 1 - 1.0 / 32, 1023.0 / 1024},
    {"ExpInOut", EaseFunction::ExpInOut, 1.0 / 2048, 0.5, 1 - 1.0 / 2048},
    {"CircIn", EaseFunction::CircIn, 0, 1 - SQRT3_HALF, 1},
    {"CircOut", EaseFunction::CircOut, 0, SQRT3_HALF, 1},
    {"CircIntOut", EaseFunction::CircIntOut, 0, 0.5, 1},
    // 0.5 falls in the second arc of the bounce: 7.5625 * (0.5 - 1.5/2.75)^2 + 0.75.
    {"BounceOut", EaseFunction::BounceOut, 0, 0.765625, 1},
    {"BounceIn", EaseFunction::BounceIn, 0, 0.234375, 1},
    {"BounceInOut", EaseFunction::BounceInOut, 0, 0.5, 1},
};

class EaseCurveTest : public testing::TestWithParam<CurveCase> {};

// Rising and falling ranges with a non-zero start, so a curve that drops the start value or
// confuses the change with the end value shows up.
TEST_P(EaseCurveTest, HitsItsValuesAtStartMiddleAndEnd) {
    const CurveCase& curve = GetParam();
    const struct { float start, end; } ranges[] = {{2.0f, 10.0f}, {10.0f, 2.0f}, {-3.0f, 5.0f}};
    for (auto range : ranges) {
        double change = static_cast<double>(range.end) - range.start;
        double tolerance = 1e-5 * std::fabs(change);
        SCOPED_TRACE(testing::Message() << "start " << range.start << " end " << range.end);
        EXPECT_NEAR(curve.fn(range.start, range.end, 0.0f), range.start + change * curve.at0,
                    tolerance);
        EXPECT_NEAR(curve.fn(range.start, range.end, 0.5f), range.start + change * curve.atHalf,
                    tolerance);
        EXPECT_NEAR(curve.fn(range.start, range.end, 1.0f), range.start + change * curve.at1,
                    tolerance);
    }
}

TEST_P(EaseCurveTest, EmptyRangeStaysPut) {
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_FLOAT_EQ(GetParam().fn(4.0f, 4.0f, t), 4.0f) << "t = " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurveTest, testing::ValuesIn(CURVES),
                         [](const testing::TestParamInfo<CurveCase>& info) {
                             return std::string(info.param.name);
                         });

// Curves that are exact at the ends in single precision must give exactly the start and end
// values there, since tweens snap nothing but their last frame.
TEST(EaseFunction, ExactEndsExceptTheExponentialCurves) {
    for (const CurveCase& curve : CURVES) {
        std::string name = curve.name;
        if (name.rfind("Exp", 0) == 0) continue;
        EXPECT_EQ(curve.fn(2.0f, 10.0f, 0.0f), 2.0f) << name;
        EXPECT_EQ(curve.fn(2.0f, 10.0f, 1.0f), 10.0f) << name;
    }
}

TEST(EaseFunction, ExponentialCurvesStopShortOfTheirEnds) {
    EXPECT_FLOAT_EQ(EaseFunction::ExpIn(0.0f, 1024.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseFunction::ExpOut(0.0f, 1024.0f, 1.0f), 1023.0f);
    EXPECT_FLOAT_EQ(EaseFunction::ExpInOut(0.0f, 2048.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(EaseFunction::ExpInOut(0.0f, 2048.0f, 1.0f), 2047.0f);
    // The ends that are not special are exact.
    EXPECT_EQ(EaseFunction::ExpIn(0.0f, 1024.0f, 1.0f), 1024.0f);
    EXPECT_EQ(EaseFunction::ExpOut(0.0f, 1024.0f, 0.0f), 0.0f);
}

TEST(EaseFunction, OnlyLinearClampsTheCoefficient) {
    EXPECT_EQ(EaseFunction::Linear(2.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(EaseFunction::Linear(2.0f, 10.0f, -0.5f), 2.0f);
    EXPECT_FLOAT_EQ(EaseFunction::QuadIn(2.0f, 10.0f, 1.5f), 2.0f + 2.25f * 8.0f);
    EXPECT_FLOAT_EQ(EaseFunction::CubicIn(0.0f, 1.0f, -1.0f), -1.0f);
}

TEST(EaseFunction, BounceOutLandsExactlyOnItsEnd) {
    EXPECT_EQ(EaseFunction::BounceOut(0.0f, 1.0f, 1.0f), 1.0f);
    EXPECT_EQ(EaseFunction::BounceOut(2.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_EQ(EaseFunction::BounceIn(2.0f, 10.0f, 0.0f), 2.0f);
}

// Each arc of the bounce touches the ground (or the previous peak) where the next one starts;
// a wrong threshold or offset breaks that continuity.
TEST(EaseFunction, BounceArcsMeetAtTheirThresholds) {
    const struct {
        double threshold;
        double value;
    } joins[] = {{1 / 2.75, 1.0}, {2 / 2.75, 1.0}, {2.5 / 2.75, 1.0}};
    for (auto join : joins) {
        float before = std::nextafter(static_cast<float>(join.threshold), 0.0f);
        float after = std::nextafter(static_cast<float>(join.threshold), 1.0f);
        EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, before), join.value, 1e-5)
            << join.threshold;
        EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, after), join.value, 1e-5) << join.threshold;
    }
    // The low points between the arcs.
    EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, 1.5f / 2.75f), 0.75, 1e-6);
    EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, 2.25f / 2.75f), 0.9375, 1e-6);
    EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, 2.625f / 2.75f), 0.984375, 1e-6);
}

// One point inside each arc, 7.5625 * (t - offset)^2 + floor, so a moved threshold shows.
TEST(EaseFunction, BounceOutFollowsEachArc) {
    const struct {
        float t;
        double value;
    } samples[] = {{0.2f, 0.3025},
                   {0.6f, 0.7725},
                   {0.71f, 0.95475625},
                   {0.85f, 0.94515625},
                   {0.95f, 0.98453125}};
    for (auto sample : samples) {
        EXPECT_NEAR(EaseFunction::BounceOut(0.0f, 1.0f, sample.t), sample.value, 1e-6) << sample.t;
        EXPECT_NEAR(EaseFunction::BounceIn(0.0f, 1.0f, 1.0f - sample.t), 1.0 - sample.value, 1e-6)
            << sample.t;
    }
}

TEST(EaseFunction, InOutCurvesAreSymmetricAboutTheMiddle) {
    const EaseFunc inOut[] = {EaseFunction::QuadInOut,    EaseFunction::CubicInOut,
                              EaseFunction::QuarticInOut, EaseFunction::QuintInOut,
                              EaseFunction::SinInOut,     EaseFunction::ExpInOut,
                              EaseFunction::CircIntOut,   EaseFunction::BounceInOut};
    for (EaseFunc fn : inOut) {
        for (float t : {0.1f, 0.2f, 0.3f, 0.45f}) {
            EXPECT_NEAR(fn(0.0f, 1.0f, t) + fn(0.0f, 1.0f, 1.0f - t), 1.0, 1e-5) << "t = " << t;
        }
    }
}

}  // namespace
