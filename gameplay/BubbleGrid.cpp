/*
 * Maps cell indexes of the hexagonal field to rows, positions and neighbours, and decides from
 * them which bubbles still hang from the ceiling. Indexes run row by row from the top, and
 * `pairCheck` says whether even or odd rows sit half a bubble to the right, so positions,
 * neighbours and hold answers all change with it. The hold queries run a flood fill over
 * GetNeighborsIndexes and change nothing; SetBubbleAt and ResetField write the cells. The line
 * slide moves only the container and remembers its target in `nextTweenPos`, so cell indexes are
 * independent of it.
 */
#include "gameplay/BubbleGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall {

void BubbleGrid::DeclareDependencies(Vellum::IOC::SlotList<BubbleGrid>& slots) {
    slots.Property(&BubbleGrid::SetGameManager);
    slots.Property(&BubbleGrid::SetSkinsPanel);
    slots.Property(&BubbleGrid::SetGameBalance);
    slots.Property(&BubbleGrid::SetSoundManager);
    slots.Property(&BubbleGrid::SetLauncher);
}

bool ColorSet::Contains(engine::Color c) const {
    return std::find(items.begin(), items.end(), c) != items.end();
}

bool ColorSet::Add(engine::Color c) {
    if (Contains(c)) return false;
    items.push_back(c);
    return true;
}

void BubbleGrid::Awake() {
    PlaceOnField();
}

// Each call lowers the grid by half its height from where it stands, so a second call would shift
// it again. With 5 columns of 0.25, `width` is 1.25 and the outer width 1.375: the walls go to x =
// -0.6875 and 0.6875, and the grid's origin to -0.5625. `width` has to be set first, because
// OuterWidth reads it.
void BubbleGrid::PlaceOnField() {
    width = static_cast<float>(columns) * bubbleSizeX;
    height = static_cast<float>(rows) * bubbleSizeY;
    // Cell (0, 0) is a bubble's centre, half a bubble in from the left edge of the span.
    const float edge = OuterWidth() / 2.0f;
    engine::Transform& t = GetTransform();
    engine::Vec3 p = t.Position();
    t.SetPosition({-edge + bubbleSizeX / 2.0f, p.y - height / 2.0f, 0.0f});
    if (leftWall) {
        engine::Vec3 w = leftWall->Position();
        leftWall->SetPosition({-edge, w.y, w.z});
    }
    if (rightWall) {
        engine::Vec3 w = rightWall->Position();
        rightWall->SetPosition({edge, w.y, w.z});
    }
}

// Without a separate container the grid's own transform stands in, and a line slide then moves the
// grid object itself.
engine::Transform& BubbleGrid::Container() const {
    return bubblesContainer ? *bubblesContainer : GetTransform();
}

int BubbleGrid::WavesCount() const {
    return gameManager ? gameManager->WavesCount() : 1;
}

// Measured through the container, so the result follows the line slide. The local height is that
// of GetPositionY(0), as Bottom uses that of the last row, `rows` - 1.
float BubbleGrid::Top() const {
    return Container().TransformPoint({0.0f, static_cast<float>(rows) * bubbleSizeY, 0.0f}).y;
}

float BubbleGrid::Bottom() const {
    return Container().TransformPoint({0.0f, bubbleSizeY, 0.0f}).y;
}

std::vector<Bubble*> BubbleGrid::DetachCandidates() const {
    std::vector<Bubble*> out;
    for (const auto& h : detachCandidates) out.push_back(h.Get());
    return out;
}

// --- Cell model.

int BubbleGrid::GetRowIndex(int index) const {
    if (columns <= 0) return 0;
    // Floor division: a negative index lies on a negative row, never on row 0.
    int row = index / columns;
    // Integer division rounds toward zero: with 5 columns, -1 / 5 gives 0 and is corrected to -1,
    // while -5 divides evenly and stays on row -1.
    if (index < 0 && row * columns != index) --row;
    return row;
}

bool BubbleGrid::IsSameLine(int a, int b) const {
    return GetRowIndex(a) == GetRowIndex(b);
}

