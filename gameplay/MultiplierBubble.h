#pragma once
// A bubble that carries a ball: a small pulsing ball in its centre, drawn with the equipped ball
// skin. When it bursts it adds one ball to every later volley of the game and sends a real ball
// to the launcher's waiting spot. In hits, holding and falling it behaves like a plain bubble.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "gameplay/Bubble.h"

namespace hexfall {

class Ball;
class Launcher;
class SkinSelection;

class MultiplierBubble : public Bubble {
    VELLUM_DEPENDENCIES(MultiplierBubble, Bubble)
public:
    /// Seconds: half period of the pulse.
    static constexpr float WAIT_TIME = 0.4f;
    /// Special key of the ball sub-pool the released balls come from.
    static constexpr const char* MULTIPLIER_BUBBLE = "multiplier";

    // --- Template parts (scene data).
    /// The small ball in the centre; it pulses, and the released ball starts from it.
    engine::Transform* centerBubbleContainer = nullptr;
    /// Shows the equipped ball skin's small sprite.
    engine::SpriteRenderer* spriteRenderer = nullptr;
    /// Its current colour is the colour given to the released ball.
    engine::SpriteRenderer* bombRenderer = nullptr;

    /// The extra ball of this bubble has already been granted.
    bool checkedUpdateBallsCount = false;
    /// x scale of `centerBubbleContainer` when created.
    float initialBubblesContainerScale = 1.0f;

    // --- Collaborators (self-injected on the first frame).
    hexfall::Launcher* Launcher() const { return launcher; }
    void SetLauncher(hexfall::Launcher* value) { launcher = value; }
    /// The equipped skins, as the skins panel wrote them.
    SkinSelection* SkinsPanel() const { return skinsPanel; }
    void SetSkinsPanel(SkinSelection* value) { skinsPanel = value; }

    void SetAvailable() override;
    void Spawn() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Init(const std::array<int, 6>& neighborIndexes, BubbleGrid* grid, int index,
              const BubbleWeight& w) override;
    using Bubble::Init;
    /// The base burst, then, once per bubble, one more ball per volley and a ball sent to the
    /// launcher after `delay` seconds; returns that ball's flight when it was sent.
    std::shared_ptr<Vellum::Tweens::Tween> DestroyBubbleIfNeeded(
        float delay = 0.0f, bool forcePlayEffect = false) override;

    /// Handler of the skins panel's ball change; the argument is not used.
    void OnBallChange(const Ball* b);
    /// The pulse of the centre ball, until stopped.
    engine::Routine Bounce();

private:
    hexfall::Launcher* launcher = nullptr;
    SkinSelection* skinsPanel = nullptr;
    engine::RoutineHandle bounceRoutine;
    engine::Subscription ballChanged;
};

}  // namespace hexfall
