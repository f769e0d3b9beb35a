/*
 * Builds a manager inside a scene build step, so its platform and name table are set while the
 * scene is still being put together. The Make without a host keeps the result in social and
 * subscribes to its events, which then land in events as text, in the order they are raised. The
 * Make that takes a host does neither, so it can stand for a second run beside the first. Time
 * moves only when a test runs frames, and Record and Store need social to be set.
 */
#pragma once
// A headless scene with one SocialManager over the local game-services stand-in, its data
// folder in memory, a small name table, and its events written down.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/FakePlatform.h"
#include "services/social/LocalGameServices.h"
#include "services/social/SocialManager.h"

namespace hexfall::test {

using Strings = std::vector<std::string>;

class SocialFixture : public ::testing::Test {
protected:
    static constexpr const char* BOARD_ID = "test.board";
    static constexpr const char* ACHIEVEMENT_ID = "test.achievement.score_25";

    // The environment belongs to the whole process, so a value left by the shell or by another
    // test would change how sign-in ends here.
    void SetUp() override { ::unsetenv(LocalGameServices::SIGN_IN_VARIABLE); }
    void TearDown() override { ::unsetenv(LocalGameServices::SIGN_IN_VARIABLE); }

    /// Builds a SocialManager in `host`; `configure` may change it before its creation step.
    SocialManager& Make(engine::Host& on,
                        const std::function<void(SocialManager&)>& configure = nullptr) {
        SocialManager* made = nullptr;
        on.GetScene().Build([&](engine::Scene& scene) {
            made = &scene.CreateObject("SocialManager").AddComponent<SocialManager>();
            // Set before configure runs, so a test can still replace the platform or the rows,
            // even with null or an empty table.
            made->platform = &platformView;
            made->socialPlatforms = {{"leaderboard", BOARD_ID, "ios.board"},
                                     {"score_25", ACHIEVEMENT_ID, "ios.score_25"}};
            if (configure) configure(*made);
        });
        return *made;
    }
    SocialManager& Make(const std::function<void(SocialManager&)>& configure = nullptr) {
        social = &Make(host, configure);
        Record();
        return *social;
    }
    /// Made and signed in (one frame later), with the events so far forgotten.
    SocialManager& SignedIn() {
        // Make subscribes after the build, so the sign-in answer of the next frame is recorded and
        // then cleared.
        Make();
        host.RunFrame();
        EXPECT_TRUE(social->IsSignedIn());
        events.clear();
        return *social;
    }

    void Record() {
        auto note = [this](std::string e) { events.push_back(std::move(e)); };
        subs.emplace_back(social->OnSignedIn.Subscribe([note] { note("OnSignedIn"); }));
        subs.emplace_back(social->OnSignedOut.Subscribe([note] { note("OnSignedOut"); }));
        subs.emplace_back(
            social->OnScoreReported.Subscribe([note](std::int64_t s, const std::string& b) {
                note(fmt::format("OnScoreReported {0} {1}", s, b));
            }));
        subs.emplace_back(
            social->OnErrorScoreReported.Subscribe([note](std::int64_t s, const std::string& b) {
                note(fmt::format("OnErrorScoreReported {0} {1}", s, b));
            }));
        subs.emplace_back(social->OnAchievementRepored.Subscribe(
            [note](const std::string& a) { note("OnAchievementRepored " + a); }));
    }

    const GameServicesStore& Store() const { return *social->Local()->Store(); }

    std::shared_ptr<engine::MemorySink> logLines = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink logSink{logLines};
    engine::FakePlatform platform;
    engine::Platform platformView = platform.View();
    engine::Host host;
    SocialManager* social = nullptr;
    Strings events;
    // Declared last and so destroyed first: the subscriptions end while host and events still
    // exist.
    std::vector<engine::ScopedSubscription> subs;
};

}  // namespace hexfall::test
