#pragma once
// A headless scene with the session, the profile (saved in a fake data folder), the grid, the
// skins registry with three themes and three balls, and the achievement registry, injected by the
// game's own bootstrapper and started by real frames. Tests change the profile, the skins or the
// achievements before StartScene().

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakePlatform.h"
#include "framework/ioc/ComponentExtensions.h"
#include "app/scene/Bootstrapper.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Profile.h"
#include "progression/ProfileSerializer.h"
#include "progression/achievements/AchievementManager.h"
#include "progression/achievements/CollectBubblesAchievement.h"
#include "progression/achievements/ConsecutiveDaysAchievement.h"
#include "progression/achievements/ExactScoreAchievement.h"
#include "progression/achievements/GamePlayedAchievement.h"
#include "progression/achievements/ScoreAchievement.h"
#include "progression/achievements/WatchIVAchievement.h"
#include "services/ads/AdsManager.h"
#include "skins/BallUI.h"
#include "skins/SkinsPanelUI.h"
#include "skins/ThemeUI.h"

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

class SkinsFixture : public ::testing::Test {
protected:
    using REWARD = Achievement::REWARD_TYPE;

    engine::FakePlatform platform;
    engine::Platform view = platform.View();
    engine::Host host{engine::HostSettings{}};
    engine::Scene& scene = host.GetScene();

    GameManager* gm = nullptr;
    Profile* profile = nullptr;
    AdsManager* ads = nullptr;
    BubbleGrid* grid = nullptr;
    SkinsPanelUI* panel = nullptr;
    AchievementManager* registry = nullptr;

    /// Skins and achievements handed to the registries at build time.
    std::vector<std::unique_ptr<Theme>> themes;
    std::vector<std::unique_ptr<Ball>> balls;
    std::vector<std::unique_ptr<Achievement>> achievements;
    /// Extra building inside the scene's build (before the bootstrapper's walk).
    std::function<void(engine::Scene&)> extraBuild;

    void SetUp() override {
        themes.push_back(MakeTheme(0, false));
        themes.push_back(MakeTheme(1, true));
        themes.push_back(MakeTheme(2, true));
        balls.push_back(MakeBall(0, false));
        balls.push_back(MakeBall(1, true));
        balls.push_back(MakeBall(2, true));
    }

    void TearDown() override {
        Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr);
        Vellum::IOC::DataAssetExtensions::SetIOCContainer(nullptr);
    }

    /// Writes `data` as the save file the profile loads at start.
    void SaveProfile(const ProfileData& data) {
        const std::vector<std::uint8_t> bytes = ProfileSerializer().Serialize(data);
        platform.files.SetFile("/data/data.bin", std::string(bytes.begin(), bytes.end()));
    }

    /// The save file as it is once the profile's pending write is done.
    ProfileData SavedProfile() const {
        if (profile) profile->Flush();
        const std::optional<std::string> bytes = platform.files.FileContent("/data/data.bin");
        EXPECT_TRUE(bytes.has_value());
        if (!bytes) return {};
        return ProfileSerializer().Deserialize(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    }

    /// Builds the scene and runs its first frame (the registries start and equip).
    void StartScene() {
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& services = s.CreateObject("Services");
            gm = &services.AddComponent<GameManager>();
            profile = &services.AddComponent<Profile>();
            profile->platform = &view;
            // Its creation step would start the publishing bridge; its events are enough here.
            engine::GameObject& adsObject = s.CreateObject("Ads", &services.GetTransform());
            adsObject.SetActive(false);
            ads = &adsObject.AddComponent<AdsManager>();
            grid = &s.CreateObject("Grid").AddComponent<BubbleGrid>();
            engine::GameObject& panelObject = s.CreateObject("SkinsPanel");
            panel = &panelObject.AddComponent<SkinsPanelUI>();
            panel->themesParent =
                &s.CreateObject("Themes", &panelObject.GetTransform()).GetTransform();
            panel->ballsParent =
                &s.CreateObject("Balls", &panelObject.GetTransform()).GetTransform();
            panel->themes = std::move(themes);
            panel->balls = std::move(balls);
            registry = &s.CreateObject("Achievements").AddComponent<AchievementManager>();
            for (auto& a : achievements) registry->achievements.push_back(std::move(a));
            if (extraBuild) extraBuild(s);
            auto& boot = s.CreateObject("Bootstrapper").AddComponent<Bootstrapper>();
            boot.gameManager = gm;
            boot.grid = grid;
            boot.profile = profile;
            boot.adsManager = ads;
            boot.skinsUI = panel;
            boot.achievementsManager = registry;
        });
        gm->SetAdsManager(ads);
        host.RunFrame();
    }

    template <class T>
    T& Add(int id, int target, REWARD reward, int unlockId, std::string name = {}) {
        auto a = std::make_unique<T>();
        a->id = id;
        a->targetScore = target;
        a->rewardType = reward;
        a->unlockId = unlockId;
        a->name = name.empty() ? "achievement_" + std::to_string(id) : std::move(name);
        a->description = "Achievement " + std::to_string(id);
        T& ref = *a;
        achievements.push_back(std::move(a));
        return ref;
    }

    ThemeUI* ThemeItem(int id) const {
        for (ThemeUI* item : panel->ThemeList())
            if (item->Theme()->id == id) return item;
        return nullptr;
    }
    BallUI* BallItem(int id) const {
        for (BallUI* item : panel->BallList())
            if (item->Ball()->id == id) return item;
        return nullptr;
    }

    /// Plays one game that ends at `waves` waves.
    void PlayGame(int waves) {
        gm->Retry();
        for (int w = 1; w < waves; ++w) gm->EndOfTurn();
        gm->GameOverEnded();
    }
};

}  // namespace hexfall::testing
