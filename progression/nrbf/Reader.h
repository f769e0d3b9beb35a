#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "progression/nrbf/Graph.h"

namespace nrbf {

/// Bounds on what one message may make the reader allocate or nest; input beyond them is
/// rejected as malformed. Lengths are also checked against the bytes left before anything is
/// allocated. Together they cap the reader's work and memory whatever the input: a real
/// profile stays orders of magnitude below each.
struct ReadLimits {
    std::size_t maxElements = std::size_t{1} << 19;      ///< array elements in the whole message
    std::size_t maxMemberValues = std::size_t{1} << 18;  ///< member values of all records
    std::size_t maxObjects = std::size_t{1} << 17;       ///< records, arrays and strings
    std::size_t maxClassMembers = std::size_t{1} << 16;  ///< members declared by all classes
    int maxDepth = 64;                                   ///< records nested inline in records
};

/// Decodes one MS-NRBF message (header, records, end record) into a Graph with every reference
/// resolved. Bytes after the end record are ignored. Any malformed or truncated input raises
/// FormatError; nothing else is thrown for bad input.
class Reader {
public:
    explicit Reader(ReadLimits limits = {}) : limits(limits) {}

    /// The root of the returned graph is the object the header names.
    Graph Read(std::span<const std::uint8_t> bytes);

    /// Offset just past the end record of the last successful Read.
    std::size_t BytesRead() const { return bytesRead; }

private:
    ReadLimits limits;
    std::size_t bytesRead = 0;
};

}  // namespace nrbf
