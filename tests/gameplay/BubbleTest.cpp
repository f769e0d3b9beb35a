// One bubble's life: its number and font size, hits with and without the punch, the burst and
// its tween, the fall, collection, drawing orders, background and selection looks, the return
// to the pool; and the multiplier bubble's extra ball.

#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

class BubbleTest : public FieldFixture {
protected:
    // The base builds the field and has to run first. Emptying it leaves the tests with the
    // bubbles they place themselves, so neighbours and supports are known.
    void SetUp() override {
        FieldFixture::SetUp();
        EmptyField();
    }
    // Punch, pulse and burst scale this inner container. The bubble's own transform is not used
    // for them and keeps a scale of one.
    engine::Vec3 GraphicsScale(Bubble& b) {
        return b.GraphicsContainer()->GetTransform().LocalScale();
    }
};

TEST_F(BubbleTest, NumberTextAndFontSizeByDigitCount) {
    Bubble* b = Place(2, RED);
    b->fontSizes = {0.12f, 0.1f, 0.08f, 0.06f};
    // Each pair is a number and the expected index into fontSizes: the digit count less one, held
    // at the last entry. 999 has three digits and uses index 2; 123456 would give 5 and uses index
    // 3; 0 counts as one digit.
    const std::pair<int, int> cases[] = {{7, 0}, {42, 1}, {999, 2}, {1500, 3}, {123456, 3}, {0, 0}};
    for (auto [number, entry] : cases) {
        b->SetCurrentResistance(number);
        EXPECT_EQ(b->text->Text(), std::to_string(number));
        EXPECT_FLOAT_EQ(b->text->FontSize(), b->fontSizes[static_cast<std::size_t>(entry)])
            << number;
    }
    // The limit follows the length of the list: 1500 asks for index 3, but the last of three sizes
    // is index 2.
    b->fontSizes = {0.3f, 0.2f, 0.1f};
    b->SetCurrentResistance(1500);
    EXPECT_FLOAT_EQ(b->text->FontSize(), 0.1f);
    // Without sizes the number still shows.
    b->fontSizes.clear();
    // Sets both the initial and the current number, whereas SetCurrentResistance is used above for
    // the current one.
    b->SetInitialResistance(12);
    EXPECT_EQ(b->text->Text(), "12");
    EXPECT_EQ(b->CurrentResistance(), 12);
    EXPECT_EQ(b->InitialResistance(), 12);
}

TEST_F(BubbleTest, SameColourHitPunchesAndTheBurstReturnsA02sTween) {
    Bubble* b = Place(2, RED, 1);
    // Noted before the burst, which is checked below as an offset from this value.
    const int order = BodySprite(*b)->SortingOrder();
    host.RunFrame();
    // The argument says whether the hit has the bubble's colour. The hit takes the number from 1
    // to 0 but does not burst the bubble; that takes the separate DestroyBubbleIfNeeded call.
    b->DoDecrementBubble(true);
    EXPECT_EQ(b->CurrentResistance(), 0);
    EXPECT_EQ(b->text->Text(), "0");
    RunSeconds(0.1f);
    EXPECT_GT(GraphicsScale(*b).x, 1.1f);  // the punch peaks at 1.2 after 0.1 s
    // 0.3 s after the hit the punch is over and the scale is back at rest, so it cannot blur the
    // burst's scale below.
    RunSeconds(0.2f);
    EXPECT_NEAR(GraphicsScale(*b).x, 1.0f, 1e-4f);

    int burst = 0;
    // Counts this bubble only, so the burst of another one would not disturb the result.
    auto sub = gm->OnBubbleDestroyed.Subscribe([&](Bubble* d) { burst += d == b ? 1 : 0; });
    auto tween = b->DestroyBubbleIfNeeded();
    ASSERT_NE(tween, nullptr);
    EXPECT_FLOAT_EQ(tween->Duration(), 0.2f);
    // State, layer, drawing order and event all change inside the call. No frame has run since,
    // and only the scale is left to the tween.
    EXPECT_EQ(b->State(), Bubble::STATE::DESTROYED);
    EXPECT_TRUE(b->destroyEffect->IsPlaying());
    EXPECT_EQ(b->GetGameObject().Layer(),
              TagsManager::GetLayer(scene, TagsManager::LAYER_DESTROYED_BUBBLE));
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order + Bubble::IN_FRONT_OF_ALL);
    EXPECT_EQ(burst, 1);
    RunSeconds(0.25f);
    EXPECT_TRUE(tween->IsFinished());
    EXPECT_NEAR(GraphicsScale(*b).x, 1.5f, 1e-4f);
    // A second request changes nothing.
    EXPECT_EQ(b->DestroyBubbleIfNeeded(), nullptr);
    EXPECT_EQ(burst, 1);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    sub.Unsubscribe();
}

