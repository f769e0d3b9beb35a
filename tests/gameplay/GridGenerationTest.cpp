// Generation of the field and of new lines with a seeded generator: colours by wave, the colour
// draw and its weights, numbers (grouping and fallback), multiplier conversions, the bubble that
// keeps each run of the second row on the ceiling, and the preset field.

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

class GridGenerationTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        EmptyField();
    }
    /// A copy of the scene's generator in its current state, to predict its next draws.
    engine::Random Mirror(std::uint32_t seed) {
        host.Rng().Seed(seed);
        return engine::Random(seed);
    }
};

TEST_F(GridGenerationTest, ColourCountFollowsTheLastReachedStep) {
    grid->colorSteps = {{1, 1}, {10, 2}, {25, 3}};
    const std::pair<int, int> cases[] = {{1, 1},  {9, 1},   {10, 2}, {24, 2},
                                         {25, 3}, {400, 3}, {0, 0}};
    for (auto [wave, colours] : cases) EXPECT_EQ(grid->GetColorsCount(wave), colours) << wave;
    // Array order, not numeric order, decides: a later step with a smaller index wins.
    grid->colorSteps = {{1, 1}, {10, 3}, {5, 2}};
    EXPECT_EQ(grid->GetColorsCount(12), 2);
}

TEST_F(GridGenerationTest, FallbackNumberScalesWithWaveAndColours) {
    grid->colorSteps = {{1, 1}, {10, 2}};
    balance->valueMultiplier = {1.0f, 1.5f};
    grid->groupingProbas = {{1, 0.0f}};
    SetWave(10);
    const NeighborIndexes none = grid->GetNeighborsIndexes(2);
    int lowest = 1000, highest = 0;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        engine::Random mirror = Mirror(seed);
        mirror.Range(0, 100);  // the grouping draw comes first
        const float f = mirror.Range(0.6f, 1.1f);
        const int expected = std::max(1, static_cast<int>(f * (10.0f * 1.5f)));
        const int r = grid->ComputeResistance(RED, none);
        ASSERT_EQ(r, expected) << "seed " << seed;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // f in [0.6, 1.1] over 10 x 1.5: 9 at the low end, 16 at the high end.
    EXPECT_EQ(lowest, 9);
    EXPECT_EQ(highest, 16);
}

TEST_F(GridGenerationTest, FallbackNumberIsNeverBelowOne) {
    balance->valueMultiplier = {0.5f};
    grid->groupingProbas = {{1, 0.0f}};
    const NeighborIndexes none = grid->GetNeighborsIndexes(2);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(grid->ComputeResistance(RED, none), 1);
}

TEST_F(GridGenerationTest, GroupingCopiesTheLargestSameColouredNeighbour) {
    grid->groupingProbas = {{1, 100.0f}};
    // Cell 11 (row 2, shifted): [6, 7, 10, 12, 16, 17].
    Place(10, RED, 12);   // left
    Place(17, RED, 30);   // lower-right
    Place(12, BLUE, 99);  // another colour
    Place(6, RED, 70);    // an upper neighbour never counts
    const NeighborIndexes n = grid->GetNeighborsIndexes(11);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(grid->ComputeResistance(RED, n), 30);

    // No same-coloured neighbour: the random number of wave 1.
    engine::Random mirror = Mirror(99);
    mirror.Range(0, 100);
    const float f = mirror.Range(0.6f, 1.1f);
    EXPECT_EQ(grid->ComputeResistance(GREEN, n), std::max(1, static_cast<int>(f * 1.0f)));

    // A failed grouping draw falls back as well, even with matching neighbours.
    grid->groupingProbas = {{1, 100.0f}, {5, 0.0f}};
    SetWave(5);
    balance->valueMultiplier = {20.0f};  // fallback numbers from 60 up
    for (int i = 0; i < 20; ++i) EXPECT_NE(grid->ComputeResistance(RED, n), 30);
}

TEST_F(GridGenerationTest, MultiplierChanceByWave) {
    const std::pair<int, float> cases[] = {{1, 0.9f},     {20, 0.9f},  {21, 0.891f}, {50, 0.6656f},
                                           {120, 0.329f}, {130, 0.3f}, {300, 0.3f}};
    for (auto [wave, chance] : cases) {
        SetWave(wave);
        EXPECT_NEAR(grid->MultiplierChance(), chance, 0.001f) << "wave " << wave;
    }
}

