/*
 * Finds the text name of a pad button or axis by using its enum value as an index into a constant
 * table.
 */
#include "engine/input/Pad.h"

#include <array>

namespace engine {

namespace {
// Entries must keep PadButton's order, since the value is the index: DpadUp is 11 and reads entry
// 11.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames = {
    "A",         "B",          "X",            "Y",             "Back",
    "Guide",     "Start",      "LeftStick",    "RightStick",    "LeftShoulder",
    "RightShoulder", "DpadUp", "DpadDown",     "DpadLeft",      "DpadRight"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
}  // namespace

std::string_view PadButtonName(PadButton button) {
    int i = static_cast<int>(button);
    // Count, or a cast number outside the table, gives "Unknown".
    return i >= 0 && i < kPadButtonCount ? kButtonNames[static_cast<std::size_t>(i)] : "Unknown";
}

std::string_view PadAxisName(PadAxis axis) {
    int i = static_cast<int>(axis);
    return i >= 0 && i < kPadAxisCount ? kAxisNames[static_cast<std::size_t>(i)] : "Unknown";
}

}  // namespace engine
