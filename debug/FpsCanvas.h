#pragma once
// Debug label showing the average frame rate, "FPS : 59.9". It starts the counter on its own
// object when created and leaves it running.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Text;
}

namespace hexfall {

class AverageFpsCounter;

class FpsCanvas : public engine::Component {
public:
    /// The label (scene data).
    engine::Handle<engine::ui::Text> fpsText;

    void Awake() override;
    void Update() override;

    /// "FPS : " and the rate with one decimal.
    static std::string Label(float avgFps);

private:
    engine::Handle<hexfall::AverageFpsCounter> avgFpsCounter;
};

}  // namespace hexfall
