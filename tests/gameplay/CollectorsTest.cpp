// The bottom edge: the collector that catches falling bubbles once each, the "+N" that counts
// a run of catches, and the danger zone that warns when the field comes near the last row.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "gameplay/BubblesCollector.h"
#include "gameplay/CatchPopup.h"
#include "gameplay/NearGameOverArea.h"
#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

// Puts a collector under an empty field and records in `caught`, in order, each bubble it
// announces.
class CollectorTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        EmptyField();
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("Collector");
            // The box is 20 wide and 1 high around y = -3, so it covers y from -3.5 to -2.5. As a
            // trigger it reports contact without stopping the bubble.
            o.GetTransform().SetPosition({0.0f, -3.0f, 0.0f});
            auto& box = o.AddComponent<engine::BoxCollider2D>();
            box.SetSize({20.0f, 1.0f});
            box.SetIsTrigger(true);
            collector = &o.AddComponent<BubblesCollector>();
        });
        sub = collector->OnBubbleCollected.Subscribe([&](Bubble* b) { caught.push_back(b); });
    }
    BubblesCollector* collector = nullptr;
    std::vector<Bubble*> caught;
    // Declared after `caught`, so it is destroyed first and the callback is gone before the vector
    // it writes to.
    engine::ScopedSubscription sub;
};

TEST_F(CollectorTest, FallingBubbleIsAnnouncedOnce) {
    // With 5 columns, cell 22 is row 4, column 2.
    Bubble* b = Place(22, RED);
    host.RunFrame();
    b->Detach(false);
    // Gravity x 4 from about -1 down to the collector at -3 takes well under two seconds.
    for (int i = 0; i < 180 && caught.empty(); ++i) host.RunFrame();
    ASSERT_EQ(caught, std::vector<Bubble*>{b});
    EXPECT_EQ(b->State(), Bubble::STATE::CAN_BE_COLLECTED);
    // It leaves and touches again: still announced once.
    b->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // The first fall's speed is cleared so that the second fall starts from rest above the
    // collector.
    b->Body()->SetVelocity({0.0f, 0.0f});
    // These 3 seconds let the bubble fall through the box again. Its state is no longer DETACHED
    // by then, which is what keeps it from being announced twice.
    for (int i = 0; i < 180; ++i) host.RunFrame();
    EXPECT_EQ(caught.size(), 1u);
}

