#pragma once
// The colour-matching hint: its two buttons come in two seconds after it shows. Until then its
// card holds only the text; it grows downwards to take the buttons in as they come, so it never
// shows an empty band where they will be.

#include "engine/core/Math.h"
#include "engine/render/Picture.h"
#include "screens/TutoUI.h"

namespace engine {
class Animator;
namespace ui {
class Image;
}
}  // namespace engine

namespace hexfall {

class TutoMatchUI : public TutoUI {
public:
    static constexpr float BUTTONS_DELAY = 2.0f;

    engine::Animator* playButtonAnimator = nullptr;
    engine::Animator* closeButtonAnimator = nullptr;

    /// Scene data: the card (its pivot on its top edge) and its look without and with the
    /// buttons.
    engine::ui::Image* card = nullptr;
    engine::Vec2 textOnlySize;
    engine::Vec2 withButtonsSize;
    engine::Picture textOnlyPicture;
    engine::Picture withButtonsPicture;

    void Launch() override;

private:
    engine::Routine ShowButtons();
    void ShapeCard(bool withButtons);
};

}  // namespace hexfall
