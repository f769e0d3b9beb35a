// One frame of a busy game on the shooting side: a full field, the player holding the aim (the
// preview ray with its reflections, dots and outlines, redone every frame) and N balls in flight
// (300 and 3,000 are the target cases). Balls shuttle between the walls below the field, so none
// of them ends during the measurement and every frame moves all of them. A path is as long as a
// few seconds of real flights and a couple of balls are fired again each frame, as a volley
// does: a path of thousands of points per ball would make every wall turn a trip to main
// memory that no real flight makes. Bubbles, balls and dots come from the game's own templates.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/scenekit/FieldKit.h"
#include "app/scenekit/SceneAssets.h"
#include "app/scenekit/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/ioc/ComponentExtensions.h"
#include "framework/ioc/IOCContainer.h"
#include "framework/pool/ObjectPool.h"
#include "framework/tweens/TweenManager.h"
#include "gameplay/Bomb.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/CameraScreenShaker.h"
#include "gameplay/GameBalance.h"
#include "gameplay/GameManager.h"
#include "gameplay/Launcher.h"
#include "gameplay/LauncherDot.h"
#include "gameplay/TagsManager.h"
#include "gameplay/Trajectory.h"
#include "gameplay/Wall.h"
#include "services/sound/SoundManager.h"

namespace {

using namespace hexfall;

constexpr int ROWS = 14;
constexpr int COLUMNS = 9;
constexpr float PITCH = 1.0f;
constexpr float BALL_RADIUS = 0.4f;
constexpr float BALL_SPEED = 30.0f;
// A path crosses the span in about 0.29 s: 128 points last some 2,200 frames, and two balls fired
// again per frame renew all 3,000 within 1,500.
constexpr int PATH_POINTS = 128;
constexpr int RELAUNCHES_PER_FRAME = 2;

class BusyScene {
public:
    explicit BusyScene(int balls) {
        engine::Scene& scene = host.GetScene();
        scene.AddSystem<engine::PhysicsSystem>();
        DefineFieldLayers(scene);
        auto source = std::make_unique<engine::ScriptedInputSource>();
        script = source.get();
        scene.AddSystem<engine::InputSystem>(std::move(source));
        SceneAssets* assets = nullptr;
        scene.Build([&](engine::Scene& s) {
            assets = &s.CreateObject("Resources").AddComponent<SceneAssets>();
        });
        RegisterTemplates(scene, *assets, {PITCH, BALL_RADIUS, BALL_SPEED});

        scene.Build([&](engine::Scene& s) {
            engine::GameObject& cam = s.CreateObject("Main Camera");
            cam.SetTag("MainCamera");
            cam.AddComponent<engine::Camera>().SetOrthographicSize(9.5f);
            shaker = &cam.AddComponent<CameraScreenShaker>();
            gm = &s.CreateObject("GameManager").AddComponent<GameManager>();
            balance = &s.CreateObject("GameBalance").AddComponent<GameBalance>();
            grid = &AddBubbleGrid(s);
            grid->rows = ROWS;
            grid->columns = COLUMNS;
            grid->bubbleSizeX = PITCH;
            grid->bubbleSizeY = PITCH;
            grid->SetGameManager(gm);
            grid->SetGameBalance(balance);
            for (float x : {-COLUMNS / 2.0f - 0.5f, COLUMNS / 2.0f + 0.5f}) {
                engine::GameObject& w = s.CreateObject("wall");
                w.SetTag(TagsManager::TAG_WALL);
                w.SetLayer(TagsManager::GetLayer(s, TagsManager::LAYER_ENVIRO));
                w.GetTransform().SetPosition({x, 0.0f, 0.0f});
                w.AddComponent<engine::BoxCollider2D>(engine::Vec2{1.0f, 80.0f});
                w.AddComponent<Wall>().normal = {x < 0 ? 1.0f : -1.0f, 0.0f, 0.0f};
            }
            BuildLauncher(s);
            gm->SetBubbleGrid(grid);
            gm->SetLauncher(launcher);
        });
        ioc = std::make_shared<Vellum::IOC::IOCContainer>();
        ioc->Bind<GameManager>(gm);
        ioc->Bind<BubbleGrid>(grid);
        ioc->Bind<GameBalance>(balance);
        ioc->Bind<SoundManager>(static_cast<SoundManager*>(nullptr));
        ioc->Bind<Launcher>(launcher);
        Vellum::IOC::ComponentExtensions::SetIOCContainer(ioc);
        scene.Build([&](engine::Scene& s) {
            pool = &s.CreateObject("Pool").AddComponent<Vellum::ObjectPool>();
            pool->objectTemplates = FieldPoolDescriptors(
                {.bubbles = ROWS * COLUMNS, .bombs = balls + 2, .launcherDots = 60});
        });
        Vellum::Tweens::TweenManager::Instance(host.GetScene());
        host.RunFrame();

        // A full field but for the bottom two rows, so that the aim has room.
        grid->SetBubbleAt(ROWS * COLUMNS - 1, nullptr);
        for (int index = 0; index < (ROWS - 2) * COLUMNS; ++index) {
            Bubble* b = pool->GetAvailable<Bubble>();
            b->GetTransform().SetParent(grid->bubblesContainer, false);
            const engine::Color c =
                (index % 3 == 0) ? engine::Color{1, 0, 0, 1} : engine::Color{0, 0, 1, 1};
            b->Init(grid->GetNeighborsIndexes(index), grid, index, BubbleWeight{c, 1});
            b->SetInitialResistance(5);
            engine::Vec2 p = grid->GetPosition(index);
            b->GetTransform().SetLocalPosition({p.x, p.y, 0.0f});
            grid->SetBubbleAt(index, b);
        }

        // Balls shuttling along the walls' span below the field, each at its own height.
        const float half = COLUMNS / 2.0f - 0.2f;
        for (int i = 0; i < balls; ++i) {
            Bomb* b = pool->GetAvailable<Bomb>();
            b->Init({0, 1, 0, 1}, launcher);
            const float y = -ROWS / 2.0f - 0.5f - 4.0f * static_cast<float>(i) / balls;
            TrajectoryPath path;
            for (int k = 0; k < PATH_POINTS; ++k)
                path.points.push_back({(k % 2 == 0 ? -half : half), y, 0.0f});
            b->Launch(path, false, false);
            flights.push_back({b, std::move(path)});
        }

        // The player holds the aim toward the upper left: one wall reflection into the field.
        launcher->SetActive(true);
        launcher->UpdateScreenPositions();
        launcher->UpdateLauncherColor({1, 0, 0, 1});
        engine::Vec2 c = launcher->ScreenPos();
        script->Press(c + engine::Vec2{-500.0f, 300.0f});
        host.RunFrames(2);
    }

