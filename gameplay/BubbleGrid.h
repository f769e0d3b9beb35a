#pragma once
// The play field: a hexagonal packing of numbered bubbles, rows counted from the top. The grid
// owns the cell model (numbering, shifted rows, positions, neighbours), builds the field of a new
// game and every new top line, resolves each turn (bursts, bubbles that lost their hold, inserted
// lines) and runs the field's side of a game over, a revive and the return home.
//
// Cells hold non-owning pointers to pooled bubbles: the pool never destroys its copies while the
// scene runs, and every reset of the field forgets the cells before the pool reuses them.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"
#include "gameplay/BubbleTypes.h"
#include "gameplay/RunState.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vellum {
class Delayable;
}
namespace Vellum::Tweens {
class Tween;
}

namespace hexfall {

class Bubble;
class GameBalance;
class GameManager;
class Launcher;
class SkinSelection;
class SoundManager;

/// Six cell indexes: upper-left, upper-right, left, right, lower-left, lower-right.
using NeighborIndexes = std::array<int, 6>;

/// Set semantics with exact component equality, kept in insertion order.
struct ColorSet {
    std::vector<engine::Color> items;
    bool Contains(engine::Color c) const;
    /// False when already present.
    bool Add(engine::Color c);
    void Clear() { items.clear(); }
    std::size_t Count() const { return items.size(); }
};

class BubbleGrid : public engine::Component {
    VELLUM_DEPENDENCIES(BubbleGrid, engine::Component)
public:
    static constexpr int NO_BUBBLE_INDEX = -10000;
    /// The ceiling above row 0; it counts as an occupied neighbour.
    static constexpr int TOP_BUBBLE_INDEX = -5000;
    /// Seconds the field takes to slide down one row when a line comes in.
    static constexpr float LINE_SLIDE_TIME = 0.25f;

    /// A run of occupied cells in one row: the index of its first cell and its length.
    struct BubbleGroup {
        int startIndex = 0;
        int count = 0;
        bool operator==(const BubbleGroup&) const = default;
    };
    /// From wave `waveIndex` on, a new bubble copies a same-coloured neighbour's number with a
    /// chance of `proba` percent (0-100).
    struct GroupingProba {
        int waveIndex = 0;
        float proba = 0.0f;
    };

    // --- Scene data.
    /// Cell pitch in world units.
    float bubbleSizeX = 0.25f;
    float bubbleSizeY = 0.25f;
    int rows = 5;
    int columns = 5;
    /// Generation rounds of a new game; no bubble is created in a row at or below this.
    int maxGenerationRows = 5;
    /// Turns between two inserted lines.
    int newLineEndOfTurnCount = 3;
    /// Palette of bubble colours; replaced by the theme's four ball colours.
    std::vector<engine::Color> bubbleColors;
    /// Optional preset field replacing random generation.
    std::optional<GridData> gridData;
    int baseWeight = 1;
    int bottomNeighborWeight = 8;
    /// Read in array order; the last step whose `lineIndex` is reached wins.
    std::vector<ColorStep> colorSteps;
    /// Seconds; kept for the tuning files, no step reads it.
    float destroyIfNeededTime = 0.5f;
    /// Seconds; the two pauses of the turn resolution.
    float checkDetachTime = 0.5f;
    /// Seconds; the pause before the turn ends.
    float endOfTurnTime = 0.5f;
    /// Ascending `waveIndex`; the first entry must cover wave 1.
    std::vector<GroupingProba> groupingProbas;
    /// Rows cleared from the bottom on revive.
    int reviveDestroyRows = 5;
    /// Name of the scene template of the debug marker copied onto every cell when `debug`.
    std::string debugTemplate;
    bool debug = false;
    /// Names of the bubble templates; the pool holds their working copies.
    std::string bubbleTemplate;
    std::string multiplierBubbleTemplate;
    /// Parent of every bubble object; slides down one pitch per inserted line.
    engine::Transform* bubblesContainer = nullptr;
    /// Moved on Awake so that their x is the field's outer edge (see OuterWidth).
    engine::Transform* leftWall = nullptr;
    engine::Transform* rightWall = nullptr;

    // --- Collaborators (injected).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsPanel() const { return skinsPanel; }
    void SetSkinsPanel(SkinSelection* value) { skinsPanel = value; }
    hexfall::GameBalance* GameBalance() const { return gameBalance; }
    void SetGameBalance(hexfall::GameBalance* value) { gameBalance = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* value) { launcher = value; }