// The trigger handler is called directly with each collider, so the outcome depends on state and
// tag alone, not on physics timing.
TEST_F(CollectorTest, OnlyDetachedBubblesAreCaught) {
    Bubble* alive = Place(2, RED);
    Bubble* dropped = Place(3, RED);
    dropped->SetState(Bubble::STATE::DESTROYED);
    auto* aliveCollider = alive->GetGameObject().GetComponent<engine::Collider2D>();
    auto* droppedCollider = dropped->GetGameObject().GetComponent<engine::Collider2D>();
    collector->OnTriggerEnter2D(*aliveCollider);
    collector->OnTriggerEnter2D(*droppedCollider);
    EXPECT_TRUE(caught.empty());
    EXPECT_EQ(alive->State(), Bubble::STATE::ALIVE);

    // A collider without the bubble tag is ignored even when it carries a bubble.
    Bubble* untagged = Place(4, RED);
    untagged->SetState(Bubble::STATE::DETACHED);
    untagged->GetGameObject().SetTag("Untagged");
    collector->OnTriggerEnter2D(*untagged->GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_TRUE(caught.empty());
    // Putting the tag back on the same detached bubble shows that the tag was the sole reason for
    // the refusal.
    untagged->GetGameObject().SetTag(TagsManager::TAG_BUBBLE);
    collector->OnTriggerEnter2D(*untagged->GetGameObject().GetComponent<engine::Collider2D>());
    EXPECT_EQ(caught, std::vector<Bubble*>{untagged});
}

// `gaps` and `shown` run in parallel and must have the same length. `name` becomes the test's
// suffix, so it must be unique and made of letters and digits.
struct CatchRun {
    const char* name;
    /// Seconds before each catch (the first counts from the start).
    std::vector<float> gaps;
    /// The label after each catch.
    std::vector<std::string> shown;
};

class CatchPopupTest : public CollectorTest, public ::testing::WithParamInterface<CatchRun> {
protected:
    // The popup is built after the base setup because it needs the collector created there.
    void SetUp() override {
        CollectorTest::SetUp();
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("CatchPopup");
            popup = &o.AddComponent<CatchPopup>();
            popup->label = &s.CreateObject("Label").AddComponent<engine::WorldText>();
            popup->flash = &s.CreateObject("Flash").AddComponent<engine::SpriteRenderer>();
            // The alpha of 0.3 is the bar's resting level, from which a flash rises and to which
            // it returns.
            popup->flash->SetColor(engine::Color(1, 1, 1, 0.3f));
            popup->minX = -2.0f;
            popup->maxX = 2.0f;
            popup->labelY = -2.5f;
            popup->SetBubblesCollector(collector);
        });
        // Runs the popup's first frame before a test makes its first catch.
        host.RunFrame();
    }
    /// A falling bubble at world x touches the collector.
    void Catch(int cell, float x) {
        Bubble* b = Place(cell, RED);
        // The bubble's x is what the label's position is worked out from, so it is set before the
        // touch.
        b->GetTransform().SetPosition({x, -3.0f, 0.0f});
        // The collector accepts detached bubbles only, so without this state the touch would be
        // ignored.
        b->SetState(Bubble::STATE::DETACHED);
        collector->OnTriggerEnter2D(*b->GetGameObject().GetComponent<engine::Collider2D>());
    }
    bool LabelShown() const { return popup->label->GetGameObject().ActiveSelf(); }
    CatchPopup* popup = nullptr;
};

// Each step waits its gap, makes one catch and runs a frame so the popup can update before the
// label is read.
TEST_P(CatchPopupTest, TheLabelCountsTheBubblesCaughtTogether) {
    const CatchRun& run = GetParam();
    for (std::size_t i = 0; i < run.gaps.size(); ++i) {
        RunSeconds(run.gaps[i]);
        Catch(static_cast<int>(i), 0.5f);
        host.RunFrame();
        ASSERT_TRUE(LabelShown()) << "catch " << i;
        EXPECT_EQ(popup->label->Text(), run.shown[i]) << "catch " << i;
        // The leading "+" is dropped before parsing, so "+3" is compared as 3.
        EXPECT_EQ(popup->Count(), std::stoi(run.shown[i].substr(1)));
    }
    EXPECT_EQ(caught.size(), run.gaps.size()) << "every catch is still announced";
    // A run ends after the gather time and the fade; the extra 0.05 s is three frames of slack.
    RunSeconds(popup->gatherTime + CatchPopup::FADE_TIME + 0.05f);
    EXPECT_FALSE(LabelShown()) << "the label leaves once the run is over";
    EXPECT_EQ(popup->Count(), 0);
}

// A gap of 0.5 s still joins the run and one of 0.9 s starts a new one, so the gather time must
// lie between them. The last case waits 2 s, until the label has gone.
INSTANTIATE_TEST_SUITE_P(
    Runs, CatchPopupTest,
    ::testing::Values(CatchRun{"OneCatch", {0.0f}, {"+1"}},
                      CatchRun{
                          "CloseCatchesJoin", {0.0f, 0.1f, 0.2f, 0.5f}, {"+1", "+2", "+3", "+4"}},
                      CatchRun{"ALateCatchStartsAgain", {0.0f, 0.3f, 0.9f}, {"+1", "+2", "+1"}},
                      CatchRun{"AfterTheLabelLeft", {0.0f, 2.0f}, {"+1", "+1"}}),
    [](const ::testing::TestParamInfo<CatchRun>& info) { return info.param.name; });

