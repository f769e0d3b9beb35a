#pragma once
// The rate prompt, back on the return home once the player has played enough games; each
// remind-me-later pushes it back, rating or declining ends it for good.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "framework/ioc/Dependency.h"

namespace engine {
struct Platform;
}

namespace hexfall {

class AnimsHelper;
class GameManager;
class Profile;

class RateThisApp : public engine::Component {
    VELLUM_DEPENDENCIES(RateThisApp, engine::Component)

public:
    static constexpr const char* RATE_BASE_URL = "market://details?id=";

    int gameplayedCount = 5;
    int laterGameplayedCount = 50;
    /// Opens the store page; set by the scene.
    engine::Platform* platform = nullptr;

    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }
    hexfall::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(hexfall::GameManager* v) { gameManager = v; }

    /// Games played before the prompt comes (again), from the profile's choices.
    int Threshold() const;
    bool Displayed() const;

    void Close();
    void RemindMeLater();
    void Rate();

    void Awake() override;
    void Start() override;

private:
    void OnGoToHome();
    void Finish();

    hexfall::Profile* profile = nullptr;
    hexfall::GameManager* gameManager = nullptr;
    AnimsHelper* ah = nullptr;
    engine::ScopedSubscription onGoToHome;
};

}  // namespace hexfall