    // --- Events.
    /// The field of a new game is ready.
    engine::Event<> OnGridSet;
    /// A line was inserted at the top (after the bubbles that lost their hold fell).
    engine::Event<> OnLineInserted;
    /// A second (or later) distinct colour was drawn since the last inserted line.
    engine::Event<engine::Color> OnNewColorAdded;
    /// A palette colour was drawn for the first time in this game, after its opening field: what
    /// the player is told is new.
    engine::Event<engine::Color> OnColorNewToGame;
    /// A ball hit a bubble; true when the ball had the bubble's colour.
    engine::Event<bool> OnBubbleHit;

    // --- Lifecycle.
    void Awake() override;
    void Start() override;

    // --- Cell model (no side effects).
    int Rows() const { return rows; }
    int Columns() const { return columns; }
    /// World units: `columns` x `bubbleSizeX`, `rows` x `bubbleSizeY`.
    float Width() const { return width; }
    float Height() const { return height; }
    /// World units from the outer edge of the leftmost bubble to that of the rightmost: every
    /// other row sits half a bubble to the right, so the bubbles span half a bubble more than
    /// Width(). The field is centred on x = 0 across this span.
    float OuterWidth() const { return width + bubbleSizeX * 0.5f; }
    float BubbleSizeX() const { return bubbleSizeX; }
    float BubbleSizeY() const { return bubbleSizeY; }
    /// World height of the line of row 0.
    float Top() const;
    /// World height of the last row.
    float Bottom() const;
    /// The cells, by cell index; null for an empty cell.
    const std::vector<Bubble*>& Bubbles() const { return bubbles; }
    bool PairCheck() const { return pairCheck; }
    int EndOfTurnCount() const { return endOfTurnCount; }
    std::vector<Bubble*> DetachCandidates() const;
    /// Place of `c` in the palette, or -1.
    int PaletteIndex(engine::Color c) const;
    const ColorSet& AddedColors() const { return addedColors; }
    /// Palette places of the colours drawn (or laid out) in this game so far, ascending. Places,
    /// not colours, so that a theme changed mid-game brings no colour anew.
    const std::vector<int>& ColorsMetThisGame() const { return colorsMet; }
    /// Writes the field (its cells and turn state) into the run's record.
    void KeepField(RunState& run) const;
    /// The next field build lays out `run`'s field in place of a new one.
    void SetFieldToResume(const RunState& run) { fieldToResume = run; }

    NeighborIndexes GetNeighborsIndexes(int index) const;
    bool HasBubbleAt(int index) const;
    Bubble* GetBubbleAt(int index) const;
    bool HasLeftNeighbor(int index) const;
    bool HasBubblesAtRow(int row) const;
    /// Negative for a negative index (so it never matches row 0).
    int GetRowIndex(int index) const;
    bool IsSameLine(int a, int b) const;
    /// The cell's row is shifted right by half a bubble.
    bool IsPair(int index) const;
    /// Generation may put a bubble here (every cell of a shifted row, column > 0 otherwise).
    bool CanAddAt(int index) const;
    /// Local x of a cell in the container (no line offset).
    float GetPositionX(int column, int row) const;
    /// Local y of a row in the container (no line offset).
    float GetPositionY(int row) const;
    /// The cell's position in the grid object's frame, or carried to world space.
    engine::Vec2 GetPosition(int index, bool world = false) const;
    /// Maximal runs of occupied cells of `row`, left to right.
    std::vector<BubbleGroup> GetBubbleChains(int row) const;
    /// The rule of what holds a bubble up, for the bubble in `index` on the field as it is: a
    /// neighbour at all, and then an occupied cell (or the ceiling) above it or above the top row
    /// of its group of occupied neighbouring cells.
    bool IsHeld(int index) const;
    /// The cells whose ALIVE bubbles a complete hold scan would let go once the cells `emptied`
    /// are empty; nothing is changed. The scan itself follows the same rule.
    std::vector<int> UnheldCells(const std::vector<int>& emptied = {}) const;

    // --- Field operations.
    /// Starts the container's 0.25 s slide one pitch down; returns its target local position.
    engine::Vec3 DoLineTween();
    /// Raises OnBubbleHit.
    void BubbleHit(bool bySameColor);
    /// Puts a bubble (or nothing) into a cell, growing the list with empty cells when needed;
    /// used by the generator and by scene tests that lay out a field by hand.
    void SetBubbleAt(int index, Bubble* bubble);
    /// Empties the cells (length 0) and forgets the slide; no bubble is returned to the pool.
    void ResetField();

