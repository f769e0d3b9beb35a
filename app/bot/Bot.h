#pragma once
// A player made of code, for headless runs and for watching the game play itself. It plays
// through the real input path only: it scripts pointer presses, moves and releases into the
// scene's scripted input source, frame by frame, as a finger would, so the launcher, the UI and
// the booster see exactly what a person would give them.
//
// Aim: while the launcher may aim, it asks the trajectory for the path of a fan of angles
// (computed, never drawn), scores each path by the damage the volley would do there and the
// danger of the bubbles it reaches, and picks the best, breaking near-ties with its own random
// generator, seeded afresh at every turn from the run's seed and the wave: a seed gives the same
// game every time, the game's own draws are left alone, and a resumed run sees the same shots. The
// angle becomes a point above the aiming centre on the ray of that angle (the launcher's DRAG
// scheme): press there, move a little along the ray for a few frames while the preview shows,
// release.
//
// Booster: when it is full and the launcher may aim, the bot taps its button once per turn,
// before aiming. Named buttons (the revive screen's, later) are tapped through TapNamedButton.
// A tap lands on the centre of the button's screen rectangle, and only when the UI's topmost
// element there is that button; without a UI system (runs that draw nothing) the button's own
// click path is used instead.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "gameplay/RunState.h"

namespace engine {
class ScriptedInputSource;
}  // namespace engine

namespace engine::ui {
class Button;
class UISystem;
}  // namespace engine::ui

namespace hexfall {

class Bubble;
class BubbleGrid;
class GameManager;
class Launcher;
class MultiplierBooster;
struct TrajectoryPath;

class Bot : public engine::Component {
public:
    /// What one predicted shot would do, as the scoring reads it.
    struct AimCandidate {
        /// Degrees, 0 straight up, positive to the left.
        float angle = 0.0f;
        /// The path ends on a bubble (otherwise the volley leaves the field).
        bool hitsBubble = false;
        /// Walls the path reflects from.
        int reflections = 0;
        /// Bubbles one ball lowers: the struck one's same-coloured group, or the struck one.
        int lowered = 0;
        /// Number on the struck bubble.
        int struckResistance = 0;
        /// Balls of the coming volley.
        int balls = 1;
        /// Lowered bubbles whose number the volley brings to zero.
        int bursts = 0;
        /// Bubbles left without hold once those burst.
        int falls = 0;
        /// Row of the deepest lowered bubble, 0 (top row) to 1 (last row).
        float depth = 0.0f;
        /// Row of the deepest bubble of the field, 0 to 1: how close the game is to its end.
        float fieldDepth = 0.0f;
    };

    /// Weights of the aim score; a designer tunes them without touching the rules.
    struct AimWeights {
        /// Score of a path that meets no bubble.
        float miss = -10.0f;
        /// Per bubble a ball lowers.
        float lowered = 1.0f;
        /// Per bubble the volley bursts.
        float burst = 2.5f;
        /// Per bubble that falls when the bursts are done.
        float fall = 2.0f;
        /// Times the share of the struck bubble's number the volley takes off (at most 1).
        float progress = 1.5f;
        /// Times the depth of the hit, weighed up as the field comes down.
        float danger = 4.0f;
        /// Per reflection.
        float reflection = 0.3f;
        /// Scores this close to the best count as a tie, broken at random.
        float tieTolerance = 0.05f;
    };

    /// The launcher's aiming frame on the screen, pixels, origin bottom-left.
    struct AimGeometry {
        /// Aiming centre (the launcher's `screenPos`).
        engine::Vec2 center;
        /// Ball spawn point (the launcher's `launcherScreenPos`).
        engine::Vec2 spawn;
        engine::Vec2 screenSize{1080.0f, 1920.0f};
        /// Degrees either side of vertical.
        float maxAngle = 65.0f;
        float minCenterDistance = 1.0f;
        float minLauncherDistance = 1.0f;
        /// Pixels kept free along the screen's edges.
        float edgeMargin = 12.0f;
    };

    /// The pointer at the end of one frame of a gesture.
    struct PointerStep {
        engine::Vec2 position;
        bool down = false;
    };

    /// Counters for the headless summary, since the bot was created.
    struct Statistics {
        /// Aimed releases the bot made.
        int shotsFired = 0;
        /// Volleys the launcher started after them.
        int volleys = 0;
        /// Releases that started no volley.
        int cancelledShots = 0;
        int ballsFired = 0;
        int maxBallsPerVolley = 0;
        /// Taps on the booster's button.
        int boosterTaps = 0;
        /// Taps on buttons asked for by name or reference.
        int buttonTaps = 0;
    };

    // --- Tuning.
    /// Angles tried per shot, spread evenly.
    int candidateCount = 61;
    /// Degrees kept off the launcher's largest angle on both sides.
    float angleMargin = 2.0f;
    /// Frames the finger stays down after the press, moving, before the release.
    int holdFrames = 4;
    /// Frames the launcher must have been ready before the bot acts.
    int settleFrames = 3;
    /// Share of the way from the aiming centre to the screen's edge where the finger goes.
    float reach = 0.85f;
    /// Frames to wait for a volley after a release before counting the shot as cancelled.
    int volleyTimeoutFrames = 90;
    float edgeMargin = 12.0f;
    AimWeights weights;

