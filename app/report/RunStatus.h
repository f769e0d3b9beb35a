#pragma once
// The one-line state of a run after a number of frames: the wave, the volley and what is left on
// the field. A run that stops after --frames prints it, in the terminal and in the browser's page,
// so two runs of the same seed can be compared line for line.

#include <string>

namespace engine {
class Scene;
}

namespace hexfall {

std::string RunStatusLine(const engine::Scene& scene, long frames);

}  // namespace hexfall
