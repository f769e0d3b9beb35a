// The turn side of the grid: bursting and letting go after a volley, inserted lines, the last
// row at a game over, the revive that clears the bottom rows, and the resets of the field.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "framework/ioc/RequiredLinks.h"
#include "framework/timing/Delayable.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall {

// Without the GameManager link nothing is subscribed and the field stays idle.
void BubbleGrid::Start() {
    // The field follows the session. The equipped theme, the balance, the sounds and the
    // launcher are optional: without them the field keeps its palette, draws numbers without
    // the balance's curve, plays silently and leaves the launcher alone on a revive.
    if (!Vellum::IOC::RequireLinks(*this, {{"GameManager", gameManager}})) return;
    if (skinsPanel)
        subscriptions.emplace_back(skinsPanel->OnThemeChange.Subscribe(
            [this](const Theme& t) { SetPalette(t.BallColors()); }));
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] { GameManagerOnRetry(); }));
    subscriptions.emplace_back(gameManager->OnEndOfTurn.Subscribe([this] { EndOfTurn(); }));
    subscriptions.emplace_back(gameManager->OnGameOver.Subscribe([this] { GameOver(); }));
    subscriptions.emplace_back(
        gameManager->OnGameOverChooseLeave.Subscribe([this] { OnGameOverChooseLeave(); }));
    subscriptions.emplace_back(gameManager->OnGameOverChooseContinue.Subscribe(
        [this] { GameManagerOnGameOverChooseContinue(); }));
    subscriptions.emplace_back(
        gameManager->OnGoToHome.Subscribe([this] { GameManagerOnGoToHome(); }));
}

// Candidates are held as handles because CheckDetachRoutine looks at them after a delay, when a
// bubble may be gone.
void BubbleGrid::AddCandidateToDetach(Bubble* candidate) {
    if (candidate) detachCandidates.emplace_back(candidate);
}

void BubbleGrid::CheckDetach() {
    StartRoutine(CheckDetachRoutine());
}

// Settles a volley in three stages: burst the candidates and wait for their tweens, let go of
// those that lost their hold, then report the end of the turn to the game manager.
engine::Routine BubbleGrid::CheckDetachRoutine() {
    co_await engine::WaitForSeconds{checkDetachTime};

    std::vector<std::shared_ptr<Vellum::Tweens::Tween>> tweens;
    // The loop runs over a copy, because a candidate added during a burst would grow
    // detachCandidates and invalidate its iterators.
    for (const auto& candidate : std::vector<engine::Handle<Bubble>>(detachCandidates)) {
        if (Bubble* b = candidate.Get()) tweens.push_back(b->DestroyBubbleIfNeeded(0.0f, false));
    }

    // Burst tweens normally end within 0.2 s; one that never ends must not hold the turn.
    int frames = 0;
    for (;;) {
        // A null tween counts as finished, so a volley that bursts nothing passes straight through
        // without waiting a frame.
        bool done = std::all_of(tweens.begin(), tweens.end(),
                                [](const auto& t) { return !t || t->IsFinished(); });
        if (done) break;
        ++frames;
        co_await engine::EndOfFrame{};
        if (frames >= 30) {
            engine::Log::Debug("Force finish tweens");
            for (const auto& t : tweens) {
                if (t && !t->IsFinished()) t->FinishTween();
            }
            break;
        }
    }

    co_await engine::WaitForSeconds{checkDetachTime};

    bool hasDetached = false;
    // Copied again after the waits, so candidates added during the bursts are included in this
    // second pass.
    const std::vector<engine::Handle<Bubble>> candidates = detachCandidates;
    for (const auto& candidate : candidates) {
        Bubble* b = candidate.GetLive();
        if (b && b->CheckDetach()) hasDetached = true;
    }
    // Played once per volley, however many bubbles came loose.
    if (hasDetached && soundManager) soundManager->PlaySound(soundManager->BubbleDetached(), 0);
    detachCandidates.clear();

    co_await engine::WaitForSeconds{endOfTurnTime};
    gameManager->EndOfTurn();
}

void BubbleGrid::EndOfTurn() {
    ++endOfTurnCount;
    // With newLineEndOfTurnCount 3, every third turn inserts a line. The count is part of a kept
    // run, so a resumed game stays in the same rhythm.
    if (endOfTurnCount >= newLineEndOfTurnCount) {
        InsertLine();
        endOfTurnCount = 0;
    }
}

void BubbleGrid::InsertLine() {
    engine::Log::Debug("insert Line");
    addedColors.Clear();
    // Flips once per inserted line, in step with the row number of each older bubble growing by
    // one.
    pairCheck = !pairCheck;
    const engine::Vec3 newPos = DoLineTween();

    // Goes from the last cell to the first so that each target has already been vacated; the other
    // way round, one bubble would be pushed down again and again. With 6 columns and 54 cells,
    // index 47 moves to 53, while 48 would land on 54 and is given back instead.
    for (int index = static_cast<int>(bubbles.size()) - 1; index >= 0; --index) {
        Bubble* b = bubbles[static_cast<std::size_t>(index)];
        if (!b) continue;
        bubbles[static_cast<std::size_t>(index)] = nullptr;
        const int target = index + columns;
        if (static_cast<std::size_t>(target) < bubbles.size()) {
            bubbles[static_cast<std::size_t>(target)] = b;
            b->SetNeighborIndexes(GetNeighborsIndexes(target));
            b->SetIndex(target);
        } else {
            b->SetAvailable();
        }
    }

    // Comes after the shift: row 0 is now free and the former top line is row 1, where the
    // generator looks for runs to hold up.
    DoGenerateNewLine(newPos);

    // Row 0 is left out because its new bubbles received their indexes from Init.
    for (int index = columns; index < rows * columns; ++index) {
        if (Bubble* b = GetBubbleAt(index)) {
            b->SetNeighborIndexes(GetNeighborsIndexes(index));
            b->SetIndex(index);
        }
    }

    CheckNeighbors(false);
    OnLineInserted.Raise();
}

