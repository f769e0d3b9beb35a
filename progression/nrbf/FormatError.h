#pragma once

#include <stdexcept>
#include <string>

namespace nrbf {

/// Raised by the reader and the writer when bytes or a graph do not follow the MS-NRBF format.
/// The message names what was wrong and, for input, the byte offset where it was found.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace nrbf
