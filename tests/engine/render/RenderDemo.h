#pragma once
// A small scene that shows what the renderer draws: a field of numbered bubbles, the launcher
// with its aiming dots and "ready" glow, balls in flight with trails, a burst, and a HUD drawn
// as an overlay. A test scene of the renderer: its picture is checked by the render tests and
// by eye.

#include <string>

namespace engine {

class Scene;

/// Adds the demo's objects to `scene`, which must already have a RenderSystem.
void BuildRenderDemo(Scene& scene);
/// Runs the demo headless for `frames` frames and writes the last one to `path` as a PNG.
bool RenderDemoToPng(const std::string& path, int width = 540, int height = 960, int frames = 24,
                     std::string* error = nullptr);

}  // namespace engine
