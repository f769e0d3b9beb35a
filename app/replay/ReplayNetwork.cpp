/*
 * Serves one reachability answer per call, stored as a byte, so playback stays in step only if the
 * run asks as often as the recorded one did.
 */
#include "app/replay/ReplayNetwork.h"

namespace hexfall {

engine::Reachability ReplayNetwork::Current() {
    using engine::Reachability;
    if (recording) {
        const Reachability now = real ? real->Current() : Reachability::NotReachable;
        readings.push_back(now == Reachability::Reachable ? 1 : 0);
        return now;
    }
    if (readings.empty()) return Reachability::NotReachable;
    // Readings 1, 0 play back as 1, 0, 0 and so on, because `next` stops at the size.
    const std::uint8_t value = readings[next < readings.size() ? next : readings.size() - 1];
    if (next < readings.size()) ++next;
    return value ? Reachability::Reachable : Reachability::NotReachable;
}

}  // namespace hexfall
