#pragma once
// The daily challenge on the home screen: its button, and a line with today's result, the
// streak of days played and the time until the next challenge; and, while a daily is played,
// a tag on the field saying whether this attempt counts or is practice.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace hexfall {

class DailyChallenge;
class HomeUI;

class DailyPanel : public engine::Component {
public:
    // Scene data.
    engine::ui::Button* button = nullptr;
    engine::ui::Text* statusText = nullptr;
    /// Shown during a daily game; its text says "DAILY" or "DAILY · PRACTICE".
    engine::GameObject* playTag = nullptr;
    engine::ui::Text* playTagText = nullptr;
    DailyChallenge* daily = nullptr;
    HomeUI* home = nullptr;

    /// The status line for the daily's state now (tests read it).
    std::string StatusLine() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    long shownSeconds = -1;
    bool tagShown = false;
    std::vector<engine::ScopedSubscription> subscriptions;
};

}  // namespace hexfall
