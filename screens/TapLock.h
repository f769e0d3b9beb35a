#pragma once
// Makes a screen ignore a second tap within 0.1 s of one it accepted, so a button's click and
// the release that made it never both act.

#include "engine/core/Component.h"

namespace hexfall {

class TapLock : public engine::Component {
public:
    static constexpr float LOCK_TIME = 0.1f;

    /// True when a tap was accepted less than 0.1 s ago (ignore this one); otherwise engages
    /// the lock and returns false.
    bool DoTapLock();
    bool Locked() const { return tapLock; }

    /// Deactivation stops the pending release, so the lock is released with it.
    void OnDisable() override { tapLock = false; }

private:
    bool tapLock = false;
};

}  // namespace hexfall
