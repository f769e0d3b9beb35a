// libFuzzer target for the replay reader. Any input, read as a whole file and as a body alone
// (a mutated body never matches its checksum, so the whole-file path alone would stop there),
// must either be refused with a reason or decode to a replay that the writer encodes stably:
// what it writes reads back, and writing that again gives the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/replay/ReplayFile.h"

using namespace hexfall;

namespace {

void CheckStable(const std::optional<Replay>& replay, const std::string& error) {
    if (!replay) {
        if (error.empty()) __builtin_trap();
        return;
    }
    const std::string once = replay->Encode();
    std::string again;
    const std::optional<Replay> back = Replay::Decode(once, again);
    if (!back || back->Encode() != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    CheckStable(Replay::Decode(bytes, error), error);
    error.clear();
    CheckStable(Replay::DecodeBody(bytes, error), error);
    return 0;
}
