#pragma once
// A headless scene with a render system (540×960) and a main camera at the origin showing
// five world units above and below the centre (96 pixels per unit).

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine::test {

inline const Rgba8 kSky{25, 30, 50, 255};

class TestScene {
public:
    explicit TestScene(std::uint32_t seed = 7) : host(Settings(seed)) {
        GetScene().AddSystem<RenderSystem>(GetScene(), HeadlessWindow(540, 960));
        GameObject& eye = GetScene().CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographicSize(5.0f);
        camera->SetBackgroundColor(kSky.ToColor());
    }
    static HostSettings Settings(std::uint32_t seed) {
        HostSettings s;
        s.seed = seed;
        return s;
    }

    Scene& GetScene() { return host.GetScene(); }
    RenderSystem& System() { return *GetScene().GetSystem<RenderSystem>(); }
    /// Runs one frame and returns what it drew.
    Image Frame() {
        host.RunFrame();
        return System().GetRenderer().CaptureFrame();
    }
    /// Image pixel (top-left origin) showing a world point.
    std::pair<int, int> Pixel(Vec2 world) const {
        Vec3 s = camera->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), 960 - 1 - static_cast<int>(s.y)};
    }
    Rgba8 At(const Image& frame, Vec2 world) const {
        auto [x, y] = Pixel(world);
        return frame.At(x, y);
    }
    GameObject& Make(const char* name, Vec3 position) {
        GameObject& o = GetScene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        return o;
    }

    Host host;
    Camera* camera = nullptr;
};

class SceneFixture : public ::testing::Test, public TestScene {
protected:
    explicit SceneFixture(std::uint32_t seed = 7) : TestScene(seed) {}
};

}  // namespace engine::test
