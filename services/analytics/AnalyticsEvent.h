#pragma once
// One custom analytics event as the game sends it: a name, named values in the order they were
// added, and the game-clock time it was sent at.

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace hexfall {

/// The value kinds events carry.
using AnalyticsValue = std::variant<int, float, std::string>;
/// Named values, kept in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParameters parameters;
    /// Seconds on the game clock.
    double time = 0.0;
};

/// The value as text: integers plainly, floats in their shortest exact form, strings as they are.
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace hexfall
