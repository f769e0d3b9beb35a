/*
 * Builds a leaderboard or achievements screen as a tree of UI objects and keeps its rows up to
 * date. A static function first turns the store and the catalogue into a Content; Open attaches
 * the component, hands it that content and builds backdrop, panel and buttons. With server boards,
 * Select asks for a page and sets waiting, and Update polls each frame until the page arrives,
 * then PageRows turns it into rows. All row drawing goes through ShowRows, which replaces one
 * holder object and rewrites lines to match what is drawn.
 */
#include "services/social/GameServicesOverlay.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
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

// Heights in this file are measured from the panel's centre, so its top edge is at +750 and its
// bottom edge at -750.
constexpr Vec2 PANEL_SIZE{920.0f, 1500.0f};
constexpr float TITLE_SIZE = 64.0f;
constexpr float ROW_SIZE = 40.0f;
constexpr float ROW_HEIGHT = 74.0f;
constexpr Vec2 BUTTON_SIZE{360.0f, 120.0f};
// Four tabs of the style's touch size, 24 apart, across the panel under the title.
constexpr Vec2 TAB_SIZE{196.0f, 132.0f};
// 196 + 24 = 220 between tab centres. Four tabs and three gaps take 4 * 196 + 3 * 24 = 856 of the
// panel's 920.
constexpr float TAB_PITCH = TAB_SIZE.x + 24.0f;
constexpr float TAB_LABEL_SIZE = 34.0f;
// From the panel's top: the first row's centre, without and with the tabs.
constexpr float ROWS_TOP = 220.0f;
// 130 lower than without tabs, a little under two rows of 74, which is why ShowRows draws two rows
// fewer when there are tabs.
constexpr float ROWS_TOP_UNDER_TABS = 350.0f;

const Color BACKDROP = Color(0.0f, 0.0f, 0.0f, 0.7f);
const Color PANEL = Color::FromBytes(30, 36, 52);
const Color TEXT = Color::FromBytes(230, 234, 242);
const Color DIM_TEXT = Color::FromBytes(140, 148, 166);
const Color HIGHLIGHT = Color::FromBytes(255, 204, 77);
const Color BUTTON = Color::FromBytes(64, 120, 220);
const Color TAB = Color::FromBytes(48, 58, 84);

struct TabInfo {
    GameServicesOverlay::Tab tab;
    const char* label;
    const char* name;  ///< in the log
};
// Keep the order of the Tab enumeration: Update indexes this table by the enumeration's value, and
// BuildTabs creates the buttons in this order for TabButton to index the same way.
constexpr TabInfo TABS[] = {
    {GameServicesOverlay::Tab::DEVICE, "Device", "device"},
    {GameServicesOverlay::Tab::TODAY, "Today", "today"},
    {GameServicesOverlay::Tab::ALL_TIME, "All time", "all time"},
    {GameServicesOverlay::Tab::AROUND_ME, "Around me", "around me"},
};

// DEVICE has no view on the server. Select returns before calling this for DEVICE, so the default
// branch serves ALL_TIME.
GlobalBoards::View ViewOf(GameServicesOverlay::Tab tab) {
    switch (tab) {
        case GameServicesOverlay::Tab::TODAY: return GlobalBoards::View::TODAY;
        case GameServicesOverlay::Tab::AROUND_ME: return GlobalBoards::View::AROUND_ME;
        default: return GlobalBoards::View::ALL_TIME;
    }
}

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
    // The text takes no touches itself, so a label lying over its button leaves the press to the
    // button.
    label.SetRaycastTarget(false);
    return label;
}

// The Image sits on the same object as the Button because Select looks it up there to recolour a
// tab.
engine::ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, Vec2 position,
                               const std::string& text, Vec2 size = BUTTON_SIZE,
                               float fontSize = 44.0f, Color color = BUTTON) {
    engine::GameObject& o = Element(parent, name, position, size);
    o.AddComponent<engine::ui::Image>().SetColor(color);
    auto& button = o.AddComponent<engine::ui::Button>();
    auto& label = Label(o, "Label", {0.0f, 0.0f}, size, text, fontSize, TEXT,
                        engine::ui::TextAnchor::MiddleCenter);
    label.GetRectTransform()->StretchToParent();
    return button;
}

