// A run copies its data files into the recording before it starts; a failed allocation there
// must stop the recording, never the game. Every allocation of the copy fails in turn, so the
// test is a program of its own (FailingAllocation.h).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/replay/ReplayRecorder.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "tests/FailingAllocation.h"

namespace hexfall {
namespace {

TEST(SnapshotAllocationFailure, StopsTheRecordingWhicheverAllocationFails) {
    engine::MemoryFileSystem files;
    engine::DataFolder folder(files, "/data");
    files.SetFile("/data/data.bin", std::string(5000, 'p'));
    files.SetFile("/data/data.bin.prev", std::string(4000, 'q'));
    files.SetFile("/data/game_services.json", std::string(300, 'g'));
    engine::ScopedLogSink quiet(std::make_shared<engine::MemorySink>());

    long failures = 0;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        test_allocation::FailAllocation(n);
        std::optional<std::vector<ReplayDataFile>> copied;
        EXPECT_NO_THROW(copied = ReplayRecorder::SnapshotDataFiles(files, folder));
        const bool failed = test_allocation::StopFailing();
        if (!failed) {
            ASSERT_TRUE(copied);
            EXPECT_EQ(copied->size(), 3u);
            break;
        }
        ++failures;
        EXPECT_FALSE(copied) << "a half copy is never recorded";
    }
    EXPECT_GT(failures, 3);
}

}  // namespace
}  // namespace hexfall
