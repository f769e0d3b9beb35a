#include "tests/engine/render/RenderDemo.h"

#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "engine/render/ImageFile.h"

namespace engine {
namespace {

// Writes the demo scene to a PNG (HEXFALL_DEMO_PNG names the file to keep it) and checks that
// the picture shows a scene rather than an empty clear colour.
TEST(RenderDemo, WritesAPictureOfTheScene) {
    const char* keep = std::getenv("HEXFALL_DEMO_PNG");
    std::string path = keep ? keep
                            : (std::filesystem::temp_directory_path() /
                               ("hexfall_demo_" + std::to_string(::getpid()) + ".png"))
                                  .string();
    std::string error;
    ASSERT_TRUE(RenderDemoToPng(path, 540, 960, 24, &error)) << error;
    std::optional<Image> image = LoadImageFile(path, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 540);
    EXPECT_EQ(image->Height(), 960);
    // Many distinct colours: bubbles, text, gradients and effects were all drawn.
    std::set<std::uint32_t> colours;
    for (const Rgba8& p : image->Pixels())
        colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
    EXPECT_GT(colours.size(), 2000u);
    if (!keep) std::filesystem::remove(path);
}

}  // namespace
}  // namespace engine
