#pragma once
// Base of every pooled component. Each pooled class decides how it parks itself and when it
// counts as free.

#include "engine/core/Component.h"

namespace Vellum {

class PoolableObject : public engine::Component {
public:
    /// True while the object is free to be handed out.
    virtual bool IsAvailable() const = 0;
    /// Puts the object back: park it and mark it free.
    virtual void SetAvailable() = 0;
    /// Marks it taken; the pool calls it when it hands the object out.
    virtual void Spawn() = 0;
};

}  // namespace Vellum
