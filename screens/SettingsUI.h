#pragma once
// The settings panel, opened from home and from pause: music and effect volumes (sliders),
// screen shake, shape marks on every theme, the booster's side, the language and online scores
// (switches that say their state). Every change applies at once through the settings keeper; the close button,
// Escape or pad B closes the panel and OnClosed tells who opened it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

namespace hexfall {

class AnimsHelper;
class SettingsKeeper;
struct PlayerSettings;

class SettingsUI : public engine::Component {
public:
    /// A switch: its button and the label that says its state.
    struct Toggle {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* state = nullptr;
    };

    SettingsKeeper* keeper = nullptr;
    AnimsHelper* animsHelper = nullptr;
    engine::ui::Slider* music = nullptr;
    engine::ui::Slider* effects = nullptr;
    Toggle shake, marks, boosterSide, language, online;
    /// Whether a leaderboard server is known besides the settings file's (--server, the
    /// build's own): without any the online switch says so and changes nothing.
    bool serverKnown = false;
    engine::ui::Button* closeButton = nullptr;
    /// Language codes the switch walks through; "" follows the system.
    std::vector<std::string> languages = {"", "en", "fr", "de", "es"};

    /// The name a language switch shows for a code, in that language ("" is automatic).
    static std::string LanguageName(const std::string& code);

    void Open();
    void Close();
    bool Displayed() const;
    engine::Event<> OnClosed;

    void Start() override;

private:
    void Show(const PlayerSettings& settings);
    bool HasServer(const PlayerSettings& settings) const;
    /// Applies `edit` to a copy of the current settings and hands it to the keeper.
    template <class F>
    void Edit(F edit);

    std::vector<engine::ScopedSubscription> subscriptions;
    bool open = false;
};

}  // namespace hexfall
