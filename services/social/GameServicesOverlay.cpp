/*
 * Turns kept scores and achievements into a snapshot of text rows and draws that snapshot as a
 * panel in the scene. LeaderboardContent and AchievementsContent merge the catalogue's order and
 * titles with the store's values. The resulting Content goes to Open, which creates the object and
 * runs Build once, so later changes to the store do not reach a screen that is already open. Build
 * lays the rows out from the top and records the title and rows for Lines. Both buttons end in
 * Close, which announces the end and then destroys the object.
 */
#include "services/social/GameServicesOverlay.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/social/GameServicesCatalog.h"
#include "services/social/GameServicesStore.h"

namespace hexfall {

namespace {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;

constexpr Vec2 PANEL_SIZE{920.0f, 1500.0f};
constexpr float TITLE_SIZE = 64.0f;
constexpr float ROW_SIZE = 40.0f;
constexpr float ROW_HEIGHT = 74.0f;
constexpr Vec2 BUTTON_SIZE{360.0f, 120.0f};

const Color BACKDROP = Color(0.0f, 0.0f, 0.0f, 0.7f);
const Color PANEL = Color::FromBytes(30, 36, 52);
const Color TEXT = Color::FromBytes(230, 234, 242);
const Color DIM_TEXT = Color::FromBytes(140, 148, 166);
const Color HIGHLIGHT = Color::FromBytes(255, 204, 77);
const Color BUTTON = Color::FromBytes(64, 120, 220);

engine::GameObject& Element(engine::GameObject& parent, const std::string& name, Vec2 position,
                            Vec2 size) {
    engine::GameObject& o = parent.GetScene().CreateObject(name, &parent.GetTransform());
    auto& rect = o.AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return o;
}

engine::ui::Text& Label(engine::GameObject& parent, const std::string& name, Vec2 position,
                        Vec2 size, const std::string& text, float fontSize, Color color,
                        engine::ui::TextAnchor alignment) {
    auto& label = Element(parent, name, position, size).AddComponent<engine::ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(alignment);
    label.SetRichText(false);  // names come from data: no markup in them
    // The text lies over the button it names, so it must not take the touch meant for that button.
    label.SetRaycastTarget(false);
    return label;
}

engine::ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, Vec2 position,
                               const std::string& text) {
    engine::GameObject& o = Element(parent, name, position, BUTTON_SIZE);
    o.AddComponent<engine::ui::Image>().SetColor(BUTTON);
    auto& button = o.AddComponent<engine::ui::Button>();
    auto& label = Label(o, "Label", {0.0f, 0.0f}, BUTTON_SIZE, text, 44.0f, TEXT,
                        engine::ui::TextAnchor::MiddleCenter);
    label.GetRectTransform()->StretchToParent();
    return button;
}

// Rounds down, so an achievement at 99.9 reads "99 %" and a locked one never shows 100. A progress
// of 0.4 reads "0 %".
std::string Percent(double progress) {
    return fmt::format("{0} %", static_cast<int>(std::floor(progress)));
}

}  // namespace

GameServicesOverlay& GameServicesOverlay::Open(engine::GameObject& parent, Content content) {
    engine::GameObject& root =
        parent.GetScene().CreateObject("GameServicesOverlay", &parent.GetTransform());
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::ui::Canvas>().SetSortingOrder(SORTING_ORDER);
    auto& overlay = root.AddComponent<GameServicesOverlay>();
    // The content has to be in place before Build, which reads it once to create the texts.
    overlay.content = std::move(content);
    overlay.Build();
    return overlay;
}

