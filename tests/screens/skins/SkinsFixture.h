/*
 * Builds a scene whose skin panel tests can equip from and query. SetUp makes the skins, which
 * stay in the fixture until the scene is built so that a test can still alter them. BuildMore
 * creates the selection and the panel and moves the skins into the panel; BindMore registers the
 * pointers BuildMore has set, so it has to run second. ThemeItem and BallItem then find the
 * panel's items by skin id.
 */
#pragma once
// The achievements' scene with the skin selection and the skins registry (three themes and three
// balls) added. Tests change the profile, the skins or the achievements before StartScene().

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "screens/UIManager.h"
#include "screens/skins/BallUI.h"
#include "screens/skins/SkinsPanelUI.h"
#include "screens/skins/ThemeUI.h"
#include "skins/SkinSelection.h"
#include "tests/achievements/AchievementsFixture.h"
#include "tests/skins/SelectionFixture.h"

namespace hexfall::testing {

class SkinsFixture : public AchievementsFixture {
protected:
    SkinSelection* selection = nullptr;
    SkinsPanelUI* panel = nullptr;

    /// Skins handed to the registry at build time.
    std::vector<std::unique_ptr<Theme>> themes;
    std::vector<std::unique_ptr<Ball>> balls;

    void SetUp() override {
        // Skin 0 alone is made with false; on a fresh profile the tests find it unlocked and
        // equipped, and 1 and 2 locked.
        themes.push_back(MakeTheme(0, false));
        themes.push_back(MakeTheme(1, true));
        themes.push_back(MakeTheme(2, true));
        balls.push_back(MakeBall(0, false));
        balls.push_back(MakeBall(1, true));
        balls.push_back(MakeBall(2, true));
    }

    void BuildMore(engine::Scene& s) override {
        selection = &s.CreateObject("SkinSelection").AddComponent<SkinSelection>();
        engine::GameObject& panelObject = s.CreateObject("SkinsPanel");
        panel = &panelObject.AddComponent<SkinsPanelUI>();
        panel->themesParent = &s.CreateObject("Themes", &panelObject.GetTransform()).GetTransform();
        panel->ballsParent = &s.CreateObject("Balls", &panelObject.GetTransform()).GetTransform();
        // From here the panel owns the skins and the fixture's vectors no longer reach them.
        panel->themes = std::move(themes);
        panel->balls = std::move(balls);
    }

    void BindMore(Vellum::IOC::IOCContainer& container) override {
        container.Bind<SkinSelection>(selection);
        container.Bind<SkinsPanelUI>(panel);
        // The cast gives the null pointer its type; this scene has no UIManager.
        container.Bind<UIManager>(static_cast<UIManager*>(nullptr));
    }

    // Needs the built scene, as it reads the panel's list; null when no item has the id.
    ThemeUI* ThemeItem(int id) const {
        for (ThemeUI* item : panel->ThemeList())
            if (item->Theme()->id == id) return item;
        return nullptr;
    }
    BallUI* BallItem(int id) const {
        for (BallUI* item : panel->BallList())
            if (item->Ball()->id == id) return item;
        return nullptr;
    }
};

}  // namespace hexfall::testing