TEST_F(GridGenerationTest, AtMostHalfTheLineBecomesMultipliers) {
    // A certain first conversion that never loses its chance: the cap alone limits the count.
    balance->startValue = 1.0f;
    balance->minValue = 1.0f;
    balance->retryFactor = 1.0f;
    for (int n = 1; n <= 5; ++n) {
        EmptyField();
        for (int c = 0; c < n; ++c) Place(c, RED);
        grid->CheckAndInsertMutliplierBubbleIfNeeded(0.0f);
        int multipliers = 0;
        for (int c = 0; c < columns; ++c) {
            if (dynamic_cast<MultiplierBubble*>(grid->GetBubbleAt(c))) ++multipliers;
        }
        EXPECT_EQ(multipliers, (n + 1) / 2) << n << " bubbles";
        EXPECT_EQ(CountInRow(0), n);
        pool->SetAllAvailable<Bubble>();
        pool->SetAllAvailable<MultiplierBubble>();
    }
}

TEST_F(GridGenerationTest, SecondConversionHasHalfTheChance) {
    balance->startValue = 1.0f;
    balance->minValue = 0.0f;
    balance->retryFactor = 0.5f;
    int twoOrMore = 0;
    const int trials = 400;
    for (int t = 0; t < trials; ++t) {
        EmptyField();
        for (int c = 0; c < 4; ++c) Place(c, RED);
        grid->CheckAndInsertMutliplierBubbleIfNeeded(0.0f);
        int multipliers = 0;
        for (int c = 0; c < 4; ++c) {
            auto* m = dynamic_cast<MultiplierBubble*>(grid->GetBubbleAt(c));
            if (m) {
                ++multipliers;
                // A converted bubble draws its colour again and sits in the same cell.
                EXPECT_EQ(m->Index(), c);
                EXPECT_TRUE(m->GetGameObject().ActiveSelf());
            }
        }
        ASSERT_GE(multipliers, 1);
        if (multipliers >= 2) ++twoOrMore;
        pool->SetAllAvailable<Bubble>();
        pool->SetAllAvailable<MultiplierBubble>();
    }
    EXPECT_NEAR(static_cast<float>(twoOrMore) / trials, 0.5f, 0.08f);
}

TEST_F(GridGenerationTest, EveryRunOfTheSecondRowGetsABubbleAbove) {
    // Row 1 is unshifted: cells 8 and 9 (columns 3, 4) touch row 0 at columns 2, 3 and 3, 4.
    std::map<int, int> totals;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        host.Rng().Seed(seed);
        EmptyField();
        Place(8, RED);
        Place(9, BLUE);
        grid->DoGenerateNewLine({0.0f, 0.0f, 0.0f});
        const int inRow0 = CountInRow(0);
        ++totals[inRow0];
        EXPECT_TRUE(grid->HasBubbleAt(2) || grid->HasBubbleAt(3) || grid->HasBubbleAt(4))
            << "seed " << seed;
        // One chain bubble, then 1 to 5 extra ones over the four cells left.
        EXPECT_GE(inRow0, 2);
        EXPECT_LE(inRow0, 5);
        EXPECT_TRUE(grid->CheckNeighbors(false).empty()) << "seed " << seed;
        for (int c = 0; c < columns; ++c) {
            if (Bubble* b = grid->GetBubbleAt(c)) {
                EXPECT_GE(b->CurrentResistance(), 1);
            }
        }
        pool->SetAllAvailable<Bubble>();
        pool->SetAllAvailable<MultiplierBubble>();
    }
    EXPECT_GE(totals.size(), 3u);
}

TEST_F(GridGenerationTest, TwoRunsEachGetTheirOwnTop) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        host.Rng().Seed(seed);
        EmptyField();
        // Row 1 unshifted: runs at columns 1 and 3-4 (column 0 is not usable there).
        Place(6, RED);
        Place(8, RED);
        Place(9, RED);
        grid->DoGenerateNewLine({0.0f, 0.0f, 0.0f});
        EXPECT_TRUE(grid->HasBubbleAt(0) || grid->HasBubbleAt(1)) << seed;
        EXPECT_TRUE(grid->HasBubbleAt(2) || grid->HasBubbleAt(3) || grid->HasBubbleAt(4)) << seed;
        EXPECT_TRUE(grid->CheckNeighbors(false).empty());
        pool->SetAllAvailable<Bubble>();
        pool->SetAllAvailable<MultiplierBubble>();
    }
}

