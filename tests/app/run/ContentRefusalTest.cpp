// The run refuses to start on content with a value out of range, before it builds anything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/run/GameApp.h"
#include "tests/app/scenekit/BrokenAssets.h"

using namespace hexfall;
using hexfall::test::BrokenAssets;
using nlohmann::json;

namespace {

// Copies the fixture's field.json with one value changed. Every other key goes back as it was
// read, so a refusal points at the row count and not at a missing entry.
TEST_F(BrokenAssets, TheGameRefusesToStartWithAValueOutOfRange) {
    json field = json::parse(std::ifstream(root / "Tuning" / "field.json"));
    field["rows"] = 100000;
    Write("Tuning/field.json", field.dump());
    ::setenv("HEXFALL_ASSETS_DIR", root.c_str(), 1);
    Options options;
    options.headless = true;
    options.fast = true;
    options.frames = 1;
    options.dataDir = (temp.Path() / "data").string();
    // Set only by the builder passed to Run. A non-zero status alone could also come from a run
    // that failed after building.
    bool built = false;
    const int status = GameApp(options).Run([&](engine::Scene&, AppContext&) { built = true; });
    ::unsetenv("HEXFALL_ASSETS_DIR");
    EXPECT_NE(status, 0);
    EXPECT_FALSE(built);
    // The log has to name the field too, so a start that fails for some other reason does not
    // pass.
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "\"rows\" must be a whole number"));
    EXPECT_TRUE(sink->Contains(engine::LogSeverity::Error, "refusing to start"));
}

}  // namespace
