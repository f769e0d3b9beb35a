#pragma once
// The local game-services stand-in's own screens (its leaderboard and its achievements), drawn
// over everything with the engine's UI: a dimmed backdrop that takes every touch, a panel with a
// title and one line per score or achievement, and buttons to close the screen or to sign out
// of the service. Its content is a snapshot taken when it opens.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

namespace hexfall {

struct GameServicesCatalog;
class GameServicesStore;

class GameServicesOverlay : public engine::Component {
public:
    struct Row {
        std::string label;
        std::string value;
        bool highlighted = false;  ///< a best score, an unlocked achievement
    };
    struct Content {
        std::string title;
        std::vector<Row> rows;
        /// Shown when there are no rows.
        std::string emptyText;
    };

    /// Drawn above the game's own canvases.
    static constexpr int SORTING_ORDER = 1000;
    /// Lines shown; the rest are summed up in a last line.
    static constexpr std::size_t MAX_ROWS = 14;

    /// Builds the overlay as a child of `parent` and returns it.
    static GameServicesOverlay& Open(engine::GameObject& parent, Content content);
    /// The leaderboards' best scores, in catalogue order (then any other kept leaderboard).
    static Content LeaderboardContent(const GameServicesStore* store,
                                      const GameServicesCatalog& catalog);
    /// Every achievement of the catalogue (then any other kept one) with its state.
    static Content AchievementsContent(const GameServicesStore* store,
                                       const GameServicesCatalog& catalog);

    /// Raised when the sign-out button is pressed, before the overlay closes.
    engine::Event<> OnSignOutClicked;
    engine::Event<> OnClosed;

    /// Removes the overlay (at the end of the frame).
    void Close();
    const Content& GetContent() const { return content; }
    engine::ui::Button* CloseButton() const { return closeButton.Get(); }
    engine::ui::Button* SignOutButton() const { return signOutButton.Get(); }
    /// The texts of the drawn lines, top to bottom (the title first).
    std::vector<std::string> Lines() const;

private:
    void Build();

    Content content;
    std::vector<std::string> lines;
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::Button> signOutButton;
    std::vector<engine::ScopedSubscription> subscriptions;
    bool closed = false;
};

}  // namespace hexfall
