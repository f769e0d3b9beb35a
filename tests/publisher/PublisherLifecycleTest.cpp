// Life of the library in a host process: initialisation answers, the platform-support step,
// readiness failures, the worker thread's start and end, and the exported symbol set.
#include "tests/publisher/PublisherFixture.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

namespace publisher_test {
namespace {

// Threads of this process named like the library's worker.
int WorkerCount() {
    // Linux lists each thread of the process as a directory under this path, named by its thread
    // id.
    DIR* tasks = opendir("/proc/self/task");
    // With -1, a /proc that cannot be read matches no expected count, so WorkersBecome times out
    // instead of passing.
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        // A thread may end between the listing and this open. The getline below then fails and the
        // thread is simply not counted.
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "publisher") ++count;
    }
    closedir(tasks);
    return count;
}

// A joined thread leaves /proc a moment after the join returns, so the count is polled.
bool WorkersBecome(int expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The count is compared before the clock, so a count that already matches returns at once.
    while (WorkerCount() != expected) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using LifecycleTest = PublisherFixture;

TEST_F(LifecycleTest, PlatformSupportSucceedsWithoutAnActivityUnlessConfiguredToFail) {
    EXPECT_EQ(library->DizedavedaVEV_OstraSupport_Init(nullptr), 1);
    // The second support call must already see the new value, although no Ostra_Init runs between
    // the two.
    SetOption("SUPPORT_INIT", "false");
    EXPECT_EQ(library->DizedavedaVEV_OstraSupport_Init(nullptr), 0);
}

TEST_F(LifecycleTest, RefusedInitStartsNothingAndALaterInitStartsCleanly) {
    // A worker left over from an earlier test would be counted below, so the test starts from a
    // settled zero.
    ASSERT_TRUE(WorkersBecome(0));
    SetOption("INIT_ACCEPTS", "0");
    EXPECT_EQ(Init(), 0);
    EXPECT_EQ(WorkerCount(), 0);
    // No session exists here. A request kept and replayed once a session starts could surface in
    // the Settle at the end.
    library->DizedavedaVEV_Ostra_ShowInterstitial("continue_interstitial");

    SetOption("INIT_ACCEPTS", "1");
    // INIT_ACCEPTS is 1 again by now, so these two refusals can only come from the arguments.
    EXPECT_EQ(library->DizedavedaVEV_Ostra_Init("", "1.0.0", 0, 0), 0) << "empty game key";
    EXPECT_EQ(library->DizedavedaVEV_Ostra_Init("1234:56789", nullptr, 0, 0), 0) << "no version";
    // A fatal failure inside a helper ends only that helper. The wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_EQ(Settle(), std::vector<Callback>{}) << "nothing from before the session";
}

TEST_F(LifecycleTest, FailedReadinessReportsAnErrorAndRefusesRequests) {
    SetOption("SDK_READY", "0");
    // Being accepted and being ready are separate answers: Init still returns 1, and the failure
    // arrives later as a callback.
    ASSERT_EQ(Init(), 1);
    // Waiting for the failure first fixes the order of the log before the two requests are made.
    ASSERT_TRUE(log.WaitForName("OnError"));
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    library->DizedavedaVEV_Ostra_ShowMoreFreeGames();
    const Callback notReady{"OnError", "SDK not ready", DizedavedaVEV_SDKErrorCode_SDK_NOT_READY,
                            0};
    // Three is the readiness failure plus one refusal for each of the two requests.
    ASSERT_TRUE(log.WaitForCount(3));
    EXPECT_EQ(log.Callbacks(), (std::vector<Callback>{{"OnError", "SDK initialisation failed",
                                                       DizedavedaVEV_SDKErrorCode_SDK_NOT_READY, 0},
                                                      notReady,
                                                      notReady}));
}

TEST_F(LifecycleTest, ConfiguredLibraryErrorFollowsReadiness) {
    SetOption("ERROR_CODE", "SDK_IS_CLOSED");
    SetOption("ERROR_MESSAGE", "maintenance");
    ASSERT_EQ(Init(), 1);
    // Waiting for three callbacks lets the error arrive, and the marker then brings in whatever
    // else was due, so a fourth callback would fail the comparison.
    EXPECT_EQ(SettleAfter(3),
              (std::vector<Callback>{
                  {"SDKReady", "", 0, 0},
                  {"MoreFreeGamesStatusChanged", "",
                   DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE_WITH_NEW_GAMES, 0},
                  {"OnError", "maintenance", DizedavedaVEV_SDKErrorCode_SDK_IS_CLOSED, 0}}));
}

TEST_F(LifecycleTest, WorkerRunsOnlyDuringASession) {
    ASSERT_TRUE(WorkersBecome(0));
    ASSERT_NO_FATAL_FAILURE(StartSession());
    EXPECT_EQ(WorkerCount(), 1);
    library->DizedavedaVEV_Ostra_Close();
    EXPECT_TRUE(WorkersBecome(0));
    // Requests after Close are ignored rather than answered by a thread that is gone.
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    EXPECT_EQ(WorkerCount(), 0);
    // StartSession cleared the log, so an empty log shows that neither Close nor the late request
    // reported anything.
    EXPECT_TRUE(log.Callbacks().empty());
}

TEST_F(LifecycleTest, UnloadingDuringASessionStopsTheWorker) {
    ASSERT_TRUE(WorkersBecome(0));
    // 600000 ms is ten minutes, so the ad is still running at Unload. A worker that slept through
    // it would outlast the ten seconds WorkersBecome allows.
    SetOption("REWARDED_DURATION_MS", "600000");
    ASSERT_NO_FATAL_FAILURE(StartSession());
    library->DizedavedaVEV_Ostra_ShowIncentivizedAd("continue_iv");
    ASSERT_TRUE(log.WaitForName("AdWillDisplay"));

    library->Unload();
    // RTLD_NOLOAD gives a handle only for a library that is already loaded, so null shows that the
    // unload really removed it.
    EXPECT_EQ(dlopen(HEXFALL_PUBLISHER_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the library stayed loaded";
    EXPECT_TRUE(WorkersBecome(0));
    // The entry pointers lead into unloaded code now, so the object is dropped here.
    library.reset();
}

TEST_F(LifecycleTest, CloseFromInsideACallbackEndsTheSessionWithoutDeadlock) {
    // The callback runs on the worker, which cannot join itself.
    auto close = library->DizedavedaVEV_Ostra_Close;
    // The hook fires for one readiness only: the second SDKReady expected below has no
    // ClosedInCallback after it.
    log.OnNextReady([close] {
        close();
        // Logged after close returns, so this entry proves that Close came back on the worker
        // thread.
        CallbackLog::Instance().Add({"ClosedInCallback", "", 0, 0});
    });
    ASSERT_EQ(Init(), 1);
    ASSERT_TRUE(log.WaitForName("ClosedInCallback"));
    // Init waits for the old worker to end, so anything it still delivered is logged by then.
    ASSERT_EQ(Init(), 1);
    // Two callbacks come from the closed session and two from the new one.
    ASSERT_TRUE(log.WaitForCount(4));
    // The feed status due right after the first readiness belonged to the closed session.
    EXPECT_EQ(Settle(), (std::vector<Callback>{
                            {"SDKReady", "", 0, 0},
                            {"ClosedInCallback", "", 0, 0},
                            {"SDKReady", "", 0, 0},
                            {"MoreFreeGamesStatusChanged", "",
                             DizedavedaVEV_MoreFreeGamesStatus_AVAILABLE_WITH_NEW_GAMES, 0}}));
}

// Names of the defined, exported symbols of an ELF shared object.
std::set<std::string> ExportedSymbols(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened gives an empty image and so an empty set.
    const std::string image((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (image.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    // An image that is no 64-bit ELF file, or whose section table runs past its end, yields no
    // names and so cannot equal the expected set.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_shoff + std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr) > image.size()) {
        return names;
    }
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff,
                sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections) {
        // For a dynamic symbol table, sh_link is the index of the section that holds its names.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        for (std::uint64_t offset = section.sh_offset;
             offset + sizeof(Elf64_Sym) <= section.sh_offset + section.sh_size;
             offset += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            // Copying avoids reading a struct through a pointer that may not be aligned for it.
            std::memcpy(&symbol, image.data() + offset, sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are imports and local ones are invisible outside. Weak and unique
            // ones do count, since they are exported just as global ones are.
            if (symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 ||
                (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)) {
                continue;
            }
            if (strings.sh_offset + symbol.st_name >= image.size()) continue;
            // The name runs to its terminating zero. The string's own terminator ends it at the
            // latest.
            names.insert(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    return names;
}

TEST(PublisherExportsTest, ExportsExactlyTheEntryPointsOfTheHeader) {
// Each entry of the header's list becomes its name as a string literal, so the expectation follows
// the header.
#define HEXFALL_ENTRY_NAME(name) #name,
    const std::set<std::string> expected{DIZEDAVEDAVEV_ENTRY_POINTS(HEXFALL_ENTRY_NAME)};
#undef HEXFALL_ENTRY_NAME
    // The fixed count catches an entry that disappears from the header and the library together,
    // which the set comparison alone would miss.
    EXPECT_EQ(expected.size(), 27u);
    // Comparing whole sets fails on a missing entry point and equally on an extra symbol that
    // leaks out.
    EXPECT_EQ(ExportedSymbols(HEXFALL_PUBLISHER_LIBRARY), expected);
}

}  // namespace
}  // namespace publisher_test
