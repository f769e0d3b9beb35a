#pragma once
// The local game-services stand-in's own screens (its leaderboard and its achievements), drawn
// over everything with the engine's UI: a dimmed backdrop that takes every touch, a panel with a
// title and one line per score or achievement, and buttons to close the screen or to sign out
// of the service. Its content is a snapshot taken when it opens. With the leaderboard server's
// boards at hand, the leaderboard has tabs: the device's own board, and the server's today, all
// time and around me, each read when its tab is picked and shown when it arrives.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "services/social/GlobalBoards.h"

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
        bool highlighted = false;  ///< a best score, an unlocked achievement, the player's own
        bool dim = false;          ///< a note rather than a score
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

    /// The leaderboard's tabs when the server's boards are at hand.
    enum class Tab { DEVICE, TODAY, ALL_TIME, AROUND_ME };

    /// Builds the overlay as a child of `parent` and returns it. With `boards` (not owned; it
    /// must outlive the overlay) it gets the tabs, and `content` is the device's tab.
    static GameServicesOverlay& Open(engine::GameObject& parent, Content content,
                                     GlobalBoards* boards = nullptr);
    /// The rows of a page of the server's boards.
    static std::vector<Row> PageRows(const GlobalBoards::Page& page, Tab tab);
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
    /// The tab's button; null without the server's boards.
    engine::ui::Button* TabButton(Tab tab) const;
    /// Shows `tab`: the device's board at once, a server's board once it has arrived.
    void Select(Tab tab);
    Tab Selected() const { return selected; }
    /// Whether a server's board was asked for and has not arrived yet.
    bool Waiting() const { return waiting; }
    /// The texts of the drawn lines, top to bottom (the title first).
    std::vector<std::string> Lines() const;

    void Update() override;

private:
    void Build();
    void BuildTabs(engine::GameObject& panel);
    /// Replaces the drawn rows (the title stays).
    void ShowRows(const std::vector<Row>& rows, const std::string& emptyText);

    Content content;
    GlobalBoards* boards = nullptr;
    Tab selected = Tab::DEVICE;
    bool waiting = false;
    engine::Handle<engine::GameObject> rowsObject;
    std::vector<engine::Handle<engine::ui::Button>> tabButtons;
    std::vector<std::string> lines;
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<engine::ui::Button> signOutButton;
    std::vector<engine::ScopedSubscription> subscriptions;
    bool closed = false;
};

}  // namespace hexfall
