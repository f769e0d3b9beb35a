// The cell model of the field: neighbours, usable cells, occupancy queries, runs of a row,
// positions, and the slide of a line.

#include <algorithm>
#include <array>

#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

constexpr int TOP = BubbleGrid::TOP_BUBBLE_INDEX;
constexpr int NONE = BubbleGrid::NO_BUBBLE_INDEX;

class GridLayoutTest : public FieldFixture {
protected:
    void ConfigureGrid(BubbleGrid& g) override {
        g.rows = 5;
        g.columns = 5;
    }
    void SetUp() override {
        rows = 5;
        columns = 5;
        FieldFixture::SetUp();
        EmptyField();
    }
    /// Flips the row parity the way the game does (an inserted line), then empties the cells.
    void FlipParity() {
        grid->InsertLine();
        for (int i = 0; i < rows * columns; ++i) grid->SetBubbleAt(i, nullptr);
    }
};

struct NeighborCase {
    bool pairCheck;
    int index;
    std::array<int, 6> expected;
};

TEST_F(GridLayoutTest, NeighbourTable) {
    const NeighborCase cases[] = {
        {true, 7, {1, 2, 6, 8, 11, 12}},             // row 1, unshifted
        {true, 12, {7, 8, 11, 13, 17, 18}},          // row 2, shifted
        {true, 4, {TOP, NONE, 3, NONE, 9, NONE}},    // row 0, last column, shifted
        {true, 5, {NONE, 0, NONE, 6, NONE, 10}},     // row 1, column 0, unshifted
        {true, 0, {TOP, TOP, NONE, 1, 5, 6}},        // row 0, first column, shifted
        {true, 24, {19, NONE, 23, NONE, 29, NONE}},  // last row: lower cells past the end
        {false, 1, {TOP, TOP, 0, 2, 5, 6}},          // row 0 unshifted
        {false, 0, {NONE, TOP, NONE, 1, NONE, 5}},
        {false, 9, {4, NONE, 8, NONE, 14, NONE}},  // row 1 shifted, last column
    };
    for (const NeighborCase& c : cases) {
        if (c.pairCheck != grid->PairCheck()) FlipParity();
        ASSERT_EQ(grid->PairCheck(), c.pairCheck);
        auto n = grid->GetNeighborsIndexes(c.index);
        EXPECT_EQ(std::vector<int>(n.begin(), n.end()),
                  std::vector<int>(c.expected.begin(), c.expected.end()))
            << "cell " << c.index << " pairCheck " << c.pairCheck;
    }
}

TEST_F(GridLayoutTest, UsableCellsFollowTheShiftedRows) {
    // Even rows shifted: every cell usable; odd rows lose column 0 to the left wall.
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            EXPECT_EQ(grid->IsPair(index), row % 2 == 0) << index;
            EXPECT_EQ(grid->CanAddAt(index), row % 2 == 0 || column != 0) << index;
        }
    }
    FlipParity();
    EXPECT_FALSE(grid->CanAddAt(0));
    EXPECT_TRUE(grid->CanAddAt(5));
}

TEST_F(GridLayoutTest, OccupancyQueries) {
    Bubble* b = Place(7, RED);
    EXPECT_TRUE(grid->HasBubbleAt(TOP));
    EXPECT_FALSE(grid->HasBubbleAt(NONE));
    EXPECT_FALSE(grid->HasBubbleAt(rows * columns + 3));
    EXPECT_FALSE(grid->HasBubbleAt(-1));
    EXPECT_TRUE(grid->HasBubbleAt(7));
    EXPECT_FALSE(grid->HasBubbleAt(6));
    EXPECT_EQ(grid->GetBubbleAt(7), b);
    EXPECT_EQ(grid->GetBubbleAt(TOP), nullptr);
    EXPECT_EQ(grid->GetBubbleAt(rows * columns), nullptr);
    EXPECT_TRUE(grid->HasLeftNeighbor(8));
    EXPECT_FALSE(grid->HasLeftNeighbor(7));
    EXPECT_TRUE(grid->HasBubblesAtRow(1));
    EXPECT_FALSE(grid->HasBubblesAtRow(0));
    EXPECT_FALSE(grid->HasBubblesAtRow(rows));
    // A bubble in any state keeps its cell occupied.
    b->SetState(Bubble::STATE::DESTROYED);
    EXPECT_TRUE(grid->HasBubbleAt(7));
    EXPECT_EQ(grid->GetRowIndex(-1), -1);
    EXPECT_TRUE(grid->IsSameLine(5, 9));
    EXPECT_FALSE(grid->IsSameLine(4, 5));
}