TEST_F(CatchPopupTest, TheLabelShowsOverTheRunInsideItsRangeAndTheBarFlashes) {
    // Read before the first catch, so that it is the level without any flash.
    const float resting = popup->flash->Color().a;
    Catch(0, -9.0f);
    host.RunFrame();
    const engine::Vec3 at = popup->label->GetTransform().Position();
    EXPECT_NEAR(at.x, popup->minX, 1e-4f) << "a catch at the far left shows inside the margin";
    // Only a lower bound is checked for the height, which leaves the label free to sit above its
    // base line.
    EXPECT_GE(at.y, popup->labelY);
    EXPECT_GT(popup->flash->Color().a, resting);
    RunSeconds(1.0f);
    EXPECT_NEAR(popup->flash->Color().a, resting, 1e-4f);
    // A second has passed, so this catch is a run of its own and is clamped from 9 to 2. Joined
    // with the first one, it would have been centred on 0.
    Catch(1, 9.0f);
    host.RunFrame();
    EXPECT_NEAR(popup->label->GetTransform().Position().x, popup->maxX, 1e-4f);
    // A run spread across the floor shows over its middle.
    RunSeconds(2.0f);
    // The label goes to the mean of the catches: (-1.5 + 1 + 2) / 3 = 0.5. Halfway between the
    // outer two would be 0.25, so the test tells the two rules apart.
    Catch(2, -1.5f);
    Catch(3, 1.0f);
    Catch(4, 2.0f);
    host.RunFrame();
    EXPECT_NEAR(popup->label->GetTransform().Position().x, 0.5f, 1e-4f);
    EXPECT_EQ(popup->label->Text(), "+3");
}

// Watches the zone through its two animators' flags and through the lines it logs.
class DangerZoneTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        EmptyField();
        // The smallest controller that will do: one bool parameter and one empty state. The
        // animators just have to hold the flag.
        auto parsed = engine::AnimatorController::FromJson(
            nlohmann::json::parse(R"({"parameters": {"isEnabled": "bool"}, "default": "Off",
                                      "states": {"Off": {}}})"),
            "test");
        ASSERT_TRUE(parsed) << parsed.Error();
        // Both animators share the controller but keep their own parameter values, so the line and
        // the background can differ.
        auto controller = std::make_shared<engine::AnimatorController>(std::move(parsed).Value());
        scene.Build([&](engine::Scene& s) {
            engine::GameObject& o = s.CreateObject("DangerZone");
            line = &s.CreateObject("line", &o.GetTransform()).AddComponent<engine::Animator>();
            bg = &s.CreateObject("bg", &o.GetTransform()).AddComponent<engine::Animator>();
            line->SetController(controller);
            bg->SetController(controller);
            area = &o.AddComponent<NearGameOverArea>();
            area->lineAnimator = line;
            area->bgAnimator = bg;
            area->SetBubbleGrid(grid);
            area->SetGameManager(gm);
        });
        host.RunFrame();
        // The sink is added after the first frame, so lines logged during setup are not counted.
        sink = std::make_shared<engine::MemorySink>();
        sinkId = engine::Log::AddSink(sink);
    }
    void TearDown() override {
        // The log is global, so a sink left in place would go on collecting lines from later
        // tests.
        engine::Log::RemoveSink(sinkId);
        FieldFixture::TearDown();
    }
    /// Bubbles in the given rows only, then an inserted line is announced.
    void LineWithRows(std::initializer_list<int> occupied) {
        // The cells are emptied before the bubbles go back to the pool, so the grid does not keep
        // pointing at bubbles that may be handed out again.
        for (int i = 0; i < rows * columns; ++i) grid->SetBubbleAt(i, nullptr);
        pool->SetAllAvailable<Bubble>();
        for (int row : occupied) Place(row * columns + 2, RED);
        // Only the event is raised; no row moves, so the bubbles are judged in the rows where they
        // were placed.
        grid->OnLineInserted.Raise();
    }
    int Warnings() const {
        int n = 0;
        for (const auto& l : sink->Lines()) n += l.text == "warning" ? 1 : 0;
        return n;
    }

    engine::Animator* line = nullptr;
    engine::Animator* bg = nullptr;
    NearGameOverArea* area = nullptr;
    std::shared_ptr<engine::MemorySink> sink;
    engine::LogSinkId sinkId{};
};