bool BubbleGrid::IsPair(int index) const {
    // The remainder of a negative odd row is -1 in C++; adding 2 before the second remainder turns
    // it into 1, so rows above the field keep alternating.
    int parity = ((GetRowIndex(index) % 2) + 2) % 2;
    return pairCheck ? parity == 0 : parity == 1;
}

// With `pairCheck` true and 5 columns, cell 0 is usable because row 0 is shifted, while cell 5,
// the first of unshifted row 1, is refused.
bool BubbleGrid::CanAddAt(int index) const {
    if (IsPair(index)) return true;
    if (columns <= 0) return false;
    int column = ((index % columns) + columns) % columns;
    return column != 0;
}

NeighborIndexes BubbleGrid::GetNeighborsIndexes(int index) const {
    // The hold scans ask this for every cell many times a turn: the row is found once, and
    // a cell is on it when it lies within the row's span (the same as comparing their rows).
    const int r = GetRowIndex(index);
    // The same test as IsPair, repeated here to reuse the row; the two must stay in step or
    // neighbours would disagree with positions.
    const int parity = ((r % 2) + 2) % 2;
    const bool shifted = pairCheck ? parity == 0 : parity == 1;
    // `left` and `right` are the columns touched in the rows above and below, still written as
    // indexes of this row. With 5 columns and row 1 unshifted, cell 7 gives 6 and 7, so its upper
    // neighbours are 1 and 2 and its lower ones 11 and 12.
    const int left = shifted ? index : index - 1;
    const int right = left + 1;
    const long long first = static_cast<long long>(r) * columns;
    auto inRow = [&](int x) { return columns <= 0 || (x >= first && x < first + columns); };
    NeighborIndexes n{};
    // The row test comes before the step up or down; otherwise an edge cell would wrap round to
    // the far side of another row. Cell 5 in that layout has no upper-left neighbour, only cell 0
    // at its upper right.
    n[0] = inRow(left) ? left - columns : NO_BUBBLE_INDEX;
    n[1] = inRow(right) ? right - columns : NO_BUBBLE_INDEX;
    n[2] = inRow(index - 1) ? index - 1 : NO_BUBBLE_INDEX;
    n[3] = inRow(index + 1) ? index + 1 : NO_BUBBLE_INDEX;
    n[4] = inRow(left) ? left + columns : NO_BUBBLE_INDEX;
    n[5] = inRow(right) ? right + columns : NO_BUBBLE_INDEX;
    for (int slot = 0; slot < 2; ++slot) {
        // Going up from row 0 gives a negative index, which becomes the ceiling. Slots already
        // marked as having no neighbour keep that mark, so the side walls hold nothing up.
        if (n[slot] < 0 && n[slot] != NO_BUBBLE_INDEX) n[slot] = TOP_BUBBLE_INDEX;
    }
    return n;
}

// The ceiling counts as occupied here, while GetBubbleAt returns null for it. The list grows on
// demand and may be shorter than the field; cells past its end are empty.
bool BubbleGrid::HasBubbleAt(int index) const {
    if (index == NO_BUBBLE_INDEX) return false;
    if (index == TOP_BUBBLE_INDEX) return true;
    if (index < 0 || static_cast<std::size_t>(index) >= bubbles.size()) return false;
    return bubbles[static_cast<std::size_t>(index)] != nullptr;
}

Bubble* BubbleGrid::GetBubbleAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= bubbles.size()) return nullptr;
    return bubbles[static_cast<std::size_t>(index)];
}

bool BubbleGrid::HasLeftNeighbor(int index) const {
    return GetBubbleAt(index - 1) != nullptr;
}

bool BubbleGrid::HasBubblesAtRow(int row) const {
    if (row >= rows || row < 0) return false;
    for (int c = 0; c < columns; ++c) {
        if (GetBubbleAt(row * columns + c)) return true;
    }
    return false;
}

float BubbleGrid::GetPositionX(int column, int row) const {
    float x = static_cast<float>(column) * bubbleSizeX;
    if (IsPair(row * columns)) x += bubbleSizeX / 2.0f;
    return x;
}

float BubbleGrid::GetPositionY(int row) const {
    return static_cast<float>(rows - row) * bubbleSizeY;
}