void GameServicesOverlay::Build() {
    engine::GameObject& root = GetGameObject();
    auto& backdrop =
        Element(root, "Backdrop", {0.0f, 0.0f}, {0.0f, 0.0f}).AddComponent<engine::ui::Image>();
    backdrop.SetColor(BACKDROP);
    backdrop.GetRectTransform()->StretchToParent();

    engine::GameObject& panel = Element(root, "Panel", {0.0f, 0.0f}, PANEL_SIZE);
    panel.AddComponent<engine::ui::Image>().SetColor(PANEL);

    const float top = PANEL_SIZE.y / 2.0f;
    const float rowWidth = PANEL_SIZE.x - 120.0f;
    Label(panel, "Title", {0.0f, top - 100.0f}, {rowWidth, 100.0f}, content.title, TITLE_SIZE, TEXT,
          engine::ui::TextAnchor::MiddleCenter);
    lines.push_back(content.title);

    // With the panel 1500 high, top is 750 and the first row is centred at 530. Fourteen rows and
    // the summary line step down by 74 each, so the fifteenth is centred at -506 and ends at -543,
    // above the buttons, whose upper edge is at -580. Raising MAX_ROWS or ROW_HEIGHT uses up that
    // gap of 37.
    float y = top - 220.0f;
    // Label and value are two texts over the same full-width rectangle, aligned to opposite sides.
    // The lambda moves y down after each row, so the order of calls is the order on screen and in
    // lines.
    auto addRow = [&](const std::string& label, const std::string& value, Color color) {
        Label(panel, "Row", {0.0f, y}, {rowWidth, ROW_HEIGHT}, label, ROW_SIZE, color,
              engine::ui::TextAnchor::MiddleLeft);
        if (!value.empty())
            Label(panel, "Value", {0.0f, y}, {rowWidth, ROW_HEIGHT}, value, ROW_SIZE, color,
                  engine::ui::TextAnchor::MiddleRight);
        lines.push_back(value.empty() ? label : label + "  " + value);
        y -= ROW_HEIGHT;
    };
    if (content.rows.empty()) addRow(content.emptyText, "", DIM_TEXT);
    for (std::size_t i = 0; i < content.rows.size() && i < MAX_ROWS; ++i) {
        const Row& row = content.rows[i];
        addRow(row.label, row.value, row.highlighted ? HIGHLIGHT : TEXT);
    }
    // With 20 rows, 14 are drawn and this line reads "and 6 more".
    if (content.rows.size() > MAX_ROWS)
        addRow(fmt::format("and {0} more", content.rows.size() - MAX_ROWS), "", DIM_TEXT);

    // Gives -640. The buttons are 360 wide and centred at -210 and 210, which leaves 60 between
    // them.
    const float buttonsY = -top + 110.0f;
    engine::ui::Button& signOut =
        MakeButton(panel, "SignOutButton", {-210.0f, buttonsY}, "Sign out");
    engine::ui::Button& close = MakeButton(panel, "CloseButton", {210.0f, buttonsY}, "Close");
    signOutButton = &signOut;
    closeButton = &close;
    // The event is raised before Close, so its handlers run while the overlay still exists and
    // before OnClosed.
    subscriptions.emplace_back(signOut.OnClick.Subscribe([this] {
        OnSignOutClicked.Raise();
        Close();
    }));
    subscriptions.emplace_back(close.OnClick.Subscribe([this] { Close(); }));
}

void GameServicesOverlay::Close() {
    // The object lives until the end of the frame, so Close can be called again after a first
    // press. The flag is set before the event is raised, so even an OnClosed handler that calls
    // Close returns here, and OnClosed is raised once.
    if (closed) return;
    closed = true;
    OnClosed.Raise();
    GetScene().Destroy(GetGameObject());
}

std::vector<std::string> GameServicesOverlay::Lines() const {
    return lines;
}

GameServicesOverlay::Content GameServicesOverlay::LeaderboardContent(
    const GameServicesStore* store, const GameServicesCatalog& catalog) {
    Content content;
    content.title = "Leaderboard";
    content.emptyText = "No score yet";
    // Without a store the result has a title and the empty text but no rows, which Build shows as
    // a single dim line.
    if (!store) return content;
    const auto& boards = store->GetContent().leaderboards;
    std::vector<std::string> order;
    for (const auto& entry : catalog.leaderboards) order.push_back(entry.id);
    // Adds boards that have scores but are not in the catalogue, in the map's key order. A
    // catalogue of b, a and a store holding a, c give b, a, c.
    for (const auto& [id, scores] : boards) {
        bool listed = false;
        for (const auto& known : order) listed = listed || known == id;
        if (!listed) order.push_back(id);
    }
    // Counts boards, not boards with scores: two known boards put the title before each rank even
    // when one of them is empty.
    const bool several = order.size() > 1;
    for (const std::string& id : order) {
        std::vector<std::int64_t> scores = store->Scores(id);
        const std::string title = GameServicesCatalog::TitleOf(catalog.leaderboards, id);
        // Scores come sorted best first, so the index is the rank. Scores 900 and 400 give "1."
        // with 900, highlighted, and "2." with 400.
        for (std::size_t rank = 0; rank < scores.size(); ++rank) {
            std::string label = fmt::format("{0}.", rank + 1);
            if (several) label = fmt::format("{0}  {1}", title, label);
            content.rows.push_back({label, fmt::format("{0}", scores[rank]), rank == 0});
        }
    }
    return content;
}

GameServicesOverlay::Content GameServicesOverlay::AchievementsContent(
    const GameServicesStore* store, const GameServicesCatalog& catalog) {
    Content content;
    content.title = "Achievements";
    content.emptyText = "No achievement yet";
    std::set<std::string> shown;
    auto add = [&](const std::string& id) {
        // An id that is both in the catalogue and in the store is added once, at its catalogue
        // place.
        if (!shown.insert(id).second) return;
        GameServicesStore::AchievementState state =
            store ? store->Achievement(id) : GameServicesStore::AchievementState();
        // Unlocked is tested first, so a finished achievement shows the word and not "100 %".
        // Without a store, or for an id never reported, the default state gives "Locked".
        std::string value = state.unlocked         ? "Unlocked"
                            : state.progress > 0.0 ? Percent(state.progress)
                                                   : "Locked";
        content.rows.push_back(
            {GameServicesCatalog::TitleOf(catalog.achievements, id), value, state.unlocked});
    };
    for (const auto& entry : catalog.achievements) add(entry.id);
    if (store)
        for (const auto& [id, state] : store->GetContent().achievements) add(id);
    return content;
}

}  // namespace hexfall
