#pragma once
// A button with show, hide and click animations (bool "Showed", trigger "Clicked"); a clicked
// button stays non-interactable until it is shown again.

#include "engine/core/Component.h"
#include "engine/render/Picture.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace hexfall {

class ButtonController : public engine::Component {
public:
    static constexpr const char* CLICKED = "Clicked";
    static constexpr const char* SHOWED = "Showed";

    void Awake() override;

    void Clicked();
    void Show();
    void Hide();
    void SetSprite(engine::Picture s);

    engine::ui::Button* Button() const { return button; }

private:
    engine::Animator* an = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Image* image = nullptr;
};

}  // namespace hexfall
