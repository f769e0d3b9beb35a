#pragma once
// The version of the content a run loads: a fingerprint of every JSON file under the assets
// folder (tuning, themes, skins, achievements, animation controllers), so a replay can tell
// that it is played with other balance or content than it was recorded with.

#include <string>

namespace engine {
class Assets;
}

namespace hexfall {

/// Sixteen hexadecimal digits; the same files give the same text on every machine.
std::string ContentVersion(engine::Assets& assets);

}  // namespace hexfall
