#pragma once
// Makes the horizontal layout group on its object lay its children out afresh, half a second
// after the object is enabled (and on Use), by turning the group off for the rest of a frame.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class HorizontalLayoutGroup;
}

namespace hexfall {

class DebugUI : public engine::Component {
public:
    /// The group on the same object; found when the refresh starts if left empty.
    engine::ui::HorizontalLayoutGroup* element = nullptr;

    void OnEnable() override;
    void Use();

private:
    engine::Routine Refresh();
};

}  // namespace hexfall
