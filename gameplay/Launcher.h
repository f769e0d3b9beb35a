#pragma once
// The launcher at the bottom of the field, aimed with one finger. It owns the waiting ball (the
// next Bomb, shown on the launcher), the colour of the coming volley, the aiming gesture with its
// two control schemes, the live trajectory preview and the outlines of the bubbles the shot will
// lower, the timed volley, the ball-count label, the bonus balls that fly in from multiplier
// bubbles ("pending" balls) and the effects of a ready booster.
//
// It decides when a turn's shooting is over: every ball of the volley has reported its end once,
// and then it asks the grid to resolve the turn. Balls never come back to the launcher.
//
// Screen positions are pixels with the origin at the bottom-left, y up. Scene references are
// plain pointers to parts of the launcher's own object tree, which lives as long as the scene.
//
// Like the grid, its definitions are split by side: Launcher.cpp (lifecycle, waiting ball,
// labels and effects, session handlers), LauncherAiming.cpp (the gesture and the preview) and
// LauncherVolley.cpp (the volley and the pending balls).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"
#include "gameplay/TrajectoryPath.h"

namespace engine {
class Animator;
class Camera;
class InputSystem;
class ParticleSystem;
class SpriteRenderer;
class Transform;
class WorldText;
}  // namespace engine

namespace Vellum::Tweens {
class Tween;
}

namespace hexfall {

class Ball;
class Bomb;
class Bubble;
class BubbleGrid;
class CameraScreenShaker;
class GameManager;
class SkinSelection;
class SoundManager;
class Trajectory;

class Launcher : public engine::Component {
    VELLUM_DEPENDENCIES(Launcher, engine::Component)
public:
    enum class CONTROL_TYPE {
        /// No scheme locked.
        NONE = 0,
        /// Pull down and away from the centre; the shot goes the opposite way.
        SLING = 1,
        /// Point above the centre where the ball should go.
        DRAG = 2,
    };
    using LauncherDelegate = engine::Event<>;

    /// Bool parameter of the vignette's animation state machine.
    static constexpr const char* ENABLED = "isEnabled";
    /// Bool parameter of the launcher's own animation state machine.
    static constexpr const char* IS_SHOWN = "isShown";
    /// Seconds between two absorbed pending balls, by default.
    static constexpr float WAIT_PENDING_BOMBS = 0.4f;
    /// Seconds an absorbed pending ball and its "+1" take to fly into the count.
    static constexpr float PLUS_ONE_FLIGHT_TIME = 0.25f;
    /// Radians to degrees, as the aim computation has always used it.
    static constexpr float RAD_TO_DEG = 57.29578f;

    // --- Scene data and tuning (defaults hold when the scene sets none).
    /// Body graphic, squashed by the bounce on every shot.
    engine::SpriteRenderer* launcherGraphics = nullptr;
    /// Seconds between two balls of a volley, nominally.
    float launchBallsInterval = 0.1f;
    /// Seconds: upper bound of a whole volley.
    float maxLaunchTime = 1.0f;
    /// Degrees either side of vertical.
    float maxAngle = 65.0f;
    /// Screen pixels: dead zone around the aiming centre.
    float minCenterDistance = 1.0f;
    /// Screen pixels: dead zone around the ball spawn point.
    float minLauncherDistance = 1.0f;
    /// Small ball into which pending balls fly.
    engine::SpriteRenderer* nextColorGraphics = nullptr;
    /// Rotating part; its z rotation is the aim angle.
    engine::Transform* graphicsContainer = nullptr;
    /// Plays while the booster is ready; its start colour follows the launcher colour.
    engine::ParticleSystem* launcherReadyParticleSystem = nullptr;
    /// Plays when the booster becomes ready.
    engine::ParticleSystem* launcherBurstParticleSystem = nullptr;
    /// Screen vignette, bool "isEnabled".
    engine::Animator* vignettingAnimator = nullptr;
    /// Shows "x" and the volley's ball count.
    engine::WorldText* ballsCountText = nullptr;
    /// World units the count may take, before its scale; a longer count is drawn smaller to
    /// fit (0: no limit).
    float ballsCountMaxWidth = 0.0f;
    /// Gathering point of pending balls.
    engine::Transform* pendingBombsTransform = nullptr;
    /// The plus-one pop shown when a pending ball is absorbed.
    engine::WorldText* plusOneText = nullptr;
    /// Spawn point of the waiting ball and origin of the trajectory.
    engine::Transform* bubbleStartTransform = nullptr;
    /// Aiming centre, the pivot of the angle computation.
    engine::Transform* centerTransform = nullptr;

