#include "gameplay/BubblesCollector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "gameplay/Bubble.h"
#include "gameplay/TagsManager.h"

namespace hexfall {

void BubblesCollector::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(TagsManager::TAG_BUBBLE)) return;
    auto* bubble = other.GetGameObject().GetComponent<Bubble>();
    // Only a falling bubble is caught, and only once: bubbles dropped at the end of a game are
    // DESTROYED, and a caught one has moved on from DETACHED.
    if (!bubble || bubble->State() != Bubble::STATE::DETACHED) return;
    bubble->SetState(Bubble::STATE::CAN_BE_COLLECTED);
    OnBubbleCollected.Raise(bubble);
}

}  // namespace hexfall