// Rounds down, so 99.9 reads "99 %" and an achievement can't show 100 before it is unlocked.
std::string Percent(double progress) {
    return fmt::format("{0} %", static_cast<int>(std::floor(progress)));
}

}  // namespace

GameServicesOverlay& GameServicesOverlay::Open(engine::GameObject& parent, Content content,
                                               GlobalBoards* boards) {
    engine::GameObject& root =
        parent.GetScene().CreateObject("GameServicesOverlay", &parent.GetTransform());
    root.AddComponent<RectTransform>();
    root.AddComponent<engine::ui::Canvas>().SetSortingOrder(SORTING_ORDER);
    auto& overlay = root.AddComponent<GameServicesOverlay>();
    // Build reads both content and boards, to pick the layout and the first rows, so they have to
    // be set before it runs.
    overlay.content = std::move(content);
    overlay.boards = boards;
    overlay.Build();
    return overlay;
}

void GameServicesOverlay::Build() {
    engine::GameObject& root = GetGameObject();
    auto& backdrop =
        Element(root, "Backdrop", {0.0f, 0.0f}, {0.0f, 0.0f}).AddComponent<engine::ui::Image>();
    backdrop.SetColor(BACKDROP);
    backdrop.GetRectTransform()->StretchToParent();

    // ShowRows finds this object by the name "Panel"; under another name it would draw no rows.
    engine::GameObject& panel = Element(root, "Panel", {0.0f, 0.0f}, PANEL_SIZE);
    panel.AddComponent<engine::ui::Image>().SetColor(PANEL);

    const float top = PANEL_SIZE.y / 2.0f;
    Label(panel, "Title", {0.0f, top - 100.0f}, {PANEL_SIZE.x - 120.0f, 100.0f}, content.title,
          TITLE_SIZE, TEXT, engine::ui::TextAnchor::MiddleCenter);
    if (boards)
        BuildTabs(panel);  // which shows the device's tab
    else
        ShowRows(content.rows, content.emptyText);

    // -750 + 110 = -640, so the buttons reach up to -580. The longest list without tabs, 14 rows
    // and the closing line, has its last centre at 530 - 14 * 74 = -506 and ends at -543, just
    // above them.
    const float buttonsY = -top + 110.0f;
    engine::ui::Button& signOut =
        MakeButton(panel, "SignOutButton", {-210.0f, buttonsY}, "Sign out");
    engine::ui::Button& close = MakeButton(panel, "CloseButton", {210.0f, buttonsY}, "Close");
    signOutButton = &signOut;
    closeButton = &close;
    // Keys and pads: back closes, and the focus starts on close, never on signing out.
    close.SetBackAction(true);
    close.SetDefaultFocus(true);
    // Sign-out is announced before Close, so its listeners run while the overlay still exists. The
    // lambdas capture this; their subscriptions are members, so they end together with the
    // component.
    subscriptions.emplace_back(signOut.OnClick.Subscribe([this] {
        OnSignOutClicked.Raise();
        Close();
    }));
    subscriptions.emplace_back(close.OnClick.Subscribe([this] { Close(); }));
}

// The tab centres run from -1.5 * 220 = -330 through -110 and 110 to 330, which is symmetric about
// the panel's middle.
void GameServicesOverlay::BuildTabs(engine::GameObject& panel) {
    const float y = PANEL_SIZE.y / 2.0f - 215.0f;
    float x = -1.5f * TAB_PITCH;
    for (const TabInfo& info : TABS) {
        engine::ui::Button& tab = MakeButton(panel, std::string("Tab ") + info.name, {x, y},
                                             info.label, TAB_SIZE, TAB_LABEL_SIZE, TAB);
        const Tab which = info.tab;
        subscriptions.emplace_back(tab.OnClick.Subscribe([this, which] { Select(which); }));
        tabButtons.emplace_back(&tab);
        x += TAB_PITCH;
    }
    // Has to follow the loop: it colours every tab's button and draws the device's rows, the first
    // ones on the screen.
    Select(Tab::DEVICE);
}

