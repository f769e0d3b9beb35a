/*
 * Turns catch events into a bar flash and a counted label, both driven by timers. The collector's
 * event extends or restarts the run, moves the anchor and refills the flash; Update then ages the
 * timers and derives scale, height and alpha from them. A count of 0 means no run, and Update
 * stops there once the flash is done. Label and flash may both be null, and catches are still
 * counted.
 */
#include "gameplay/CatchPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/ioc/RequiredLinks.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubblesCollector.h"

namespace hexfall {

namespace {

constexpr float POP_START_SCALE = 0.6f;

/// Overshoots by about a tenth before it settles at 1.
float OutBack(float t) {
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    // u runs from -1 to 0: t = 0 gives 1 - c3 + c1 = 0 and t = 1 gives 1, so the pop begins at
    // POP_START_SCALE and ends at full size.
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void CatchPopup::DeclareDependencies(Vellum::IOC::SlotList<CatchPopup>& slots) {
    slots.Property(&CatchPopup::SetBubblesCollector);
}

void CatchPopup::Start() {
    if (flash) flashBaseAlpha = flash->Color().a;
    if (label) label->GetGameObject().SetActive(false);
    if (!Vellum::IOC::RequireLinks(*this, {{"BubblesCollector", collector}})) return;
    subscriptions.emplace_back(collector->OnBubbleCollected.Subscribe(
        [this](Bubble* b) { BubblesCollectorOnBubbleCollected(b); }));
}

engine::Vec3 CatchPopup::LabelPositionFor(float x) const {
    // std::clamp needs its lower bound not above the upper one, so a maxX below minX is raised to
    // minX and the label stays there.
    return {std::clamp(x, minX, std::max(minX, maxX)), labelY, 0.0f};
}

void CatchPopup::BubblesCollectorOnBubbleCollected(Bubble* b) {
    if (!b) return;
    // A catch during the fade comes later than gatherTime, so it starts over at 1 although count
    // is not 0 yet.
    if (count == 0 || sinceLast > gatherTime) {
        count = 0;
        sinceFirst = 0.0f;
        sumX = 0.0f;
    }
    ++count;
    // Over the middle of the run's catches: a wide fall puts it in the open, not at one end.
    sumX += b->GetTransform().Position().x;
    anchor = LabelPositionFor(sumX / static_cast<float>(count));
    // Restarts the pop and undoes any fade, while sinceFirst runs on, so the label keeps rising
    // instead of dropping back.
    sinceLast = 0.0f;
    flashLeft = FLASH_TIME;
    ShowLabel();
}

void CatchPopup::ShowLabel() {
    if (!label) return;
    label->SetText("+" + std::to_string(count));
    label->GetGameObject().SetActive(true);
}

void CatchPopup::Update() {
    const float dt = Clock().DeltaTime();
    if (flash) {
        flashLeft = std::max(flashLeft - dt, 0.0f);
        const float lit = flashLeft / FLASH_TIME;
        // Blends from the resting alpha to 1: a base of 0.2 with half the flash left gives 0.2 +
        // 0.8 * 0.5 = 0.6.
        flash->SetColor(flash->Color().WithAlpha(flashBaseAlpha + (1.0f - flashBaseAlpha) * lit));
    }
    if (count == 0) return;
    sinceLast += dt;
    sinceFirst += dt;
    const float life = gatherTime + FADE_TIME;
    if (sinceLast >= life) {
        count = 0;
        if (label) label->GetGameObject().SetActive(false);
        return;
    }
    if (!label) return;
    engine::Transform& t = label->GetTransform();
    const float pop = std::min(sinceLast / POP_TIME, 1.0f);
    t.SetLocalScale(engine::Vec3::One() *
                    (POP_START_SCALE + (1.0f - POP_START_SCALE) * OutBack(pop)));
    const float up = std::min(sinceFirst / (gatherTime + FADE_TIME), 1.0f);
    // Ease out: at half the time the label has covered 0.75 of the rise. A run longer than
    // gatherTime + FADE_TIME stays at the full height.
    t.SetPosition(anchor + engine::Vec3{0.0f, rise * (1.0f - (1.0f - up) * (1.0f - up)), 0.0f});
    // Holds while the run may go on, then fades out quickly (ease in).
    const float fade = std::clamp((sinceLast - gatherTime) / FADE_TIME, 0.0f, 1.0f);
    label->SetColor(label->Color().WithAlpha(1.0f - fade * fade));
}

}  // namespace hexfall
