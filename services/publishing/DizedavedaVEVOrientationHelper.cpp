/*
 * Rewrites a screen's rotation permissions and orientation on request, and later writes back the
 * values an instance has held since it was built. Lock is static and reads no snapshot, so it can
 * run any number of times between construction and Restore without disturbing what Restore will
 * write.
 */
#include "services/publishing/DizedavedaVEVOrientationHelper.h"

namespace DizedavedaVEV {

// The four permissions are copied as they stand, but m_orientation is derived from the screen's
// shape: a 1920 by 1080 screen gives LandscapeLeft even while its orientation setting holds
// AutoRotation.
DizedavedaVEVOrientationHelper::DizedavedaVEVOrientationHelper(const engine::ScreenSettings& screen)
    : m_autorotateToLandscapeLeft(screen.autorotateToLandscapeLeft),
      m_autorotateToLandscapeRight(screen.autorotateToLandscapeRight),
      m_autorotateToPortrait(screen.autorotateToPortrait),
      m_autorotateToPortraitUpsideDown(screen.autorotateToPortraitUpsideDown),
      m_orientation(screen.IsWiderThanTall() ? engine::ScreenOrientation::LandscapeLeft
                                             : engine::ScreenOrientation::Portrait) {}

void DizedavedaVEVOrientationHelper::Lock(engine::ScreenSettings& screen, std::int32_t value) {
    // Each fixed orientation is set first and automatic rotation after it: on a phone that turns
    // the screen now and then lets it follow the device within the allowed set.
    switch (static_cast<Orientation>(value)) {
        // Every direction is allowed here, so no fixed orientation has to be set before
        // AutoRotation.
        case Orientation::All:
            screen.autorotateToLandscapeLeft = true;
            screen.autorotateToLandscapeRight = true;
            screen.autorotateToPortrait = true;
            screen.autorotateToPortraitUpsideDown = true;
            screen.orientation = engine::ScreenOrientation::AutoRotation;
            break;
        // The permissions are written before the orientation, so automatic rotation starts with
        // the new set. Value 1 ends with both portrait flags on, both landscape flags off and
        // AutoRotation.
        case Orientation::Portrait:
            screen.autorotateToLandscapeLeft = false;
            screen.autorotateToLandscapeRight = false;
            screen.autorotateToPortrait = true;
            screen.autorotateToPortraitUpsideDown = true;
            screen.orientation = engine::ScreenOrientation::Portrait;
            screen.orientation = engine::ScreenOrientation::AutoRotation;
            break;
        case Orientation::Landscape:
            screen.autorotateToLandscapeLeft = true;
            screen.autorotateToLandscapeRight = true;
            screen.autorotateToPortrait = false;
            screen.autorotateToPortraitUpsideDown = false;
            screen.orientation = engine::ScreenOrientation::LandscapeLeft;
            screen.orientation = engine::ScreenOrientation::AutoRotation;
            break;
        // The enumeration has a fixed 32-bit type, so casting an unlisted number such as 3 is well
        // defined and lands here.
        default:
            break;
    }
}

void DizedavedaVEVOrientationHelper::Restore(engine::ScreenSettings& screen) const {
    screen.autorotateToLandscapeLeft = m_autorotateToLandscapeLeft;
    screen.autorotateToLandscapeRight = m_autorotateToLandscapeRight;
    screen.autorotateToPortrait = m_autorotateToPortrait;
    screen.autorotateToPortraitUpsideDown = m_autorotateToPortraitUpsideDown;
    // Written after the permissions; the value is LandscapeLeft or Portrait, the only two the
    // constructor stores.
    screen.orientation = m_orientation;
}

}  // namespace DizedavedaVEV
