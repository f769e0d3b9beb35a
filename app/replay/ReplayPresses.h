#pragma once
// Makes again, in a played-back run, the presses the bot made straight on buttons when the run
// had no UI to tap through: each at its frame, and at the bot's place in the frame.

#include <cstddef>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "engine/core/Component.h"

namespace hexfall {

class ReplayPresses : public engine::Component {
public:
    std::vector<ReplayPress> presses;

    /// The bot's place among the frame's updates.
    int ExecutionOrder() const override { return 1000; }
    void Update() override;

private:
    std::size_t next = 0;
};

}  // namespace hexfall
