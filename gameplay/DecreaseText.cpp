#include "gameplay/DecreaseText.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace hexfall {

void DecreaseText::Awake() {
    an = GetGameObject().GetComponent<engine::Animator>();
}

bool DecreaseText::IsAvailable() const {
    return !GetGameObject().ActiveSelf();
}

void DecreaseText::Spawn() {
    GetGameObject().SetActive(true);
    // A copy made inactive by the pool wakes only now.
    if (!an) an = GetGameObject().GetComponent<engine::Animator>();
    if (an) an->SetTrigger(ACTION);
}

void DecreaseText::SetAvailable() {
    GetGameObject().SetActive(false);
}

}  // namespace hexfall