TEST_F(BubbleTest, OtherColourHitOnlyLowersTheNumber) {
    Bubble* b = Place(2, RED, 1);
    host.RunFrame();
    b->DoDecrementBubble(false);
    // A punch would be at its peak of 1.2 now, so a scale of 1 shows there was none.
    RunSeconds(0.1f);
    EXPECT_NEAR(GraphicsScale(*b).x, 1.0f, 1e-4f);
    ASSERT_NE(b->DestroyBubbleIfNeeded(), nullptr);
    // The bubble bursts all the same and returns a tween, but after a hit of another colour the
    // effect stays off.
    EXPECT_FALSE(b->destroyEffect->IsPlaying());
    // A hit at 0 stays at 0.
    b->DoDecrementBubble(false);
    EXPECT_EQ(b->CurrentResistance(), 0);
    // A bubble with a number left does not burst.
    Bubble* c = Place(3, RED, 2);
    // 2 becomes 1, and only a bubble at 0 bursts.
    c->DoDecrementBubble(true);
    EXPECT_EQ(c->DestroyBubbleIfNeeded(), nullptr);
    EXPECT_EQ(c->State(), Bubble::STATE::ALIVE);
}

TEST_F(BubbleTest, HitSpreadsThroughLivingSameColouredNeighbours) {
    Bubble* a = Place(2, RED);
    Bubble* b = Place(7, RED);
    Bubble* c = Place(12, RED);
    Place(3, BLUE);
    Bubble* dead = Place(8, RED);  // touches 2 and 7, but burst
    dead->SetState(Bubble::STATE::DESTROYED);
    Bubble* far = Place(14, RED);  // same colour, not connected
    std::vector<Bubble*> single;
    b->FindBubblesToDecrement(false, single);
    // Called twice on the same list to show that a bubble already in it is not added again.
    b->FindBubblesToDecrement(false, single);
    EXPECT_EQ(single, std::vector<Bubble*>{b});
    std::vector<Bubble*> group;
    b->FindBubblesToDecrement(true, group);
    // Sorted by address on both sides, because the order in which the search finds the bubbles
    // does not matter.
    std::sort(group.begin(), group.end());
    std::vector<Bubble*> expected{a, b, c};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(group, expected);
    EXPECT_EQ(std::count(group.begin(), group.end(), far), 0);
}

TEST_F(BubbleTest, FallThenCollection) {
    Bubble* b = Place(22, RED);
    const int order = BodySprite(*b)->SortingOrder();
    host.RunFrame();
    const float y = b->GetTransform().Position().y;
    // Letting go frees the cell at once and turns the body dynamic, so that gravity can move it in
    // the frames that follow.
    b->Detach(false);
    EXPECT_EQ(b->State(), Bubble::STATE::DETACHED);
    EXPECT_EQ(grid->GetBubbleAt(22), nullptr);
    EXPECT_EQ(b->Body()->GetBodyType(), engine::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(b->Body()->GravityScale(), 4.0f);
    EXPECT_EQ(b->GetGameObject().Layer(),
              TagsManager::GetLayer(scene, TagsManager::LAYER_DESTROYED_BUBBLE));
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order + Bubble::IN_FRONT_OF_ALL);
    // On its way down it passes in front of the HUD and the booster.
    EXPECT_EQ(BodySprite(*b)->SortingLayer(), TagsManager::SORTING_LAYER_FALLING);
    EXPECT_EQ(b->text->SortingLayer(), TagsManager::SORTING_LAYER_FALLING);
    RunSeconds(1.0f);
    EXPECT_LT(b->GetTransform().Position().y, y);

    b->CollectState();  // not caught yet: nothing
    EXPECT_EQ(b->State(), Bubble::STATE::DETACHED);
    // Collection is accepted from this state only; the call above, made while the bubble was
    // DETACHED, left it falling.
    b->SetState(Bubble::STATE::CAN_BE_COLLECTED);
    b->CollectState();
    EXPECT_EQ(b->State(), Bubble::STATE::COLLECTED);
    // A kinematic body is no longer moved by gravity, which is what holds the caught bubble in
    // place.
    EXPECT_EQ(b->Body()->GetBodyType(), engine::BodyType::Kinematic);
    const float caughtAt = b->GetTransform().Position().y;
    RunSeconds(0.2f);
    EXPECT_NEAR(b->GetTransform().Position().y, caughtAt, 1e-3f) << "a caught bubble stops";
    // A burst bubble is never let go again.
    Bubble* d = Place(2, RED);
    d->SetState(Bubble::STATE::DESTROYED);
    d->Detach(false);
    EXPECT_EQ(grid->GetBubbleAt(2), d);

    // Back in the field from the pool, it is drawn with the field again.
    b->SetAvailable();
    Bubble* again = nullptr;
    // The pool may hand out other free bubbles first, so this takes them until b turns up. Null
    // means the pool is used up and ends the test.
    while (!again) {
        Bubble* next = pool->GetAvailable<Bubble>();
        ASSERT_NE(next, nullptr);
        if (next == b) again = next;
    }
    EXPECT_EQ(BodySprite(*again)->SortingLayer(), 0);
    EXPECT_EQ(again->text->SortingLayer(), 0);
}