TEST_F(GridLayoutTest, ChainsAreMaximalRunsOfARow) {
    FlipParity();  // row 1 shifted
    Place(5, RED);
    Place(6, BLUE);
    Place(8, RED);
    EXPECT_EQ(grid->GetBubbleChains(1), (std::vector<BubbleGrid::BubbleGroup>{{5, 2}, {8, 1}}));
    EXPECT_TRUE(grid->GetBubbleChains(2).empty());
    Place(7, GREEN);
    EXPECT_EQ(grid->GetBubbleChains(1), (std::vector<BubbleGrid::BubbleGroup>{{5, 4}}));
    // Rows past the cells are empty, not an error.
    EXPECT_TRUE(grid->GetBubbleChains(rows + 2).empty());
}

TEST_F(GridLayoutTest, PositionsAndPlacement) {
    const float pitch = 0.25f;
    EXPECT_FLOAT_EQ(grid->Width(), columns * pitch);
    EXPECT_FLOAT_EQ(grid->Height(), rows * pitch);
    // Row 0 (shifted) at the top, the last row one pitch above the grid's lower edge.
    EXPECT_FLOAT_EQ(grid->GetPositionX(0, 0), pitch / 2);
    EXPECT_FLOAT_EQ(grid->GetPositionX(2, 1), 2 * pitch);
    EXPECT_FLOAT_EQ(grid->GetPositionY(0), rows * pitch);
    EXPECT_FLOAT_EQ(grid->GetPositionY(rows - 1), pitch);
    engine::Vec2 local = grid->GetPosition(12);
    EXPECT_FLOAT_EQ(local.x, 2 * pitch + pitch / 2);
    EXPECT_FLOAT_EQ(local.y, 3 * pitch);
    // The bubbles' span, half a bubble wider than the columns for the offset rows, was centred
    // when the grid was created: cell (0, 0) is half a bubble in from its left edge.
    EXPECT_FLOAT_EQ(grid->OuterWidth(), columns * pitch + pitch / 2);
    engine::Vec2 world = grid->GetPosition(12, true);
    EXPECT_FLOAT_EQ(world.x, local.x - grid->OuterWidth() / 2 + pitch / 2);
    EXPECT_FLOAT_EQ(grid->GetTransform().Position().x, -grid->OuterWidth() / 2 + pitch / 2);
    EXPECT_FLOAT_EQ(world.y, local.y + grid->GetTransform().Position().y);
    EXPECT_FLOAT_EQ(grid->Top() - grid->Bottom(), (rows - 1) * pitch);
}

TEST_F(GridLayoutTest, WallsSitOnTheOuterEdgesOfTheBubbles) {
    BubbleGrid* other = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;
    scene.Build([&](engine::Scene& s) {
        left = &s.CreateObject("Left wall").GetTransform();
        right = &s.CreateObject("Right wall").GetTransform();
        right->SetPosition({9.0f, 2.0f, 0.0f});
        engine::GameObject& o = s.CreateObject("Other grid");
        o.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        other = &o.AddComponent<BubbleGrid>();
        other->rows = 4;
        other->columns = 6;
        other->bubbleSizeX = 0.5f;
        other->bubbleSizeY = 0.4f;
        other->leftWall = left;
        other->rightWall = right;
    });
    // Over both kinds of row, the outermost bubbles touch the walls and none crosses them.
    float lowest = 1e9f, highest = -1e9f;
    for (int index = 0; index < 2 * other->Columns(); ++index) {
        const float x = other->GetPosition(index, true).x;
        lowest = std::min(lowest, x - 0.25f);
        highest = std::max(highest, x + 0.25f);
    }
    EXPECT_FLOAT_EQ(lowest, left->Position().x);
    EXPECT_FLOAT_EQ(highest, right->Position().x);
    EXPECT_FLOAT_EQ(left->Position().x, -right->Position().x) << "the field is centred";
    EXPECT_FLOAT_EQ(right->Position().y, 2.0f) << "only x moves";
}

TEST_F(GridLayoutTest, LineSlideMovesTheContainerOnePitchIn025s) {
    engine::Transform& c = *grid->bubblesContainer;
    engine::Vec3 target = grid->DoLineTween();
    EXPECT_FLOAT_EQ(target.y, -0.25f);
    RunSeconds(0.1f);
    EXPECT_LT(c.LocalPosition().y, 0.0f);
    EXPECT_GT(c.LocalPosition().y, -0.25f);
    // A second slide started mid-way jumps the first to its end.
    engine::Vec3 second = grid->DoLineTween();
    EXPECT_FLOAT_EQ(second.y, -0.5f);
    EXPECT_FLOAT_EQ(c.LocalPosition().y, -0.25f);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(c.LocalPosition().y, -0.5f);
}

TEST_F(GridLayoutTest, BubbleHitIsAnnounced) {
    std::vector<bool> hits;
    auto sub = grid->OnBubbleHit.Subscribe([&](bool same) { hits.push_back(same); });
    Bubble* b = Place(7, RED, 2);
    b->DoDecrementBubble(true);
    b->DoDecrementBubble(false);
    EXPECT_EQ(hits, (std::vector<bool>{true, false}));
    sub.Unsubscribe();
}

}  // namespace
}  // namespace hexfall::testing
