#pragma once
// An engine subsystem plugged into a scene: physics world, renderer, input, audio. The scene owns
// its systems and calls their hooks at the points of the frame order, in the order they were added.

namespace engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    /// Frame stage 1.
    virtual void PollInput() {}
    /// Frame stage 3: step the simulation by `dt` seconds and dispatch what it recorded.
    virtual void StepPhysics(float dt) { (void)dt; }
    /// Frame stage 6, after every LateUpdate.
    virtual void Render() {}
    /// After the frame's destroyed objects were released.
    virtual void EndFrame() {}
};

}  // namespace engine
