// Draws the game's application icon at every size the desktop's icon theme asks for: the home
// screen's cluster of seven bubbles on a rounded night-blue tile. Each size is drawn at that size
// (the shapes are anti-aliased distance fields), not scaled from a large one, so small icons stay
// crisp. Used by the build; writes OUT/<N>x<N>/apps/<name>.png.
// Usage: hexfall_app_icon OUT NAME

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/scenekit/GameArt.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PictureGenerator.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Rgba8;

/// `top` over `bottom`, both with straight alpha.
Rgba8 Over(Rgba8 bottom, Color top) {
    const float a = top.a + bottom.a / 255.0f * (1.0f - top.a);
    if (a <= 0.0f) return {};
    auto mix = [&](float t, std::uint8_t b) {
        return (t * top.a + b / 255.0f * (bottom.a / 255.0f) * (1.0f - top.a)) / a;
    };
    return Rgba8::FromColor({mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a});
}

/// Lays the white picture `shape`, tinted by `tint`, on `image` with its top-left at (x, y).
void Stamp(Image& image, const Image& shape, Color tint, int x, int y) {
    for (int sy = 0; sy < shape.Height(); ++sy)
        for (int sx = 0; sx < shape.Width(); ++sx) {
            const Color s = shape.At(sx, sy).ToColor();
            if (s.a <= 0.0f) continue;
            const Color c{s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * tint.a};
            image.Set(x + sx, y + sy, Over(image.At(x + sx, y + sy), c));
        }
}

Image DrawIcon(int size, hexfall::GameArt& art, engine::PictureGenerator& shapes) {
    Image icon(size, size);
    // The tile: a vertical gradient cut to a rounded square, a little inside the edge as icon
    // themes expect.
    const int margin = std::max(1, size / 16);
    const int tile = size - 2 * margin;
    const engine::Picture maskPicture = shapes.RoundedRect(tile, tile, tile * 0.22f);
    const engine::Picture gradientPicture = shapes.LinearGradient(
        tile, tile, Color(0.04f, 0.05f, 0.14f), Color(0.13f, 0.16f, 0.38f));
    const Image& mask = maskPicture.GetImage();
    const Image& gradient = gradientPicture.GetImage();
    for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x) {
            Color c = gradient.At(x, y).ToColor();
            c.a *= mask.At(x, y).ToColor().a;
            icon.Set(margin + x, margin + y, Over(icon.At(margin + x, margin + y), c));
        }

    // The home screen's cluster: one bubble in the middle, six around it.
    const Color colours[] = {{1.0f, 0.36f, 0.45f}, {0.27f, 0.66f, 1.0f}, {1.0f, 0.8f, 0.24f},
                             {0.33f, 0.88f, 0.62f}};
    const float cells[7][2] = {{-1.0f, 0.0f}, {0.0f, 0.0f},   {1.0f, 0.0f}, {-0.5f, 0.866f},
                               {0.5f, 0.866f}, {-0.5f, -0.866f}, {0.5f, -0.866f}};
    const float pitch = tile * 0.27f;
    const int diameter = std::max(3, static_cast<int>(std::lround(pitch * 0.96f)));
    const engine::Picture spherePicture = art.Sphere(diameter);
    const Image& sphere = spherePicture.GetImage();
    for (int i = 0; i < 7; ++i) {
        const float cx = size * 0.5f + cells[i][0] * pitch;
        const float cy = size * 0.5f + cells[i][1] * pitch;
        Stamp(icon, sphere, colours[(i * 3) % 4], static_cast<int>(std::lround(cx - diameter * 0.5f)),
              static_cast<int>(std::lround(cy - diameter * 0.5f)));
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT NAME\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    hexfall::GameArt art;
    engine::PictureGenerator shapes;
    // The sizes of the hicolor theme's fixed-size folders.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::filesystem::path folder =
            out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        std::string error;
        if (!engine::SavePng(DrawIcon(size, art, shapes), (folder / (std::string(argv[2]) + ".png")).string(),
                             &error)) {
            std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
            return 1;
        }
    }
    return 0;
}
