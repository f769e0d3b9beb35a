#pragma once
// What the game checks before it builds its scene: every tuning file against its ranges and
// every animation controller. A designer's mistake there would give a broken game, so the
// game refuses to start and says what is wrong instead.

#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace hexfall {

/// Every problem found, one sentence each naming the file and the key, each also logged as an
/// error; empty when all is well. A tuning file that is absent is not a problem (the code's
/// defaults apply).
std::vector<std::string> CheckContent(engine::Assets& assets);

}  // namespace hexfall
