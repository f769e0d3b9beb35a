/*
 * Gives ad tests a manager whose events can be compared as plain strings. A test calls MakeAds,
 * which builds the manager and then subscribes to its events; it runs frames with RunUntil and
 * reads the record with Take, Saw or CountOf. TearDown destroys the manager before it shuts the
 * library down.
 */
#pragma once
// A headless scene with one AdsManager on fake platform services, every event of the manager
// written down as text, and the log kept in memory.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/FakePlatform.h"
#include "services/ads/AdsManager.h"
#include "services/publishing/Dispatcher.h"
#include "services/publishing/DizedavedaVEV.h"

namespace hexfall::test {

using Strings = std::vector<std::string>;

class AdsFixture : public ::testing::Test {
protected:
    void TearDown() override {
        // ads is null in a test that did not call MakeAds. A frame is run after Destroy so that
        // the scene has a turn to process it before the shutdown.
        if (ads) host.GetScene().Destroy(ads->GetGameObject());
        host.RunFrame();
        ads = nullptr;
        DizedavedaVEV::DizedavedaVEV::Shutdown();
    }

    /// Builds the manager (its creation step creates the bridge) and records its events.
    AdsManager& MakeAds() {
        platform.screen.width = 1080;
        platform.screen.height = 1920;
        host.GetScene().Build([&](engine::Scene& scene) {
            ads = &scene.CreateObject("AdsManager").AddComponent<AdsManager>();
            // Set right after the component is added, so the manager has its platform before Build
            // returns. Record runs after that, so events raised during Build are not in the list.
            ads->platform = &platformView;
        });
        Record();
        return *ads;
    }

    // A plain function wins over the template on an exact match, so locations go through
    // LocationText and other enums through GetDescription.
    static std::string Name(AdsManager::LocationList l) { return AdsManager::LocationText(l); }
    template <class E>
    static std::string Name(E value) {
        return Vellum::EnumExtensions::GetDescription(value);
    }

    void Record() {
        auto note = [this](std::string e) { events.push_back(std::move(e)); };
        subs.emplace_back(ads->OnReady.Subscribe([note] { note("OnReady"); }));
        subs.emplace_back(ads->OnBannerExpanded.Subscribe([note] { note("OnBannerExpanded"); }));
        subs.emplace_back(ads->OnBannerMinimized.Subscribe([note] { note("OnBannerMinimized"); }));
        subs.emplace_back(ads->OnAdsAvailableStatusChanged.Subscribe(
            [note] { note("OnAdsAvailableStatusChanged"); }));
        auto reward = [note](const char* name) {
            // The name is kept as a bare pointer, so callers must pass text that outlives the
            // subscription, as the string literals below do.
            return [note, name](AdsManager::LocationList l, const std::string& id) {
                note(fmt::format("{0} {1} {2}", name, Name(l), id));
            };
        };
        subs.emplace_back(ads->OnAdsRewardRequest.Subscribe(reward("OnAdsRewardRequest")));
        subs.emplace_back(ads->OnAdsRewardReceived.Subscribe(reward("OnAdsRewardReceived")));
        subs.emplace_back(ads->OnAdsRewardNotReceived.Subscribe(reward("OnAdsRewardNotReceived")));
        subs.emplace_back(ads->OnMoreFreeGamesStatusChanged.Subscribe(
            [note](DizedavedaVEV::MoreFreeGamesStatus s) {
                note("OnMoreFreeGamesStatusChanged " + Name(s));
            }));
        auto display = [note](const char* name) {
            return [note, name](const std::string& location, DizedavedaVEV::AdType type) {
                note(fmt::format("{0} {1} {2}", name, location, Name(type)));
            };
        };
        subs.emplace_back(ads->OnAdsWillDisplay.Subscribe(display("OnAdsWillDisplay")));
        subs.emplace_back(ads->OnAdsWillNotDisplay.Subscribe(display("OnAdsWillNotDisplay")));
        subs.emplace_back(ads->OnAdsClosedDisplay.Subscribe(display("OnAdsClosedDisplay")));
    }

    /// The events recorded so far, then forgets them.
    Strings Take() {
        Strings taken = std::move(events);
        // A moved-from vector has no promised content, so it is cleared before new events are
        // added.
        events.clear();
        return taken;
    }

    /// The connection check's answer (it answers synchronously).
    bool Connected(AdsManager::LocationList location) {
        int answers = 0;
        bool answer = false;
        // The callback writes to locals by reference, so the check must answer before this
        // function returns.
        ads->CheckInternetConnection(location, [&](bool has) {
            ++answers;
            answer = has;
        });
        EXPECT_EQ(answers, 1) << "the check answers exactly once, at once";
        return answer;
    }

    /// Runs frames until `done` holds (true), or until the library stays silent for `quiet`
    /// (false). The library answers from its own thread: between frames this waits for its
    /// next callback rather than spinning.
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds quiet = std::chrono::seconds(10)) {
        for (;;) {
            host.RunFrame();
            if (done()) return true;
            // The limit applies to one wait, not to the whole call: after a callback the next wait
            // may again last the full time. The condition is tested after a frame, so at least one
            // frame runs even when it already holds.
            if (!DizedavedaVEV::Dispatcher::WaitForAction(quiet)) return false;
        }
    }
    bool Saw(const std::string& event) const {
        for (const std::string& e : events)
            if (e == event) return true;
        return false;
    }
    std::size_t CountOf(const std::string& prefix) const {
        std::size_t n = 0;
        // rfind from position 0 can match only at the start, so "OnAdsReward" counts requests,
        // received and not received rewards alike, while Saw needs the whole text.
        for (const std::string& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::shared_ptr<engine::MemorySink> logLines = std::make_shared<engine::MemorySink>();
    // Order matters among these members: logSink is built from logLines and platformView from
    // platform, so each must follow its source.
    engine::ScopedLogSink logSink{logLines};
    engine::Host host;
    engine::FakePlatform platform;
    engine::Platform platformView = platform.View();
    AdsManager* ads = nullptr;
    Strings events;
    std::vector<engine::ScopedSubscription> subs;
};

}  // namespace hexfall::test
