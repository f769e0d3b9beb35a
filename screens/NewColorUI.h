#pragma once
// Announces a colour entering the field: a bubble of that colour and a title appear, then the
// bubble flies into the launcher, which takes the colour.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui

namespace hexfall {

class AnimsHelper;
class BubbleGrid;
class Launcher;

class NewColorUI : public engine::Component {
    VELLUM_DEPENDENCIES(NewColorUI, engine::Component)

public:
    engine::ui::Image* bubbleImage = nullptr;
    /// The title, tinted with the colour.
    engine::ui::Graphic* titleText = nullptr;

    hexfall::BubbleGrid* BubbleGrid() const { return bubbleGrid; }
    void SetBubbleGrid(hexfall::BubbleGrid* v) { bubbleGrid = v; }
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* v) { launcher = v; }

    void BubbleGridOnNewColorAdded(engine::Color color);

    void Start() override;

private:
    engine::Routine Sequence();

    hexfall::BubbleGrid* bubbleGrid = nullptr;
    hexfall::Launcher* launcher = nullptr;
    AnimsHelper* animsHelper = nullptr;
    engine::Vec3 initialBubbleImagePos;
    engine::ScopedSubscription onNewColorAdded;
};

}  // namespace hexfall
