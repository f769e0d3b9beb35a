// Memory a load may take, whatever the file: every allocation of this program is counted, and
// loading crafted files just under the size limit (each aimed at one way the format lets few
// bytes stand for much memory) must peak under 64 MB above what was in use before.

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/MemoryFileSystem.h"
#include "progression/ProfileStore.h"
#include "tests/progression/ProfileSamples.h"

namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Counted(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const std::size_t live = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes.load();
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Uncounted(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return Counted(size);
}
void* operator new[](std::size_t size) {
    return Counted(size);
}
void operator delete(void* p) noexcept {
    Uncounted(p);
}
void operator delete[](void* p) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Uncounted(p);
}

using namespace hexfall;

namespace {

constexpr std::size_t LIMIT = ProfileStore::MAX_FILE_BYTES;
constexpr std::size_t MAX_PEAK = std::size_t{64} << 20;

/// Builds messages byte by byte.
class Message {
public:
    Message() { U8(0).I32(1).I32(-1).I32(1).I32(0); }  // header, root object 1

    Message& U8(std::uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Message& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Message& Str(const std::string& s) {
        std::size_t n = s.size();
        do {
            U8(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        bytes += s;
        return *this;
    }
    /// A system class with `count` members named by `name(i)`, each of `type` (with its
    /// primitive type when it is a primitive), and no values yet.
    template <class NameOf>
    Message& Class(std::int32_t id, const std::string& className, int count, NameOf name,
                   std::uint8_t type, std::uint8_t primitive = 0) {
        U8(4).I32(id).Str(className).I32(count);
        for (int i = 0; i < count; ++i) Str(name(i));
        for (int i = 0; i < count; ++i) U8(type);
        if (type == 0)
            for (int i = 0; i < count; ++i) U8(primitive);
        return *this;
    }
    std::size_t Room() const { return bytes.size() + 64 < LIMIT ? LIMIT - 64 - bytes.size() : 0; }
    std::string Done() { return U8(11).bytes; }

    std::string bytes;
};

std::string Empty(int) {
    return {};
}

struct Crafted {
    const char* name;
    std::string (*make)();
    bool loads = false;  ///< a real profile, which must load as well
};

std::vector<Crafted> CraftedFiles() {
    return {
        // One class with a long name, then as many tiny records of it as fit.
        {"LongClassNameManyRecords",
         [] {
             Message m;
             m.Class(1, std::string(200000, 'C'), 0, Empty, 0);
             for (std::int32_t id = 2; m.Room() >= 9; ++id) m.U8(1).I32(id).I32(1);
             return m.Done();
         }},
        // Long member names, records of one-byte values.
        {"LongMemberNamesManyRecords",
         [] {
             Message m;
             m.Class(
                 1, "C", 200, [](int i) { return std::string(1000, 'a') + std::to_string(i); }, 0,
                 1);
             m.bytes.append(200, '\1');
             for (std::int32_t id = 2; m.Room() >= 209; ++id) {
                 m.U8(1).I32(id).I32(1);
                 m.bytes.append(200, '\1');
             }
             return m.Done();
         }},
        // As many members as fit, each declared with the least bytes.
        {"ManyDeclaredMembers",
         [] {
             Message m;
             constexpr int COUNT = 60000;  // just under the reader's limit
             m.Class(
                 1, "C", COUNT, [](int i) { return fmt::format("{:013}", i); }, 1);
             m.bytes.append(COUNT, '\x0a');
             return m.Done();
         }},
        // Many tiny strings.
        {"ManyObjects",
         [] {
             Message m;
             for (std::int32_t id = 1; m.Room() >= 6; ++id) m.U8(6).I32(id).U8(0);
             return m.Done();
         }},
        // Arrays made of runs of nulls: a few bytes stand for many elements.
        {"RunsOfNulls",
         [] {
             Message m;
             for (std::int32_t id = 1; m.Room() >= 14; ++id)
                 m.U8(16).I32(id).I32(0x10000).U8(14).I32(0x10000);
             return m.Done();
         }},
        // One-byte array elements.
        {"BooleanArrays",
         [] {
             Message m;
             for (std::int32_t id = 1; m.Room() >= 10 + 4096; ++id) {
                 m.U8(15).I32(id).I32(4096).U8(1);
                 m.bytes.append(4096, '\1');
             }
             return m.Done();
         }},
        // Records of one member each holding a reference, resolved after the end.
        {"ManyReferences",
         [] {
             Message m;
             m.Class(1, "C", 1, Empty, 2).U8(10);
             for (std::int32_t id = 2; m.Room() >= 14; ++id) m.U8(1).I32(id).I32(1).U8(9).I32(1);
             return m.Done();
         }},
        // A real profile padded to the limit with as many skins and achievements as fit.
        {"LargestRealProfile",
         [] {
             std::vector<std::uint8_t> bytes;
             int n = 1000;
             for (;;) {
                 bytes = ProfileSerializer().Serialize(FullProfile(n, n));
                 if (bytes.size() > LIMIT) break;
                 n *= 2;
             }
             int low = n / 2, high = n;
             while (high - low > 1) {
                 const int mid = (low + high) / 2;
                 (ProfileSerializer().Serialize(FullProfile(mid, mid)).size() > LIMIT ? high
                                                                                      : low) = mid;
             }
             bytes = ProfileSerializer().Serialize(FullProfile(low, low));
             return std::string(bytes.begin(), bytes.end());
         },
         true},
    };
}

class LoadMemory : public ::testing::TestWithParam<Crafted> {};

TEST_P(LoadMemory, StaysUnderTheBound) {
    const std::string file = GetParam().make();
    ASSERT_LE(file.size(), LIMIT);
    ASSERT_GT(file.size(), LIMIT * 9 / 10);

    engine::MemoryFileSystem files;
    engine::DataFolder folder(files, "/data");
    files.SetFile("/data/data.bin", file);
    ProfileStore store(files, folder);
    auto sink = std::make_shared<engine::MemorySink>();
    engine::ScopedLogSink scoped(sink);

    const std::size_t before = liveBytes.load();
    peakBytes = before;
    const ProfileStore::LoadOutcome outcome = store.Load().outcome;
    const std::size_t peak = peakBytes.load() - before;
    RecordProperty("peak_bytes", std::to_string(peak));
    std::printf("%s: %.1f MB\n", GetParam().name, static_cast<double>(peak) / (1 << 20));
    EXPECT_LT(peak, MAX_PEAK);
    EXPECT_EQ(outcome, GetParam().loads ? ProfileStore::LoadOutcome::LOADED
                                        : ProfileStore::LoadOutcome::FAILED);
}

INSTANTIATE_TEST_SUITE_P(Files, LoadMemory, ::testing::ValuesIn(CraftedFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
