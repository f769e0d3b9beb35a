// Turn resolution and the field's side of a game's life, on real frames: bursts and falls after
// a volley, forced ends of stuck tweens, inserted lines and their rhythm, the last-row flash at
// a game over, the revive that clears the bottom rows, leaving, going home and a new game.

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/log/MemorySink.h"
#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

/// A bubble whose burst never ends on its own.
class StuckBubble : public Bubble {
public:
    // Keeps the usual guard, so a bubble with resistance left or one already destroyed yields no
    // tween. Otherwise it hands back a ten-second tween, far longer than the roughly two seconds
    // its test runs, so whoever waits on the burst can only get on by forcing it.
    std::shared_ptr<Vellum::Tweens::Tween> DestroyBubbleIfNeeded(float delay, bool force) override {
        if (CurrentResistance() != 0 || State() == STATE::DESTROYED) return nullptr;
        // The base call still performs the burst itself; only its returned tween is dropped in
        // favour of the slow one below.
        Bubble::DestroyBubbleIfNeeded(delay, force);
        return Vellum::Tweens::TweenManager::Instance(GetScene())
            ->DoAlphaTween(Vellum::Tweens::EaseFunction::Linear, GetGameObject(), 0.0f, 10.0f);
    }
};

class TurnTest : public FieldFixture {
protected:
    // The sink is added last, so lines logged while the fixture is built and emptied never reach
    // CountLog.
    void SetUp() override {
        FieldFixture::SetUp();
        EmptyField();
        sink = std::make_shared<engine::MemorySink>();
        sinkId = engine::Log::AddSink(sink);
    }
    // The log is reached through static calls and would keep the sink into the next test, so it is
    // unregistered before the fixture goes.
    void TearDown() override {
        engine::Log::RemoveSink(sinkId);
        FieldFixture::TearDown();
    }
    // Matches the whole text of a line, not a part of it, so the strings passed in must stay equal
    // to the logged messages.
    int CountLog(const std::string& text) const {
        int n = 0;
        for (const auto& line : sink->Lines()) n += line.text == text ? 1 : 0;
        return n;
    }

    std::shared_ptr<engine::MemorySink> sink;
    engine::LogSinkId sinkId{};
};

