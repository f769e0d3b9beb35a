/*
 * Keeps the waiting replays in memory and rewrites the whole file after each change to the list.
 * The constructor fills the list through Decode; Add and DropFirst change it and end in Save,
 * which encodes it anew. Encode and Decode must mirror each other: magic, version, count, then a
 * length and bytes for each board and replay, and last the digest. The list runs from the oldest
 * entry to the newest, and that order decides what is dropped when room is short.
 */
#include "app/online/SubmissionQueue.h"

#include <sha2.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/GuardedFile.h"

namespace hexfall {

namespace {
constexpr char MAGIC[4] = {'H', 'X', 'S', 'Q'};
constexpr std::uint32_t VERSION = 1;
constexpr std::size_t DIGEST = SHA256_DIGEST_LENGTH;
constexpr std::size_t MAX_BOARD = 64;

std::array<std::uint8_t, DIGEST> Sha256(std::string_view bytes) {
    std::array<std::uint8_t, DIGEST> digest{};
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

// Puts the lowest byte first whatever the machine's own byte order: 258 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

struct Reader {
    std::string_view in;
    std::size_t at = 0;
    bool U32(std::uint32_t& v) {
        // `at` never passes the end, so the subtraction cannot wrap; a short read leaves `at`
        // where it was.
        if (in.size() - at < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool Text(std::size_t max, std::string& out) {
        std::uint32_t n = 0;
        // The length comes from the file, so it is held against both the limit and the bytes left
        // before a string of that size is made.
        if (!U32(n) || n > max || in.size() - at < n) return false;
        out.assign(in.substr(at, n));
        at += n;
        return true;
    }
};
}  // namespace

std::string SubmissionQueue::Encode(const std::vector<Submission>& entries) {
    std::string out(MAGIC, sizeof MAGIC);
    PutU32(out, VERSION);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Submission& s : entries) {
        PutU32(out, static_cast<std::uint32_t>(s.board.size()));
        out += s.board;
        PutU32(out, static_cast<std::uint32_t>(s.replay.size()));
        out += s.replay;
    }
    const auto digest = Sha256(out);
    out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return out;
}

bool SubmissionQueue::Decode(const std::string& bytes, std::vector<Submission>& out,
                             std::string& error) {
    // An empty queue is the smallest file: 4 + 8 + 32 = 44 bytes. Past this check the version is
    // sure to be there, so its read below goes unchecked.
    if (bytes.size() < sizeof MAGIC + 8 + DIGEST ||
        std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "it is not a queue of submissions";
        return false;
    }
    const std::string_view body(bytes.data(), bytes.size() - DIGEST);
    if (Sha256(body) != [&] {
            std::array<std::uint8_t, DIGEST> kept{};
            std::memcpy(kept.data(), bytes.data() + body.size(), DIGEST);
            return kept;
        }()) {
        error = "its checksum does not match its content";
        return false;
    }
    Reader r{body, sizeof MAGIC};
    std::uint32_t version = 0, count = 0;
    r.U32(version);
    if (version != VERSION) {
        error = "its version " + std::to_string(version) + " is not " + std::to_string(VERSION);
        return false;
    }
    // Must come before the vector is sized, or a false count would decide how much memory is
    // taken.
    if (!r.U32(count) || count > MAX_ENTRIES) {
        error = "it holds too many entries";
        return false;
    }
    std::vector<Submission> entries(count);
    for (Submission& s : entries)
        if (!r.Text(MAX_BOARD, s.board) || !r.Text(MAX_BYTES, s.replay) || s.board.empty()) {
            error = "an entry is cut off";
            return false;
        }
    if (r.at != body.size()) {
        error = "it goes on past its last entry";
        return false;
    }
    // `out` is written only here, so after a failed decode the constructor's list is still empty.
    out = std::move(entries);
    return true;
}

SubmissionQueue::SubmissionQueue(engine::FileSystem& files, engine::DataFolder& folder)
    : file(std::make_unique<engine::GuardedFile>(files, folder, FILE_NAME, "submissions",
                                                 MAX_BYTES + 4096, false)) {
    file->DiscardInterruptedWrite();
    if (!files.Exists(file->Path())) return;
    engine::BoundedRead read = file->Read();
    std::string why = read ? std::string() : read.error;
    if (read && Decode(read.bytes, entries, why)) return;
    engine::Log::Warning("submissions: {0}: {1}; set aside, the queue starts empty",
                         file->Path().string(), why);
    file->KeepAside(file->Path());
}

// Defined here because the header only declares GuardedFile, and unique_ptr needs the whole type
// to delete it.
SubmissionQueue::~SubmissionQueue() = default;

void SubmissionQueue::Add(Submission s) {
    // Done before the sizes are added up, so a replay about to be replaced does not push out
    // another board's.
    std::erase_if(entries, [&](const Submission& e) { return e.board == s.board; });
    std::size_t bytes = s.replay.size();
    for (const Submission& e : entries) bytes += e.replay.size();
    // With 8 other boards waiting, the front one goes and the new one makes 8 again. By size, 60
    // MiB waiting and 10 MiB new is over 64, so the oldest go until the sum fits or the list is
    // empty.
    while (!entries.empty() && (entries.size() >= MAX_ENTRIES || bytes > MAX_BYTES)) {
        engine::Log::Warning("submissions: the queue is full; the waiting {0} score is dropped",
                             entries.front().board);
        bytes -= entries.front().replay.size();
        entries.erase(entries.begin());
    }
    entries.push_back(std::move(s));
    Save();
}

void SubmissionQueue::DropFirst() {
    if (entries.empty()) return;
    entries.erase(entries.begin());
    Save();
}

void SubmissionQueue::Save() {
    // A failed write is only logged: the entries stay in memory, and the next change tries the
    // whole queue again.
    if (engine::Status saved = file->Save(Encode(entries)); !saved)
        engine::Log::Warning("submissions: cannot write {0}: {1}", file->Path().string(),
                             saved.Error());
}

}  // namespace hexfall
