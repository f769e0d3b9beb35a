#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int va = a.Range(0, 1000);
        EXPECT_EQ(va, b.Range(0, 1000));
        differs |= va != c.Range(0, 1000);
        // Mixing real and integer draws shows that a and b stay in step whichever kind is asked
        // for.
        EXPECT_EQ(a.Value(), b.Value());
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, IntegerDrawsNeverReachTheUpperEnd) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(-2, 3));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    // An empty or reversed range gives back its first argument instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(RandomTest, RealDrawsStayInsideBothEnds) {
    Random r(9);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, DerivedSeedsAreFixedAndApart) {
    EXPECT_EQ(Random::DeriveSeed(7, 1), Random::DeriveSeed(7, 1));
    std::set<std::uint32_t> seeds;
    for (std::uint32_t seed : {0u, 1u, 2u, 7u})
        for (std::uint32_t stream : {0u, 1u, 2u, 3u})
            seeds.insert(Random::DeriveSeed(seed, stream));
    EXPECT_EQ(seeds.size(), 16u) << "no two seeds or streams share a derived seed";
}

TEST(RandomTest, NamedStreamsKeepTheNumbersKeptRunsAndReplaysWereMadeWith) {
    EXPECT_EQ(Random::StreamSeed(7, RandomStream::Gameplay), 7u) << "the run's seed itself";
    const std::pair<RandomStream, std::uint32_t> derived[] = {
        {RandomStream::Effects, 1}, {RandomStream::Bot, 2}, {RandomStream::BotPilot, 3}};
    for (const auto& [stream, number] : derived)
        EXPECT_EQ(Random::StreamSeed(7, stream), Random::DeriveSeed(7, number)) << number;
}

}  // namespace
}  // namespace engine
