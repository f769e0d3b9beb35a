#pragma once
// Opens a web page or a store page outside the game (rate button, legal pages). An address is
// only ever passed on after CheckAddress accepted it.

#include <string_view>

#include "engine/platform/Result.h"

namespace engine {

enum class UrlOpenOutcome {
    Opened,    ///< handed to the desktop's opener
    Logged,    ///< no desktop to open it on: the address went to the log
    Rejected,  ///< not an address we open; logged as a warning
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual UrlOpenOutcome Open(std::string_view address) = 0;

    /// Accepts "http://" and "https://" addresses with a host, and "market://" addresses with
    /// something after the scheme (schemes in any case), at most 2048 bytes, made only of the
    /// characters an address may hold unescaped (RFC 3986) and well-formed "%" escapes: no
    /// spaces, control or non-ASCII bytes, quotes or angle brackets.
    static Status CheckAddress(std::string_view address);
};

}  // namespace engine
