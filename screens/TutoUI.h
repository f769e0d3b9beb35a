#pragma once
// One hint panel of the tutorial: shown over the field, it hides itself again after its
// display time (a negative time keeps it up until it is hidden).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Vellum {
class Delayable;
}

namespace hexfall {

class AnimsHelper;

class TutoUI : public engine::Component {
public:
    /// Seconds.
    float displayTime = 10.0f;

    virtual void Launch();
    void Hide();
    void ClearDelay();
    bool Displayed() const;

    void Awake() override;

protected:
    AnimsHelper* animsHelper = nullptr;

private:
    engine::Handle<Vellum::Delayable> delay;
};

}  // namespace hexfall
