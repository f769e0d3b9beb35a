// The field's components that cannot work without a collaborator check it once, at their first
// frame: a scene wired without it says which link is missing and the component stays off,
// instead of running with the link guarded at every use.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/BurstShake.h"
#include "gameplay/CatchPopup.h"
#include "gameplay/DailyChallenge.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/NearGameOverArea.h"
#include "gameplay/PayoffSounds.h"

namespace hexfall {
namespace {

/// The session and the launcher the wired component may be given.
struct Links {
    // All three stay null until the test body fills them, and they point at components the scene
    // owns, so they are valid only while the host lives.
    GameManager* gm = nullptr;
    Launcher* launcher = nullptr;
    BubbleGrid* grid = nullptr;
};

// One case of the suite: a way to wire a component with one link left out, and the error that must
// follow.
struct MissingLink {
    // Becomes the last part of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    /// Adds the component to `object` with every link of `links` it is given; returns it.
    std::function<engine::Component&(engine::GameObject& object, const Links& links)> add;
    // Quotes the object name "Wired", which the test body chooses, so the two must change
    // together.
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MissingLink. Without it a failing case would be printed as the struct's raw bytes.
void PrintTo(const MissingLink& c, std::ostream* os) {
    *os << c.name;
}

class RequiredLinksTest : public ::testing::TestWithParam<MissingLink> {};

TEST_P(RequiredLinksTest, NamesTheMissingLinkAndStaysOff) {
    // The log and its sink are declared before the host, so they are destroyed after it and
    // outlive everything the scene does.
    auto log = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink sink(log);
    engine::Host host;
    engine::Component* wired = nullptr;
    host.GetScene().Build([&](engine::Scene& s) {
        // Scene objects with no links of their own, off: only what they are matters here.
        engine::GameObject& others = s.CreateObject("Others");
        // Switched off before the components go on, because this Launcher and BubbleGrid lack the
        // same links that the cases below report.
        others.SetActive(false);
        Links links;
        links.gm = &others.AddComponent<GameManager>();
        links.launcher = &others.AddComponent<Launcher>();
        links.grid = &others.AddComponent<BubbleGrid>();
        // The links are a local of this lambda, so `add` must use them during the call. Only the
        // component's address leaves the build, for the check after the frame.
        wired = &GetParam().add(s.CreateObject("Wired"), links);
    });
    // The links are checked at the first frame, so one frame is enough, and neither expectation is
    // meaningful before it.
    host.RunFrame();
    EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, GetParam().error));
    EXPECT_FALSE(wired->Enabled());
}

// For example, the first case runs as
// Field/RequiredLinksTest.NamesTheMissingLinkAndStaysOff/BoosterWithoutLauncher.
INSTANTIATE_TEST_SUITE_P(
    Field, RequiredLinksTest,
    ::testing::Values(
        MissingLink{"BoosterWithoutLauncher",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        // The lambdas spell out their return type, since a deduced one would
                        // return the component by value instead of by reference.
                        auto& booster = o.AddComponent<MultiplierBooster>();
                        booster.SetGameManager(l.gm);
                        return booster;
                    },
                    "MultiplierBooster on \"Wired\" has no Launcher: it stays off"},
        MissingLink{"BoosterWithoutSession",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        // The mirror of the case before: with both, each of the booster's two
                        // links is shown to be checked by itself.
                        auto& booster = o.AddComponent<MultiplierBooster>();
                        booster.SetLauncher(l.launcher);
                        return booster;
                    },
                    "MultiplierBooster on \"Wired\" has no GameManager: it stays off"},
        MissingLink{"GridWithoutSession",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        auto& grid = o.AddComponent<BubbleGrid>();
                        grid.SetLauncher(l.launcher);
                        return grid;
                    },
                    "BubbleGrid on \"Wired\" has no GameManager: it stays off"},
        MissingLink{"LauncherWithoutField",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        // The sound and shaker links are unset too. The test asks only that the
                        // BubbleGrid error is among those logged.
                        auto& launcher = o.AddComponent<Launcher>();
                        launcher.SetGameManager(l.gm);
                        return launcher;
                    },
                    "Launcher on \"Wired\" has no BubbleGrid: it stays off"},
        MissingLink{"DangerZoneWithoutField",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        auto& area = o.AddComponent<NearGameOverArea>();
                        area.SetGameManager(l.gm);
                        return area;
                    },
                    "NearGameOverArea on \"Wired\" has no BubbleGrid: it stays off"},
        MissingLink{"PayoffWithoutSounds",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        // Takes both links it can get from `links`, which leaves the SoundManager
                        // as the absent one.
                        auto& payoff = o.AddComponent<PayoffSounds>();
                        payoff.SetGameManager(l.gm);
                        payoff.SetBubbleGrid(l.grid);
                        return payoff;
                    },
                    "PayoffSounds on \"Wired\" has no SoundManager: it stays off"},
        MissingLink{"BurstShakeWithoutShaker",
                    [](engine::GameObject& o, const Links& l) -> engine::Component& {
                        // Links carries no shaker, so the session is all this case can hand over.
                        auto& shake = o.AddComponent<BurstShake>();
                        shake.SetGameManager(l.gm);
                        return shake;
                    },
                    "BurstShake on \"Wired\" has no CameraScreenShaker: it stays off"},
        MissingLink{"CatchPopupWithoutCollector",
                    [](engine::GameObject& o, const Links&) -> engine::Component& {
                        return o.AddComponent<CatchPopup>();
                    },
                    "CatchPopup on \"Wired\" has no BubblesCollector: it stays off"},
        MissingLink{"DailyWithoutSession",
                    [](engine::GameObject& o, const Links&) -> engine::Component& {
                        // The session exists in the links but is deliberately not taken, so the
                        // parameter has no name.
                        return o.AddComponent<DailyChallenge>();
                    },
                    "DailyChallenge on \"Wired\" has no GameManager: it stays off"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexfall
