#pragma once
// The game's pictures, each drawn the first time it is shown: shaded bubbles and balls that take
// their colour from the sprite tint, outlines, guide dots, walls, the launcher and the backdrop.
// Nothing is loaded from files, so the game ships no third-party art.

#include <map>

#include "engine/render/Picture.h"
#include "engine/render/PictureGenerator.h"

namespace hexfall {

class GameArt {
public:
    /// A lit white sphere: tinted, it reads as a glossy coloured bubble. Its middle, out to
    /// PLATEAU_START of the radius, is one even shade, so a number there has one background.
    engine::Picture Sphere(int diameter = 128);
    static constexpr float PLATEAU_SHADE = 0.9f;
    static constexpr float PLATEAU_START = 0.7f;
    static constexpr float PLATEAU_WIDTH = 0.28f;
    /// The soft highlight laid over a bubble's upper left.
    engine::Picture Shine(int diameter = 64);
    engine::Picture Ring(int diameter = 128, float thickness = 9.0f);
    engine::Picture Disc(int diameter = 32) { return generator.Disc(diameter); }
    engine::Picture Glow(int diameter = 128) { return generator.Glow(diameter, 0.15f); }
    /// A vertical bar with rounded ends and a lit inner edge.
    engine::Picture WallBar();
    /// The launcher: a base and a barrel drawn pointing up.
    engine::Picture LauncherBase();
    engine::Picture LauncherBarrel();
    /// Deep blue to violet, bottom to top.
    engine::Picture Backdrop();
    /// Soft band across the bottom of the field, lit when the danger zone warns.
    engine::Picture DangerBand();

    engine::PictureGenerator& Generator() { return generator; }

private:
    static engine::Image SpherePixels(int diameter);
    static engine::Image ShinePixels(int diameter);
    static engine::Image WallBarPixels();
    static engine::Image LauncherBarrelPixels();

    engine::PictureGenerator generator;
    /// By diameter: bubbles, balls and icons ask for several sizes, and each is drawn once.
    std::map<int, engine::Picture> spheres;
    engine::Picture shine, wall, base, barrel, backdrop, danger;
};

}  // namespace hexfall
