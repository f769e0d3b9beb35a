#pragma once
// The address of a leaderboard server as the game takes it, from its command line or its
// settings file: a scheme and a host, nothing that could point the requests elsewhere.

#include <string>

namespace engine {

/// Whether `url` is http(s)://host[:port] with nothing after it (but a final '/'): a host name,
/// an IPv4 or a bracketed IPv6 address, a port from 1 to 65535.
bool IsServerAddress(const std::string& url);

}  // namespace engine