// The world position goes through the grid's transform, not the container's, so a separate
// container's slide is left out.
engine::Vec2 BubbleGrid::GetPosition(int index, bool world) const {
    int row = GetRowIndex(index);
    int column = index - row * columns;
    engine::Vec2 local{GetPositionX(column, row), GetPositionY(row)};
    if (!world) return local;
    engine::Vec3 w = GetTransform().TransformPoint({local.x, local.y, 0.0f});
    return {w.x, w.y};
}

std::vector<BubbleGrid::BubbleGroup> BubbleGrid::GetBubbleChains(int row) const {
    std::vector<BubbleGroup> chains;
    BubbleGroup current;
    bool open = false;
    for (int c = 0; c < columns; ++c) {
        int index = row * columns + c;
        if (GetBubbleAt(index)) {
            if (!open) {
                current = {index, 0};
                open = true;
            }
            ++current.count;
        } else if (open) {
            chains.push_back(current);
            open = false;
        }
    }
    // A run that reaches the last column meets no empty cell to close it. With 5 columns and cells
    // 0, 1 and 4 of row 0 occupied, the result is {0, 2} and {4, 1}.
    if (open) chains.push_back(current);
    return chains;
}

// --- Hold rule.

namespace {

/// The hold rule over any view of which cells are occupied. A cell neither hanging from the
/// row above nor from the top is held when the group of occupied cells around it hangs from the
/// top by its top row. `groups` remembers each group's answer for as long as no cell empties:
/// every member of a group gets the same one.
template <class Occupied>
class HoldScan {
public:
    // Keeps references to both arguments, so they must outlive the scan. The cell count is clamped
    // at 0 before it sizes the table, as a negative one would convert to a huge size.
    HoldScan(const BubbleGrid& grid, const Occupied& occupied)
        : grid(grid),
          occupied(occupied),
          cells(std::max(grid.Rows() * grid.Columns(), 0)),
          groupOf(static_cast<std::size_t>(cells), NO_GROUP) {}

    /// To call whenever a cell empties: the groups found so far no longer hold.
    void Forget() {
        std::fill(groupOf.begin(), groupOf.end(), NO_GROUP);
        groupHeld.clear();
    }

    bool Held(int index) {
        const NeighborIndexes around = grid.GetNeighborsIndexes(index);
        if (std::none_of(around.begin(), around.end(), [&](int n) { return Has(n); }))
            return false;
        // One occupied upper cell is enough, even if that cell itself hangs from nothing;
        // UnheldCells settles such stacks by emptying cells and asking again.
        if (TopAttached(index)) return true;
        if (InField(index) && groupOf[static_cast<std::size_t>(index)] != NO_GROUP)
            return groupHeld[static_cast<std::size_t>(groupOf[static_cast<std::size_t>(index)])];
        return HeldGroup(index);
    }

private:
    static constexpr int NO_GROUP = -1;

    bool InField(int n) const { return n >= 0 && n < cells; }
    bool Has(int n) const {
        if (n == BubbleGrid::TOP_BUBBLE_INDEX) return true;
        return InField(n) && occupied(n);
    }
    bool TopAttached(int at) const {
        const NeighborIndexes n = grid.GetNeighborsIndexes(at);
        return Has(n[0]) || Has(n[1]);
    }

    bool HeldGroup(int index) {
        // The group of occupied cells around it, whatever their bubbles' states; only its top
        // row may hang it from above.
        const int id = static_cast<int>(groupHeld.size());
        // Cells are marked when pushed, not when popped, so a cell reached from several neighbours
        // enters the group once.
        std::vector<char> seen(static_cast<std::size_t>(cells), 0);
        open.assign(1, index);
        group.clear();
        int top = index;
        if (InField(index)) seen[static_cast<std::size_t>(index)] = 1;
        while (!open.empty()) {
            const int at = open.back();
            open.pop_back();
            group.push_back(at);
            top = std::min(top, at);
            for (int n : grid.GetNeighborsIndexes(at)) {
                if (!InField(n) || seen[static_cast<std::size_t>(n)] || !occupied(n)) continue;
                seen[static_cast<std::size_t>(n)] = 1;
                open.push_back(n);
            }
        }
        const int topRow = grid.GetRowIndex(top);
        // An occupied cell above a member would itself have joined the group on a higher row, so
        // for the top row only the ceiling can answer yes: a group in the field is held when it
        // reaches row 0.
        const bool held = std::any_of(group.begin(), group.end(), [&](int member) {
            return grid.GetRowIndex(member) == topRow && TopAttached(member);
        });
        // A cell outside the occupied ones (asked about before it is filled) is no member.
        if (InField(index) && occupied(index)) {
            groupHeld.push_back(held);
            for (int member : group) groupOf[static_cast<std::size_t>(member)] = id;
        }
        return held;
    }

