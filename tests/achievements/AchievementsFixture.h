#pragma once
// A headless scene with the session, the profile (saved in a fake data folder), the grid and the
// achievement registry, injected by a bootstrapper of the test's own and started by real frames.
// Tests change the profile or the achievements before StartScene(); fixtures above this one add
// their parts to the scene and their services to the container.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "achievements/AchievementManager.h"
#include "achievements/CollectBubblesAchievement.h"
#include "achievements/ConsecutiveDaysAchievement.h"
#include "achievements/ExactScoreAchievement.h"
#include "achievements/GamePlayedAchievement.h"
#include "achievements/ScoreAchievement.h"
#include "achievements/WatchIVAchievement.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/platform/FakePlatform.h"
#include "framework/ioc/ComponentExtensions.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/CameraScaleManager.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/Profile.h"
#include "progression/ProfileSerializer.h"
#include "services/ads/AdsManager.h"
#include "services/social/SocialManager.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"
#include "tests/framework/ioc/TestBootstrapper.h"

namespace hexfall::testing {

using Vellum::IOC::testing::TestBootstrapper;

class AchievementsFixture : public ::testing::Test {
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
    AchievementManager* registry = nullptr;

    /// Achievements handed to the registry at build time.
    std::vector<std::unique_ptr<Achievement>> achievements;
    /// Extra building inside the scene's build (before the bootstrapper's walk).
    std::function<void(engine::Scene&)> extraBuild;

    void TearDown() override {
        Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr);
        Vellum::IOC::DataAssetExtensions::SetIOCContainer(nullptr);
    }

    /// The parts a fixture above this one adds to the scene, and the services it binds.
    virtual void BuildMore(engine::Scene&) {}
    virtual void BindMore(Vellum::IOC::IOCContainer& container) {
        container.Bind<SkinSelection>(static_cast<SkinSelection*>(nullptr));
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

    /// Builds the scene and runs its first frame (the registries start).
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
            BuildMore(s);
            registry = &s.CreateObject("Achievements").AddComponent<AchievementManager>();
            for (auto& a : achievements) registry->achievements.push_back(std::move(a));
            if (extraBuild) extraBuild(s);
            auto& boot = s.CreateObject("Bootstrapper").AddComponent<TestBootstrapper>();
            boot.configure = [this](Vellum::IOC::IOCContainer& c) {
                c.Bind<BubblesCollector>(static_cast<BubblesCollector*>(nullptr));
                c.Bind<GameManager>(gm);
                c.Bind<BubbleGrid>(grid);
                c.Bind<Profile>(profile);
                c.Bind<Launcher>(static_cast<Launcher*>(nullptr));
                c.Bind<CameraScreenShaker>(static_cast<CameraScreenShaker*>(nullptr));
                c.Bind<CameraScaleManager>(static_cast<CameraScaleManager*>(nullptr));
                c.Bind<AdsManager>(ads);
                c.Bind<AchievementManager>(registry);
                c.Bind<SocialManager>(static_cast<SocialManager*>(nullptr));
                c.Bind<GameBalance>(static_cast<GameBalance*>(nullptr));
                c.Bind<SoundManager>(static_cast<SoundManager*>(nullptr));
                BindMore(c);
            };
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

    /// Plays one game that ends at `waves` waves.
    void PlayGame(int waves) {
        gm->Retry();
        for (int w = 1; w < waves; ++w) gm->EndOfTurn();
        gm->GameOverEnded();
    }
};

}  // namespace hexfall::testing
