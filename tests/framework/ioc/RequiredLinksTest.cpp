// The once-at-start check of a component's collaborators: what it says and what it switches off.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "framework/ioc/RequiredLinks.h"

namespace {

// The type's name matters: it opens each expected message, as in "Wired on ...".
struct Wired : engine::Component {};

// One row: which of the two links is given, and the exact errors expected, in order. An empty list
// also stands for a complete component that stays enabled.
struct LinksCase {
    const char* name;
    bool first;
    bool second;
    std::vector<std::string> errors;
};

class RequiredLinksTest : public ::testing::TestWithParam<LinksCase> {};

TEST_P(RequiredLinksTest, NamesEachMissingLinkAndSwitchesTheComponentOff) {
    const LinksCase& c = GetParam();
    auto log = std::make_shared<engine::MemorySink>();
    // Has to be in place before RequireLinks runs, or its messages would not reach this log.
    engine::ScopedLogSink sink(log);
    engine::Host host;
    Wired& wired = host.GetScene().CreateObject("Launcher").AddComponent<Wired>();
    // Any non-null address counts as a given link, so one int stands in for both collaborators.
    int service = 0;
    const bool complete =
        Vellum::IOC::RequireLinks(wired, {{"GameManager", c.first ? &service : nullptr},
                                          {"BubbleGrid", c.second ? &service : nullptr}});

    EXPECT_EQ(complete, c.errors.empty());
    EXPECT_EQ(wired.Enabled(), c.errors.empty());
    std::vector<std::string> errors;
    // Lines of other severities are left out. The comparison below checks order and count as well
    // as text: with both links missing, GameManager must be reported first, then BubbleGrid, once
    // each.
    for (const engine::LogLine& line : log->Lines())
        if (line.severity == engine::LogSeverity::Error) errors.push_back(line.text);
    EXPECT_EQ(errors, c.errors);
}

// The lambda turns each row's name into the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RequiredLinksTest,
    ::testing::Values(LinksCase{"AllGiven", true, true, {}},
                      LinksCase{"OneMissing",
                                true,
                                false,
                                {"Wired on \"Launcher\" has no BubbleGrid: it stays off"}},
                      LinksCase{"BothMissing",
                                false,
                                false,
                                {"Wired on \"Launcher\" has no GameManager: it stays off",
                                 "Wired on \"Launcher\" has no BubbleGrid: it stays off"}}),
    [](const ::testing::TestParamInfo<LinksCase>& info) { return std::string(info.param.name); });

}  // namespace
