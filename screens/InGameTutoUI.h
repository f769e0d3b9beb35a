#pragma once
// A hint shown during play that goes away as soon as the player lifts the finger.

#include "screens/TutoUI.h"

namespace hexfall {

class InGameTutoUI : public TutoUI {
public:
    void Update() override;
};

}  // namespace hexfall
