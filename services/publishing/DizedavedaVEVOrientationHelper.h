#pragma once
// Serves the publishing library's orientation requests: a full-screen ad may ask for a fixed
// orientation while it shows and ask for the old one back when it closes. The helper is a
// snapshot of the screen's rotation settings taken when it is made (before the first lock), so
// that a restore after any number of locks brings back what the game had set.

#include <cstdint>

#include "engine/platform/ScreenSettings.h"

namespace DizedavedaVEV {

class DizedavedaVEVOrientationHelper {
public:
    enum class Orientation : std::int32_t { All = 0, Portrait = 1, Landscape = 2 };

    /// Takes the snapshot of `screen`.
    explicit DizedavedaVEVOrientationHelper(const engine::ScreenSettings& screen);

    /// Applies a lock request to `screen`; a value outside Orientation changes nothing.
    static void Lock(engine::ScreenSettings& screen, std::int32_t value);
    /// Puts the snapshot's rotation permissions, then its orientation, back on `screen`.
    void Restore(engine::ScreenSettings& screen) const;

    bool m_autorotateToLandscapeLeft;
    bool m_autorotateToLandscapeRight;
    bool m_autorotateToPortrait;
    bool m_autorotateToPortraitUpsideDown;
    /// Landscape-left when the screen was wider than tall, portrait otherwise.
    engine::ScreenOrientation m_orientation;
};

}  // namespace DizedavedaVEV