TEST_F(BubbleTest, BubbleFromThePoolAfterAFallLooksNew) {
    Bubble* b = Place(22, RED, 1);
    const int order = BodySprite(*b)->SortingOrder();
    const int textOrder = b->text->SortingOrder();
    host.RunFrame();
    b->SetOutlineActive(true);
    b->DoDecrementBubble(true);
    b->DestroyBubbleIfNeeded();
    b->Detach(false);
    // Half of the 0.2 s burst tween, so the bubble goes back to the pool while its scale is still
    // being changed.
    RunSeconds(0.1f);
    b->SetAvailable();
    EXPECT_TRUE(b->IsAvailable());

    Bubble* again = nullptr;
    while (!again) {
        Bubble* next = pool->GetAvailable<Bubble>();
        if (next == b) again = next;
        ASSERT_NE(next, nullptr);
    }
    EXPECT_EQ(again->State(), Bubble::STATE::ALIVE);
    // The number is cleared too; whoever takes the bubble has to set a new one.
    EXPECT_EQ(again->CurrentResistance(), 0);
    EXPECT_EQ(again->GetGameObject().Layer(),
              TagsManager::GetLayer(scene, TagsManager::LAYER_BUBBLE));
    EXPECT_EQ(again->Body()->GetBodyType(), engine::BodyType::Kinematic);
    EXPECT_FALSE(again->Selected());
    EXPECT_FALSE(again->outline->ActiveSelf());
    // The outline and the burst both changed the drawing order, so the return has to restore the
    // first value and not undo just the last change.
    EXPECT_EQ(BodySprite(*again)->SortingOrder(), order);
    EXPECT_EQ(again->text->SortingOrder(), textOrder);
    // Longer than what was left of the burst tween. Had it survived the return, it would have
    // pulled the scale towards 1.5.
    RunSeconds(0.3f);
    EXPECT_NEAR(GraphicsScale(*again).x, 1.0f, 1e-5f);
    EXPECT_EQ(again->GetTransform().LocalScale(), engine::Vec3::One());
}

TEST_F(BubbleTest, BackgroundAndForeground) {
    Bubble* b = Place(2, RED);
    const int order = BodySprite(*b)->SortingOrder();
    const int textOrder = b->text->SortingOrder();
    b->SetInBackground(true, false);
    EXPECT_TRUE(b->InBackground());
    const std::size_t running = tweens->TweenCount(b->GetGameObject());
    EXPECT_EQ(running, 1u);
    // Repeating the current setting must not stack a second tween on the first.
    b->SetInBackground(true, false);  // unchanged: nothing new
    EXPECT_EQ(tweens->TweenCount(b->GetGameObject()), running);
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order);
    // The second argument brings the bubble to the front. Body and text both rise by 10, so the
    // number stays drawn above its bubble.
    b->SetInBackground(false, true);
    EXPECT_FALSE(b->InBackground());
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order + 10);
    EXPECT_EQ(b->text->SortingOrder(), textOrder + 10);
}

TEST_F(BubbleTest, SelectionPulsesUntilDeselected) {
    Bubble* b = Place(2, RED);
    const int order = BodySprite(*b)->SortingOrder();
    host.RunFrame();
    b->SetOutlineActive(true);
    EXPECT_TRUE(b->Selected());
    EXPECT_TRUE(b->outline->ActiveSelf());
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order + 10);
    // Samples the pulse at 0.2, 0.4 and 0.6 s: large, small, large again. The third reading tells
    // a repeating pulse from a single punch.
    RunSeconds(0.2f);
    EXPECT_GT(GraphicsScale(*b).x, 1.05f);
    RunSeconds(0.2f);
    EXPECT_LT(GraphicsScale(*b).x, 1.05f);
    RunSeconds(0.2f);
    EXPECT_GT(GraphicsScale(*b).x, 1.05f);  // again
    b->SetOutlineActive(false);
    EXPECT_FALSE(b->outline->ActiveSelf());
    EXPECT_EQ(BodySprite(*b)->SortingOrder(), order);
    // The outline and the order go back inside the call, but the scale is given time to settle.
    RunSeconds(0.6f);
    EXPECT_NEAR(GraphicsScale(*b).x, 1.0f, 1e-4f);
    b->SetOutlineActive(false);  // unchanged: nothing
    EXPECT_FALSE(b->Selected());
}

