#pragma once
// The ball the launcher fires. It does not bounce under the physics simulation: it follows, at
// constant speed, the polyline its trajectory computed (launch point, a point after each wall
// reflection, an end just short of the first bubble). At the end it tests for bubbles under it;
// a living bubble is lowered (a same-coloured hit lowers its whole connected group), the ball
// explodes and goes back to the pool. Finding nothing, it asks for a new polyline from where it
// stands. A ball that leaves the play area goes back to the pool at once.
//
// Every ball reports its end through OnBombDestroyed, which is how the launcher knows that a
// volley is over. The event may be raised more than once for one ball; listeners that count
// balls must count only the first call.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"
#include "framework/pool/PoolableObject.h"
#include "gameplay/TrajectoryPath.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace hexfall {

class Ball;
class Bubble;
class BubbleGrid;
class GameManager;
class Launcher;
class SkinSelection;
class SoundManager;

class Bomb : public Vellum::PoolableObject {
    VELLUM_DEPENDENCIES(Bomb, Vellum::PoolableObject)
public:
    enum class STATE : std::int32_t {
        AVAILABLE = 0,
        LAUNCHED = 1,
        REACHED_DESTINATION = 2,
        SNAPPED = 3,
        GAME_OVER = 4,
        PAUSED = 5,
    };

private:
    // What a flying ball reads every frame comes first: thousands of balls in flight each
    // touch only these few cache lines.
    STATE state = STATE::AVAILABLE;
    int pathIndex = -1;
    engine::Vec3 launchDirection{0.0f, 1.0f, 0.0f};
    /// The segment being flown, kept so that a frame does not read the path (lengths compared
    /// squared).
    engine::Vec3 segmentStart;
    engine::Vec3 segmentEnd;
    float segmentLengthSquared = 0.0f;
    /// World units still to fly on the current segment.
    float segmentLeft = 0.0f;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    TrajectoryPath path;

public:
    using BombDelegate = engine::Event<Bomb*>;

    /// Length of the end-of-path circle cast, world units.
    static constexpr float COLLISION_CAST_DISTANCE = 0.01f;
    /// Seconds between the explosion and the return to the pool.
    static constexpr float DESTROY_WAIT = 0.2f;
    /// Seconds of trail behind a booster ball.
    static constexpr float ON_FIRE_TRAIL_TIME = 0.2f;

    // --- Scene data.
    /// Flight speed, world units per second.
    float launchForce = 0.0f;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    /// Enabled only for balls fired with the booster.
    engine::TrailRenderer* trailRenderer = nullptr;
    /// World units: radius of the end-of-path bubble test.
    float radius = 0.4f;
    /// Keeps its sprite colours and always lowers the whole same-coloured group it strikes.
    bool multiColor = false;
    /// Visual child; hidden and shown as a whole.
    engine::Transform* Graphics = nullptr;
    engine::ParticleSystem* bombExplosionVFX = nullptr;
    engine::ParticleSystem* bombExplosionOnFireVFX = nullptr;

    /// The ball reports its end; argument: the ball.
    BombDelegate OnBombDestroyed;

    // --- Collaborators (self-injected on the first frame).
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsPanel() const { return skinsPanel; }
    void SetSkinsPanel(SkinSelection* value) { skinsPanel = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    // --- Properties.
    STATE State() const { return state; }
    engine::Color Color() const { return color; }
    engine::Vec3 InitialScale() const { return initialScale; }
    STATE PrevState() const { return prevState; }
    const TrajectoryPath& Path() const { return path; }
    int PathIndex() const { return pathIndex; }
    engine::Vec3 LaunchDirection() const { return launchDirection; }
    bool IsLastOfRow() const { return isLastOfRow; }
    bool OnFire() const { return onFire; }
    hexfall::Launcher* Launcher() const { return launcher; }

    /// Prepares the ball for use on `launcher` (which also gives later polylines).
    void Init(engine::Color color, hexfall::Launcher* launcher);
    /// Starts the flight along `path`; a launch during a pause waits for the resume.
    void Launch(const TrajectoryPath& path, bool lastOfRow, bool onFire, bool show = true);
    void SetGraphicsActive(bool active);
    /// Freezes the ball where it is.
    void GameOver();

    // --- Pool life.
    /// Free while its object is inactive.
    bool IsAvailable() const override;
    void Spawn() override;
    /// When active: trail off, object off, AVAILABLE, moved to the origin, tweens cleared.
    void SetAvailable() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The end-of-path test: true when it struck a living bubble.
    bool CheckBubblesCollision();
    /// Lowers `bubble` (and its group) once each, recording them in `decrementedList`.
    void DecrementBubbles(Bubble* bubble, std::vector<Bubble*>& decrementedList);
    /// Shows a "-1" on the bubble while the ball's graphics are shown and a text is free.
    void DisplayDecreaseText(Bubble* bubble);

    /// Handlers of the session's pause and resume.
    void GameManagerOnPause();
    void GameManagerOnResume();
    /// Handler of the skins panel's ball change: shows the equipped ball's small picture.
    void OnBallChange(const Ball* ball);

private:
    engine::Routine DestroyBomb();
    void StartDestroyRoutine();
    /// Direction, position and rotation for segment `i` of the path.
    void ComputeDirection(int i);
    void Move();
    /// Whether a ball at `p` has left the play area.
    bool OutOfBounds(engine::Vec3 p) const;

    hexfall::GameManager* gameManager = nullptr;
    SkinSelection* skinsPanel = nullptr;
    hexfall::SoundManager* soundManager = nullptr;

    engine::RoutineHandle destroyRoutine;
    hexfall::Launcher* launcher = nullptr;
    bool isLastOfRow = false;
    engine::Color color;
    bool onFire = false;
    engine::Vec3 initialScale = engine::Vec3::One();
    STATE prevState = STATE::AVAILABLE;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
