/*
 * Holds at most one file open in append mode and flushes each entry to it as its own line; with an
 * empty path or after a failed open, Write does nothing.
 */
#include "publisher/CallRecorder.h"

#include <nlohmann/json.hpp>

namespace publisher {

CallRecorder::~CallRecorder() {
    Close();
}

bool CallRecorder::Open(const std::string& path) {
    // Drops any earlier file first, or its handle would leak.
    Close();
    if (path.empty()) return true;
    file = std::fopen(path.c_str(), "a");
    return file != nullptr;
}

void CallRecorder::Close() {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

void CallRecorder::Write(const nlohmann::json& entry) {
    if (file == nullptr) return;
    // Invalid UTF-8 from a caller is replaced rather than thrown on.
    std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
}

}  // namespace publisher