    /// Raised after a new volley colour is chosen (new grid, new line).
    LauncherDelegate OnColorChanged;

    // --- Collaborators (injected).
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }
    CameraScreenShaker* ScreenShake() const { return screenShake; }
    void SetScreenShake(CameraScreenShaker* value) { screenShake = value; }
    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsPanel() const { return skinsPanel; }
    void SetSkinsPanel(SkinSelection* value) { skinsPanel = value; }
    hexfall::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(hexfall::SoundManager* value) { soundManager = value; }

    // --- Properties.
    bool Active() const { return active; }
    /// Stores the flag, logs it and cancels a pending activate-next-frame step.
    void SetActive(bool value);
    hexfall::Trajectory* Trajectory() const { return trajectory; }
    engine::Color SelectedColor() const { return selectedColor; }
    /// Degrees; 0 is straight up, positive turns counter-clockwise.
    float Angle() const { return angle; }
    Bomb* NextBomb() const { return nextBomb; }
    CONTROL_TYPE ControlType() const { return controlType; }
    bool MouseDown() const { return mouseDown; }
    bool Paused() const { return paused; }
    bool Launching() const { return launching; }
    bool IsVolleyRunning() const { return static_cast<bool>(launchBallsRoutine); }
    int LaunchedCount() const { return launchedCount; }
    int BombsDestroyedCount() const { return bombsDestroyedCount; }
    const std::vector<Bomb*>& LaunchedBombs() const { return launchedBombs; }
    const std::vector<Bubble*>& HighlightedBubbles() const { return highlightedBubbles; }
    const TrajectoryPath& Path() const { return path; }
    std::size_t PendingBombsCount() const { return pendingBombs.size(); }
    /// `centerTransform` and `bubbleStartTransform` on the screen, pixels.
    engine::Vec2 ScreenPos() const { return screenPos; }
    engine::Vec2 LauncherScreenPos() const { return launcherScreenPos; }
    engine::Animator* Animator() const { return an; }

    // --- Commands.
    /// Booster-ready effects on or off.
    void SetVFXReady(bool ready);
    /// Absorbs the pending balls, `waitTime` seconds apart, counting the label up.
    void LaunchConsumeBalls(float waitTime = WAIT_PENDING_BOMBS);
    /// Sends a bonus ball to the gathering point after `delay` seconds; returns its move tween.
    std::shared_ptr<Vellum::Tweens::Tween> AddPendingBomb(Bomb* b, engine::Color color,
                                                          float delay = 0.0f);
    /// Sets and pulses the "x" label.
    void UpdateBallsCount(int count);
    /// World centre of the count label as drawn now: where absorbed balls and their "+1" land.
    engine::Vec3 BallsCountCentre() const;
    /// Makes `color` the volley colour.
    void UpdateLauncherColor(engine::Color color);
    /// Tints `nextColorGraphics`, if there is one.
    void UpdateNextColor(engine::Color color);
    /// Activates aiming at the end of this frame unless a volley is under way.
    void SetActiveNextFrame();
    /// Keeps an idle ball (the waiting one by default) on the spawn point.
    void UpdateNextBombPosition(Bomb* bomb = nullptr);
    /// Projects the aiming centre and the spawn point with the main camera.
    void UpdateScreenPositions();
    /// Projects them again when the view's size changed (a resized window, a new letterbox).
    void FollowView();

    // --- Aiming rules.
    /// May a shot be fired with `type` from pointer `p` (pixels) at the current angle.
    bool CanLaunch(CONTROL_TYPE type, engine::Vec2 p) const;
    /// Seconds between two balls of a volley of `count`, so that it lasts at most `maxTime`.
    static float ComputeLaunchInterval(int count, float interval, float maxTime);

