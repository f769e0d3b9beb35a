/*
 * Holds the verbose switch in one atomic flag that Line tests before formatting, and sends each
 * line to stderr under a shared lock.
 */
#include "publisher/PublisherLog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace publisher {
namespace {

bool ReadVerbose() {
    const char* value = std::getenv("HEXFALL_PUBLISHER_VERBOSE");
    // Only the exact value "1" enables logging; an unset variable or "true" leaves it off.
    return value != nullptr && std::strcmp(value, "1") == 0;
}

std::atomic<bool>& VerboseFlag() {
    static std::atomic<bool> flag{ReadVerbose()};
    return flag;
}

// Lines from the caller's thread and the worker must not interleave mid-line.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

void PublisherLog::Refresh() {
    VerboseFlag().store(ReadVerbose());
}

bool PublisherLog::Enabled() {
    return VerboseFlag().load(std::memory_order_relaxed);
}

void PublisherLog::Write(std::string_view line) {
    // The line is built before the lock is taken, so threads wait only for the output itself.
    std::string text = "[publisher] ";
    text.append(line);
    text.push_back('\n');
    std::lock_guard lock(WriteMutex());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace publisher