TEST_F(GridGenerationTest, ColourWeightStreak) {
    grid->bubbleColors = {RED};
    // Cell 2 of row 0 has lower neighbours 7 and 8; one red below, of the given weight.
    const std::pair<int, int> cases[] = {{8, 7}, {5, 4}, {3, 2}, {2, 8}};
    for (auto [below, expected] : cases) {
        EmptyField();
        Place(7, RED, 1, below);
        BubbleWeight w = grid->ComputeColor(grid->GetNeighborsIndexes(2));
        EXPECT_EQ(w.color, RED);
        EXPECT_EQ(w.weight, expected) << "below " << below;
        pool->SetAllAvailable<Bubble>();
    }
    EmptyField();
    EXPECT_EQ(grid->ComputeColor(grid->GetNeighborsIndexes(2)).weight, grid->bottomNeighborWeight);
}

TEST_F(GridGenerationTest, ColourBelowIsDrawnInProportionToItsWeight) {
    grid->colorSteps = {{1, 2}};
    Place(7, BLUE, 1, 8);
    const NeighborIndexes n = grid->GetNeighborsIndexes(2);
    int blue = 0;
    const int draws = 900;
    for (int i = 0; i < draws; ++i) blue += grid->ComputeColor(n).color == BLUE ? 1 : 0;
    // Eight blue entries against one red palette entry.
    EXPECT_NEAR(static_cast<float>(blue) / draws, 8.0f / 9.0f, 0.04f);
    // Only the first colours of the palette are in play at this wave.
    grid->colorSteps = {{1, 1}};
    EmptyField();
    for (int i = 0; i < 50; ++i) EXPECT_EQ(grid->ComputeColor(n).color, RED);
}

TEST_F(GridGenerationTest, NewColourIsAnnouncedOnceForTheSecondColour) {
    grid->bubbleColors = {RED, BLUE};
    grid->colorSteps = {{1, 2}};
    std::vector<engine::Color> announced;
    auto sub = grid->OnNewColorAdded.Subscribe([&](engine::Color c) { announced.push_back(c); });
    const NeighborIndexes n = grid->GetNeighborsIndexes(2);
    std::vector<engine::Color> drawn;
    for (int i = 0; i < 30; ++i) drawn.push_back(grid->ComputeColor(n).color);
    auto second = std::find_if(drawn.begin(), drawn.end(),
                               [&](engine::Color c) { return !(c == drawn.front()); });
    ASSERT_NE(second, drawn.end());
    EXPECT_EQ(announced, std::vector<engine::Color>{*second});

    // An inserted line forgets the colours: the first one drawn after it is not news.
    announced.clear();
    EmptyField();
    grid->InsertLine();
    EXPECT_LE(announced.size(), 1u);
    EXPECT_LE(grid->AddedColors().Count(), 2u);
    sub.Unsubscribe();
}

TEST_F(GridGenerationTest, AColourIsNewToTheGameOnlyAtItsFirstDrawAfterTheOpening) {
    grid->bubbleColors = {RED, BLUE, GREEN};
    grid->colorSteps = {{1, 2}, {3, 3}};
    std::vector<engine::Color> news;
    auto sub = grid->OnColorNewToGame.Subscribe([&](engine::Color c) { news.push_back(c); });
    grid->ResetField();
    grid->OnRetryWithDelay();
    EXPECT_TRUE(news.empty()) << "the opening's colours are the ones the game starts with";
    EXPECT_EQ(grid->ColorsMetThisGame(), (std::vector<int>{0, 1}));

    // Lines of the two opening colours are no news, however many second colours they draw.
    for (int line = 0; line < 6; ++line) grid->InsertLine();
    EXPECT_TRUE(news.empty());

    // Green comes in play at wave 3: told once, at its first draw.
    SetWave(3);
    for (int line = 0; line < 12 && news.empty(); ++line) grid->InsertLine();
    ASSERT_EQ(news, std::vector<engine::Color>{GREEN});
    for (int line = 0; line < 6; ++line) grid->InsertLine();
    EXPECT_EQ(news.size(), 1u);
    // A theme changed mid-game repaints the palette: its colours are the same places, not news.
    grid->SetPalette({GREEN, RED, BLUE, engine::Color::White()});
    for (int line = 0; line < 6; ++line) grid->InsertLine();
    EXPECT_EQ(news.size(), 1u);

    // A new game starts over: its opening's colours are again not news.
    grid->SetPalette({RED, BLUE, GREEN, engine::Color::White()});
    grid->bubbleColors.resize(3);
    grid->ResetField();
    grid->OnRetryWithDelay();
    EXPECT_EQ(news.size(), 1u);
    sub.Unsubscribe();
}

