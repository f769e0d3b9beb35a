// The generator side of the grid: the field of a new game and every new top line, colours,
// numbers and multiplier conversions. Difficulty follows the session's wave number.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "framework/pool/ObjectPool.h"
#include "framework/util/ExtensionMethods.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameBalance.h"
#include "gameplay/MultiplierBubble.h"

namespace hexfall {

namespace {

template <class T>
bool ListContains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// A kept run wins over a preset field, and a preset over a random one. GameManagerOnRetry
// schedules this call after it has reset the field, so each branch below starts a new game's
// layout.
void BubbleGrid::OnRetryWithDelay() {
    if (fieldToResume) {
        LayOutKeptField(*fieldToResume);
        // Dropping the kept run once it is laid out lets the next retry fall through to the preset
        // or random field instead of repeating the same run.
        fieldToResume.reset();
    } else if (gridData)
        FillGridWithData();
    else
        RandomGenerateGrid();
    CheckNeighbors(true);
    // A preset or kept field lays out colours without drawing them.
    for (const Bubble* b : bubbles) {
        if (b) MeetColor(b->Color());
    }
    // Set after the starting colours have been recorded, so a later draw in ComputeColor does not
    // announce a colour that the starting field already showed.
    announceNewColors = true;
    OnGridSet.Raise();
}

// Cells are appended row by row, so the current length of the list is the index of the cell being
// filled: with 6 columns, row 2, column 3 is index 15. Each step of the inner loop must therefore
// push exactly one entry, a null one for an empty cell, or all later cells would shift.
void BubbleGrid::FillGridWithData() {
    bubbles.clear();
    if (!gridData) return;
    const std::size_t needed = static_cast<std::size_t>(std::max(0, rows * columns));
    if (gridData->bubbles.size() < needed) {
        engine::Log::Error("preset field holds {0} cells, the grid has {1}; the rest stay empty",
                           gridData->bubbles.size(), needed);
    }
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    for (int row = 0; row < rows; ++row) {
        FillDebugBubblesRow(row, 0.0f);
        for (int column = 0; column < columns; ++column) {
            const int index = static_cast<int>(bubbles.size());
            if (!CanAddAt(index)) {
                bubbles.push_back(nullptr);
                continue;
            }
            if (debug && !debugTemplate.empty()) {
                if (engine::GameObject* marker =
                        GetScene().Instantiate(debugTemplate, &Container())) {
                    marker->GetTransform().SetLocalPosition(
                        {GetPositionX(column, row), GetPositionY(row), 0.0f});
                }
            }
            Bubble* bubble = nullptr;
            const auto i = static_cast<std::size_t>(index);
            // A preset that is too short, an entry without a value or a missing pool leaves the
            // pointer null, and the cell is then pushed as empty.
            if (i < gridData->bubbles.size() && gridData->bubbles[i] && pool) {
                bubble = pool->GetAvailable<Bubble>();
                if (bubble) {
                    bubble->GetTransform().SetParent(&Container(), false);
                    bubble->Init(GetNeighborsIndexes(index), this, index, *gridData->bubbles[i]);
                    bubble->GetTransform().SetLocalPosition(
                        {GetPositionX(column, row), GetPositionY(row), 0.0f});
                }
            }
            bubbles.push_back(bubble);
        }
    }
}

// Saves the occupied cells plus the counters that the field needs to carry on. Each cell brings
// its own index, so gaps need no entry and LayOutKeptField can put the bubbles back one by one.
void BubbleGrid::KeepField(RunState& run) const {
    run.rows = rows;
    run.columns = columns;
    run.cellCount = static_cast<int>(bubbles.size());
    run.cells.clear();
    for (std::size_t slot = 0; slot < bubbles.size(); ++slot) {
        const Bubble* b = bubbles[slot];
        if (!b) continue;
        const engine::Vec3 at = b->GetTransform().LocalPosition();
        run.cells.push_back({b->Index(),
                             b->Color(),
                             b->CurrentResistance(),
                             b->InitialResistance(),
                             b->Weight(),
                             dynamic_cast<const MultiplierBubble*>(b) != nullptr,
                             {at.x, at.y},
                             static_cast<int>(slot),
                             static_cast<int>(b->State()),
                             b->GetTransform().Position()});
    }
    run.pairCheck = pairCheck;
    run.endOfTurnCount = endOfTurnCount;
    run.lastAvailableColors = prevAvailableColors;
    run.colorsMet = colorsMet;
    run.fieldOffset = nextTweenPos;
    run.fieldPosition.reset();
    if (bubblesContainer) run.fieldPosition = bubblesContainer->LocalPosition();
}

// Begins with a full list of empty cells, so kept cells may come in any order and a skipped one
// simply stays null. The counters and pairCheck are restored before the first bubble asks for its
// neighbour indexes.
void BubbleGrid::LayOutKeptField(const RunState& run) {
    bubbles.assign(static_cast<std::size_t>(std::max(0, rows * columns)), nullptr);
    pairCheck = run.pairCheck;
    endOfTurnCount = run.endOfTurnCount;
    prevAvailableColors = run.lastAvailableColors;
    colorsMet.clear();
    // The kept places are checked against the current palette, then MeetPlace stores them sorted
    // and without repeats. No colour event is raised on this path.
    for (int place : run.colorsMet) {
        if (place >= 0 && place < static_cast<int>(bubbleColors.size())) MeetPlace(place);
    }
    // The container's slide of the last inserted line is over by the time a player aims.
    nextTweenPos = run.fieldOffset;
    const engine::Vec3 container = Container().LocalPosition();
    Container().SetLocalPosition({container.x, nextTweenPos, container.z});
    auto* pool = Vellum::ObjectPool::Instance(GetScene());
    for (const RunCell& cell : run.cells) {
        if (cell.index >= rows * columns || !CanAddAt(cell.index)) {
            engine::Log::Warning("kept run: cell {0} is off the field; it stays empty", cell.index);
            continue;
        }
        Bubble* bubble =
            cell.multiplier ? pool->GetAvailable<MultiplierBubble>() : pool->GetAvailable<Bubble>();
        if (!bubble) continue;
        bubble->GetTransform().SetParent(&Container(), false);
        bubble->Init(GetNeighborsIndexes(cell.index), this, cell.index,
                     BubbleWeight{cell.color, cell.weight});
        // Init receives just the colour and weight, so both numbers are set from the record: a
        // bubble that began at 30 and had 12 left comes back with 12 of 30.
        bubble->SetInitialResistance(cell.initialResistance);
        bubble->SetCurrentResistance(cell.resistance);
        bubble->GetTransform().SetLocalPosition({cell.position.x, cell.position.y, 0.0f});
        bubble->SetInBackground(false, true);
        bubbles[static_cast<std::size_t>(cell.index)] = bubble;
    }
}

// Empty cells are appended without clearing first, so the list must be empty on entry for row *
// columns + column to find the right slot. In a first round the second row has no runs, and the
// line comes from FillEmptyBubbles alone.
void BubbleGrid::RandomGenerateGrid() {
    for (int row = 0; row < rows; ++row) {
        FillDebugBubblesRow(row, 0.0f);
        for (int column = 0; column < columns; ++column) bubbles.push_back(nullptr);
    }
    const engine::Vec3 newPos = DoLineTween();
    for (int round = 0; round < maxGenerationRows; ++round) DoGenerateNewLine(newPos);
}

// Fills row 0 in a fixed order: a bubble above each run of row 1, some random extras, multiplier
// conversions, then the numbers. Row 0 must be free and the older rows already moved down when
// this is called.
void BubbleGrid::DoGenerateNewLine(engine::Vec3 newPos) {
    if (rows <= 0) return;
    const float offsetY = -newPos.y;
    FillDebugBubblesRow(0, offsetY);

    // One bubble above every run of the second row keeps that run on the ceiling; a cell whose
    // left neighbour is free is preferred, which keeps the new bubbles apart.
    std::vector<int> used;
    for (const BubbleGroup& chain : GetBubbleChains(1)) {
        std::vector<int> candidates;
        for (int i = chain.startIndex; i < chain.startIndex + chain.count; ++i) {
            Bubble* b = GetBubbleAt(i);
            if (!b) continue;
            std::vector<int> fresh;
            for (int t : b->GetPossibleTopIndexes()) {
                // Skipping cells in `used` stops two runs from claiming the same top cell, where
                // the second bubble would take over the slot of the first.
                if (ListContains(candidates, t) || ListContains(used, t)) continue;
                fresh.push_back(t);
                if (!HasLeftNeighbor(t)) candidates.push_back(t);
            }
            // As long as no cell with a free left neighbour has turned up, the tops of the current
            // bubble serve as a fallback, so a crowded run still gets its bubble.
            if (candidates.empty()) candidates = fresh;
        }
        if (candidates.empty()) continue;  // only a hand-made field can leave a run without top
        const int column = Vellum::ExtensionMethods::RandomItem(candidates, Rng());
        used.push_back(column);
        CreateRandomBubble(column, 0, offsetY, true, false);
    }

    FillEmptyBubbles(GetEmptyIndexes(), offsetY, 1, 6);
    CheckAndInsertMutliplierBubbleIfNeeded(offsetY);
    // Numbers come last because a conversion replaces a bubble and draws a new colour, and
    // ComputeResistance compares colours between neighbours.
    ComputeResistancesForLine(0);
}

// Places one bubble, or an empty cell, and stores the result in the slot either way. A null return
// means a negative index, a cell left empty or a pool with nothing to give.
Bubble* BubbleGrid::CreateRandomBubble(int column, int row, float offsetY, bool forceNoEmpty,
                                       bool multiplier) {
    const int index = row * columns + column;
    if (index < 0) return nullptr;
    Bubble* bubble = nullptr;
    // Without forceNoEmpty a cell stays empty half of the time. The row limit applies even to
    // forced bubbles, so nothing is created at or below row maxGenerationRows.
    const bool leaveEmpty = (!forceNoEmpty && Rng().Range(0, 2) == 1) || row >= maxGenerationRows;
    if (!leaveEmpty) {
        auto* pool = Vellum::ObjectPool::Instance(GetScene());
        bubble = multiplier ? pool->GetAvailable<MultiplierBubble>() : pool->GetAvailable<Bubble>();
        if (!bubble) {
            engine::Log::Error("no {0} bubble to place at cell {1}",
                               multiplier ? "multiplier" : "plain", index);
        } else {
            bubble->GetTransform().SetParent(&Container(), false);
            const NeighborIndexes neighbors = GetNeighborsIndexes(index);
            const BubbleWeight w = ComputeColor(neighbors);
            bubble->Init(neighbors, this, index, w);
            // The offset cancels the container's own target height. With 9 rows, a bubble height
            // of 1 and a target y of -2, row 0 gets local y 9 + 2 = 11, which is 9 once the
            // container is at -2.
            bubble->GetTransform().SetLocalPosition(
                {GetPositionX(column, row), static_cast<float>(rows - row) * bubbleSizeY + offsetY,
                 0.0f});
            bubble->SetInBackground(false, true);
        }
    }
    SetBubbleAt(index, bubble);
    return bubble;
}

// Draws from a list in which a colour appears once per point of weight, so neighbours in slots 4
// and 5 pull the new bubble towards their colour. With baseWeight 1, a red neighbour of weight 4
// and three colours in play, the list is four reds and one of each other colour: red has 4 chances
// in 6.
BubbleWeight BubbleGrid::ComputeColor(const NeighborIndexes& neighbors) {
    std::vector<BubbleWeight> pool;
    for (int slot : {4, 5}) {
        if (Bubble* b = GetBubbleAt(neighbors[static_cast<std::size_t>(slot)])) {
            for (int k = 0; k < b->Weight(); ++k) pool.push_back({b->Color(), b->Weight()});
        }
    }
    const int paletteSize = static_cast<int>(bubbleColors.size());
    // At least one colour is in play even before the first step, and never more than the palette
    // holds.
    const int colours = std::min(std::max(GetColorsCount(WavesCount()), 1), paletteSize);
    for (int i = 0; i < colours; ++i) {
        const engine::Color c = bubbleColors[static_cast<std::size_t>(i)];
        bool present = std::any_of(pool.begin(), pool.end(),
                                   [&](const BubbleWeight& e) { return e.color == c; });
        if (!present) pool.push_back({c, baseWeight});
    }

    BubbleWeight pick{engine::Color::Clear(), 0};
    if (pool.empty()) {
        engine::Log::Error("the grid has no bubble colours");
    } else {
        pick = pool[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(pool.size())))];
    }

