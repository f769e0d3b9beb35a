#pragma once
// The gamepad's buttons and axes as the game reads them, in the layout of a common controller:
// A at the bottom of the face buttons, B on the right. Any connected pad feeds the same state.
// The numbers are kept by recordings: add new ones at the end only.

#include <string_view>

namespace engine {

enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);
inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

/// Axis values travel as the device's 16-bit steps, so a recording keeps them exactly.
inline constexpr float kPadAxisStep = 1.0f / 32767.0f;

std::string_view PadButtonName(PadButton button);
std::string_view PadAxisName(PadAxis axis);

}  // namespace engine
