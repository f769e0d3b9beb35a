#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdio>
#include <string>

namespace publisher {

/// Appends one JSON object per line to a file: every call the library accepted and every
/// callback it delivered, so a test or a player can replay what the game was told. Not
/// synchronised; the owner serialises writes.
class CallRecorder {
public:
    CallRecorder() = default;
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;
    ~CallRecorder();

    /// Starts appending to path (empty = record nothing). False when the file cannot be opened.
    bool Open(const std::string& path);
    void Close();
    void Write(const nlohmann::json& entry);

private:
    std::FILE* file = nullptr;
};

}  // namespace publisher
