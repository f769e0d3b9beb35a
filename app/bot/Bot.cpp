#include "app/bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/Trajectory.h"
#include "gameplay/TrajectoryPath.h"

namespace hexfall {

namespace {

/// Shares of the way to the screen's edge tried, in order, when the finger would land on UI.
constexpr float REACH_FALLBACKS[] = {1.0f, 0.8f, 0.6f, 0.4f, 0.25f};
/// The press lands this share of the release's distance from the centre, on the same ray.
constexpr float PRESS_SHARE = 0.94f;
/// Pixels a gesture point keeps above the heights the launcher compares it with.
constexpr float HEIGHT_CLEARANCE = 2.0f;

bool Contains(const std::vector<Bubble*>& list, const Bubble* b) {
    return std::find(list.begin(), list.end(), b) != list.end();
}

}  // namespace

// --- The rules -------------------------------------------------------------------------------

std::vector<float> Bot::CandidateAngles(int count, float maxAngle, float margin) {
    std::vector<float> angles;
    if (count <= 0) return angles;
    const float limit = std::max(0.0f, maxAngle - margin);
    if (count == 1) {
        angles.push_back(0.0f);
        return angles;
    }
    angles.reserve(static_cast<std::size_t>(count));
    const float step = 2.0f * limit / static_cast<float>(count - 1);
    for (int i = 0; i < count; ++i) angles.push_back(-limit + step * static_cast<float>(i));
    // The last one exactly on the limit, whatever the rounding of the steps.
    angles.back() = limit;
    return angles;
}

float Bot::Score(const AimCandidate& c, const AimWeights& w) {
    if (!c.hitsBubble) return w.miss - w.reflection * static_cast<float>(c.reflections);
    const float balls = static_cast<float>(std::max(c.balls, 1));
    const float progress = c.struckResistance > 0
                               ? std::min(1.0f, balls / static_cast<float>(c.struckResistance))
                               : 1.0f;
    return w.lowered * static_cast<float>(c.lowered) + w.burst * static_cast<float>(c.bursts) +
           w.fall * static_cast<float>(c.falls) + w.progress * progress +
           w.danger * c.depth * (0.5f + c.fieldDepth) -
           w.reflection * static_cast<float>(c.reflections);
}

std::optional<std::size_t> Bot::Choose(const std::vector<AimCandidate>& candidates,
                                       const AimWeights& weights, engine::Random& random) {
    if (candidates.empty()) return std::nullopt;
    std::vector<float> scores;
    scores.reserve(candidates.size());
    for (const AimCandidate& c : candidates) scores.push_back(Score(c, weights));
    const float best = *std::max_element(scores.begin(), scores.end());
    const float tolerance = std::max(0.0f, weights.tieTolerance);
    std::vector<std::size_t> tied;
    for (std::size_t i = 0; i < scores.size(); ++i)
        if (scores[i] >= best - tolerance) tied.push_back(i);
    // One draw only when there is something to break.
    if (tied.size() == 1) return tied.front();
    return tied[static_cast<std::size_t>(random.Range(0, static_cast<int>(tied.size())))];
}

float Bot::AngleOf(engine::Vec2 point, engine::Vec2 center) {
    return std::atan2(point.y - center.y, point.x - center.x) * Launcher::RAD_TO_DEG - 90.0f;
}

bool Bot::IsLaunchable(engine::Vec2 p, const AimGeometry& g) {
    if (!(p.x >= 0.0f && p.y >= 0.0f && p.x <= g.screenSize.x && p.y <= g.screenSize.y))
        return false;
    if (engine::Vec2::Distance(p, g.center) < g.minCenterDistance) return false;
    if (engine::Vec2::Distance(p, g.spawn) < g.minLauncherDistance) return false;
    // The first held frame compares with the spawn point's height, later ones with the centre's.
    if (!(p.y > g.spawn.y) || !(p.y > g.center.y)) return false;
    const float angle = AngleOf(p, g.center);
    return angle >= -g.maxAngle && angle <= g.maxAngle;
}

std::optional<engine::Vec2> Bot::AimPoint(float angle, const AimGeometry& g, float share) {
    if (!(std::abs(angle) <= g.maxAngle) || !(std::abs(angle) < 90.0f)) return std::nullopt;
    const engine::Vec2 d = Trajectory::DirectionOf(angle).XY();
    const engine::Vec2 c = g.center;
    const float left = g.edgeMargin;
    const float right = g.screenSize.x - g.edgeMargin;
    const float top = g.screenSize.y - g.edgeMargin;
    if (!(c.x >= left && c.x <= right && c.y < top)) return std::nullopt;

    // Farthest distance along the ray that stays inside the margins.
    float far = (top - c.y) / d.y;
    if (d.x > 0.0f) far = std::min(far, (right - c.x) / d.x);
    if (d.x < 0.0f) far = std::min(far, (left - c.x) / d.x);
    // Nearest distance that clears both heights and both dead zones.
    const float height = std::max(c.y, g.spawn.y) + HEIGHT_CLEARANCE;
    float near = std::max((height - c.y) / d.y, g.minCenterDistance + HEIGHT_CLEARANCE);
    const float toSpawn = engine::Vec2::Distance(c, g.spawn);
    near = std::max(near, toSpawn + g.minLauncherDistance + HEIGHT_CLEARANCE);
    if (far < near) return std::nullopt;

    const float t = std::clamp(far * std::clamp(share, 0.0f, 1.0f), near, far);
    const engine::Vec2 p = c + d * t;
    if (!IsLaunchable(p, g)) return std::nullopt;
    return p;
}

std::vector<Bot::PointerStep> Bot::AimGesture(engine::Vec2 press, engine::Vec2 release,
                                              int holdFrames) {
    const int moves = std::max(holdFrames, 1);
    std::vector<PointerStep> steps;
    steps.reserve(static_cast<std::size_t>(moves) + 2);
    steps.push_back({press, true});
    for (int i = 1; i <= moves; ++i)
        steps.push_back(
            {engine::Vec2::Lerp(press, release, static_cast<float>(i) / static_cast<float>(moves)),
             true});
    steps.back().position = release;
    steps.push_back({release, false});
    return steps;
}

// --- Reading the field -----------------------------------------------------------------------

Bubble* Bot::StruckBubble(const RunState& run, const TrajectoryPath& path) const {
    if (!bubbleGrid || path.points.size() < 2) return nullptr;
    const engine::Vec2 last = path.points.back().XY();
    const engine::Vec2 before = path.points[path.points.size() - 2].XY();
    const engine::Vec2 direction = (last - before).Normalized();
    const hexfall::Trajectory* trajectory = launcher ? launcher->Trajectory() : nullptr;
    const float radius = trajectory ? trajectory->bubbleRadius : 0.4f;
    // The path stops half a bubble radius short of where its ray met the bubble.
    const engine::Vec2 hit = last + direction * (radius * 0.5f);
    const float reachLimit =
        0.75f * std::max(bubbleGrid->BubbleSizeX(), bubbleGrid->BubbleSizeY()) + radius * 0.5f;

    const RunCell* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const RunCell& cell : run.cells) {
        if (cell.state != static_cast<int>(Bubble::STATE::ALIVE)) continue;
        const float d = engine::Vec2::Distance(cell.worldPosition.XY(), hit);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &cell;
        }
    }
    if (!nearest || nearestDistance > reachLimit) return nullptr;
    // The live bubble in that cell, for the rules that follow it.
    return bubbleGrid->GetBubbleAt(nearest->slot);
}