    // --- Generation.
    /// Builds the field of a new game, lets go what is not held, raises OnGridSet.
    void OnRetryWithDelay();
    void FillGridWithData();
    void RandomGenerateGrid();
    /// Fills row 0 for a container slide whose target is `newPos`.
    void DoGenerateNewLine(engine::Vec3 newPos);
    /// Null when the cell stays empty.
    Bubble* CreateRandomBubble(int column, int row, float offsetY = 0.0f, bool forceNoEmpty = false,
                               bool multiplier = false);
    BubbleWeight ComputeColor(const NeighborIndexes& neighbors);
    int GetColorsCount(int lineIndex) const;
    int ComputeResistance(engine::Color color, const NeighborIndexes& neighbors);
    void ComputeResistancesForLine(int row);
    void CheckAndInsertMutliplierBubbleIfNeeded(float offsetY);
    void SpawnMultiplierBubble(float offsetY, Bubble* bubble);
    /// Columns of row 0 whose cell is empty and usable, left to right.
    std::vector<int> GetEmptyIndexes() const;
    void FillEmptyBubbles(std::vector<int> emptyIndexes, float offsetY, int minCount, int maxCount);
    /// Colours of every bubble, each (row + 1) times; the last non-empty answer when the field
    /// is empty.
    std::vector<engine::Color> GetAvailableColors();
    void FillDebugBubblesRow(int rowIndex, float offsetY);
    /// The multiplier chance of the first conversion of a line at the current wave.
    float MultiplierChance() const;
    /// The palette becomes the theme's four ball colours (bubbles on the field keep theirs).
    void SetPalette(const std::array<engine::Color, 4>& colors);

    // --- Turns.
    /// Registers a bubble hit during the volley (the same bubble may come more than once).
    void AddCandidateToDetach(Bubble* candidate);
    /// Starts the turn-resolution routine.
    void CheckDetach();
    /// Handler of GameManager::OnEndOfTurn: inserts a line every `newLineEndOfTurnCount` turns.
    void EndOfTurn();
    void InsertLine();
    /// Grid-wide hold scan; returns the bubbles this scan's own loop let go. Re-entrant.
    std::vector<Bubble*> CheckNeighbors(bool destroy);
    /// Empties the bubble's cell and rescans; empty when the bubble holds no cell.
    std::vector<Bubble*> Detach(Bubble* bubble, bool destroy);
    /// Handler of GameManager::OnGameOver: the last row's bubbles flash.
    void GameOver();
    void BubbleOnBubbleGameOverAnimEnded(Bubble* b);
    void GameManagerOnGameOverChooseContinue();
    /// Clears the bottom `reviveDestroyRows` rows (also the debug command "destroy_lines").
    void ManualContinue();
    void OnGameOverChooseLeave();
    void GameManagerOnGoToHome();
    void GameManagerOnRetry();

private:
    engine::Routine CheckDetachRoutine();
    engine::Routine ManualContinueRoutine();
    engine::Transform& Container() const;
    std::size_t CellCount() const { return bubbles.size(); }
    /// Wave number of the session; 1 without a session controller.
    int WavesCount() const;
    void PlaceOnField();
    /// Stops the delayed build of a new game's field, if one is waiting.
    void CancelFieldBuild();
    void LayOutKeptField(const RunState& run);
    /// Notes a colour as met in this game; true when it was not yet (colours outside the
    /// palette are never met).
    bool MeetColor(engine::Color c);
    bool MeetPlace(int place);

    hexfall::GameManager* gameManager = nullptr;
    SkinSelection* skinsPanel = nullptr;
    hexfall::GameBalance* gameBalance = nullptr;
    hexfall::SoundManager* soundManager = nullptr;
    hexfall::Launcher* launcher = nullptr;

    float width = 0.0f;
    float height = 0.0f;
    std::vector<Bubble*> bubbles;
    bool pairCheck = true;
    int endOfTurnCount = 0;
    float nextTweenPos = 0.0f;
    std::vector<engine::Handle<Bubble>> detachCandidates;
    std::vector<engine::Color> prevAvailableColors;
    ColorSet addedColors;
    std::vector<int> colorsMet;
    /// Off while a game's opening field is drawn: its colours are the ones the game starts with.
    bool announceNewColors = false;
    std::vector<engine::ScopedSubscription> subscriptions;
    /// The first last-row bubble's end of its game-over animation.
    engine::Subscription gameOverAnimEnded;
    /// The delay that builds the field of the game just started.
    engine::Handle<Vellum::Delayable> fieldBuild;
    std::optional<RunState> fieldToResume;
};

}  // namespace hexfall
