#pragma once
// A bound on how deeply JSON text nests, checked before it is parsed: a parsed value is copied
// and destroyed recursively, so text nested hundreds of thousands deep would exhaust the stack.
// Data files of the game nest a few levels.

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

constexpr int MAX_JSON_DEPTH = 64;

/// The offset of the first "[" or "{" that opens a level deeper than `maxDepth`, ignoring
/// brackets inside strings; nothing when the text stays within it.
std::optional<std::size_t> FindJsonTooDeep(std::string_view text, int maxDepth = MAX_JSON_DEPTH);

}  // namespace engine