// Without boards tabButtons is empty, so the range check gives null for each tab.
engine::ui::Button* GameServicesOverlay::TabButton(Tab tab) const {
    const auto at = static_cast<std::size_t>(tab);
    return at < tabButtons.size() ? tabButtons[at].Get() : nullptr;
}

// Does nothing without boards. Picking a server tab again sends a new request, even when its page
// is already on the screen.
void GameServicesOverlay::Select(Tab tab) {
    if (!boards) return;
    selected = tab;
    for (const TabInfo& info : TABS)
        if (engine::ui::Button* button = TabButton(info.tab))
            if (auto* image = button->GetGameObject().GetComponent<engine::ui::Image>())
                image->SetColor(info.tab == tab ? BUTTON : TAB);
    if (tab == Tab::DEVICE) {
        // Stops Update from polling, so a page that arrives after the switch can't replace the
        // device's rows.
        waiting = false;
        ShowRows(content.rows, content.emptyText);
        return;
    }
    waiting = true;
    boards->Request(ViewOf(tab));
    // An empty list makes ShowRows draw the message as a single dim line, which stands until
    // Update has a page.
    ShowRows({}, "Asking the server...");
}

// Costs nothing unless a page is awaited. An empty Poll means no answer yet, and the next frame
// asks again.
void GameServicesOverlay::Update() {
    if (!waiting || !boards) return;
    std::optional<GlobalBoards::Page> page = boards->Poll();
    if (!page) return;
    waiting = false;
    // The error becomes two dim rows. As the list isn't empty, the empty text passed along is not
    // drawn.
    if (!page->error.empty()) {
        ShowRows({{"No answer from the server", "", false, true}, {page->error, "", false, true}},
                 "");
    } else {
        ShowRows(PageRows(*page, selected),
                 selected == Tab::TODAY ? "No score yet today" : "No score yet");
    }
    std::string shown;
    // lines[0] is the title, so joining starts at 1 and the separator comes in from the second row
    // on.
    for (std::size_t i = 1; i < lines.size(); ++i) shown += (i > 1 ? "; " : "") + lines[i];
    engine::Log::Debug("leaderboard {0}: {1}", TABS[static_cast<std::size_t>(selected)].name,
                       shown);
}

void GameServicesOverlay::ShowRows(const std::vector<Row>& rows, const std::string& emptyText) {
    // Destruction waits for the end of the frame, so the old rows are switched off first;
    // otherwise they would be drawn together with the new ones.
    if (engine::GameObject* old = rowsObject.GetLive()) {
        old->SetActive(false);
        GetScene().Destroy(*old);
    }
    engine::Transform* panelTransform = GetGameObject().GetTransform().Find("Panel");
    if (!panelTransform) return;
    engine::GameObject& holder = Element(panelTransform->GetGameObject(), "Rows", {0.0f, 0.0f},
                                         PANEL_SIZE);
    rowsObject = &holder;
    // Keeps only the title line. On the first call lines is still empty, and the title is added
    // here.
    lines.resize(std::min<std::size_t>(lines.size(), 1));
    if (lines.empty()) lines.push_back(content.title);

    const float rowWidth = PANEL_SIZE.x - 120.0f;
    float y = PANEL_SIZE.y / 2.0f - (boards ? ROWS_TOP_UNDER_TABS : ROWS_TOP);
    // Label and value share one box, 800 wide, aligned to its left and right edges. Each call
    // moves y down by 74 and records the same text in lines, for example "1.  250".
    auto addRow = [&](const std::string& label, const std::string& value, Color color) {
        Label(holder, "Row", {0.0f, y}, {rowWidth, ROW_HEIGHT}, label, ROW_SIZE, color,
              engine::ui::TextAnchor::MiddleLeft);
        if (!value.empty())
            Label(holder, "Value", {0.0f, y}, {rowWidth, ROW_HEIGHT}, value, ROW_SIZE, color,
                  engine::ui::TextAnchor::MiddleRight);
        lines.push_back(value.empty() ? label : label + "  " + value);
        y -= ROW_HEIGHT;
    };
    // Under the tabs, the last line comes up from the bottom by the tabs' height.
    const std::size_t limit = boards ? MAX_ROWS - 2 : MAX_ROWS;
    if (rows.empty()) addRow(emptyText, "", DIM_TEXT);
    // With 20 rows and no tabs, 14 are drawn and the closing line says "and 6 more"; under the
    // tabs it is 12 and "and 8 more".
    for (std::size_t i = 0; i < rows.size() && i < limit; ++i) {
        const Row& row = rows[i];
        // dim wins over highlighted when a row has both.
        addRow(row.label, row.value, row.dim ? DIM_TEXT : row.highlighted ? HIGHLIGHT : TEXT);
    }
    if (rows.size() > limit) addRow(fmt::format("and {0} more", rows.size() - limit), "", DIM_TEXT);
}

