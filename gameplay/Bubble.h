#pragma once
// One numbered cell of the field: a pooled object with a colour, a number (its resistance), a
// kinematic body while it sits in the field and a few visual layers. Balls lower its number, the
// turn resolution bursts it at zero or lets it fall when nothing holds it any more, the collector
// catches it when it falls out of the field and the booster takes it from there.
//
// The visual members are parts of the bubble template that the scene builder wires in; any of
// them may be missing, in which case the bubble simply skips that look.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"
#include "framework/pool/PoolableObject.h"
#include "gameplay/BubbleTypes.h"

namespace engine {
class GameObject;
class ParticleSystem;
class RenderComponent;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace Vellum::Tweens {
class Tween;
}

namespace hexfall {

class BubbleGrid;
class GameManager;
class SoundManager;

class Bubble : public Vellum::PoolableObject {
    VELLUM_DEPENDENCIES(Bubble, Vellum::PoolableObject)
public:
    enum class STATE : std::int32_t {
        ALIVE = 0,
        DETACHED = 1,
        CAN_BE_COLLECTED = 2,
        COLLECTED = 3,
        DESTROYED = 4,
    };

    /// Drawing-order offset of falling and bursting bubbles.
    static constexpr int IN_FRONT_OF_ALL = 10000;

    // --- Template parts (scene data).
    /// Parts drawn in the bubble's colour.
    std::vector<engine::SpriteRenderer*> toColorize;
    /// Shows the number.
    engine::WorldText* text = nullptr;
    engine::ParticleSystem* destroyEffect = nullptr;
    /// A ring that widens from the bubble as it bursts, played with destroyEffect.
    engine::ParticleSystem* destroyRing = nullptr;
    bool applyColorToDestroyEffect = true;
    /// Selection outline, shown while selected.
    engine::GameObject* outline = nullptr;
    /// Holds the visuals; the scale and opacity tweens act on it.
    engine::GameObject* graphicsContainer = nullptr;
    /// Font size of the number by digit count: entry 0 for one digit, 1 for two, ...
    std::vector<float> fontSizes;

    /// Raised at the end of the game-over animation.
    engine::Event<Bubble*> OnBubbleGameOverAnimEnded;

    // --- Collaborators (self-injected when created).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    // --- Pool life.
    bool IsAvailable() const override;
    void SetAvailable() override;
    void Spawn() override;

    void Awake() override;
    void Start() override;

    /// Colour draw version: the number is set afterwards by the generator.
    virtual void Init(const std::array<int, 6>& neighborIndexes, BubbleGrid* grid, int index,
                      const BubbleWeight& w);
    /// Preset version: colour and number from the data, weight 1.
    void Init(const std::array<int, 6>& neighborIndexes, BubbleGrid* grid, int index,
              const BubbleData& d);

    // --- Properties.
    const std::array<int, 6>& NeighborIndexes() const { return neighborIndexes; }
    void SetNeighborIndexes(const std::array<int, 6>& value) { neighborIndexes = value; }
    BubbleGrid* Grid() const { return grid; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    int CurrentResistance() const { return resistance; }
    void SetCurrentResistance(int value);
    int InitialResistance() const { return initialResistance; }
    /// Sets both numbers.
    void SetInitialResistance(int value);
    STATE State() const { return state; }
    void SetState(STATE value) { state = value; }
    int Weight() const { return weight; }
    engine::Color Color() const { return color; }
    engine::GameObject* GraphicsContainer() const { return graphicsContainer; }
    engine::Rigidbody2D* Body() const { return body; }
    bool HitBySameColor() const { return hitBySameColor; }
    bool InBackground() const { return inBackground; }
    bool Selected() const { return selected; }
    bool IsDestroyRoutineRunning() const { return static_cast<bool>(destroyRoutine); }

    // --- Number and colour.
    void UpdateBubbleText();
    /// Paints the body and picks the number's tone for it.
    void SetSpriteColor(engine::Color value);
    /// Black digits on light bubbles, white ones on dark bubbles: whichever reads better against
    /// the body around the number (the sphere's even middle). One of the two always reaches
    /// 4.58:1.
    static engine::Color DigitColorFor(engine::Color bubble);

    // --- Hits and bursts.
    /// A ball hit; the number never goes below 0.
    virtual void DoDecrementBubble(bool hitBySameColor);
    /// Bursts the bubble when its number is 0; returns the fade-out tween (the turn waits for
    /// it), or null when it does not burst. The base bubble ignores `destroyDelay` (seconds).
    virtual std::shared_ptr<Vellum::Tweens::Tween> DestroyBubbleIfNeeded(
        float destroyDelay = 0.0f, bool forcePlayEffect = false);
    /// Adds this bubble, and with `recursive` every ALIVE bubble of its colour connected to it
    /// through same-coloured bubbles, to `list` (no duplicates).
    void FindBubblesToDecrement(bool recursive, std::vector<Bubble*>& list);
    /// Upper-left and upper-right neighbour indexes that are usable cells.
    std::vector<int> GetPossibleTopIndexes() const;

    // --- Falling and collection.
    void DetachAnim();
    /// Only in CAN_BE_COLLECTED: becomes COLLECTED with a kinematic body.
    void CollectState();

    // --- Looks.
    void SetInBackground(bool value, bool fast);
    void SetOutlineActive(bool active);
    void UpdateSortingOrder(int offset);
    void ReInitOrders();
    void ResetScale();
    /// The last-row flash: 6 rounds of red and back on every coloured part (0.4 s per part each
    /// round), then OnBubbleGameOverAnimEnded.
    engine::Routine GameOverAnimation();
    void StartGameOverAnimation();

    // --- Hold check (turn resolution).
    /// True when the bubble was let go.
    bool CheckNeighbors(bool destroy);
    /// An upper neighbour cell (or the ceiling) holds something not in `alreadyChecked`.
    bool IsTopAttached(const std::vector<Bubble*>* alreadyChecked = nullptr) const;
    /// Flood fill through occupied neighbour cells, whatever their state.
    void RecursiveFindNeighbors(Bubble* current, std::vector<Bubble*>& list);
    /// Leaves the field: back to the pool with `destroy`, falling otherwise.
    void Detach(bool destroy);
    /// Removal of a candidate at the end of a turn: true when some bubble fell.
    virtual bool CheckDetach();

protected:
    int resistance = 0;
    int initialResistance = 0;
    STATE state = STATE::ALIVE;
    bool hitBySameColor = false;

private:
    engine::Routine DestroyRoutine();
    engine::Routine ColorizeRoutine();
    void SetPhysicsLayer(const char* layerName);
    void Punch();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::SoundManager* soundManager = nullptr;

    std::array<int, 6> neighborIndexes{};
    BubbleGrid* grid = nullptr;
    int index = 0;
    int weight = 0;
    engine::Color color;
    engine::RoutineHandle destroyRoutine;
    engine::Rigidbody2D* body = nullptr;
    std::vector<engine::SpriteRenderer*> allSpriteRenderers;
    engine::Vec3 initialScale = engine::Vec3::One();
    struct RecordedOrder {
        engine::RenderComponent* renderer = nullptr;
        int order = 0;
        int layer = 0;
    };
    /// Recorded drawing order and sorting layer of every sprite renderer and of the text.
    std::vector<RecordedOrder> renderersToOrder;
    engine::RoutineHandle colorizeRoutine;
    bool inBackground = false;
    bool selected = false;
};

}  // namespace hexfall
