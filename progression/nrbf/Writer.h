#pragma once

#include <cstdint>
#include <vector>

#include "progression/nrbf/Graph.h"

namespace nrbf {

/// Encodes a Graph as one MS-NRBF message in the shapes .NET's own serializer produces: the
/// root first, every referenced object later at the top level in the order it was first
/// referenced, value-type objects inline with negative ids, strings inline at their first use,
/// class metadata written once and reused by ClassWithId, a BinaryLibrary record before the first
/// record that needs it. Ids come from one counter shared with libraries, starting at 1 for the
/// root. Raises FormatError when the graph cannot be encoded (a value that does not fit its
/// declared type, array lengths that do not match the elements, value types nested too deep).
class Writer {
public:
    std::vector<std::uint8_t> Write(const Graph& graph);
    /// Replaces the contents of `out`, reusing its storage.
    void Write(const Graph& graph, std::vector<std::uint8_t>& out);
};

}  // namespace nrbf