int Bot::CountUnheld(const std::vector<Bubble*>& bursting) const {
    if (!bubbleGrid) return 0;
    // The grid's own rule, so the bot reads the field exactly as the turn will resolve it.
    std::vector<int> emptied;
    for (const Bubble* b : bursting) emptied.push_back(b->Index());
    return static_cast<int>(bubbleGrid->UnheldCells(emptied).size());
}

Bot::AimCandidate Bot::Evaluate(const RunState& run, float angle,
                                const TrajectoryPath& path) const {
    const engine::Color color = run.launcherColor;
    AimCandidate c;
    c.angle = angle;
    c.balls = std::max(run.ballsLaunchCount, 1);
    c.reflections = std::max(0, static_cast<int>(path.points.size()) - 2);
    if (!bubbleGrid) return c;

    const float lastRow = static_cast<float>(std::max(run.rows - 1, 1));
    int deepestRow = -1;
    for (const RunCell& cell : run.cells)
        if (cell.state == static_cast<int>(Bubble::STATE::ALIVE))
            deepestRow = std::max(deepestRow, bubbleGrid->GetRowIndex(cell.index));
    c.fieldDepth = deepestRow < 0 ? 0.0f : static_cast<float>(deepestRow) / lastRow;

    Bubble* struck = StruckBubble(run, path);
    if (!struck) return c;
    c.hitsBubble = true;
    c.struckResistance = struck->CurrentResistance();

    // What a ball does on arrival: the whole same-coloured group, or the struck bubble alone.
    // The preview's own targets stop after a few reflections; the ball's do not.
    std::vector<Bubble*> lowered;
    if (engine::Color::Approximately(struck->Color(), color))
        struck->FindBubblesToDecrement(true, lowered);
    for (Bubble* b : path.targetBubbles)
        if (b && !Contains(lowered, b)) lowered.push_back(b);
    if (!Contains(lowered, struck)) lowered.push_back(struck);
    c.lowered = static_cast<int>(lowered.size());

    std::vector<Bubble*> bursting;
    int deepestLowered = 0;
    for (Bubble* b : lowered) {
        deepestLowered = std::max(deepestLowered, bubbleGrid->GetRowIndex(b->Index()));
        if (b->CurrentResistance() <= c.balls) bursting.push_back(b);
    }
    c.depth = static_cast<float>(deepestLowered) / lastRow;
    c.bursts = static_cast<int>(bursting.size());
    if (!bursting.empty()) c.falls = std::max(0, CountUnheld(bursting) - CountUnheld({}));
    return c;
}

