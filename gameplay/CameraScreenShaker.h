#pragma once
// Shakes the main camera by moving its local position in short linear steps around (0, 0): each
// even step draws a new direction, each odd step mirrors the previous offset across the
// horizontal axis, and the camera returns home after the last step. The launcher drives it for
// the booster-ready tremor (endless) and for the kick of every booster shot.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hexfall {

class CameraScreenShaker : public engine::Component {
public:
    struct ShakeParameters {
        /// Radius of each offset, world units.
        float maxMove = 0.0f;
        /// Number of offset steps; negative shakes until stopped.
        int shakeCount = 0;
        /// Seconds per step.
        float shakeInterval = 0.1f;
    };

    /// Callers overwrite these before each StartScreenShake.
    ShakeParameters shakeParams;

    /// Stops any shake, then starts one with the current `shakeParams`.
    /// Does nothing while the player turned screen shake off.
    void StartScreenShake();
    void SetShakeAllowed(bool allowed);
    bool ShakeAllowed() const { return shakeAllowed; }
    /// Ends the shake and puts the camera back at its initial local position at once.
    void StopScreenShake();

    /// The camera's local position on the first frame.
    engine::Vec3 InitialPos() const { return initialPos; }
    bool IsShaking() const { return static_cast<bool>(shakeRoutine); }

    /// A shake position: `maxMove` along the direction `theta` (radians), at depth `z`.
    static engine::Vec3 ShakeOffset(float maxMove, float theta, float z);

    void Start() override;

private:
    engine::Routine DoScreenShake(ShakeParameters params);

    engine::Vec3 initialPos;
    engine::RoutineHandle shakeRoutine;
    bool shakeAllowed = true;
};

}  // namespace hexfall
