// The numbers on the bubbles as drawn: for every bubble colour of every shipped theme, the
// digits keep 4.5:1 against the body drawn around them (shading and shine included), measured
// on the software renderer's pixels. The lowest figure of each theme is printed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/Templates.h"
#include "engine/core/ColorScience.h"
#include "engine/render/WorldText.h"
#include "gameplay/Bubble.h"
#include "skins/Theme.h"
#include "tests/engine/render/SceneFixture.h"

namespace hexfall {
namespace {

constexpr float PITCH = 2.0f;  // large, for enough digit pixels; the colours do not depend on it

class BubbleDigitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.GetScene().Build([&](engine::Scene& s) {
            assets = &s.CreateObject("Resources").AddComponent<SceneAssets>();
            bubble = &BuildBubble<Bubble>(s, nullptr, *assets, PITCH);
        });
        bubble->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    }

    /// The lowest contrast between the digits' colour and the body pixels around them.
    float DigitContrast(engine::Color color, int number) {
        bubble->Init({-1, -1, -1, -1, -1, -1}, nullptr, 0, BubbleWeight{color, 1});
        bubble->SetInitialResistance(number);
        bubble->text->SetEnabled(true);
        const engine::Image with = scene.Frame();
        bubble->text->SetEnabled(false);
        const engine::Image without = scene.Frame();
        // The digits' box: where drawing them changed the picture.
        int x0 = with.Width(), y0 = with.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const engine::Rgba8 a = with.At(x, y), b = without.At(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 24) continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        if (x1 < 0) return 0.0f;
        const engine::Color digits = bubble->text->Color();
        float lowest = 21.0f;
        for (int y = std::max(0, y0 - 3); y <= std::min(with.Height() - 1, y1 + 3); ++y)
            for (int x = std::max(0, x0 - 3); x <= std::min(with.Width() - 1, x1 + 3); ++x)
                lowest = std::min(lowest, engine::ContrastRatio(digits, without.At(x, y).ToColor()));
        return lowest;
    }

    engine::test::TestScene scene;
    SceneAssets* assets = nullptr;
    Bubble* bubble = nullptr;
};

TEST_F(BubbleDigitsTest, EveryNumberReadsOnEveryBubbleColourOfEveryTheme) {
    auto files = assets->Files().LoadJsonFolder("Themes");
    ASSERT_TRUE(files);
    ASSERT_FALSE(files.Value().empty());
    for (const engine::JsonAsset& file : files.Value()) {
        ASSERT_TRUE(file.json) << file.name;
        auto theme = Theme::FromJson(file.json.Value(), file.name);
        ASSERT_TRUE(theme) << file.name;
        float themeLowest = 21.0f;
        for (engine::Color c : theme.Value().BallColors())
            for (int number : {8, 88}) {
                const float ratio = DigitContrast(c, number);
                themeLowest = std::min(themeLowest, ratio);
                EXPECT_GE(ratio, 4.5f) << theme.Value().themeName << " number " << number
                                       << " on " << c.r << "," << c.g << "," << c.b;
            }
        std::printf("digits %-12s lowest %.2f:1\n", theme.Value().themeName.c_str(), themeLowest);
    }
}

}  // namespace
}  // namespace hexfall
