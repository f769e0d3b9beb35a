/*
 * Checks a component that briefly disables the layout group on its object, half a second after
 * being enabled or asked again through Use. A probe on the same object records the group's state
 * in each frame, and the test looks for the single frame in which it was off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "debug/DebugUI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace hexfall {
namespace {

/// Notes, late in every frame, whether the group is on.
class GroupProbe : public engine::Component {
public:
    engine::ui::HorizontalLayoutGroup* group = nullptr;
    std::vector<bool> states;
    // Recorded in the late phase, after the ordinary updates, so a group switched off during the
    // update is still seen as off.
    void LateUpdate() override { states.push_back(group->Enabled()); }
};

TEST(DebugUITest, TurnsTheGroupOffForTheRestOfOneFrameHalfASecondAfterItIsEnabled) {
    engine::Host host;  // 1/60 s frames
    GroupProbe* probe = nullptr;
    DebugUI* refresher = nullptr;
    host.GetScene().Build([&](engine::Scene& scene) {
        engine::GameObject& row = scene.CreateObject("Row");
        auto& group = row.AddComponent<engine::ui::HorizontalLayoutGroup>();
        refresher = &row.AddComponent<DebugUI>();
        probe = &row.AddComponent<GroupProbe>();
        probe->group = &group;
    });
    host.RunFrames(40);
    // Returns the indices of the frames in which the group was off, counted from the last time the
    // states were cleared.
    auto off = [&] {
        std::vector<int> frames;
        for (std::size_t i = 0; i < probe->states.size(); ++i)
            if (!probe->states[i]) frames.push_back(static_cast<int>(i));
        return frames;
    };
    ASSERT_EQ(off().size(), 1u) << "one frame off, then on again";
    // Half a second at 60 frames per second is 30 frames. One frame of tolerance allows for
    // rounding in the summed time and for where in the frame the wait begins.
    EXPECT_NEAR(off()[0], 30, 1);
    EXPECT_TRUE(probe->group->Enabled());

    // Clearing the states restarts the frame index at 0, so the second wait can be checked against
    // the same number.
    probe->states.clear();
    refresher->Use();
    host.RunFrames(40);
    ASSERT_EQ(off().size(), 1u);
    EXPECT_NEAR(off()[0], 30, 1);
}

}  // namespace
}  // namespace hexfall