std::vector<GameServicesOverlay::Row> GameServicesOverlay::PageRows(const GlobalBoards::Page& page,
                                                                    Tab tab) {
    std::vector<Row> rows;
    // No rows at all, not even the notes below, so that the caller's empty text is shown instead.
    if (page.lines.empty() && !page.mine) return rows;
    bool mineShown = false;
    for (const GlobalBoards::Line& line : page.lines) {
        // The player's own line is recognised by its rank, not by its name.
        const bool mine = page.mine && line.rank == page.mine->rank;
        mineShown = mineShown || mine;
        rows.push_back({fmt::format("{0}.  {1}", line.rank, line.name),
                        fmt::format("{0}", line.wave), mine});
    }
    // A player outside the listed lines is added below them. With ranks 1 to 3 listed and the
    // player 57th of 230, the rows go on with "...", the player's line and "Your rank: 57 of 230".
    // With no lines listed, the "..." is left out.
    if (page.mine && !mineShown) {
        if (!rows.empty()) rows.push_back({"...", "", false, true});
        rows.push_back({fmt::format("{0}.  {1}", page.mine->rank, page.mine->name),
                        fmt::format("{0}", page.mine->wave), true});
    }
    if (page.mine) {
        rows.push_back(
            {fmt::format("Your rank: {0} of {1}", page.mine->rank, page.count), "", false, true});
    } else {
        rows.push_back({fmt::format("Players on this board: {0}", page.count), "", false, true});
        if (tab == Tab::TODAY) rows.push_back({"Play the DAILY to be on it", "", false, true});
    }
    return rows;
}

// The flag makes a second call harmless: a sign-out listener may close the overlay itself before
// the button's handler does, and OnClosed is still raised once. The object lives on until the end
// of the frame.
void GameServicesOverlay::Close() {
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
    // Without a store the screen still has its title and shows the empty text.
    if (!store) return content;
    const auto& boards = store->GetContent().leaderboards;
    std::vector<std::string> order;
    for (const auto& entry : catalog.leaderboards) order.push_back(entry.id);
    // Boards that the store keeps but the catalogue lacks follow in the order of their
    // identifiers.
    for (const auto& [id, scores] : boards) {
        bool listed = false;
        for (const auto& known : order) listed = listed || known == id;
        if (!listed) order.push_back(id);
    }
    // Counts boards, including those without scores. One board gives labels like "1."; with two or
    // more the title goes in front, as in "Title  1.".
    const bool several = order.size() > 1;
    for (const std::string& id : order) {
        std::vector<std::int64_t> scores = store->Scores(id);
        const std::string title = GameServicesCatalog::TitleOf(catalog.leaderboards, id);
        // Scores come sorted from high to low, so rank 0 is the board's best and is highlighted,
        // once per board. A board without scores adds no row.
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
    // The set lets an identifier in once, so the pass over the store adds only what the catalogue
    // didn't list.
    auto add = [&](const std::string& id) {
        if (!shown.insert(id).second) return;
        GameServicesStore::AchievementState state =
            store ? store->Achievement(id) : GameServicesStore::AchievementState();
        // The order of the tests matters: an unlocked achievement reads "Unlocked", not "100 %".
        // Any progress above zero counts as started, so 0.5 reads "0 %", not "Locked".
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
