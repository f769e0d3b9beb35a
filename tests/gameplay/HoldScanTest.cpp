// The hold scan: after every complete scan each ALIVE bubble left in the field belongs to a group
// of neighbouring bubbles (any state linking) that reaches row 0, and only the bubbles without
// such a group were let go. Checked on a table of small fields against an independent flood fill
// in column terms.

#include <algorithm>
#include <set>
#include <string>

#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

struct HoldCase {
    const char* name;
    /// One string per row from the top: 'O' alive, 'D' burst (still linking), '.' empty.
    std::vector<std::string> rows;
};

class HoldScanTest : public FieldFixture {
protected:
    void SetUp() override {
        rows = 6;
        columns = 5;
        FieldFixture::SetUp();
        EmptyField();
    }

    void Lay(const HoldCase& c) {
        EmptyField();
        pool->SetAllAvailable<Bubble>();
        for (int r = 0; r < static_cast<int>(c.rows.size()); ++r) {
            for (int col = 0; col < columns; ++col) {
                const char cell =
                    c.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)];
                if (cell == '.') continue;
                Bubble* b = Place(r * columns + col, (col % 2) ? RED : BLUE);
                if (cell == 'D') b->SetState(Bubble::STATE::DESTROYED);
            }
        }
    }

    /// Neighbours in column terms, with row 0 shifted (a new game's parity).
    std::vector<int> Touching(int index) const {
        const int r = index / columns, c = index % columns;
        const bool shifted = r % 2 == 0;
        const int dl = shifted ? 0 : -1;
        const std::pair<int, int> cells[] = {{r - 1, c + dl}, {r - 1, c + dl + 1},
                                             {r, c - 1},      {r, c + 1},
                                             {r + 1, c + dl}, {r + 1, c + dl + 1}};
        std::vector<int> out;
        for (auto [rr, cc] : cells) {
            if (rr < 0 || rr >= rows || cc < 0 || cc >= columns) continue;
            out.push_back(rr * columns + cc);
        }
        return out;
    }

    /// Cells connected to row 0 through occupied cells.
    std::set<int> HeldCells() const {
        std::set<int> held;
        std::vector<int> stack;
        for (int c = 0; c < columns; ++c) {
            if (grid->GetBubbleAt(c)) {
                held.insert(c);
                stack.push_back(c);
            }
        }
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            for (int n : Touching(i)) {
                if (grid->GetBubbleAt(n) && held.insert(n).second) stack.push_back(n);
            }
        }
        return held;
    }

    void ExpectInvariant(const char* name) {
        const std::set<int> held = HeldCells();
        for (int i = 0; i < rows * columns; ++i) {
            Bubble* b = grid->GetBubbleAt(i);
            if (b && b->State() == Bubble::STATE::ALIVE) {
                EXPECT_TRUE(held.count(i)) << name << ": cell " << i << " is not held";
            }
        }
    }
};

const HoldCase CASES[] = {
    {"everything hangs from the ceiling", {"OO.OO", ".O.O.", ".OOO.", "....."}},
    {"floating island", {"O....", ".....", "..OO.", "..O..", "....."}},
    {"loose bubble under a loose bubble", {"OO...", ".....", "...O.", "...O.", "...O."}},
    {"long hanging chain", {"..O..", "..O..", "..O..", "..O..", "..O..", "..O.."}},
    {"chain cut in the middle", {"..O..", "..O..", ".....", "..O..", "..O..", "..OO."}},
    {"burst bubble still links", {"..O..", "..D..", "..O..", "..O..", ".....", "....."}},
    {"hanging from a held burst bubble", {"O....", "OD...", ".O...", "....O", ".....", "....."}},
    {"no row 0 at all", {".....", ".O.O.", ".OOO.", "..O..", ".....", "....."}},
    {"lone bubbles", {"O...O", ".....", "..O..", ".....", "O....", "....."}},
    {"zigzag held by one cell", {"....O", "...O.", "..O..", ".O...", ".OO..", "...OO"}},
    {"two groups, one held", {"O....", "OO...", ".O..O", "...OO", "....O", "....."}},
};

TEST_F(HoldScanTest, OnlyUnheldBubblesFallAndTheRestReachRowZero) {
    for (const HoldCase& c : CASES) {
        for (bool destroy : {false, true}) {
            Lay(c);
            const std::set<int> heldBefore = HeldCells();
            std::vector<Bubble*> expectedToGo;
            for (int i = 0; i < rows * columns; ++i) {
                Bubble* b = grid->GetBubbleAt(i);
                if (b && b->State() == Bubble::STATE::ALIVE && !heldBefore.count(i))
                    expectedToGo.push_back(b);
            }
            grid->CheckNeighbors(destroy);
            ExpectInvariant(c.name);
            for (Bubble* b : expectedToGo) {
                EXPECT_EQ(std::count(grid->Bubbles().begin(), grid->Bubbles().end(), b), 0)
                    << c.name << ": a loose bubble kept its cell";
                if (destroy) {
                    EXPECT_TRUE(b->IsAvailable()) << c.name;
                } else {
                    EXPECT_EQ(b->State(), Bubble::STATE::DETACHED) << c.name;
                }
            }
            for (int i : heldBefore) EXPECT_NE(grid->GetBubbleAt(i), nullptr) << c.name << " " << i;
        }
    }
}

