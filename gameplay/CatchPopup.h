#pragma once
// The catch at the bottom edge made visible: the collector's bar flashes at every catch, and a
// "+N" pops over the middle of a run of catches and counts the bubbles caught together. A catch
// less than `gatherTime` after the previous one joins the run and pops the label again; after that
// the label holds, fades and the next catch starts a new run at "+1".

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "framework/ioc/Dependency.h"

namespace engine {
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace hexfall {

class Bubble;
class BubblesCollector;

class CatchPopup : public engine::Component {
    VELLUM_DEPENDENCIES(CatchPopup, engine::Component)
public:
    /// Seconds after a catch during which the next one joins its run (its chime's too).
    static constexpr float GATHER_TIME = 0.7f;
    float gatherTime = GATHER_TIME;
    /// Seconds of the pop (scale up with an overshoot), of the fade, and of the bar's flash.
    static constexpr float POP_TIME = 0.3f;
    static constexpr float FADE_TIME = 0.15f;
    static constexpr float FLASH_TIME = 0.35f;
    /// World units the label rises over a run.
    float rise = 0.3f;

    // --- Scene data.
    /// The "+N" label; this component moves it, and it is hidden between runs.
    engine::WorldText* label = nullptr;
    /// The collector's glow, brighter for a moment at every catch (optional).
    engine::SpriteRenderer* flash = nullptr;
    /// World x range the label's centre keeps to (inside the safe margins), and its height.
    float minX = -2.5f;
    float maxX = 2.5f;
    float labelY = 0.0f;

    // --- Collaborators (injected).
    hexfall::BubblesCollector* BubblesCollector() const { return collector; }
    void SetBubblesCollector(hexfall::BubblesCollector* value) { collector = value; }

    /// Bubbles caught in the current run (0 between runs).
    int Count() const { return count; }
    /// Where the label's centre rests for a catch at world x.
    engine::Vec3 LabelPositionFor(float x) const;

    void BubblesCollectorOnBubbleCollected(Bubble* b);

    void Start() override;
    void Update() override;

private:
    void ShowLabel();

    hexfall::BubblesCollector* collector = nullptr;
    int count = 0;
    /// Seconds since the last catch, and since the first catch of the run.
    float sinceLast = 0.0f;
    float sinceFirst = 0.0f;
    float flashLeft = 0.0f;
    float flashBaseAlpha = 0.0f;
    /// Sum of the run's catch positions (world x).
    float sumX = 0.0f;
    engine::Vec3 anchor;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