    if (addedColors.Add(pick.color) && addedColors.Count() >= 2) OnNewColorAdded.Raise(pick.color);
    // MeetColor stands first in the condition so that the colour is recorded even while
    // announcements are off.
    if (MeetColor(pick.color) && announceNewColors) OnColorNewToGame.Raise(pick.color);

    // The pull fades by one with each bubble that inherits it, then starts afresh. With baseWeight
    // 1 and bottomNeighborWeight 4, inherited weights run 4, 3, 2 and back to 4, and a fresh
    // palette colour begins at 4.
    int weight = pick.weight - 1;
    if (weight <= baseWeight) weight = bottomNeighborWeight;
    return {pick.color, weight};
}

// The last matching step wins, so colorSteps must be sorted by rising lineIndex. With steps {0, 2}
// and {10, 3}, wave 9 gives 2 and wave 10 gives 3; a wave before the first step gives 0.
int BubbleGrid::GetColorsCount(int lineIndex) const {
    int result = 0;
    for (const ColorStep& step : colorSteps) {
        if (lineIndex >= step.lineIndex) result = step.colorsCount;
    }
    return result;
}

int BubbleGrid::ComputeResistance(engine::Color color, const NeighborIndexes& neighbors) {
    const int wave = WavesCount();
    const GroupingProba* grouping = nullptr;
    // Searching from the back finds the latest entry already reached, which relies on
    // groupingProbas being sorted by rising waveIndex.
    for (auto it = groupingProbas.rbegin(); it != groupingProbas.rend(); ++it) {
        if (it->waveIndex <= wave) {
            grouping = &*it;
            break;
        }
    }
    // `proba` is a percentage: 30 succeeds for draws 0 to 29. On success the bubble copies the
    // highest initial number among same-coloured neighbours in slots 2 to 5; with no such
    // neighbour it falls through to the random number.
    if (grouping && static_cast<float>(Rng().Range(0, 100)) < grouping->proba) {
        int r = 0;
        for (int slot = 2; slot <= 5; ++slot) {
            Bubble* b = GetBubbleAt(neighbors[static_cast<std::size_t>(slot)]);
            if (b && b->Color() == color) r = std::max(r, b->InitialResistance());
        }
        if (r != 0) return r;
    }

    const float f = Rng().Range(0.6f, 1.1f);
    float m = 1.0f;
    if (gameBalance && !gameBalance->valueMultiplier.empty()) {
        const int count = static_cast<int>(gameBalance->valueMultiplier.size());
        const int at = std::clamp(GetColorsCount(wave) - 1, 0, count - 1);
        m = gameBalance->valueMultiplier[static_cast<std::size_t>(at)];
    }
    const float scaled = static_cast<float>(wave) * m;
    // The cast drops the fraction, and the floor of 1 keeps early waves from producing a 0. Wave
    // 20 with m 1.5 and f 0.75 gives 22.5, so 22; wave 1 with m 1 and f 0.6 gives 0, raised to 1.
    return std::max(1, static_cast<int>(f * scaled));
}

