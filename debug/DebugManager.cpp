/*
 * Connects console commands to the game's managers. Start registers handlers that forward to the
 * game, grid, profile, ads, social and achievement objects, and Update turns a key press into one
 * of the same commands. Manager pointers arrive through the setters listed in DeclareDependencies,
 * while bonus and console are plain scene fields. Handlers test these pointers when a command
 * runs, so a null one is skipped and one set after Start still takes effect. Commands that take
 * text check it first and report bad input on the console.
 */
#include "debug/DebugManager.h"

#include <utility>

#include <fmt/format.h>

#include "achievements/Achievement.h"
#include "achievements/AchievementManager.h"
#include "debug/DebugConsoleView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/DateTimeBinary.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBooster.h"
#include "gameplay/Profile.h"
#include "services/ads/AdsManager.h"
#include "services/social/SocialManager.h"

namespace hexfall {

namespace {

using Severity = DebugMessageDecorator::MessageSeverity;

// Order is priority: Update stops at the first pressed key, so A beats E when both go down in one
// frame. Each command here must also be registered in RegisterCommands, because a key hands the
// console a name and not a function.
constexpr std::pair<engine::Key, const char*> SHORTCUTS[] = {
    {engine::Key::A, DebugManager::ADD_BALL_COMMAND},
    {engine::Key::E, DebugManager::END_TURN_COMMAND},
    {engine::Key::F, DebugManager::BOOSTER_FILL_COMMAND},
    {engine::Key::C, DebugManager::CLEAR_PROFILE},
    {engine::Key::W, DebugManager::DESTROY_LINES_COMMAND},
};

}  // namespace

void DebugManager::DeclareDependencies(Vellum::IOC::SlotList<DebugManager>& slots) {
    slots.Property(&DebugManager::SetGameManager);
    slots.Property(&DebugManager::SetLauncher);
    slots.Property(&DebugManager::SetBubbleGrid);
    slots.Property(&DebugManager::SetProfile);
    slots.Property(&DebugManager::SetAdsManager);
    slots.Property(&DebugManager::SetSocialManager);
    slots.Property(&DebugManager::SetAchievementManager);
}

// A console wired in the scene wins over the singleton. The result is not stored, and callers test
// it for null before use.
DebugConsoleView* DebugManager::Console() {
    return console ? console : DebugConsoleView::Instance(GetScene());
}

void DebugManager::Start() {
    DebugConsoleView* view = Console();
    if (!view) return;
    RegisterCommands(*view);
    // Comes after registration, so the commands exist even when the console's object is hidden. A
    // missing game manager counts as a non-debug build.
    if (!gameManager || !gameManager->IsDebugBuild()) view->GetGameObject().SetActive(false);
}

// The handlers capture this as a raw pointer, so the component has to stay alive for as long as
// the console may run them.
void DebugManager::RegisterCommands(DebugConsoleView& view) {
    view.AddDebugCommand("game_over", [this] {
        if (gameManager) gameManager->GameOver();
    });
    view.AddDebugCommand(END_TURN_COMMAND, [this] {
        if (gameManager) gameManager->EndOfTurn();
    });
    view.AddDebugCommand(DESTROY_LINES_COMMAND, [this] {
        if (bubbleGrid) bubbleGrid->ManualContinue();
    });
    view.AddDebugCommand(CLEAR_PROFILE, [this] {
        if (profile) profile->DebugCleanProfile();
    });
    view.AddDebugCommand(ADD_BALL_COMMAND, [this] { AddBalls(); });
    view.AddDebugCommand(BOOSTER_FILL_COMMAND, [this] {
        if (bonus) bonus->ManualFill();
    });
    view.AddDebugCommand("set_last_day", [this](const std::string& date) { SetLastDay(date); });
    view.AddDebugCommand("set_current_day",
                         [this](const std::string& date) { SetCurrentDay(date); });
    view.AddDebugCommand("save_profile", [this] {
        if (profile) profile->Save();
    });
    view.AddDebugCommand(UNLOCK_ALL, [this] { UnlockAll(); });
    view.AddDebugCommand(REMOVE_ADS, [this] {
        if (adsManager) adsManager->HideBanner();
    });
    view.AddDebugCommand(SHOW_ACHIEVEMENTS, [this] {
        if (socialManager) socialManager->ShowAchievements();
    });
    view.AddDebugCommand(SHOW_LEADERBOARD, [this](const std::string& tab) { ShowLeaderboard(tab); });
    view.AddDebugCommand(SOCIAL_SIGN_IN, [this] {
        if (socialManager) socialManager->DebugSignIn();
    });
    view.AddDebugCommand(SOCIAL_SIGN_OUT, [this] {
        if (socialManager) socialManager->DebugSignOut();
    });
    view.AddDebugCommand(DEACTIVATE_INTERNET_CONNECTION, [this] {
        if (adsManager)
            adsManager->DebugDeactivateInternetConnection(AdsManager::DEBUG_STATE::NO_INTERNET);
    });
    // Uses the same call as the command above; the DEBUG_STATE argument, not the method's name,
    // decides which way the connection is forced.
    view.AddDebugCommand(ACTIVATE_INTERNET_CONNECTION, [this] {
        if (adsManager)
            adsManager->DebugDeactivateInternetConnection(AdsManager::DEBUG_STATE::FORCE_INTERNET);
    });
    view.AddDebugCommand(ACTIVATE_MORE_GAMES, [this] {
        if (adsManager)
            adsManager->MoreFreeGamesStatusChanged(DizedavedaVEV::MoreFreeGamesStatus::AVAILABLE);
    });
}

void DebugManager::UnlockAll() {
    DebugConsoleView* v = Console();
    if (!achievementManager || achievementManager->achievements.empty()) {
        if (v)
            v->DisplayMessage("unlock_all: there are no achievements to unlock", Severity::ERROR);
        return;
    }
    // Counted before the unlock, because afterwards Achieved could not tell new ones from old.
    // With 12 achievements, 5 of them already achieved, the message says 7 unlocked and 12 in all.
    int unlocked = 0;
    for (const auto& a : achievementManager->achievements)
        if (!a->Achieved()) ++unlocked;
    // Each is achieved as in play: announced, its skin unlocked, the profile saved.
    achievementManager->DebugUnlockAll();
    if (v)
        v->DisplayMessage(fmt::format("unlock_all: {0} achievements unlocked ({1} in all)",
                                      unlocked, achievementManager->achievements.size()));
}

// Matches the name exactly, case included: today opens its tab, while Today ends in the error
// message. A known name returns from inside the loop even without a social manager, and then
// nothing is shown.
void DebugManager::ShowLeaderboard(const std::string& tab) {
    using Tab = GameServicesOverlay::Tab;
    static const std::pair<const char*, Tab> TABS[] = {{"", Tab::DEVICE},
                                                        {"device", Tab::DEVICE},
                                                        {"today", Tab::TODAY},
                                                        {"all_time", Tab::ALL_TIME},
                                                        {"around_me", Tab::AROUND_ME}};
    for (const auto& [name, value] : TABS) {
        if (tab != name) continue;
        if (socialManager) socialManager->ShowLeaderboard(value);
        return;
    }
    if (DebugConsoleView* v = Console())
        v->DisplayMessage(fmt::format("show_leaderboard: \"{0}\" is not a tab (device, today, "
                                      "all_time or around_me)",
                                      engine::PrintableText(tab, 64)),
                          Severity::ERROR);
}

// Makes ten separate updates and passes the launcher the game manager's count after each, so the
// launcher follows every step.
void DebugManager::AddBalls() {
    if (!gameManager) return;
    for (int i = 0; i < 10; ++i) {
        gameManager->UpdateBallsCount();
        if (launcher) launcher->UpdateBallsCount(gameManager->BallsLaunchCount());
    }
}

// Text that does not parse changes nothing. Otherwise the date is stored and saved before
// CheckNewDay, so that check runs with the new value in place. Without a profile the date is
// logged and the check is not reached.
void DebugManager::SetLastDay(const std::string& date) {
    std::optional<engine::LocalDateTime> parsed = engine::DateTimeBinary::Parse(date);
    if (!parsed) {
        if (DebugConsoleView* v = Console())
            v->DisplayMessage(fmt::format("set_last_day: \"{0}\" is not a date (2024-01-01 or "
                                          "2024-01-01T10:00:00)",
                                          engine::PrintableText(date, 64)),
                              Severity::ERROR);
        return;
    }
    engine::Log::Debug("Debug set prev date {0}", parsed->ToString());
    if (!profile) return;
    profile->Data().lastDate = engine::DateTimeBinary::Encode(*parsed);
    profile->Save();
    if (gameManager) gameManager->CheckNewDay();
}

// Parse serves only as a validity test here: the game manager receives the text as typed, and the
// profile is not written by this method.
void DebugManager::SetCurrentDay(const std::string& date) {
    if (!engine::DateTimeBinary::Parse(date)) {
        if (DebugConsoleView* v = Console())
            v->DisplayMessage(fmt::format("set_current_day: \"{0}\" is not a date (2024-01-01 or "
                                          "2024-01-01T10:00:00)",
                                          engine::PrintableText(date, 64)),
                              Severity::ERROR);
        return;
    }
    if (gameManager) gameManager->DebugSetCurrentDate(date);
}

void DebugManager::Update() {
    if (!gameManager || !gameManager->IsDebugBuild()) return;
    DebugConsoleView* view = Console();
    // Stops while the console is open, so that a letter typed into it does not also fire a
    // shortcut.
    if (!view || view->IsActive()) return;
    auto* input = GetScene().GetSystem<engine::InputSystem>();
    if (!input) return;
    for (const auto& [key, command] : SHORTCUTS) {
        if (input->KeyPressed(key)) {
            view->ManualSetCommand(command);
            return;
        }
    }
}

}  // namespace hexfall
