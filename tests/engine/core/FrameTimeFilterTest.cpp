/*
 * Checks that Host hands each frame's proposed step to the filter and advances the clock by what
 * it returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Host.h"

namespace engine::test {
namespace {

TEST(FrameTimeFilter, EachFrameTakesTheStepTheFilterReturns) {
    Host host;
    std::vector<double> seen;
    const std::vector<double> steps{0.02, 0.05, 0.01};
    host.SetFrameTimeFilter([&](double s) {
        seen.push_back(s);
        return steps[seen.size() - 1];
    });
    std::vector<float> deltas;
    for (int i = 0; i < 3; ++i) {
        host.RunFrame();
        deltas.push_back(host.Clock().DeltaTime());
    }
    EXPECT_EQ(seen, (std::vector<double>(3, host.Settings().fixedDeltaTime)));
    EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.05f, 0.01f}));
    // The clock adds up the filtered steps: 0.02 + 0.05 + 0.01.
    EXPECT_DOUBLE_EQ(host.Clock().PreciseTime(), 0.08);

    // An empty function removes the filter. It must go before a fourth frame, since steps has only
    // three entries.
    host.SetFrameTimeFilter({});
    host.RunFrame();
    EXPECT_FLOAT_EQ(host.Clock().DeltaTime(), static_cast<float>(host.Settings().fixedDeltaTime));
}

}  // namespace
}  // namespace engine::test