void BubbleGrid::ComputeResistancesForLine(int row) {
    for (int column = 0; column < columns; ++column) {
        const int index = row * columns + column;
        Bubble* b = GetBubbleAt(index);
        if (!b) continue;
        const int r = ComputeResistance(b->Color(), GetNeighborsIndexes(index));
        b->SetInitialResistance(r);
    }
}

// The chance stays at startValue up to firstDegressiveLevel, then shrinks by the factor for each
// further wave, down to minValue. With start 0.5, factor 0.9 and level 10, wave 12 gives 0.5 *
// 0.81 = 0.405.
float BubbleGrid::MultiplierChance() const {
    if (!gameBalance) return 0.0f;
    const float over =
        std::max(0.0f, static_cast<float>(WavesCount()) - gameBalance->firstDegressiveLevel);
    const float p = gameBalance->startValue * std::pow(gameBalance->degressiveFactor, over);
    return std::max(p, gameBalance->minValue);
}

void BubbleGrid::CheckAndInsertMutliplierBubbleIfNeeded(float offsetY) {
    std::vector<Bubble*> candidates;
    for (int column = 0; column < columns; ++column) {
        if (Bubble* b = GetBubbleAt(column)) candidates.push_back(b);
    }
    float p = MultiplierChance();
    const float retryFactor = gameBalance ? gameBalance->retryFactor : 0.0f;
    std::size_t k = 0;
    while (Rng().Value() < p) {
        if (k >= candidates.size()) break;
        const int at = Rng().Range(0, static_cast<int>(candidates.size()));
        Bubble* pick = candidates[static_cast<std::size_t>(at)];
        candidates.erase(candidates.begin() + at);
        SpawnMultiplierBubble(offsetY, pick);
        ++k;
        // Each conversion makes another one on the same line less likely when retryFactor is below
        // 1: from 0.4 with a factor of 0.5, the next chance is 0.2.
        p *= retryFactor;
    }
}

