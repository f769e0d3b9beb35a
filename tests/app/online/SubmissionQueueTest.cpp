/*
 * Checks that the queue of score submissions outlives the object that holds it. The tests put a
 * SubmissionQueue over an in-memory file system, change it, and build another over the same files
 * to see what was stored. Damaged files are planted before the queue is built, because its
 * constructor is what reads them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/online/SubmissionQueue.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"

namespace hexfall {
namespace {

constexpr const char* ROOT = "/data";

std::vector<std::string> Boards(const SubmissionQueue& q) {
    std::vector<std::string> out;
    for (const Submission& s : q.Entries()) out.push_back(s.board);
    return out;
}

TEST(SubmissionQueueTest, KeptAcrossStartsOneEntryABoardTheOldestGoingWhenFull) {
    engine::MemoryFileSystem files;
    engine::DataFolder folder(files, ROOT);
    {
        // The inner scope ends this queue before the next one is built, as a restart of the game
        // would.
        SubmissionQueue q(files, folder);
        q.Add({"best", "first best"});
        q.Add({"daily/2027-01-04", "daily"});
        q.Add({"best", "higher best"});
    }
    SubmissionQueue q(files, folder);
    // The second "best" replaced the first and took its place at the end, so the daily entry is
    // now the oldest.
    EXPECT_EQ(Boards(q), (std::vector<std::string>{"daily/2027-01-04", "best"}));
    EXPECT_EQ(q.Entries()[1].replay, "higher best");

    q.DropFirst();
    // A new queue is read while `q` is still alive: DropFirst must have stored the change at once.
    EXPECT_EQ(Boards(SubmissionQueue(files, folder)), std::vector<std::string>{"best"});

    // With "best" still queued, this adds one entry more than fits. The name has room for a single
    // digit of the day, so the loop suits a MAX_ENTRIES of up to 9.
    for (int day = 1; day <= int(SubmissionQueue::MAX_ENTRIES); ++day)
        q.Add({"daily/2027-01-0" + std::to_string(day), "d"});
    EXPECT_EQ(q.Entries().size(), SubmissionQueue::MAX_ENTRIES);
    EXPECT_EQ(q.Entries().front().board, "daily/2027-01-01") << "the oldest, best, went";
}

TEST(SubmissionQueueTest, ADamagedFileIsSetAsideAndTheQueueStartsEmpty) {
    const std::string good = SubmissionQueue::Encode({{"best", "replay bytes"}});
    std::string flipped = good;
    flipped[14] ^= 1;
    std::string otherVersion = good;
    // A changed version byte is reported as a bad checksum, which shows that the checksum is
    // tested before the version.
    otherVersion[4] = 2;
    struct Case {
        const char* label;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"flipped", flipped, "checksum does not match"},
        {"cut", good.substr(0, good.size() - 1), "checksum does not match"},
        {"other version", otherVersion, "checksum does not match"},
        {"not a queue", "hello", "not a queue of submissions"},
        {"empty", "", "not a queue of submissions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::MemoryFileSystem files;
        engine::DataFolder folder(files, ROOT);
        ASSERT_TRUE(files.CreateFolders(ROOT));
        const std::string path = std::string(ROOT) + "/" + SubmissionQueue::FILE_NAME;
        files.SetFile(path, c.bytes);
        auto sink = std::make_shared<engine::MemorySink>();
        // Attached before the queue is built, or the warning from its constructor would be missed.
        engine::ScopedLogSink attached(sink);

        SubmissionQueue q(files, folder);

        EXPECT_TRUE(q.Empty());
        EXPECT_TRUE(sink->Contains(engine::LogSeverity::Warning, c.reason));
        // The damaged bytes are kept unchanged beside the queue's file, under the first free
        // number.
        EXPECT_EQ(files.ReadBounded(path + ".corrupt-1", 1000).bytes, c.bytes);
        q.Add({"best", "new"});
        EXPECT_EQ(SubmissionQueue(files, folder).Entries().size(), 1u);
    }
}

}  // namespace
}  // namespace hexfall