    const BubbleGrid& grid;
    const Occupied& occupied;
    int cells;
    std::vector<int> groupOf;
    std::vector<char> groupHeld;
    std::vector<int> open;
    std::vector<int> group;
};

}  // namespace

bool BubbleGrid::IsHeld(int index) const {
    auto occupied = [this](int i) { return GetBubbleAt(i) != nullptr; };
    return HoldScan(*this, occupied).Held(index);
}

std::vector<int> BubbleGrid::UnheldCells(const std::vector<int>& emptied) const {
    const std::size_t cells = bubbles.size();
    std::vector<char> occupied(cells, 0);
    for (std::size_t i = 0; i < cells; ++i) occupied[i] = bubbles[i] != nullptr;
    for (int i : emptied)
        if (i >= 0 && static_cast<std::size_t>(i) < cells)
            occupied[static_cast<std::size_t>(i)] = 0;
    // Reads the working copy by reference, so each cell cleared below is seen at once by the scan;
    // the field itself stays untouched.
    auto isOccupied = [&](int i) {
        return static_cast<std::size_t>(i) < cells && occupied[static_cast<std::size_t>(i)];
    };
    HoldScan scan(*this, isOccupied);
    // Letting a bubble go never holds another up, so the cells found do not depend on the order
    // the scan meets them in.
    std::vector<int> letGo;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < cells; ++i) {
            const Bubble* b = bubbles[i];
            // Bubbles in other states are never let go here, yet their cells still count as
            // occupied and can hold others.
            if (!occupied[i] || !b || b->State() != Bubble::STATE::ALIVE) continue;
            if (scan.Held(static_cast<int>(i))) continue;
            occupied[i] = 0;
            // With 5 columns and `pairCheck` true, take bubbles in 0, 5 and 10 and empty cell 0.
            // Cells 5 and 10 form a group that misses row 0, so 5 goes; 10 is then asked afresh,
            // has no neighbour left and goes too.
            scan.Forget();
            letGo.push_back(static_cast<int>(i));
            changed = true;
        }
    }
    return letGo;
}

// --- Field operations.

engine::Vec3 BubbleGrid::DoLineTween() {
    engine::Transform& container = Container();
    engine::Vec3 p = container.LocalPosition();
    container.SetLocalPosition({p.x, nextTweenPos, p.z});
    auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene());
    tweens->ClearTweens(container.GetGameObject());
    engine::Vec3 target = container.LocalPosition() + engine::Vec3{0.0f, -bubbleSizeY, 0.0f};
    nextTweenPos = target.y;
    if (tweens)
        tweens->DoLinearMoveTween(container.GetGameObject(), target, LINE_SLIDE_TIME, 0.0f, true);
    return target;
}

void BubbleGrid::BubbleHit(bool bySameColor) {
    OnBubbleHit.Raise(bySameColor);
}

// Negative indexes, the no-neighbour and ceiling marks included, are ignored. Growing the list may
// move its storage, so iterators into Bubbles() do not survive it. A bubble already in the cell is
// simply overwritten.
void BubbleGrid::SetBubbleAt(int index, Bubble* bubble) {
    if (index < 0) return;
    auto i = static_cast<std::size_t>(index);
    if (i >= bubbles.size()) bubbles.resize(i + 1, nullptr);
    bubbles[i] = bubble;
}

void BubbleGrid::ResetField() {
    pairCheck = true;
    bubbles.clear();
    colorsMet.clear();
    announceNewColors = false;
    // Must match the container position set below: DoLineTween starts from this value, and a stale
    // one would make the new field jump to the old offset.
    nextTweenPos = 0.0f;
    Container().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

}  // namespace hexfall