    ~BusyScene() { Vellum::IOC::ComponentExtensions::SetIOCContainer(nullptr); }

    void Frame() {
        // Round robin: every ball is fired again well before its path runs out.
        for (int k = 0; k < RELAUNCHES_PER_FRAME && !flights.empty(); ++k) {
            Flight& f = flights[nextRelaunch];
            f.ball->Launch(f.path, false, false);
            nextRelaunch = (nextRelaunch + 1) % flights.size();
        }
        host.RunFrame();
    }
    std::size_t TargetCount() const { return launcher->Path().targetBubbles.size(); }
    int PathPoints() const { return static_cast<int>(launcher->Path().points.size()); }
    /// Balls still on their shuttle path: all of them, or the frame measured less than it says.
    int Flying() const {
        int n = 0;
        for (const Flight& f : flights)
            n += f.ball->State() == Bomb::STATE::LAUNCHED && f.ball->PathIndex() >= 0 ? 1 : 0;
        return n;
    }

private:
    void BuildLauncher(engine::Scene& s) {
        engine::GameObject& root = s.CreateObject("Launcher");
        root.GetTransform().SetPosition({0.0f, -ROWS / 2.0f - 1.0f, 0.0f});
        launcher = &root.AddComponent<Launcher>();
        launcher->centerTransform = &s.CreateObject("center", &root.GetTransform()).GetTransform();
        engine::Transform& start = s.CreateObject("start", &root.GetTransform()).GetTransform();
        start.SetLocalPosition({0.0f, 0.5f, 0.0f});
        launcher->bubbleStartTransform = &start;
        launcher->graphicsContainer =
            &s.CreateObject("graphics", &root.GetTransform()).GetTransform();
        engine::GameObject& t = s.CreateObject("trajectory", &root.GetTransform());
        t.AddComponent<engine::LineRenderer>();
        engine::GameObject& ghost = s.CreateObject("ghost", &t.GetTransform());
        ghost.AddComponent<engine::SpriteRenderer>();
        t.AddComponent<Trajectory>().bubbleHelper = &ghost.GetTransform();
        launcher->SetGameManager(gm);
        launcher->SetBubbleGrid(grid);
        launcher->SetScreenShake(shaker);
    }

    engine::Host host;
    engine::ScriptedInputSource* script = nullptr;
    CameraScreenShaker* shaker = nullptr;
    GameManager* gm = nullptr;
    GameBalance* balance = nullptr;
    BubbleGrid* grid = nullptr;
    Launcher* launcher = nullptr;
    Vellum::ObjectPool* pool = nullptr;
    std::shared_ptr<Vellum::IOC::IOCContainer> ioc;
    struct Flight {
        Bomb* ball;
        TrajectoryPath path;
    };
    std::vector<Flight> flights;
    std::size_t nextRelaunch = 0;
};

void BM_BusyFrame(benchmark::State& state) {
    BusyScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
    state.counters["path_points"] = scene.PathPoints();
    state.counters["targets"] = static_cast<double>(scene.TargetCount());
    state.counters["flying"] = scene.Flying();
}
BENCHMARK(BM_BusyFrame)->Arg(0)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