void BubbleGrid::SpawnMultiplierBubble(float offsetY, Bubble* bubble) {
    if (!bubble || columns <= 0) return;
    // The index is read before the bubble is given back, because the replacement must go into the
    // same slot. Its colour is drawn anew.
    const int index = bubble->Index();
    bubble->SetAvailable();
    CreateRandomBubble(index % columns, index / columns, offsetY, true, true);
}

std::vector<int> BubbleGrid::GetEmptyIndexes() const {
    std::vector<int> empties;
    for (int column = 0; column < columns; ++column) {
        if (!HasBubbleAt(column) && CanAddAt(column)) empties.push_back(column);
    }
    return empties;
}

void BubbleGrid::FillEmptyBubbles(std::vector<int> emptyIndexes, float offsetY, int minCount,
                                  int maxCount) {
    // The upper bound of the integer draw is exclusive, so 1 and 6 ask for one to five bubbles.
    // The free cells cap that: a draw of 5 with three cells left places 3, and no free cell places
    // none.
    const int n = std::min(Rng().Range(minCount, maxCount), static_cast<int>(emptyIndexes.size()));
    for (int i = 0; i < n; ++i) {
        const int at = Rng().Range(0, static_cast<int>(emptyIndexes.size()));
        const int column = emptyIndexes[static_cast<std::size_t>(at)];
        emptyIndexes.erase(emptyIndexes.begin() + at);
        CreateRandomBubble(column, 0, offsetY, true, false);
    }
}

