#pragma once
// A marker component of the bottom edge, next to the bubbles collector: it has no fields and no
// behaviour of its own.

#include "engine/core/Component.h"

namespace hexfall {

class BombsCollector : public engine::Component {};

}  // namespace hexfall
