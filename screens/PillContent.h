#pragma once
// Keeps a pill button's icon and label centred together as one group when the label shows a
// translation of another length than the English it was laid out for.

#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace hexfall {

class PillContent : public engine::Component {
public:
    engine::ui::RectTransform* icon = nullptr;
    engine::ui::Text* label = nullptr;
    /// Reference units between the icon and the label.
    float gap = 36.0f;

    void Start() override;
    void LateUpdate() override;

private:
    std::string laidOut;
    float englishIconX = 0.0f;
    float englishLabelX = 0.0f;
};

}  // namespace hexfall