struct ZoneCase {
    std::vector<int> rows;
    bool line;
    bool background;
};

TEST_F(DangerZoneTest, RowsThatWarnOnATenRowField) {
    // The cases name rows 7 and 8 directly, which fits a field of ten rows only.
    ASSERT_EQ(grid->Rows(), 10);
    // Row 7 alone decides the line. The background needs rows 7 and 8 together, so a bubble in row
    // 8 with row 7 empty lights neither.
    const ZoneCase cases[] = {
        {{}, false, false},
        {{0, 6}, false, false},
        {{7}, true, false},
        {{6, 7}, true, false},
        {{7, 8}, true, true},
        {{8}, false, false},
        {{0, 1, 2, 7, 8}, true, true},
    };
    for (const ZoneCase& c : cases) {
        // The retry handler resets the zone, so flags lit by one case do not carry over into the
        // next.
        area->GameManagerOnRetry();
        // The sink keeps lines from all the cases, so each case compares against the count taken
        // at its start.
        const int before = Warnings();
        for (int i = 0; i < rows * columns; ++i) grid->SetBubbleAt(i, nullptr);
        pool->SetAllAvailable<Bubble>();
        for (int row : c.rows) Place(row * columns + 2, RED);
        grid->OnLineInserted.Raise();
        EXPECT_EQ(line->GetBool(NearGameOverArea::IS_ENABLED), c.line);
        EXPECT_EQ(bg->GetBool(NearGameOverArea::IS_ENABLED), c.background);
        EXPECT_EQ(Warnings() - before, c.line ? 1 : 0);
    }
}

TEST_F(DangerZoneTest, BackgroundOnlyGoesOffWithTheLineOrTheSession) {
    LineWithRows({7, 8});
    ASSERT_TRUE(bg->GetBool(NearGameOverArea::IS_ENABLED));
    // Row 8 is now empty, yet the background stays lit as long as row 7 keeps the line on. Going
    // back to row 3 turns both off.
    LineWithRows({7});
    EXPECT_TRUE(bg->GetBool(NearGameOverArea::IS_ENABLED));
    LineWithRows({3});
    EXPECT_FALSE(line->GetBool(NearGameOverArea::IS_ENABLED));
    EXPECT_FALSE(bg->GetBool(NearGameOverArea::IS_ENABLED));
    EXPECT_TRUE(sink->Contains("deactivated"));

    using Raise = void (*)(GameManager&);
    // Lambdas without captures convert to plain function pointers, so the three events fit in one
    // array.
    const Raise events[] = {
        [](GameManager& g) { g.OnGameOverDisplayContinue.Raise(); },
        [](GameManager& g) { g.OnGameOverEnded.Raise(); },
        [](GameManager& g) { g.OnGoToHome.Raise(); },
    };
    for (Raise raise : events) {
        // Both flags are lit again before each event; otherwise the later events would be checked
        // on a zone that is already dark.
        LineWithRows({7, 8});
        raise(*gm);
        EXPECT_FALSE(line->GetBool(NearGameOverArea::IS_ENABLED));
        EXPECT_FALSE(bg->GetBool(NearGameOverArea::IS_ENABLED));
    }
}

TEST_F(DangerZoneTest, AnInsertedLineDrivesTheWarning) {
    // A column hanging from row 0 down to row 6; the line pushes it to row 7.
    for (int row = 0; row <= 6; ++row) Place(row * columns + 2, RED);
    // A real insertion moves the rows and raises the event in the same call, so the flags can be
    // checked without running a frame. Row 8 is still empty, so the background stays off.
    grid->InsertLine();
    EXPECT_TRUE(grid->HasBubblesAtRow(7));
    EXPECT_TRUE(line->GetBool(NearGameOverArea::IS_ENABLED));
    EXPECT_FALSE(bg->GetBool(NearGameOverArea::IS_ENABLED));
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace hexfall::testing