// A bubble in row r adds its colour r + 1 times, so lower rows count more: a red one in row 0 and
// a blue one in row 3 give one red and four blues. An empty field repeats the previous list.
std::vector<engine::Color> BubbleGrid::GetAvailableColors() {
    std::vector<engine::Color> list;
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        if (!bubbles[i]) continue;
        const int row = GetRowIndex(static_cast<int>(i));
        for (int k = 0; k <= row; ++k) list.push_back(bubbles[i]->Color());
    }
    if (list.empty()) list = prevAvailableColors;
    prevAvailableColors = list;
    return list;
}

void BubbleGrid::FillDebugBubblesRow(int rowIndex, float offsetY) {
    if (!debug || debugTemplate.empty()) return;
    for (int column = 0; column < columns; ++column) {
        engine::GameObject* marker = GetScene().Instantiate(debugTemplate, &Container());
        if (!marker) return;
        marker->GetTransform().SetLocalPosition(
            {GetPositionX(column, rowIndex), GetPositionY(rowIndex) + offsetY, 0.0f});
    }
}

int BubbleGrid::PaletteIndex(engine::Color c) const {
    auto it = std::find(bubbleColors.begin(), bubbleColors.end(), c);
    return it == bubbleColors.end() ? -1 : static_cast<int>(it - bubbleColors.begin());
}

bool BubbleGrid::MeetColor(engine::Color c) {
    const int place = PaletteIndex(c);
    return place >= 0 && MeetPlace(place);
}

// Keeps colorsMet sorted and free of repeats, which the binary search needs. With 0 and 2 stored,
// place 1 is inserted between them and returns true; place 2 returns false.
bool BubbleGrid::MeetPlace(int place) {
    auto it = std::lower_bound(colorsMet.begin(), colorsMet.end(), place);
    if (it != colorsMet.end() && *it == place) return false;
    colorsMet.insert(it, place);
    return true;
}

// colorsMet holds palette places and not colours, so a change of theme leaves the record of met
// colours valid.
void BubbleGrid::SetPalette(const std::array<engine::Color, 4>& colors) {
    bubbleColors.assign(colors.begin(), colors.end());
}

}  // namespace hexfall
