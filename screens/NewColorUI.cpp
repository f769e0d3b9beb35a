#include "screens/NewColorUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "framework/tweens/TweenManager.h"
#include "framework/util/GraphicsHelper.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/Launcher.h"
#include "screens/AnimsHelper.h"

namespace hexfall {

using Vellum::Tweens::EaseFunction;
using Vellum::Tweens::TweenManager;

void NewColorUI::DeclareDependencies(Vellum::IOC::SlotList<NewColorUI>& slots) {
    slots.Property(&NewColorUI::SetBubbleGrid);
    slots.Property(&NewColorUI::SetLauncher);
}

void NewColorUI::Start() {
    animsHelper = GetGameObject().GetComponent<AnimsHelper>();
    if (bubbleImage) initialBubbleImagePos = bubbleImage->GetTransform().LocalPosition();
    // The announcement listens while switched off: the grid's event switches it on. It tells of
    // colours new to the game, not of every line's second colour.
    if (bubbleGrid)
        onNewColorAdded = bubbleGrid->OnColorNewToGame.Subscribe(
            [this](engine::Color c) { BubbleGridOnNewColorAdded(c); });
    GetGameObject().SetActive(false);
}

void NewColorUI::BubbleGridOnNewColorAdded(engine::Color color) {
    if (bubbleImage) bubbleImage->SetColor(color.WithAlpha(bubbleImage->GetColor().a));
    if (titleText) titleText->SetColor(color.WithAlpha(titleText->GetColor().a));
    GetGameObject().SetActive(true);
    StopAllRoutines();
    StartRoutine(Sequence());
}

engine::Routine NewColorUI::Sequence() {
    if (animsHelper) animsHelper->Show();
    if (bubbleImage) {
        bubbleImage->SetAlpha(1.0f);
        // The last flight faded the bubble through its renderer when it has one.
        if (auto* r = bubbleImage->GetGameObject().GetComponent<engine::ui::CanvasRenderer>())
            r->SetAlpha(1.0f);
        bubbleImage->GetTransform().SetLocalPosition(initialBubbleImagePos);
    }
    co_await engine::WaitForSeconds{1.0f};
    auto* tweens = TweenManager::Instance(GetScene());
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (bubbleImage && launcher && camera) {
        const engine::Vec3 target = Vellum::GraphicsHelper::WorldToCanvasPoint(
            launcher->GetTransform(),
            [camera](engine::Vec3 p) { return camera->WorldToScreenPoint(p); });
        engine::GameObject& bubble = bubbleImage->GetGameObject();
        tweens->DoMoveTween(EaseFunction::SinOut, bubble, target, 0.5f);
        tweens->DoAlphaTween(EaseFunction::Linear, bubble, 0.0f, 0.1f, 0.5f);
    }
    co_await engine::WaitForSeconds{0.6f};
    // Only a launcher waiting for the player takes the colour: a volley already on its way
    // keeps its balls, and the next turn picks its colour anyway.
    if (launcher && bubbleImage && launcher->Active())
        launcher->UpdateLauncherColor(bubbleImage->GetColor().WithAlpha(1.0f));
    if (animsHelper) animsHelper->Hide();
    co_await engine::WaitForSeconds{0.4f};
    GetGameObject().SetActive(false);
}

}  // namespace hexfall
