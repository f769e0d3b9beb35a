#pragma once
// A headless scene with the skin selection alone, and three themes to equip in it: the objects
// that follow the theme, tested without the skins panel that writes the selection in the game.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "framework/ioc/ComponentExtensions.h"
#include "skins/Ball.h"
#include "skins/SkinSelection.h"
#include "skins/Theme.h"
#include "tests/framework/ioc/TestBootstrapper.h"

namespace hexfall::testing {

/// A theme whose every slot is a different colour, derived from `id`.
inline std::unique_ptr<Theme> MakeTheme(int id, bool locked) {
    auto t = std::make_unique<Theme>();
    t->id = id;
    t->themeName = "Theme " + std::to_string(id);
    t->isLocked = locked;
    for (int i = 0; i < Theme::COLOR_COUNT; ++i)
        t->colors[static_cast<std::size_t>(i)] = {0.05f * static_cast<float>(i + 1),
                                                  0.1f * static_cast<float>(id + 1),
                                                  1.0f - 0.05f * static_cast<float>(i), 0.9f};
    return t;
}

inline std::unique_ptr<Ball> MakeBall(int id, bool locked) {
    auto b = std::make_unique<Ball>();
    b->id = id;
    b->ballName = "Ball " + std::to_string(id);
    b->isLocked = locked;
    b->spriteBig = engine::Picture(engine::Image(4, 4), "big " + std::to_string(id));
    b->spriteSmall = engine::Picture(engine::Image(2, 2), "small " + std::to_string(id));
    return b;
}

class SelectionFixture : public ::testing::Test {
protected:
    engine::Host host{engine::HostSettings{}};
    engine::Scene& scene = host.GetScene();
    SkinSelection* selection = nullptr;
    std::vector<std::unique_ptr<Theme>> themes;
    /// Extra building inside the scene's build (before the bootstrapper's walk).
    std::function<void(engine::Scene&)> extraBuild;

    void SetUp() override {
        for (int id = 0; id < 3; ++id) themes.push_back(MakeTheme(id, id != 0));
    }
    void TearDown() override { Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr); }

    /// Builds the scene, runs its first frame and, at its end, equips theme 0 (as the skins
    /// panel does with the saved theme).
    void StartScene() {
        scene.Build([&](engine::Scene& s) {
            selection = &s.CreateObject("SkinSelection").AddComponent<SkinSelection>();
            if (extraBuild) extraBuild(s);
            auto& boot = s.CreateObject("Bootstrapper")
                             .AddComponent<Vellum::IOC::testing::TestBootstrapper>();
            boot.configure = [this](Vellum::IOC::IOCContainer& c) {
                c.Bind<SkinSelection>(selection);
            };
        });
        host.RunFrame();
        selection->SelectTheme(*themes[0]);
    }
    const Theme& ThemeData(int i) const { return *themes[static_cast<std::size_t>(i)]; }
};

}  // namespace hexfall::testing
