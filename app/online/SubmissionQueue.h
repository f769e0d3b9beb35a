#pragma once
// The scores waiting for the leaderboard server, kept in the data folder so none is lost when
// the server cannot be reached or the game ends first. The file is versioned and carries a
// SHA-256 of its content; a damaged one is set aside (and logged) and the queue starts empty.
// Each board holds one waiting replay: a newer best replaces the waiting one, as only the
// highest can count.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class DataFolder;
class FileSystem;
class GuardedFile;
}  // namespace engine

namespace hexfall {

struct Submission {
    /// "best" or "daily/YYYY-MM-DD".
    std::string board;
    std::string replay;
};

class SubmissionQueue {
public:
    static constexpr const char* FILE_NAME = "submissions.queue";
    /// The oldest goes when a new one would pass this.
    static constexpr std::size_t MAX_ENTRIES = 8;
    static constexpr std::size_t MAX_BYTES = 64u << 20;

    /// Reads the kept queue. `files` and `folder` must outlive the queue.
    SubmissionQueue(engine::FileSystem& files, engine::DataFolder& folder);
    ~SubmissionQueue();

    const std::vector<Submission>& Entries() const { return entries; }
    bool Empty() const { return entries.empty(); }
    /// Queues `s` (in place of a waiting one for the same board) and saves.
    void Add(Submission s);
    /// Takes the first entry away and saves.
    void DropFirst();

    static std::string Encode(const std::vector<Submission>& entries);
    /// False (with `error`) when `bytes` is not a whole queue of this version.
    static bool Decode(const std::string& bytes, std::vector<Submission>& out, std::string& error);

private:
    void Save();

    std::unique_ptr<engine::GuardedFile> file;
    std::vector<Submission> entries;
};

}  // namespace hexfall