std::vector<Bubble*> BubbleGrid::CheckNeighbors(bool destroy) {
    std::vector<Bubble*> letGo;
    // The length is read at every step: nested rescans never change it, but a reset could.
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        Bubble* b = bubbles[i];
        if (b && b->State() == Bubble::STATE::ALIVE && b->CheckNeighbors(destroy))
            letGo.push_back(b);
    }
    return letGo;
}

// The slot is emptied before the rescan, so the remaining bubbles are checked as if this one were
// gone. The null test matters because a search for null would match any empty cell.
std::vector<Bubble*> BubbleGrid::Detach(Bubble* bubble, bool destroy) {
    auto it = std::find(bubbles.begin(), bubbles.end(), bubble);
    if (!bubble || it == bubbles.end()) return {};
    *it = nullptr;
    return CheckNeighbors(destroy);
}

void BubbleGrid::GameOver() {
    const int row = rows - 1;
    bool first = true;
    for (int column = 0; column < columns; ++column) {
        Bubble* b = GetBubbleAt(row * columns + column);
        if (!b) continue;
        // Just the first bubble of the last row reports its end, so the continue prompt is
        // requested once and not per bubble. The subscription is made before the animation starts.
        if (first) {
            first = false;
            gameOverAnimEnded.Unsubscribe();
            gameOverAnimEnded = b->OnBubbleGameOverAnimEnded.Subscribe(
                [this](Bubble* ended) { BubbleOnBubbleGameOverAnimEnded(ended); });
        }
        b->StartGameOverAnimation();
    }
}

void BubbleGrid::BubbleOnBubbleGameOverAnimEnded(Bubble* b) {
    (void)b;
    gameOverAnimEnded.Unsubscribe();
    gameManager->DisplayContinue();
}

void BubbleGrid::GameManagerOnGameOverChooseContinue() {
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), 0.5f, [this] { ManualContinue(); }, "ManualContinue");
}

void BubbleGrid::ManualContinue() {
    StartRoutine(ManualContinueRoutine());
}

// Bursts the bottom rows from the last cell upwards, one bubble every 0.02 s. With 9 rows of 6 and
// reviveDestroyRows 3, that is index 53 down to 36; the lower bound is held at 0 if more rows are
// asked for than exist.
engine::Routine BubbleGrid::ManualContinueRoutine() {
    const int last = rows * columns - 1;
    const int first = std::max(0, columns * (rows - reviveDestroyRows));
    for (int i = last; i >= first; --i) {
        Bubble* b = GetBubbleAt(i);
        if (!b) continue;
        b->SetCurrentResistance(0);
        b->DestroyBubbleIfNeeded(0.25f, true);
        co_await engine::WaitForSeconds{0.02f};
        // The field can change during the wait, so the slot is emptied only if it still holds this
        // same bubble.
        if (static_cast<std::size_t>(i) < bubbles.size() &&
            bubbles[static_cast<std::size_t>(i)] == b)
            bubbles[static_cast<std::size_t>(i)] = nullptr;
    }
    if (launcher) {
        launcher->LaunchConsumeBalls(0.1f);
        launcher->SetActive(true);
    }
}

// The bubbles keep their slots but are marked DESTROYED, so CheckNeighbors, which looks at ALIVE
// ones, passes over them.
void BubbleGrid::OnGameOverChooseLeave() {
    const int count = std::min(rows * columns, static_cast<int>(bubbles.size()));
    for (int i = 0; i < count; ++i) {
        Bubble* b = bubbles[static_cast<std::size_t>(i)];
        if (!b) continue;
        b->DetachAnim();
        b->SetState(Bubble::STATE::DESTROYED);
    }
    if (auto* tweens = Vellum::Tweens::TweenManager::Instance(GetScene()))
        tweens->ClearTweens(Container().GetGameObject());
    gameManager->GameOverEnded();
}

// Stops a scheduled field layout before it fires. The handle is cleared in either case, so calling
// this with nothing pending is harmless.
void BubbleGrid::CancelFieldBuild() {
    Vellum::Delayable* pending = fieldBuild.GetLive();
    fieldBuild.Reset();
    if (!pending) return;
    pending->ClearDelay();
    GetScene().Destroy(*pending);
}

void BubbleGrid::GameManagerOnGoToHome() {
    // Otherwise a retry still waiting would lay out a new field after the player has gone home.
    CancelFieldBuild();
    for (Bubble* b : bubbles) {
        if (b) b->SetAvailable();
    }
}

void BubbleGrid::GameManagerOnRetry() {
    std::vector<engine::Transform*> children = Container().Children();
    // Walks the container's children and not the bubble list, because Detach takes bubbles out of
    // the list while they may still be on screen.
    for (engine::Transform* child : children) {
        engine::GameObject& o = child->GetGameObject();
        if (!o.ActiveSelf()) continue;
        if (auto* b = o.GetComponent<Bubble>()) b->SetAvailable();
    }
    ResetField();
    // A new game within a second of the last one replaces its build, never adds a second one.
    CancelFieldBuild();
    const float wait =
        gameManager && gameManager->Resuming() ? hexfall::GameManager::RESUME_FIELD_WAIT : 1.0f;
    fieldBuild = &Vellum::Delayable::StartWithDelay(
        GetGameObject(), wait, [this] { OnRetryWithDelay(); }, "OnRetryWithDelay");
}

}  // namespace hexfall