// --- Playing ---------------------------------------------------------------------------------

void Bot::Start() {
    engine::Scene& scene = GetScene();
    if (!input) {
        if (auto* system = scene.GetSystem<engine::InputSystem>())
            input = dynamic_cast<engine::ScriptedInputSource*>(system->Source());
    }
    if (!launcher) launcher = scene.FindObjectOfType<hexfall::Launcher>();
    if (!bubbleGrid) bubbleGrid = scene.FindObjectOfType<hexfall::BubbleGrid>();
    if (!gameManager) gameManager = scene.FindObjectOfType<hexfall::GameManager>();
    if (!booster) booster = scene.FindObjectOfType<MultiplierBooster>(true);
    if (!input) engine::Log::Error("Bot: no scripted input source to play through");
    if (!launcher) engine::Log::Error("Bot: no launcher to aim with");
}

engine::ui::UISystem* Bot::UI() const {
    return GetScene().GetSystem<engine::ui::UISystem>();
}

bool Bot::OverUI(engine::Vec2 point) const {
    const engine::ui::UISystem* ui = UI();
    return ui && ui->IsPointerOverUI(point);
}

Bot::AimGeometry Bot::Geometry() const {
    AimGeometry g;
    g.center = launcher->ScreenPos();
    g.spawn = launcher->LauncherScreenPos();
    g.maxAngle = launcher->maxAngle;
    g.minCenterDistance = launcher->minCenterDistance;
    g.minLauncherDistance = launcher->minLauncherDistance;
    g.edgeMargin = edgeMargin;
    // The launcher projected its points with the main camera: the same screen.
    if (const engine::Camera* camera = engine::Camera::Main(GetScene()))
        g.screenSize = {static_cast<float>(camera->PixelWidth()),
                        static_cast<float>(camera->PixelHeight())};
    else if (const engine::ui::UISystem* ui = UI())
        g.screenSize = ui->ScreenSize();
    return g;
}

bool Bot::CanAim() const {
    // The session's record of the run is what the aim reads.
    if (!gameManager || !launcher || !bubbleGrid) return false;
    if (!launcher->Active() || !launcher->Trajectory()) return false;
    if (launcher->Paused() || launcher->IsVolleyRunning()) return false;
    return gameManager->State() == GameManager::STATE::PLAYING;
}

