#pragma once
// A copy of the shipped assets in a throw-away folder, for tests that break one file of it,
// with the log caught.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "tests/engine/platform/TempFolder.h"

namespace hexfall::test {

inline const std::filesystem::path SHIPPED = std::filesystem::path(HEXFALL_SOURCE_DIR) / "assets";

/// A copy of the shipped assets that a test may break.
class BrokenAssets : public ::testing::Test {
protected:
    BrokenAssets() {
        std::filesystem::copy(SHIPPED, root, std::filesystem::copy_options::recursive);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::trunc) << text;
    }

    engine::test::TempFolder temp;
    std::filesystem::path root = temp.Path() / "assets";
    std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scoped{sink};
};

}  // namespace hexfall::test
