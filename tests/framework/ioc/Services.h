/*
 * Supplies empty component types to bind and client classes that receive them. Each client's
 * pointers start null, so a test can tell a filled member from an untouched one, and its
 * dependency declaration names the class together with its base.
 */
#pragma once
// A few stand-in services and clients shaped like the game's, for container tests.

#include "engine/core/Component.h"
#include "framework/ioc/Dependency.h"

namespace iocfixture {

struct SoundManager : engine::Component {};
struct GameManager : engine::Component {};
struct Launcher : engine::Component {};
struct SkinsPanelUI : engine::Component {};
// Derives from GameManager so a test can show that a binding under the subclass does not serve a
// member of the base type.
struct FancyGameManager : GameManager {};

class Bubble : public engine::Component {
    VELLUM_DEPENDENCIES(Bubble, engine::Component)
public:
    // The getter shares its name with the service type and hides it inside the class, so the type
    // needs the namespace qualifier.
    iocfixture::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(iocfixture::GameManager* v) { gameManager = v; }
    iocfixture::SoundManager* SoundManager() const { return soundManager; }
    void SetSoundManager(iocfixture::SoundManager* v) { soundManager = v; }

private:
    iocfixture::GameManager* gameManager = nullptr;
    iocfixture::SoundManager* soundManager = nullptr;
};

class MultiplierBubble : public Bubble {
    VELLUM_DEPENDENCIES(MultiplierBubble, Bubble)
public:
    iocfixture::Launcher* Launcher() const { return launcher; }
    void SetLauncher(iocfixture::Launcher* v) { launcher = v; }
    iocfixture::SkinsPanelUI* SkinsPanel() const { return skinsPanel; }
    void SetSkinsPanel(iocfixture::SkinsPanelUI* v) { skinsPanel = v; }

private:
    iocfixture::Launcher* launcher = nullptr;
    iocfixture::SkinsPanelUI* skinsPanel = nullptr;
};

/// Asks for the launcher through a field, like the session controller's logger.
class FieldUser : public engine::Component {
    VELLUM_DEPENDENCIES(FieldUser, engine::Component)
public:
    // Public because the container tests take its member pointer and read it directly.
    iocfixture::Launcher* launcherField = nullptr;
    iocfixture::GameManager* GameManager() const { return gameManager; }
    void SetGameManager(iocfixture::GameManager* v) { gameManager = v; }

private:
    iocfixture::GameManager* gameManager = nullptr;
};

}  // namespace iocfixture