TEST_F(BubbleTest, CandidateRemovalStartsTheReturnToThePool) {
    // Placed with the number 0, so it can burst without being hit.
    Bubble* a = Place(2, RED, 0);
    Bubble* hanging = Place(7, BLUE, 3);
    a->DestroyBubbleIfNeeded();
    // Removes the burst bubble from its cell. The one in cell 7 hung from it and falls in the same
    // call.
    EXPECT_TRUE(a->CheckDetach());  // the bubble below it fell
    EXPECT_EQ(hanging->State(), Bubble::STATE::DETACHED);
    EXPECT_TRUE(a->IsDestroyRoutineRunning());
    EXPECT_FALSE(a->CheckDetach());  // a second removal finds no cell
    // Leaves time for the running routine to finish; it is what hands the bubble back to the pool.
    RunSeconds(0.6f);
    EXPECT_TRUE(a->IsAvailable());
    // A bubble with a number left stays.
    Bubble* b = Place(3, RED, 2);
    EXPECT_FALSE(b->CheckDetach());
    EXPECT_EQ(grid->GetBubbleAt(3), b);
}

TEST_F(BubbleTest, MultiplierBurstGrantsOneBallOnce) {
    gm->Retry();
    RunSeconds(1.1f);
    EmptyField();
    auto* m = Place<MultiplierBubble>(2, RED, 1);
    ASSERT_NE(m, nullptr);
    // Read after the retry, so later checks measure only what the bubbles in this test add.
    const int before = gm->BallsLaunchCount();
    m->DoDecrementBubble(true);
    auto t = m->DestroyBubbleIfNeeded();
    EXPECT_NE(t, nullptr);  // no launcher to fly to: the burst's own fade
    EXPECT_EQ(gm->BallsLaunchCount(), before + 1);
    // This flag stays set after the ball has been granted, and the second request below adds no
    // other.
    EXPECT_TRUE(m->checkedUpdateBallsCount);
    m->DestroyBubbleIfNeeded();
    EXPECT_EQ(gm->BallsLaunchCount(), before + 1);

    // Hit down to 1: still pulsing, nothing granted. Its ball rests at half size, so the pulse
    // must follow the rest scale the bubble was built with.
    MultiplierBubble* n = nullptr;
    scene.Build([&](engine::Scene& s) {
        engine::GameObject* o =
            s.Instantiate(TemplateNames::MULTIPLIER_BUBBLE, grid->bubblesContainer);
        ASSERT_NE(o, nullptr);
        n = o->GetComponent<MultiplierBubble>();
        // Done inside Build so that the bubble takes 0.5 as its rest scale when it is set up.
        // Place would leave no moment to change it, so the steps after this are done by hand.
        n->centerBubbleContainer->SetLocalScale({0.5f, 0.5f, 0.5f});
    });
    // A failed ASSERT inside the lambda leaves only the lambda, so the pointer is checked again
    // before it is used.
    ASSERT_NE(n, nullptr);
    n->Spawn();
    n->Init(grid->GetNeighborsIndexes(3), grid, 3, BubbleWeight{RED, 1});
    n->SetInitialResistance(2);
    grid->SetBubbleAt(3, n);
    // 2 becomes 1: a number is left, so there is no burst and no ball.
    n->DoDecrementBubble(true);
    EXPECT_EQ(n->DestroyBubbleIfNeeded(), nullptr);
    EXPECT_EQ(gm->BallsLaunchCount(), before + 1);
    const float s0 = n->centerBubbleContainer->LocalScale().x;
    RunSeconds(0.4f);
    // Measured against the scale just before: from 0.5 the pulse has to pass 0.55. A pulse that
    // assumed a rest scale of 1 would not fit this ball.
    EXPECT_GT(n->centerBubbleContainer->LocalScale().x, s0 * 1.1f);
    EXPECT_FLOAT_EQ(n->initialBubblesContainerScale, 0.5f);

    // A falling multiplier bubble grants nothing.
    auto* f = Place<MultiplierBubble>(22, RED, 4);
    // Let go with its number still at 4; the ball is tied to the burst, not to leaving the field.
    f->Detach(false);
    RunSeconds(0.5f);
    EXPECT_EQ(gm->BallsLaunchCount(), before + 1);
    EXPECT_FALSE(f->checkedUpdateBallsCount);
}

}  // namespace
}  // namespace hexfall::testing