TEST_F(HoldScanTest, TheQueryNamesWhatTheScanLetsGoAndChangesNothing) {
    for (const HoldCase& c : CASES) {
        Lay(c);
        const std::vector<Bubble*> cellsBefore = grid->Bubbles();
        std::vector<int> predicted = grid->UnheldCells();
        EXPECT_EQ(grid->Bubbles(), cellsBefore) << c.name << ": the query moved something";
        std::vector<int> emptiedByScan;
        grid->CheckNeighbors(false);
        for (int i = 0; i < rows * columns; ++i)
            if (cellsBefore[static_cast<std::size_t>(i)] && !grid->GetBubbleAt(i))
                emptiedByScan.push_back(i);
        std::sort(predicted.begin(), predicted.end());
        EXPECT_EQ(predicted, emptiedByScan) << c.name;
    }
    // With cells emptied by the question: the group under the burst bubble would fall.
    Lay({"", {".....", "..D..", "..O..", ".OO..", ".....", "....."}});
    const std::vector<int> now = grid->UnheldCells();
    EXPECT_EQ(std::count(now.begin(), now.end(), 12), 0) << "hangs from the burst bubble";
    std::vector<int> ifBurstGone = grid->UnheldCells({7});
    std::sort(ifBurstGone.begin(), ifBurstGone.end());
    EXPECT_EQ(ifBurstGone, (std::vector<int>{12, 16, 17}));
}

TEST_F(HoldScanTest, GroupUnderALooseBurstBubbleFallsWhenItsCellEmpties) {
    // A burst bubble is never let go by a scan, so what hangs below it counts as held until the
    // removal step takes the burst bubble out of its cell; that rescan lets the group go.
    Lay({"", {".....", "..D..", "..O..", ".OO..", ".....", "....."}});
    Bubble* burst = grid->GetBubbleAt(7);
    grid->CheckNeighbors(false);
    EXPECT_NE(grid->GetBubbleAt(12), nullptr);  // right under the burst bubble
    EXPECT_FALSE(grid->Detach(burst, false).empty());
    ExpectInvariant("after the burst bubble left");
    for (int i : {12, 16, 17}) EXPECT_EQ(grid->GetBubbleAt(i), nullptr) << i;
}

TEST_F(HoldScanTest, ScanReportsOnlyItsOwnLoopsBubbles) {
    // Rows 2-4 of one column: the first one let go rescans and takes the others with it.
    Lay({"", {"O....", ".....", "..O..", "..O..", "..O..", "....."}});
    Bubble* top = grid->GetBubbleAt(12);
    std::vector<Bubble*> letGo = grid->CheckNeighbors(false);
    EXPECT_EQ(letGo, std::vector<Bubble*>{top});
    EXPECT_EQ(CountInRow(3) + CountInRow(4), 0);
}

TEST_F(HoldScanTest, BubbleHoldCheckDetails) {
    Lay({"", {"..O..", "..O..", "..O..", ".....", ".....", "....."}});
    Bubble* b7 = grid->GetBubbleAt(7);
    EXPECT_TRUE(grid->GetBubbleAt(2)->IsTopAttached());  // the ceiling
    EXPECT_TRUE(b7->IsTopAttached());
    std::vector<Bubble*> checked{grid->GetBubbleAt(2)};
    EXPECT_FALSE(b7->IsTopAttached(&checked));
    std::vector<Bubble*> group;
    b7->RecursiveFindNeighbors(b7, group);
    EXPECT_EQ(group.size(), 3u);
    EXPECT_EQ(b7->GetPossibleTopIndexes(), (std::vector<int>{1, 2}));
    // A burst bubble is never let go by the scan and keeps linking its neighbours.
    grid->GetBubbleAt(2)->SetState(Bubble::STATE::DESTROYED);
    EXPECT_TRUE(grid->CheckNeighbors(false).empty());
    // Detach of a bubble outside the cells finds nothing.
    Bubble* stray = pool->GetAvailable<Bubble>();
    EXPECT_TRUE(grid->Detach(stray, false).empty());
}

}  // namespace
}  // namespace hexfall::testing
