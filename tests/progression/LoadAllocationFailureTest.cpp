// A failed allocation while the profile is loaded says nothing about the save: whichever
// allocation fails, from the first of the load to its last, the save and its previous copy must
// stay byte for byte as they were, and nothing may be saved over them that session. Every
// allocation of this program goes through a counter that can be told to fail the n-th
// (FailingAllocation.h), so the test is a program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalFileSystem.h"
#include "progression/ProfileStore.h"
#include "tests/FailingAllocation.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/progression/ProfileSamples.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::map<std::string, std::string> FolderContent(const fs::path& root) {
    std::map<std::string, std::string> content;
    for (const auto& entry : fs::directory_iterator(root)) {
        content[entry.path().filename().string()] = Slurp(entry.path());
    }
    return content;
}

struct Case {
    const char* name;
    bool withPrevious;
};

class LoadAllocationFailure : public ::testing::TestWithParam<Case> {};

TEST_P(LoadAllocationFailure, KeepsBothFilesWhicheverAllocationFails) {
    engine::test::TempFolder temp;
    const fs::path root = temp.Path() / "hexfall";
    fs::create_directories(root);
    const ProfileData saved = FullProfile(12, 9);
    {
        const auto bytes = ProfileSerializer().Serialize(saved);
        std::ofstream(root / ProfileStore::FILE_DATA, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    if (GetParam().withPrevious) {
        const auto bytes = ProfileSerializer().Serialize(FullProfile(3, 2));
        std::ofstream(root / "data.bin.prev", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const auto before = FolderContent(root);
    engine::LocalFileSystem files;
    engine::DataFolder folder(files, root);
    engine::ScopedLogSink quiet(std::make_shared<engine::MemorySink>());

    long failures = 0;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        ProfileStore::LoadResult result;
        test_allocation::FailAllocation(n);
        std::unique_ptr<ProfileStore> store = ProfileStore::Open(files, folder, result);
        if (!test_allocation::StopFailing()) {
            // Past the last allocation of the load: it reads the save as it is.
            ASSERT_TRUE(store);
            EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::LOADED);
            EXPECT_EQ(store->data, saved);
            break;
        }
        ++failures;
        EXPECT_EQ(result.outcome, ProfileStore::LoadOutcome::FAILED);
        EXPECT_FALSE(result.notice.empty()) << "the player is told";
        if (store) {
            EXPECT_TRUE(store->SavesBlocked());
            store->data = FullProfile(1, 1);
            EXPECT_FALSE(store->Save());
        }
        store.reset();
        ASSERT_EQ(FolderContent(root), before);
    }
    EXPECT_GT(failures, 10) << "the load allocates; a sweep that failed none tested nothing";
}

INSTANTIATE_TEST_SUITE_P(Saves, LoadAllocationFailure,
                         ::testing::Values(Case{"WithPreviousCopy", true},
                                           Case{"WithoutPreviousCopy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
