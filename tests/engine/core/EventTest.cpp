/*
 * Checks the order, snapshot and lifetime rules of Event. Subscribers run in the order they
 * joined, and a raise works from the list as it stood when it began. The handle from Subscribe
 * ends the subscription, and either handle or event may be destroyed first.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace engine {
namespace {

TEST(EventTest, SubscribersRunInOrderAndRaisingWithNoneDoesNothing) {
    Event<int> e;
    e.Raise(1);
    std::vector<std::string> calls;
    auto a = e.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
    a.Unsubscribe();
    a.Unsubscribe();  // twice is harmless
    e.Raise(8);
    EXPECT_EQ(calls.back(), "b8");
    EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, RaiseWorksOnASnapshot) {
    Event<> e;
    std::vector<std::string> calls;
    Subscription late, second;
    auto first = e.Subscribe([&] {
        calls.push_back("first");
        // The check stops the second raise from subscribing again; replacing an active handle
        // would blur the result.
        if (!late.Active()) late = e.Subscribe([&] { calls.push_back("late"); });
        second.Unsubscribe();
    });
    second = e.Subscribe([&] { calls.push_back("second"); });
    e.Raise();
    // Added during the raise: not yet. Removed during the raise: still runs in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
}

TEST(EventTest, ScopedSubscriptionLeavesWithItsOwnerAndOutlivesTheEvent) {
    int hits = 0;
    auto e = std::make_unique<Event<>>();
    {
        ScopedSubscription s = e->Subscribe([&] { ++hits; });
        e->Raise();
    }
    e->Raise();
    EXPECT_EQ(hits, 1);
    ScopedSubscription dangling = e->Subscribe([&] { ++hits; });
    // The handle is destroyed at the end of the test, after its event.
    e.reset();  // the subscription must not touch the dead event when it goes
}

TEST(EventTest, CallbackMayDestroyTheEventItIsRaisedFrom) {
    auto e = std::make_unique<Event<>>();
    int after = 0;
    auto s1 = e->Subscribe([&] { e.reset(); });
    auto s2 = e->Subscribe([&] { ++after; });
    e->Raise();
    // The second callback still runs although the first destroyed the event, because the raise
    // holds its own snapshot.
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine
