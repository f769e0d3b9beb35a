#pragma once
// The network's reachability in a recorded or played-back run: recording, it answers from the
// real one and keeps every answer; playing back, it gives the kept answers again in order (the
// last one once they run out), so the revive offer sees the network the recorded run saw.

#include <cstdint>
#include <vector>

#include "engine/platform/NetworkReachability.h"

namespace hexfall {

class ReplayNetwork : public engine::NetworkReachability {
public:
    /// Records the answers of `real` (may be null: never reachable), which must outlive this.
    explicit ReplayNetwork(engine::NetworkReachability* real) : real(real), recording(true) {}
    /// Plays `readings` back (1 reachable, 0 not).
    explicit ReplayNetwork(std::vector<std::uint8_t> readings) : readings(std::move(readings)) {}

    engine::Reachability Current() override;
    const std::vector<std::uint8_t>& Readings() const { return readings; }

private:
    engine::NetworkReachability* real = nullptr;
    bool recording = false;
    std::vector<std::uint8_t> readings;
    std::size_t next = 0;
};

}  // namespace hexfall