// Cells are numbered row by row, five to a row: 2, 7 and 12 form a column hanging from the top
// row, while 0 sits in the top row by itself. One hit takes the bubble at 2 from resistance 1 to
// 0, so it bursts, and the two below lose their hold. The checks bracket each step in time: burst
// between 0.4 and 0.6 s, fall by 1.4 s, end of turn between 1.6 and 2.0 s.
TEST_F(TurnTest, BurstThenFallThenEndOfTurn) {
    Bubble* top = Place(2, RED, 1);
    Bubble* b7 = Place(7, BLUE, 5);
    Bubble* b12 = Place(12, BLUE, 5);
    Bubble* other = Place(0, GREEN, 3);
    SoundManager* sound = nullptr;
    scene.Build(
        [&](engine::Scene& s) { sound = &s.CreateObject("Sound").AddComponent<SoundManager>(); });
    grid->SetSoundManager(sound);
    ASSERT_GT(sound->ChannelCount(), 0);
    int burst = 0;
    auto sub = gm->OnBubbleDestroyed.Subscribe([&](Bubble*) { ++burst; });

    top->DoDecrementBubble(true);
    ASSERT_EQ(top->CurrentResistance(), 0);
    grid->AddCandidateToDetach(top);
    grid->AddCandidateToDetach(top);  // registered twice: resolved once
    // Only the upper of the two hanging bubbles is registered; the one at 12 must fall with it all
    // the same.
    grid->AddCandidateToDetach(b7);
    grid->CheckDetach();

    RunSeconds(0.4f);
    EXPECT_EQ(top->State(), Bubble::STATE::ALIVE);
    RunSeconds(0.2f);
    EXPECT_EQ(top->State(), Bubble::STATE::DESTROYED);
    EXPECT_EQ(top->GetGameObject().Layer(),
              TagsManager::GetLayer(scene, TagsManager::LAYER_DESTROYED_BUBBLE));
    EXPECT_EQ(burst, 1);
    RunSeconds(0.5f);  // t = 1.1: the burst bubble still holds its group
    EXPECT_EQ(grid->GetBubbleAt(2), top);
    EXPECT_EQ(b7->State(), Bubble::STATE::ALIVE);
    RunSeconds(0.3f);  // t = 1.4: removal step done
    EXPECT_EQ(grid->GetBubbleAt(2), nullptr);
    EXPECT_EQ(b7->State(), Bubble::STATE::DETACHED);
    EXPECT_EQ(b12->State(), Bubble::STATE::DETACHED);
    EXPECT_EQ(b7->Body()->GetBodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(other->State(), Bubble::STATE::ALIVE);
    EXPECT_TRUE(grid->DetachCandidates().empty());
    ASSERT_NE(sound->BubbleDetached(), nullptr);
    EXPECT_EQ(sound->soundSources[0]->Clip(), sound->BubbleDetached());
    // The wave count starts at 1 and goes up when a turn ends, so it serves here as the sign that
    // the turn is over or still running.
    EXPECT_EQ(gm->WavesCount(), 1);
    RunSeconds(0.2f);  // t = 1.6
    EXPECT_EQ(gm->WavesCount(), 1);
    RunSeconds(0.4f);  // t = 2.0: end of turn, and the burst bubble is back in the pool
    EXPECT_EQ(gm->WavesCount(), 2);
    EXPECT_TRUE(top->IsAvailable());
    EXPECT_EQ(burst, 1);
    EXPECT_EQ(CountLog("Force finish tweens"), 0);
    // The handler refers to a local counter, so it must be gone before the test body returns.
    sub.Unsubscribe();
}

// The forced end is due after 0.5 s plus 30 frames, which the checks at 0.9 and 1.1 s enclose. The
// turn then finishes as usual, so one stuck burst delays the game but cannot hang it.
TEST_F(TurnTest, StuckTweensAreForcedAfterThirtyFrames) {
    StuckBubble* stuck = nullptr;
    scene.Build([&](engine::Scene& s) {
        stuck = &BuildBubble<StuckBubble>(s, grid->bubblesContainer, *assets, PITCH);
    });
    stuck->Spawn();
    // Set up by hand because the bubble must be a StuckBubble. The index given to Init, the
    // neighbours and the cell filled next must all name the same cell, 2.
    stuck->Init(grid->GetNeighborsIndexes(2), grid, 2, BubbleWeight{RED, 1});
    grid->SetBubbleAt(2, stuck);
    grid->AddCandidateToDetach(stuck);
    grid->CheckDetach();
    RunSeconds(0.9f);
    EXPECT_EQ(CountLog("Force finish tweens"), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(CountLog("Force finish tweens"), 1);
    RunSeconds(1.0f);  // 0.5 + 30 frames + 0.5 + 0.5
    EXPECT_EQ(gm->WavesCount(), 2);
}

// A new line shifts each index by one row of five: 7 becomes 12 and 12 becomes 17, while 47 would
// become 52, beyond the last cell 49, so that bubble returns to the pool.
TEST_F(TurnTest, InsertLineMovesEveryBubbleDownOneRowInPlace) {
    Place(2, RED);
    Place(7, BLUE);
    Bubble* b12 = Place(12, GREEN);
    Bubble* last = Place(47, RED);  // pushed out of the field
    const float x = b12->GetTransform().LocalPosition().x;
    const engine::Vec3 worldBefore = b12->GetTransform().Position();
    int inserted = 0;
    auto sub = grid->OnLineInserted.Subscribe([&] { ++inserted; });

    grid->InsertLine();
    EXPECT_EQ(inserted, 1);
    EXPECT_FALSE(grid->PairCheck());
    EXPECT_EQ(grid->GetBubbleAt(17), b12);
    EXPECT_EQ(grid->GetBubbleAt(12)->Color(), BLUE);
    EXPECT_EQ(b12->Index(), 17);
    // Asked for after the insertion, so the neighbours are those of the flipped parity; a bubble
    // keeping its old list would fail here.
    auto expected = grid->GetNeighborsIndexes(17);
    EXPECT_EQ(b12->NeighborIndexes(), expected);
    EXPECT_FLOAT_EQ(b12->GetTransform().LocalPosition().x, x);
    EXPECT_TRUE(last->IsAvailable());
    EXPECT_GE(CountInRow(0), 1);
    EXPECT_EQ(b12->State(), Bubble::STATE::ALIVE);  // the new top line holds the column
    EXPECT_EQ(CountLog("insert Line"), 1);

    RunSeconds(0.3f);
    const engine::Vec3 worldAfter = b12->GetTransform().Position();
    // The parity flip must not push old bubbles sideways: only the height changes, by one bubble.
    EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-5f);
    EXPECT_NEAR(worldAfter.y, worldBefore.y - grid->BubbleSizeY(), 1e-5f);
    // The new line arrived on row 0.
    for (int c = 0; c < columns; ++c) {
        // A new line may have gaps, so only its filled cells are compared.
        if (Bubble* b = grid->GetBubbleAt(c)) {
            EXPECT_NEAR(b->GetTransform().Position().y, grid->GetPosition(c, true).y, 1e-4f);
        }
    }
    sub.Unsubscribe();
}

// Eleven turns bring lines at 3, 6 and 9 and leave two turns counted towards the next. Retry does
// not clear that remainder, so the first turn of the new game is the third of the cycle and brings
// a line at once.
TEST_F(TurnTest, LinesComeEveryThirdTurnAndTheCountOutlivesAGame) {
    gm->Retry();
    RunSeconds(1.1f);
    std::vector<int> linesAtTurn;
    int turn = 0;
    // The handler reads the loop's own variable, so each entry is the number of the turn being
    // played when the line arrived.
    auto sub = grid->OnLineInserted.Subscribe([&] { linesAtTurn.push_back(turn); });
    for (turn = 1; turn <= 11; ++turn) gm->EndOfTurn();
    EXPECT_EQ(linesAtTurn, (std::vector<int>{3, 6, 9}));
    EXPECT_EQ(gm->WavesCount(), 12);

    // Two turns into the next line, a new game starts: the third turn still brings it.
    linesAtTurn.clear();
    gm->Retry();
    RunSeconds(1.1f);
    turn = 1;
    gm->EndOfTurn();
    EXPECT_EQ(linesAtTurn, std::vector<int>{1});
    sub.Unsubscribe();
}

TEST_F(TurnTest, NewGameResetsTheFieldAndBuildsItOneSecondLater) {
    gm->Retry();
    RunSeconds(1.1f);
    gm->EndOfTurn();
    gm->EndOfTurn();
    gm->EndOfTurn();  // one inserted line: parity flipped, container moved twice
    ASSERT_FALSE(grid->PairCheck());
    // Copied out because Retry empties the grid's list; the pointers stay usable since the bubbles
    // go back to the pool.
    std::vector<Bubble*> before;
    for (Bubble* b : grid->Bubbles()) {
        if (b) before.push_back(b);
    }
    ASSERT_FALSE(before.empty());

    int gridSet = 0;
    auto sub = grid->OnGridSet.Subscribe([&] { ++gridSet; });
    gm->Retry();
    // Clearing is immediate and only the build waits, so parity, container and pool are checked
    // before any frame runs.
    EXPECT_TRUE(grid->Bubbles().empty());
    EXPECT_TRUE(grid->PairCheck());
    EXPECT_EQ(grid->bubblesContainer->LocalPosition(), engine::Vec3{});
    for (Bubble* b : before) EXPECT_TRUE(b->IsAvailable());
    RunSeconds(0.9f);
    EXPECT_EQ(gridSet, 0);
    RunSeconds(0.2f);
    EXPECT_EQ(gridSet, 1);
    EXPECT_GE(CountInRow(0), 1);
    sub.Unsubscribe();
}

TEST_F(TurnTest, NewGameWithinTheBuildDelayReplacesThePendingBuild) {
    int gridSet = 0;
    auto sub = grid->OnGridSet.Subscribe([&] { ++gridSet; });
    gm->Retry();
    RunSeconds(0.5f);
    gm->Retry();
    // Now 1.1 s after the first Retry but only 0.6 s after the second: a surviving first build
    // would already have fired.
    RunSeconds(0.6f);
    EXPECT_EQ(gridSet, 0) << "the first game's build is gone";
    RunSeconds(0.5f);
    EXPECT_EQ(gridSet, 1);
    EXPECT_EQ(grid->Bubbles().size(), static_cast<std::size_t>(rows * columns))
        << "one field, not two stacked";
    sub.Unsubscribe();
}

TEST_F(TurnTest, GoingHomeWithinTheBuildDelayBuildsNoField) {
    int gridSet = 0;
    auto sub = grid->OnGridSet.Subscribe([&] { ++gridSet; });
    gm->Retry();
    RunSeconds(0.5f);
    gm->GoToHome();
    // Takes the time since Retry to 2.0 s, well past the one-second build delay.
    RunSeconds(1.5f);
    EXPECT_EQ(gridSet, 0);
    EXPECT_TRUE(std::none_of(grid->Bubbles().begin(), grid->Bubbles().end(),
                             [](Bubble* b) { return b != nullptr; }));
    sub.Unsubscribe();
}

// Both bubbles are in the last row, cells 45 to 49, and each flashes, but the offer must come
// once, from the end of a single flash.
TEST_F(TurnTest, GameOverFlashesTheLastRowThenOffersTheRevive) {
    Place(45, RED);
    Place(47, BLUE);
    int offers = 0;
    auto sub = gm->OnGameOverDisplayContinue.Subscribe([&] { ++offers; });
    gm->GameOver();
    RunSeconds(1.1f);
    EXPECT_EQ(offers, 0);
    RunSeconds(0.5f);  // 6 x 0.2 s x one coloured part, give or take a frame per wait
    EXPECT_EQ(offers, 1);
    RunSeconds(1.5f);
    EXPECT_EQ(offers, 1);  // the second bubble's end is not listened to
    sub.Unsubscribe();
}

// The offer hangs on the end of a last-row flash; a bubble in the top row starts none.
TEST_F(TurnTest, GameOverWithAnEmptyLastRowOffersNothing) {
    Place(2, RED);
    int offers = 0;
    auto sub = gm->OnGameOverDisplayContinue.Subscribe([&] { ++offers; });
    gm->GameOver();
    RunSeconds(2.0f);
    EXPECT_EQ(offers, 0);
    sub.Unsubscribe();
}

// The revive covers rows 5 to 9, cells 25 to 49, so 47, 30 and 26 burst in falling index order
// while 20 and 2 stay. Resistance 9 does not protect a bubble.
TEST_F(TurnTest, ReviveClearsTheBottomRowsFromTheBottomRight) {
    const int cells[] = {47, 30, 26, 20, 2};
    std::vector<Bubble*> placed;
    for (int i : cells) placed.push_back(Place(i, RED, 9));
    grid->GameManagerOnGameOverChooseContinue();
    RunSeconds(0.45f);
    for (Bubble* b : placed) EXPECT_EQ(b->State(), Bubble::STATE::ALIVE);

    // Holds the first frame in which each bubble was seen destroyed, -1 meaning never.
    std::vector<int> burstFrame(placed.size(), -1);
    for (int frame = 0; frame < 30; ++frame) {
        host.RunFrame();
        for (std::size_t k = 0; k < placed.size(); ++k) {
            if (burstFrame[k] < 0 && placed[k]->State() == Bubble::STATE::DESTROYED)
                burstFrame[k] = frame;
        }
    }
    // Needed before the comparisons: a bubble that never burst has -1, which would pass as earlier
    // than the rest.
    ASSERT_GE(burstFrame[0], 0);
    EXPECT_LT(burstFrame[0], burstFrame[1]);
    EXPECT_LT(burstFrame[1], burstFrame[2]);
    EXPECT_EQ(burstFrame[3], -1);
    EXPECT_EQ(burstFrame[4], -1);
    for (int i = 25; i < 50; ++i) EXPECT_EQ(grid->GetBubbleAt(i), nullptr) << i;
    EXPECT_EQ(grid->GetBubbleAt(20), placed[3]);
    EXPECT_EQ(placed[0]->CurrentResistance(), 0);
    EXPECT_EQ(placed[0]->text->Text(), "0");
    EXPECT_TRUE(placed[0]->destroyEffect->IsPlaying());
}

TEST_F(TurnTest, SecondGameOverGoesStraightToTheLeavePath) {
    gm->ContinueChooseContinue();  // the one revive of this game is used
    // The bubble placed next at 47 lies in the rows being cleared, so it must not be there until
    // the clearing is over.
    RunSeconds(1.0f);              // its clearing of the (empty) bottom rows is over
    Place(2, RED);
    Bubble* bottom = Place(47, BLUE);
    int offers = 0, leaves = 0, ended = 0;
    auto s1 = gm->OnGameOverDisplayContinue.Subscribe([&] { ++offers; });
    auto s2 = gm->OnGameOverChooseLeave.Subscribe([&] { ++leaves; });
    auto s3 = gm->OnGameOverEnded.Subscribe([&] { ++ended; });
    gm->GameOver();
    RunSeconds(1.7f);
    EXPECT_EQ(offers, 0);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(ended, 1);
    // Leaving drops the whole field, not just the last row: the top bubble's body turns dynamic
    // too, and both cells stay filled.
    for (int i : {2, 47}) {
        Bubble* b = grid->GetBubbleAt(i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->State(), Bubble::STATE::DESTROYED);
        EXPECT_EQ(b->Body()->GetBodyType(), engine::BodyType::Dynamic);
    }
    const float y = bottom->GetTransform().Position().y;
    RunSeconds(0.5f);
    EXPECT_LT(bottom->GetTransform().Position().y, y);  // it falls
    s1.Unsubscribe();
    s2.Unsubscribe();
    s3.Unsubscribe();
}

TEST_F(TurnTest, LineIntoTheLastRowEndsTheGameAndTheReviveGoesOn) {
    gm->Retry();
    RunSeconds(1.1f);
    EmptyField();
    // Fills column 2 from row 0 to row 8, one row short of the end, so the first inserted line is
    // the one that loses the game.
    for (int row = 0; row <= 8; ++row) Place(row * columns + 2, RED, 4);
    int offers = 0;
    auto sub = gm->OnGameOverDisplayContinue.Subscribe([&] { ++offers; });
    gm->EndOfTurn();
    gm->EndOfTurn();
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING);
    gm->EndOfTurn();  // the line pushes the column into row 9
    EXPECT_TRUE(grid->HasBubblesAtRow(rows - 1));
    EXPECT_EQ(gm->State(), GameManager::STATE::GAMEOVER);
    RunSeconds(1.6f);
    ASSERT_EQ(offers, 1);

    // The revive resumes the same game and must not count as a turn.
    const int wave = gm->WavesCount();
    gm->ContinueChooseContinue();
    RunSeconds(1.0f);
    for (int row = rows - grid->reviveDestroyRows; row < rows; ++row) {
        EXPECT_FALSE(grid->HasBubblesAtRow(row)) << row;
    }
    EXPECT_TRUE(grid->HasBubblesAtRow(0));
    EXPECT_EQ(gm->State(), GameManager::STATE::PLAYING);
    EXPECT_EQ(gm->WavesCount(), wave);
    sub.Unsubscribe();
}

// After going home a filled cell may point to a bubble already available for reuse, so a non-null
// cell does not mean a bubble in play.
TEST_F(TurnTest, GoingHomeReturnsTheFieldToThePool) {
    Bubble* a = Place(2, RED);
    Bubble* b = Place(7, RED);
    gm->GoToHome();
    EXPECT_TRUE(a->IsAvailable());
    EXPECT_TRUE(b->IsAvailable());
    EXPECT_EQ(grid->GetBubbleAt(2), a);  // cells are forgotten by the next new game
}

}  // namespace
}  // namespace hexfall::testing
