#pragma once
// A headless scene for tween tests: a host with the fixed 1/60 s frame and the scene's one tween
// runner, made before the first frame so that tweens made in a test run from frame 1.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "framework/tweens/TweenManager.h"

namespace Vellum::Tweens::testing {

/// The frame time the host hands out, as components read it.
inline const float kFrame = static_cast<float>(1.0 / 60.0);

class TweenScene : public ::testing::Test {
protected:
    engine::GameObject& Make(std::string name, engine::GameObject* parent = nullptr) {
        return scene.CreateObject(std::move(name), parent ? &parent->GetTransform() : nullptr);
    }
    void Frames(long count) { host.RunFrames(count); }

    engine::Host host;
    engine::Scene& scene = host.GetScene();
    TweenManager& runner = *TweenManager::Instance(host.GetScene());
};

}  // namespace Vellum::Tweens::testing
