#pragma once
// The languages the player's system prefers, most wanted first ("fr", "de-CH"); in the browser,
// the page's languages. Empty when the system says nothing.

#include <string>
#include <vector>

namespace engine {

std::vector<std::string> SystemLanguages();

}  // namespace engine