TEST_F(GridGenerationTest, AvailableColoursWeighLowerBubblesMore) {
    Place(1, RED);
    Place(17, BLUE);  // row 3
    EXPECT_EQ(grid->GetAvailableColors(),
              (std::vector<engine::Color>{RED, BLUE, BLUE, BLUE, BLUE}));
    // An empty field answers with the last non-empty list.
    EmptyField();
    EXPECT_EQ(grid->GetAvailableColors(),
              (std::vector<engine::Color>{RED, BLUE, BLUE, BLUE, BLUE}));
}

TEST_F(GridGenerationTest, NewGameFieldFillsRowZeroAndAnnouncesIt) {
    int gridSet = 0;
    auto sub = grid->OnGridSet.Subscribe([&] { ++gridSet; });
    grid->ResetField();
    grid->OnRetryWithDelay();
    EXPECT_EQ(gridSet, 1);
    EXPECT_EQ(grid->Bubbles().size(), static_cast<std::size_t>(rows * columns));
    EXPECT_GE(CountInRow(0), 1);
    for (int row = 1; row < rows; ++row) EXPECT_EQ(CountInRow(row), 0) << row;
    // The bubbles start one pitch above the top line and slide onto it with the container.
    Bubble* first = nullptr;
    for (int c = 0; c < columns && !first; ++c) first = grid->GetBubbleAt(c);
    ASSERT_NE(first, nullptr);
    RunSeconds(0.3f);
    EXPECT_NEAR(first->GetTransform().Position().y, grid->GetPosition(first->Index(), true).y,
                1e-4f);
    EXPECT_EQ(first->State(), Bubble::STATE::ALIVE);
    EXPECT_GE(first->CurrentResistance(), 1);
    EXPECT_EQ(first->CurrentResistance(), first->InitialResistance());
    sub.Unsubscribe();
}

TEST_F(GridGenerationTest, PresetFieldIsLaidOutAsGiven) {
    GridData data;
    data.rows = rows;
    data.columns = columns;
    data.bubbles.resize(static_cast<std::size_t>(rows * columns));
    data.bubbles[0] = BubbleData{RED, 5};
    data.bubbles[3] = BubbleData{BLUE, 12};
    data.bubbles[5] = BubbleData{GREEN, 3};  // row 1, column 0: not usable, stays empty
    data.bubbles[8] = BubbleData{BLUE, 7};   // attached through cell 3
    data.bubbles[22] = BubbleData{RED, 9};   // loose: returned to the pool
    grid->gridData = data;
    int newColours = 0;
    auto sub = grid->OnNewColorAdded.Subscribe([&](engine::Color) { ++newColours; });
    grid->OnRetryWithDelay();
    ASSERT_NE(grid->GetBubbleAt(0), nullptr);
    EXPECT_EQ(grid->GetBubbleAt(0)->CurrentResistance(), 5);
    EXPECT_EQ(grid->GetBubbleAt(0)->Weight(), 1);
    EXPECT_EQ(grid->GetBubbleAt(3)->Color(), BLUE);
    EXPECT_EQ(grid->GetBubbleAt(8)->InitialResistance(), 7);
    EXPECT_EQ(grid->GetBubbleAt(5), nullptr);
    EXPECT_EQ(grid->GetBubbleAt(22), nullptr);
    EXPECT_EQ(newColours, 0);
    sub.Unsubscribe();
}

TEST_F(GridGenerationTest, ShortPresetFieldIsReportedNotFatal) {
    auto sink = std::make_shared<engine::MemorySink>();
    auto id = engine::Log::AddSink(sink);
    GridData data;
    data.bubbles = {BubbleData{RED, 2}};
    grid->gridData = data;
    grid->OnRetryWithDelay();
    EXPECT_TRUE(sink->Contains("preset field"));
    EXPECT_NE(grid->GetBubbleAt(0), nullptr);
    EXPECT_EQ(grid->Bubbles().size(), static_cast<std::size_t>(rows * columns));
    engine::Log::RemoveSink(id);
}

}  // namespace
}  // namespace hexfall::testing