    // --- Session handlers.
    void GameManagerOnRetry();
    void GameManagerOnGameOver();
    void GameManagerOnGameOverChooseContinue();
    void GameManagerOnMultiballUpdated();
    void GameManagerOnGoToHome();
    void GameManagerOnPause();
    void GameManagerOnResume();
    /// A turn ended; when it inserted no line the next volley is prepared all the same (at the
    /// end of the frame, once every handler of the turn's end has run).
    void GameManagerOnEndOfTurn();
    void BubbleGridOnGridSet();
    void BubbleGridOnLineInserted();
    /// The waiting ball shows the equipped ball's small picture.
    void SkinsPanelOnBallChange(const Ball* ball);
    /// One ball of the volley reported its end; counted once per ball.
    void BombOnBombDestroyed(Bomb* bomb);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine LaunchBallsRoutine();
    engine::Routine ConsumePendingBombs(float waitTime);
    engine::Routine BounceLauncherRoutine(engine::Vec3 scale);
    engine::Routine ActivateNextFrameRoutine();
    engine::Routine PrepareVolleyWithoutLine();
    void HandleInput(engine::InputSystem& input);
    /// Keys and pad: turn the aim, fire the volley. False when they did nothing this frame.
    bool HandleKeysAndPad(engine::InputSystem& input);
    /// Keeps the keys and the pad for the field while a game is on and not paused.
    void ClaimPlayControls();
    /// Turns the launcher to `angle` and shows the guide and the outlines it would hit.
    void PreviewAim();
    void FireVolley();
    void HideAll();
    Bomb* GetNextBomb(bool doTween = false);
    engine::Color GetRandomColor();
    void SetLauncherColor(engine::Color color);
    void ReturnNextBomb();
    void PickNewWaitingBall();
    void SetAimRotation(float z);
    void ClearHighlights();
    bool IsPointerOverUI() const;
    void CancelDelays(bool log);
    void SetShown(bool shown);
    void SetBallsCountVisible(bool visible);
    void StopVolley();
    void UnsubscribeBomb(Bomb* bomb);
    void DropBombSubscriptions();
    /// Stops every consume routine and returns the pending balls to their pool (a new game).
    void StopPendingBombs();

    hexfall::GameManager* gameManager = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    CameraScreenShaker* screenShake = nullptr;
    SkinSelection* skinsPanel = nullptr;
    hexfall::SoundManager* soundManager = nullptr;

    engine::Animator* an = nullptr;
    engine::Vec2 screenPos;
    engine::Vec2 launcherScreenPos;
    /// Size of the view the screen positions were projected for.
    engine::Vec2 projectedView;
    engine::Camera* mainCam = nullptr;
    float angle = 0.0f;
    Bomb* nextBomb = nullptr;
    hexfall::Trajectory* trajectory = nullptr;
    bool active = false;
    TrajectoryPath path;
    engine::RoutineHandle launchBallsRoutine;
    engine::Color selectedColor = engine::Color::Black();
    std::vector<Bubble*> highlightedBubbles;
    /// Move tweens of the pending balls, with the ball each one carries.
    struct PendingBomb {
        std::shared_ptr<Vellum::Tweens::Tween> tween;
        Bomb* bomb = nullptr;
        /// Taken by a consume routine; already counted in the label.
        bool claimed = false;
        bool absorbed = false;
    };
    /// Pending balls not yet counted in the label.
    int UncountedPendingBombs() const;
    PendingBomb* FindPending(const std::shared_ptr<Vellum::Tweens::Tween>& tween);
    std::vector<PendingBomb> pendingBombs;
    /// Consume routines started since the last new game; several may run at once.
    std::vector<engine::RoutineHandle> consumeRoutines;
    engine::Vec3 initialPlusOnePos;
    /// Font size the scene gave the count label.
    float ballsCountFontSize = 0.0f;
    engine::Vec3 mouseStartPos;
    bool mouseDown = false;
    /// The aim is being turned by keys or a pad (the guide shows until the volley goes).
    bool keyAiming = false;
    std::vector<Bomb*> launchedBombs;
    int bombsDestroyedCount = 0;
    int launchedCount = 0;
    CONTROL_TYPE controlType = CONTROL_TYPE::NONE;
    bool paused = false;
    bool launching = false;
    engine::RoutineHandle activateNextFrameRoutine;

    /// Per launched ball, its end-report subscription (dropped at the first call).
    struct BombSubscription {
        Bomb* bomb = nullptr;
        engine::ScopedSubscription subscription;
    };
    std::vector<BombSubscription> bombSubscriptions;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
