/*
 * Caches the wall's own box collider once, so BoxCollider() needs no search.
 */
#include "gameplay/Wall.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"

namespace hexfall {

void Wall::Awake() {
    boxCollider = GetGameObject().GetComponent<engine::BoxCollider2D>();
}

}  // namespace hexfall
