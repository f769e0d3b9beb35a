#pragma once
// The end-user licence panel: over the home screen at start-up until the player accepts it,
// with links to the three legal pages.

#include <string>

#include "engine/core/Component.h"
#include "framework/ioc/Dependency.h"

namespace engine {
struct Platform;
}

namespace hexfall {

class AnimsHelper;
class Profile;

class CLUF : public engine::Component {
    VELLUM_DEPENDENCIES(CLUF, engine::Component)

public:
    /// Addresses of the legal pages, read from the game's configuration.
    std::string PRIVACY_POLICY;
    std::string TERMS_OF_USE;
    std::string EULA;
    /// Opens the pages; set by the scene.
    engine::Platform* platform = nullptr;

    hexfall::Profile* Profile() const { return profile; }
    void SetProfile(hexfall::Profile* v) { profile = v; }

    void PrivacyPolicy();
    void TermsOfUse();
    void Eula();
    void Accept();
    bool Displayed() const;

    void Awake() override;
    void Start() override;

private:
    void Open(const std::string& address);

    hexfall::Profile* profile = nullptr;
    AnimsHelper* ah = nullptr;
};

}  // namespace hexfall