bool Bot::WantsBooster() const {
    if (!booster || !booster->button || boosterTriedThisTurn) return false;
    if (!booster->IsReady() || !launcher || !launcher->Active()) return false;
    // A press the launcher still thinks is held (one cut short by a pause) would turn the tap
    // into an aim; the next aim's release clears it.
    if (launcher->MouseDown()) return false;
    // A second press would cancel it.
    return !gameManager || !gameManager->BoosterActivated();
}

void Bot::TapButton(engine::ui::Button& button) {
    pendingTaps.push_back({&button, false});
}

bool Bot::TapNamedButton(std::string_view objectName) {
    engine::GameObject* object = GetScene().FindObject(objectName);
    engine::ui::Button* button = nullptr;
    if (object) {
        button = object->GetComponent<engine::ui::Button>();
        if (!button) button = object->GetComponentInChildren<engine::ui::Button>(true);
    }
    if (!button) {
        engine::Log::Warning("Bot: no button named {0}", objectName);
        return false;
    }
    TapButton(*button);
    return true;
}

void Bot::PlayGesture(std::vector<PointerStep> steps) {
    if (steps.empty()) return;
    if (gesture.empty()) {
        gesture = std::move(steps);
        gestureStep = 0;
        gestureKind = GestureKind::NONE;
        return;
    }
    gesture.insert(gesture.end(), steps.begin(), steps.end());
}

std::optional<engine::Vec2> Bot::TapPoint(const engine::ui::Button& button) const {
    if (!button.IsInteractable()) return std::nullopt;
    const auto* rect = button.GetGameObject().GetComponent<engine::ui::RectTransform>();
    const engine::ui::UISystem* ui = UI();
    if (!rect || !ui) return std::nullopt;
    engine::Vec2 center;
    for (engine::Vec2 corner : rect->WorldCorners()) center += corner * 0.25f;
    // Only where the UI would give the press to this button: nothing above it there.
    std::vector<engine::ui::Graphic*> hits = ui->RaycastAll(center);
    if (hits.empty()) return std::nullopt;
    const engine::Transform& top = hits.front()->GetTransform();
    const engine::Transform& own = button.GetTransform();
    if (&top != &own && !top.IsChildOf(own)) return std::nullopt;
    return center;
}

bool Bot::StartTap(engine::ui::Button& button, bool isBooster) {
    if (!button.IsInteractable()) return false;
    if (!UI()) {
        // Nothing draws or hit-tests the UI in this run: the click path a tap would end in.
        OnButtonPressed.Raise(button);
        button.Press();
        ++(isBooster ? stats.boosterTaps : stats.buttonTaps);
        return true;
    }
    std::optional<engine::Vec2> at = TapPoint(button);
    if (!at) {
        engine::Log::Debug("Bot: button {0} is covered or off screen; no tap",
                           button.GetGameObject().Name());
        return false;
    }
    gesture = {{*at, true}, {*at, false}};
    gestureStep = 0;
    gestureKind = GestureKind::TAP;
    ++(isBooster ? stats.boosterTaps : stats.buttonTaps);
    return true;
}

void Bot::EmitStep() {
    const PointerStep step = gesture[gestureStep++];
    pointer = step.position;
    input->SetPointer(step.position, step.down);
    if (gestureStep < gesture.size()) return;
    if (gestureKind == GestureKind::AIM) {
        ++stats.shotsFired;
        awaitingVolley = true;
        awaitFrames = 0;
    }
    gesture.clear();
    gestureStep = 0;
    gestureKind = GestureKind::NONE;
}

void Bot::AbortGesture() {
    // Lift the finger where it is; the launcher is not aiming, so nothing fires.
    if (gestureStep > 0) input->SetPointer(pointer, false);
    gesture.clear();
    gestureStep = 0;
    gestureKind = GestureKind::NONE;
}

void Bot::WatchVolley() {
    if (launcher && launcher->IsVolleyRunning()) {
        awaitingVolley = false;
        boosterTriedThisTurn = false;
        const int balls = launcher->LaunchedCount();
        ++stats.volleys;
        stats.ballsFired += balls;
        stats.maxBallsPerVolley = std::max(stats.maxBallsPerVolley, balls);
        return;
    }
    if (++awaitFrames > volleyTimeoutFrames) {
        awaitingVolley = false;
        ++stats.cancelledShots;
        engine::Log::Debug("Bot: shot at {0} started no volley", lastAngle);
    }
}

