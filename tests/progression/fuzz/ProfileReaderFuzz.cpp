// libFuzzer target for the save-file reader. Any input must either be rejected with the codec's
// own errors or decode to a graph that the writer encodes stably: encoding, decoding that and
// encoding again yields the same bytes, and a decoded profile survives its own round trip.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "progression/ProfileSerializer.h"
#include "progression/nrbf/FormatError.h"
#include "progression/nrbf/Reader.h"
#include "progression/nrbf/Writer.h"

using namespace hexfall;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    nrbf::Graph graph;
    try {
        graph = nrbf::Reader().Read(bytes);
    } catch (const nrbf::FormatError&) {
        return 0;
    }

    const ProfileSerializer serializer;
    try {
        const ProfileData profile = serializer.FromGraph(graph);
        if (serializer.Deserialize(serializer.Serialize(profile)) != profile) __builtin_trap();
    } catch (const nrbf::FormatError&) {
    } catch (const NotAProfileError&) {
    }

    std::vector<std::uint8_t> once;
    try {
        once = nrbf::Writer().Write(graph);
    } catch (const nrbf::FormatError&) {
        return 0;  // e.g. a value type that contains itself cannot be written inline
    }
    // What the writer produced must read back, so this may not throw.
    const nrbf::Graph again = nrbf::Reader().Read(once);
    if (nrbf::Writer().Write(again) != once) __builtin_trap();
    return 0;
}
