#pragma once
// A headless scene for the shooting side of play: the session controller, a grid of 8 x 12 cells
// of one world unit, two reflecting walls at the field's sides, the launcher with its trajectory
// and guide dots, the main camera with its shaker, the pools (balls, dots, decrease texts,
// bubbles, all from the game's own templates) and the tween runner, driven by real frames of
// 1/60 s and a scripted pointer.
//
// Layout in world units: the bubbles span x in [-4.25, 4.25] (eight columns and the half bubble
// of the offset rows) and y in [-6, 6] (row 0 at the top); the grid puts the walls' inner faces on
// the span's edges, x = -4.25 and x = 4.25. No cell lies on x = 0: the nearest sit a quarter
// pitch to either side. The aiming centre is at (0, -7) and the ball spawn point at (0, -6.5).
// The camera shows y in [-8, 8] on a 1080 x 1920 screen: 120 pixels a unit.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/Templates.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/ioc/IOCContainer.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/DecreaseText.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/MultiplierBubble.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Trajectory.h"
#include "gameplay/Wall.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/sound/SoundManager.h"
#include "skins/SkinSelection.h"

namespace hexfall::shooting {

inline constexpr engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr engine::Color BLUE{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr engine::Color GREEN{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr engine::Color YELLOW{1.0f, 1.0f, 0.0f, 1.0f};

class ShootingFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t SEED = 11;
    static constexpr float FRAME = 1.0f / 60.0f;
    static constexpr int ROWS = 12;
    static constexpr int COLUMNS = 8;
    static constexpr float PITCH = 1.0f;
    /// The bubbles' colliders: half the pitch, as the templates make them.
    static constexpr float BUBBLE_RADIUS = PITCH * 0.5f;
    static constexpr float BALL_RADIUS = 0.3f;
    /// x of the right wall's inner face; the left one is at -WALL_FACE.
    static constexpr float WALL_FACE = (COLUMNS * PITCH + PITCH * 0.5f) / 2.0f;
    static constexpr int DOTS = 60;
    static constexpr int DECREASE_TEXTS = 12;
    /// World units per second.
    static constexpr float BALL_SPEED = 30.0f;

    engine::Host host{MakeSettings()};
    engine::Scene& scene = host.GetScene();
    engine::PhysicsSystem* physics = nullptr;
    SceneAssets* assets = nullptr;
    engine::InputSystem* input = nullptr;
    engine::ScriptedInputSource* script = nullptr;
    engine::Camera* camera = nullptr;
    CameraScreenShaker* shaker = nullptr;
    SoundManager* sound = nullptr;
    GameManager* gm = nullptr;
    GameBalance* balance = nullptr;
    BubbleGrid* grid = nullptr;
    Launcher* launcher = nullptr;
    Trajectory* trajectory = nullptr;
    Wall* leftWall = nullptr;
    Wall* rightWall = nullptr;
    Vellum::ObjectPool* pool = nullptr;
    Vellum::Tweens::TweenManager* tweens = nullptr;
    std::shared_ptr<Vellum::IOC::IOCContainer> container;

    /// Balls per volley at the start of a game; tests set it before StartGame.
    int startBalls = 1;

    static engine::HostSettings MakeSettings() {
        engine::HostSettings s;
        s.seed = SEED;
        return s;
    }

    /// Hook for a derived fixture to add its own objects to the scene's first build.
    virtual void BuildExtra(engine::Scene& s) { (void)s; }

    void SetUp() override {
        AnalyticsManager::ResetTimers();
        physics = &scene.AddSystem<engine::PhysicsSystem>();
        DefineFieldLayers(scene);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        input = &scene.AddSystem<engine::InputSystem>(std::move(source));
        scene.Build([&](engine::Scene& s) {
            assets = &s.CreateObject("Resources").AddComponent<SceneAssets>();
        });
        RegisterTemplates(scene, *assets, {PITCH, BALL_RADIUS, BALL_SPEED});

        scene.Build([&](engine::Scene& s) {
            engine::GameObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            camera = &cam.AddComponent<engine::Camera>();
            camera->SetOrthographicSize(8.0f);
            shaker = &cam.AddComponent<CameraScreenShaker>();

            engine::GameObject& soundObject = s.CreateObject("Sound");
            for (int i = 0; i < SoundManager::DEFAULT_CHANNELS; ++i) {
                engine::GameObject& channel =
                    s.CreateObject("channel " + std::to_string(i), &soundObject.GetTransform());
                channels.push_back(&channel.AddComponent<engine::AudioSource>());
            }
            sound = &soundObject.AddComponent<SoundManager>();
            for (engine::AudioSource* c : channels) sound->soundSources.emplace_back(c);

            gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
            gm->startBallsCount = startBalls;
            balance = &s.CreateObject("GameBalance").AddComponent<GameBalance>();
            balance->valueMultiplier = {1.0f, 1.2f, 1.5f, 2.0f};

            grid = &AddBubbleGrid(s);
            grid->rows = ROWS;
            grid->columns = COLUMNS;
            grid->bubbleSizeX = PITCH;
            grid->bubbleSizeY = PITCH;
            grid->bubbleColors = {RED, BLUE, GREEN, YELLOW};
            grid->colorSteps = {{1, 2}};
            grid->groupingProbas = {{1, 50.0f}};
            grid->SetGameManager(gm);
            grid->SetGameBalance(balance);
            grid->SetSoundManager(sound);

            leftWall = &MakeWall(s, "Left wall", {1.0f, 0.0f, 0.0f});
            rightWall = &MakeWall(s, "Right wall", {-1.0f, 0.0f, 0.0f});
            grid->leftWall = &leftWall->GetTransform();
            grid->rightWall = &rightWall->GetTransform();

            BuildLauncher(s);
            grid->SetLauncher(launcher);
            gm->SetBubbleGrid(grid);
            gm->SetLauncher(launcher);
            gm->SetSoundManager(sound);
            BuildExtra(s);
        });

        container = std::make_shared<Vellum::IOC::IOCContainer>();
        container->Bind<GameManager>(gm);
        container->Bind<BubbleGrid>(grid);
        container->Bind<GameBalance>(balance);
        container->Bind<SoundManager>(sound);
        container->Bind<Launcher>(launcher);
        container->Bind<SkinSelection>(static_cast<SkinSelection*>(nullptr));
        container->Bind<CameraScreenShaker>(shaker);
        Vellum::IOC::ComponentExtensions::SetIOCContainer(container);

        scene.Build([&](engine::Scene& s) {
            pool = &s.CreateObject("Pool").AddComponent<Vellum::ObjectPool>();
            pool->objectTemplates = FieldPoolDescriptors({.bubbles = 60,
                                                          .multiplierBubbles = 4,
                                                          .bombs = 8,
                                                          .multiplierBombs = 4,
                                                          .decreaseTexts = DECREASE_TEXTS,
                                                          .launcherDots = DOTS});
        });
        tweens = Vellum::Tweens::TweenManager::Instance(host.GetScene());
        host.RunFrame();  // first frame: every Start
        EmptyField();
    }

    void TearDown() override {
        Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr);
        AnalyticsManager::ResetTimers();
    }

    // --- Scene parts -------------------------------------------------------------------------

    std::vector<engine::AudioSource*> channels;
    engine::Transform* center = nullptr;
    engine::Transform* spawn = nullptr;
    engine::WorldText* countLabel = nullptr;

    /// A wall whose object sits on its inner face, its collider behind it; the grid moves it.
    Wall& MakeWall(engine::Scene& s, const char* name, engine::Vec3 normal) {
        engine::GameObject& o = s.CreateObject(name);
        o.SetTag(TagsManager::TAG_WALL);
        o.SetLayer(TagsManager::GetLayer(s, TagsManager::LAYER_ENVIRO));
        o.AddComponent<engine::BoxCollider2D>(engine::Vec2{1.0f, 60.0f})
            .SetOffset({-normal.x * 0.5f, 0.0f});
        Wall& w = o.AddComponent<Wall>();
        w.normal = normal;
        return w;
    }

    void BuildLauncher(engine::Scene& s) {
        engine::GameObject& root = s.CreateObject("Launcher");
        root.GetTransform().SetPosition({0.0f, -7.0f, 0.0f});
        engine::Transform* r = &root.GetTransform();
        launcher = &root.AddComponent<Launcher>();

        center = &s.CreateObject("center", r).GetTransform();
        spawn = &s.CreateObject("start", r).GetTransform();
        spawn->SetLocalPosition({0.0f, 0.5f, 0.0f});
        engine::GameObject& graphics = s.CreateObject("graphics", r);
        engine::GameObject& body = s.CreateObject("body", &graphics.GetTransform());
        launcher->launcherGraphics = &body.AddComponent<engine::SpriteRenderer>();
        launcher->graphicsContainer = &graphics.GetTransform();
        engine::GameObject& next = s.CreateObject("next", r);
        launcher->nextColorGraphics = &next.AddComponent<engine::SpriteRenderer>();
        launcher->launcherReadyParticleSystem =
            &s.CreateObject("ready fx", r).AddComponent<engine::ParticleSystem>();
        launcher->launcherBurstParticleSystem =
            &s.CreateObject("burst fx", r).AddComponent<engine::ParticleSystem>();
        countLabel = &s.CreateObject("count", r).AddComponent<engine::WorldText>();
        launcher->ballsCountText = countLabel;
        engine::GameObject& pending = s.CreateObject("pending", r);
        pending.GetTransform().SetLocalPosition({1.5f, 0.0f, 0.0f});
        launcher->pendingBombsTransform = &pending.GetTransform();
        engine::GameObject& plus = s.CreateObject("plus one", r);
        launcher->plusOneText = &plus.AddComponent<engine::WorldText>();
        launcher->bubbleStartTransform = spawn;
        launcher->centerTransform = center;

        engine::GameObject& trajectoryObject = s.CreateObject("trajectory", r);
        trajectoryObject.AddComponent<engine::LineRenderer>();
        engine::GameObject& ghost = s.CreateObject("ghost", &trajectoryObject.GetTransform());
        ghost.AddComponent<engine::SpriteRenderer>();
        trajectory = &trajectoryObject.AddComponent<Trajectory>();
        trajectory->bubbleHelper = &ghost.GetTransform();

        launcher->SetGameManager(gm);
        launcher->SetBubbleGrid(grid);
        launcher->SetScreenShake(shaker);
        launcher->SetSoundManager(sound);
    }

    // --- Helpers -----------------------------------------------------------------------------

    /// Runs frames for about `seconds` of frame time.
    void RunSeconds(float seconds) { host.RunFrames(static_cast<long>(seconds / FRAME + 0.5f)); }

    /// Screen pixels of a world point through the main camera.
    engine::Vec2 Screen(engine::Vec3 world) const { return camera->WorldToScreenPoint(world).XY(); }

    /// Empties every cell (keeping the grid's full size) and returns the bubbles to the pool.
    void EmptyField() {
        for (Bubble* b : grid->Bubbles())
            if (b) b->SetAvailable();
        grid->ResetField();
        grid->SetBubbleAt(ROWS * COLUMNS - 1, nullptr);
    }

    int Index(int row, int column) const { return row * COLUMNS + column; }
    engine::Vec3 CellWorld(int index) const { return {grid->GetPosition(index, true), 0.0f}; }

    /// A pooled bubble of colour `c` with number `r` in cell `index`.
    Bubble* Place(int index, engine::Color c, int r = 3) {
        Bubble* b = pool->GetAvailable<Bubble>();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->GetTransform().SetParent(grid->bubblesContainer, false);
        b->Init(grid->GetNeighborsIndexes(index), grid, index, BubbleWeight{c, 1});
        b->SetInitialResistance(r);
        engine::Vec2 local = grid->GetPosition(index);
        b->GetTransform().SetLocalPosition({local.x, local.y, 0.0f});
        grid->SetBubbleAt(index, b);
        return b;
    }

    /// Pushes placed bubbles into the physics world, as the next physics stage would.
    void Sync() { physics->SyncTransforms(); }

    /// A new game with the field cleared and the launcher active and aiming with `color`.
    void StartGame(engine::Color color = RED) {
        gm->startBallsCount = startBalls;
        gm->Retry();
        RunSeconds(2.6f);
        ASSERT_TRUE(launcher->Active());
        EmptyField();
        launcher->UpdateLauncherColor(color);
        host.RunFrame();
    }

    /// Puts the pointer down at `at` and runs `holdFrames` frames with it held.
    void Press(engine::Vec2 at, int holdFrames = 1) {
        script->Press(at);
        host.RunFrames(holdFrames);
    }
    void MoveTo(engine::Vec2 at, int frames = 1) {
        script->Move(at);
        host.RunFrames(frames);
    }
    void Release() {
        script->Release();
        host.RunFrame();
    }
    /// A whole aim: press at `at`, hold two frames, release there.
    void Shoot(engine::Vec2 at) {
        Press(at, 2);
        Release();
    }

    /// Runs frames until `done` or `seconds` have passed; true when `done` held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        const long frames = static_cast<long>(seconds / FRAME + 0.5f);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            host.RunFrame();
        }
        return done();
    }

    int ActiveDecreaseTexts() const {
        int n = 0;
        for (auto* o : pool->Objects(typeid(DecreaseText)))
            if (!o->IsAvailable()) ++n;
        return n;
    }
};

}  // namespace hexfall::shooting