    // --- Collaborators (not owned; they live as long as the scene). Unset ones are looked up
    // in the scene on the first frame.
    void SetInput(engine::ScriptedInputSource* value) { input = value; }
    engine::ScriptedInputSource* Input() const { return input; }
    void SetLauncher(hexfall::Launcher* value) { launcher = value; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetBubbleGrid(hexfall::BubbleGrid* value) { bubbleGrid = value; }
    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetGameManager(hexfall::GameManager* value) { gameManager = value; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetBooster(MultiplierBooster* value) { booster = value; }
    MultiplierBooster* Booster() const { return booster; }

    const Statistics& Stats() const { return stats; }
    /// A gesture is being played (finger down, or a tap not yet lifted).
    bool Busy() const { return !gesture.empty(); }
    /// The angle of the last aim, degrees.
    float LastAngle() const { return lastAngle; }

    // --- Hooks for screens.
    /// Taps the button of the object named `objectName` (the button on it or below it) as soon
    /// as no gesture is in progress. False when there is no such button now.
    bool TapNamedButton(std::string_view objectName);
    /// Taps `button` as soon as no gesture is in progress.
    void TapButton(engine::ui::Button& button);
    /// Plays `steps`, one per frame from the next Update on (after any gesture in progress).
    void PlayGesture(std::vector<PointerStep> steps);
    /// Raised for each press made straight on a button, in a run with no UI to tap through:
    /// that press reaches the game without any input, so a replay keeps it.
    engine::Event<engine::ui::Button&> OnButtonPressed;

    // --- The rules, free of the scene.
    /// `count` angles spread evenly over [-(maxAngle - margin), maxAngle - margin].
    static std::vector<float> CandidateAngles(int count, float maxAngle, float margin);
    static float Score(const AimCandidate& candidate, const AimWeights& weights);
    /// Index of the best candidate, near-ties drawn from `random`; none for an empty list.
    static std::optional<std::size_t> Choose(const std::vector<AimCandidate>& candidates,
                                             const AimWeights& weights, engine::Random& random);
    /// The aim angle the launcher reads from a pointer above the centre, degrees.
    static float AngleOf(engine::Vec2 point, engine::Vec2 center);
    /// A pointer position for `angle`: on the ray from the centre, `share` of the way to the
    /// screen's edge (or nearer when that is too close to the centre or the spawn point). None
    /// when no point on that ray inside the screen may fire.
    static std::optional<engine::Vec2> AimPoint(float angle, const AimGeometry& geometry,
                                                float share);
    /// Whether a press held and released at `point` fires a DRAG shot: above the spawn point
    /// (so the press takes the DRAG scheme), above the centre, off both dead zones, and within
    /// the angle limits.
    static bool IsLaunchable(engine::Vec2 point, const AimGeometry& geometry);
    /// Press at `press`, `holdFrames` frames moving evenly to `release`, lift there.
    static std::vector<PointerStep> AimGesture(engine::Vec2 press, engine::Vec2 release,
                                               int holdFrames);

    /// The predicted outcome of a shot along `path` with the coming volley of `run` (its balls,
    /// the launcher's colour) on the field `run` holds, by the grid's rules.
    AimCandidate Evaluate(const RunState& run, float angle, const TrajectoryPath& path) const;

    /// After the game's components, so it reads the state each frame left behind.
    int ExecutionOrder() const override { return 1000; }
    void Start() override;
    void Update() override;

private:
    enum class GestureKind { NONE, AIM, TAP };
    struct PendingTap {
        engine::Handle<engine::ui::Button> button;
        bool booster = false;
    };

    bool CanAim() const;
    bool WantsBooster() const;
    void Aim();
    /// Starts a tap on `button`; false when it cannot be tapped now.
    bool StartTap(engine::ui::Button& button, bool isBooster);
    std::optional<engine::Vec2> TapPoint(const engine::ui::Button& button) const;
    void EmitStep();
    void WatchVolley();
    void AbortGesture();
    AimGeometry Geometry() const;
    bool OverUI(engine::Vec2 point) const;
    engine::ui::UISystem* UI() const;
    /// The bubble of `run`'s field a path ends on, or null.
    Bubble* StruckBubble(const RunState& run, const TrajectoryPath& path) const;
    /// Alive bubbles with no hold once `bursting` are gone.
    int CountUnheld(const std::vector<Bubble*>& bursting) const;
    /// The bot's generator for the turn of `wave`.
    engine::Random& TurnRandom(int wave);

    engine::ScriptedInputSource* input = nullptr;
    hexfall::Launcher* launcher = nullptr;
    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    MultiplierBooster* booster = nullptr;

    std::vector<PointerStep> gesture;
    std::size_t gestureStep = 0;
    GestureKind gestureKind = GestureKind::NONE;
    engine::Vec2 pointer;
    std::vector<PendingTap> pendingTaps;
    int readyFrames = 0;
    bool awaitingVolley = false;
    int awaitFrames = 0;
    bool boosterTriedThisTurn = false;
    bool reportedNoAim = false;
    float lastAngle = 0.0f;
    Statistics stats;
    engine::Random random;
    /// The wave `random` was seeded for.
    int randomWave = -1;
};

}  // namespace hexfall