void Bot::Update() {
    if (!input) return;
    if (!gesture.empty()) {
        if (gestureKind == GestureKind::AIM && !CanAim()) {
            AbortGesture();
            return;
        }
        EmitStep();
        return;
    }
    if (awaitingVolley) {
        WatchVolley();
        if (awaitingVolley) return;
    }
    while (!pendingTaps.empty()) {
        PendingTap tap = pendingTaps.front();
        pendingTaps.erase(pendingTaps.begin());
        if (engine::ui::Button* button = tap.button.GetLive()) {
            if (StartTap(*button, tap.booster)) {
                readyFrames = 0;
                if (!gesture.empty()) EmitStep();
                return;
            }
        }
    }
    if (!CanAim()) {
        readyFrames = 0;
        reportedNoAim = false;
        return;
    }
    if (++readyFrames < settleFrames) return;
    if (WantsBooster()) {
        boosterTriedThisTurn = true;
        if (StartTap(*booster->button, true)) {
            readyFrames = 0;
            if (!gesture.empty()) EmitStep();
            return;
        }
    }
    Aim();
}

engine::Random& Bot::TurnRandom(int wave) {
    if (wave != randomWave) {
        randomWave = wave;
        random.Seed(engine::Random::DeriveSeed(
            engine::Random::StreamSeed(GetScene().RunSeed(), engine::RandomStream::Bot),
            static_cast<std::uint32_t>(wave)));
    }
    return random;
}

void Bot::Aim() {
    hexfall::Trajectory* trajectory = launcher->Trajectory();
    const AimGeometry geometry = Geometry();
    const RunState run = gameManager->Run();
    const engine::Color color = run.launcherColor;
    // Paths start where the preview's do: off the spawn point along the aim.
    const bool fromSpawn = launcher->bubbleStartTransform != nullptr;
    const engine::Vec3 spawn = fromSpawn ? launcher->bubbleStartTransform->Position()
                                         : trajectory->GetTransform().Position();

    std::vector<AimCandidate> candidates;
    std::vector<std::vector<PointerStep>> gestures;
    for (float angle : CandidateAngles(candidateCount, geometry.maxAngle, angleMargin)) {
        std::optional<std::vector<PointerStep>> steps;
        for (float share : REACH_FALLBACKS) {
            std::optional<engine::Vec2> release = AimPoint(angle, geometry, reach * share);
            if (!release) break;
            engine::Vec2 press = geometry.center + (*release - geometry.center) * PRESS_SHARE;
            if (!IsLaunchable(press, geometry)) press = *release;
            std::vector<PointerStep> candidate = AimGesture(press, *release, holdFrames);
            const bool clear =
                std::none_of(candidate.begin(), candidate.end(),
                             [&](const PointerStep& s) { return OverUI(s.position); });
            if (clear) {
                steps = std::move(candidate);
                break;
            }
        }
        if (!steps) continue;
        const engine::Vec3 direction = Trajectory::DirectionOf(angle);
        const TrajectoryPath path = trajectory->UpdatePhysicRay(
            direction, color, spawn + direction * Trajectory::START_OFFSET);
        candidates.push_back(Evaluate(run, angle, path));
        gestures.push_back(std::move(*steps));
    }

    std::optional<std::size_t> chosen = Choose(candidates, weights, TurnRandom(run.wavesCount));
    if (!chosen) {
        if (!reportedNoAim)
            engine::Log::Warning("Bot: no angle can be aimed from centre ({0}, {1})",
                                 geometry.center.x, geometry.center.y);
        reportedNoAim = true;
        readyFrames = 0;
        return;
    }
    const AimCandidate& pick = candidates[*chosen];
    lastAngle = pick.angle;
    engine::Log::Debug("Bot: aim {0:.2f} score {1:.2f} lowers {2} bursts {3}", pick.angle,
                       Score(pick, weights), pick.lowered, pick.bursts);
    gesture = std::move(gestures[*chosen]);
    gestureStep = 0;
    gestureKind = GestureKind::AIM;
    readyFrames = 0;
    EmitStep();
}

}  // namespace hexfall
