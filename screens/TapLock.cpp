/*
 * Keeps a flag that an accepted tap sets and a delayed callback on the same object clears.
 */
#include "screens/TapLock.h"

#include "framework/timing/Delayable.h"

namespace hexfall {

bool TapLock::DoTapLock() {
    if (tapLock) return true;
    tapLock = true;
    Vellum::Delayable::StartWithDelay(
        GetGameObject(), LOCK_TIME, [this] { tapLock = false; }, "tap lock");
    return false;
}

}  // namespace hexfall
