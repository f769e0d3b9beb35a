#pragma once
// The screen's rotation settings: which orientations the device may rotate to on its own, the
// orientation asked for, and the screen size in pixels. The publishing library's orientation
// requests read and change these; on a desktop window nothing rotates, but the game still reads
// back what it set.

namespace engine {

enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation
};

struct ScreenSettings {
    bool autorotateToPortrait = true;
    bool autorotateToPortraitUpsideDown = true;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    int width = 0;   ///< pixels, kept up to date by the host
    int height = 0;  ///< pixels, kept up to date by the host

    bool IsWiderThanTall() const { return width > height; }
};

}  // namespace engine
