#pragma once
// The colour-matching hint: its two buttons come in two seconds after it shows.

#include "screens/TutoUI.h"

namespace engine {
class Animator;
}

namespace hexfall {

class TutoMatchUI : public TutoUI {
public:
    static constexpr float BUTTONS_DELAY = 2.0f;

    engine::Animator* playButtonAnimator = nullptr;
    engine::Animator* closeButtonAnimator = nullptr;

    void Launch() override;

private:
    engine::Routine ShowButtons();
};

}  // namespace hexfall
