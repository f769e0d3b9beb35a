#pragma once
// A headless scene with just the play field: the session controller, the grid and its container,
// the difficulty tuning, the bubble pools and the tween runner, driven by real frames of 1/60 s.
// Bubbles come from the game's own templates, so every look and physics call acts on what the
// player sees.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/ioc/IOCContainer.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/TagsManager.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall::testing {

inline constexpr engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr engine::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr engine::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Color YELLOW{1.0f, 1.0f, 0.0f, 1.0f};

/// Parts of a bubble template, for the fixture's own checks.
inline engine::SpriteRenderer* BodySprite(Bubble& b) {
    // The first sprite in the list counts as the body; a bubble with nothing to colour gives null.
    return b.toColorize.empty() ? nullptr : b.toColorize.front();
}

class FieldFixture : public ::testing::Test {
protected:
    // A fixed seed makes the host's random draws repeat from run to run.
    static constexpr std::uint32_t SEED = 7;
    static constexpr float FRAME = 1.0f / 60.0f;
    // Used for both the templates and the grid's spacing, so a bubble's size matches its cell.
    static constexpr float PITCH = 0.25f;

    // Must stay above `scene`: members are initialised in declaration order, and the reference is
    // taken from this host.
    engine::Host host{MakeSettings()};
    engine::Scene& scene = host.GetScene();
    engine::PhysicsSystem* physics = nullptr;
    SceneAssets* assets = nullptr;
    GameManager* gm = nullptr;
    BubbleGrid* grid = nullptr;
    GameBalance* balance = nullptr;
    Vellum::ObjectPool* pool = nullptr;
    Vellum::Tweens::TweenManager* tweens = nullptr;
    std::shared_ptr<Vellum::IOC::IOCContainer> container;

    /// Field size and tuning before the grid's creation step; tests override to change them.
    int rows = 10;
    int columns = 5;
    // Passed to the pool when it is built, so a test that needs more bubbles has to change these
    // before SetUp runs.
    int plainBubbles = 40;
    int multiplierBubbles = 6;

    // Static because it runs while `host` is being initialised, before the members below it exist.
    static engine::HostSettings MakeSettings() {
        engine::HostSettings s;
        s.seed = SEED;
        return s;
    }

    // Called after the defaults are assigned and before the session receives the grid, so an
    // override has the last word on the grid's settings.
    virtual void ConfigureGrid(BubbleGrid& g) { (void)g; }

    void SetUp() override {
        physics = &scene.AddSystem<engine::PhysicsSystem>();
        DefineFieldLayers(scene);
        scene.Build([&](engine::Scene& s) {
            assets = &s.CreateObject("Resources").AddComponent<SceneAssets>();
        });
        TemplateSizes sizes;
        sizes.bubblePitch = PITCH;
        RegisterTemplates(scene, *assets, sizes);

        scene.Build([&](engine::Scene& s) {
            gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
            balance = &s.CreateObject("GameBalance").AddComponent<GameBalance>();
            balance->valueMultiplier = {1.0f, 1.2f, 1.5f, 2.0f};
            grid = &AddBubbleGrid(s);
            grid->rows = rows;
            grid->columns = columns;
            grid->bubbleSizeX = PITCH;
            grid->bubbleSizeY = PITCH;
            grid->bubbleColors = {RED, BLUE, GREEN, YELLOW};
            grid->colorSteps = {{1, 1}, {10, 2}, {25, 3}, {50, 4}};
            grid->groupingProbas = {{1, 50.0f}};
            grid->SetGameManager(gm);
            grid->SetGameBalance(balance);
            ConfigureGrid(*grid);
            gm->SetBubbleGrid(grid);
        });

        container = std::make_shared<Vellum::IOC::IOCContainer>();
        container->Bind<GameManager>(gm);
        container->Bind<BubbleGrid>(grid);
        container->Bind<GameBalance>(balance);
        container->Bind<SoundManager>(static_cast<SoundManager*>(nullptr));
        container->Bind<Launcher>(static_cast<Launcher*>(nullptr));
        container->Bind<SkinSelection>(static_cast<SkinSelection*>(nullptr));
        Vellum::IOC::ComponentExtensions::SetIOCContainer(container);

        scene.Build([&](engine::Scene& s) {
            pool = &s.CreateObject("Pool").AddComponent<Vellum::ObjectPool>();
            FieldPools sizes;
            sizes.bubbles = plainBubbles;
            sizes.multiplierBubbles = multiplierBubbles;
            pool->objectTemplates = FieldPoolDescriptors(sizes);
        });
        tweens = Vellum::Tweens::TweenManager::Instance(host.GetScene());
        host.RunFrame();  // first frame: every Start
    }

    // The container holds pointers into this test's scene, so it is withdrawn before the host goes
    // away.
    void TearDown() override { Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr); }

    /// Runs frames for about `seconds` of frame time.
    void RunSeconds(float seconds) {
        // Rounds to the nearest frame: 0.1 s gives 6 frames even if the division lands just under
        // 6. Less than half a frame gives none.
        const long frames = static_cast<long>(seconds / FRAME + 0.5f);
        host.RunFrames(frames);
    }

    /// A pooled bubble of colour `c` put into cell `index` at the cell's place, with number `r`.
    template <class T = Bubble>
    T* Place(int index, engine::Color c, int r = 1, int weight = 1) {
        T* b = pool->GetAvailable<T>();
        EXPECT_NE(b, nullptr);
        // EXPECT_NE records the failure but does not leave the function, so null is returned here
        // before the pointer is used.
        if (!b) return nullptr;
        b->GetTransform().SetParent(grid->bubblesContainer, false);
        b->Init(grid->GetNeighborsIndexes(index), grid, index, BubbleWeight{c, weight});
        b->SetInitialResistance(r);
        const int row = grid->GetRowIndex(index);
        // The column is what remains after the full rows: with 5 columns, index 22 is in row 4,
        // and 22 - 4 * 5 = 2.
        b->GetTransform().SetLocalPosition({grid->GetPositionX(index - row * grid->Columns(), row),
                                            grid->GetPositionY(row), 0.0f});
        grid->SetBubbleAt(index, b);
        return b;
    }

    /// An empty field of the grid's full size (what a new game starts from).
    void EmptyField() {
        grid->ResetField();
        // Writing null to the last cell, 49 on a 10 x 5 field, makes the cleared field reach its
        // full size. The check avoids index -1 on a field without cells.
        if (rows * columns > 0) grid->SetBubbleAt(rows * columns - 1, nullptr);
    }

    /// Ends turns (without inserting lines) until the session reaches `wave`.
    void SetWave(int wave) {
        // The line interval is raised to INT_MAX so that ending turns inserts no line, and is put
        // back afterwards. If the wave has already been reached, no turn ends.
        const int keep = grid->newLineEndOfTurnCount;
        grid->newLineEndOfTurnCount = INT_MAX;
        while (gm->WavesCount() < wave) gm->EndOfTurn();
        grid->newLineEndOfTurnCount = keep;
    }

    int CountInRow(int row) const {
        int n = 0;
        for (int c = 0; c < grid->Columns(); ++c)
            n += grid->GetBubbleAt(row * grid->Columns() + c) ? 1 : 0;
        return n;
    }
};

}  // namespace hexfall::testing
