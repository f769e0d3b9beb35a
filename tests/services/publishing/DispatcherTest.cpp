// The dispatcher moves callbacks from any thread onto the draining thread, in arrival order.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "services/publishing/Dispatcher.h"

namespace DizedavedaVEV {
namespace {

// The queue is static and shared by the whole process, so it is emptied before and after each
// test; an action left behind could refer to locals that are gone.
class DispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { Dispatcher::Clear(); }
    void TearDown() override { Dispatcher::Clear(); }
};

TEST_F(DispatcherTest, DrainRunsInArrivalOrderOnTheDrainingThread) {
    // Four producers interleave; the order they managed to enqueue in is recorded under the
    // same lock discipline a library thread would see, and the drain must reproduce it.
    constexpr int PRODUCERS = 4;
    constexpr int EACH = 500;
    std::mutex orderLock;
    std::vector<int> enqueued;
    std::vector<int> ran;
    std::vector<std::thread::id> ranOn;
    // Holds the producers back until all four threads exist, so that their enqueues overlap.
    std::atomic<bool> go{false};

    std::vector<std::thread> producers;
    for (int p = 0; p < PRODUCERS; ++p) {
        producers.emplace_back([&, p] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < EACH; ++i) {
                // Gives each action a unique number: producer 2 at step 3 gets 2 * 500 + 3 = 1003.
                int id = p * EACH + i;
                // Holding orderLock across the enqueue makes "arrival" well defined.
                std::lock_guard<std::mutex> hold(orderLock);
                enqueued.push_back(id);
                Dispatcher::Enqueue([id, &ran, &ranOn] {
                    // These two vectors need no lock, because the actions run inside Update on
                    // this thread after the producers have ended.
                    ran.push_back(id);
                    ranOn.push_back(std::this_thread::get_id());
                });
            }
        });
    }
    go = true;
    for (std::thread& t : producers) t.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the drain";

    Dispatcher::Update();
    EXPECT_EQ(ran, enqueued);
    for (std::thread::id id : ranOn) ASSERT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(Dispatcher::Count(), 0u);
}

TEST_F(DispatcherTest, DrainWhileProducersRunLosesNothing) {
    constexpr int EACH = 2000;
    std::atomic<bool> done{false};
    std::vector<int> ran;
    std::thread producer([&] {
        for (int i = 0; i < EACH; ++i) Dispatcher::Enqueue([i, &ran] { ran.push_back(i); });
        // Set after the last enqueue. The loop may see it with actions still queued, which is why
        // one more drain follows the join.
        done = true;
    });
    while (!done.load()) Dispatcher::Update();
    producer.join();
    Dispatcher::Update();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(EACH));
    // With a single producer, arrival order is counting order, so position i must hold i.
    for (int i = 0; i < EACH; ++i) ASSERT_EQ(ran[i], i);
}

// The drain goes on until the queue is empty instead of stopping at the length it began with. The
// nested action joins the tail, behind "second", and still runs.
TEST_F(DispatcherTest, ActionQueuedDuringADrainRunsInTheSameDrain) {
    std::vector<std::string> ran;
    Dispatcher::Enqueue([&] {
        ran.push_back("first");
        Dispatcher::Enqueue([&] { ran.push_back("queued by first"); });
    });
    Dispatcher::Enqueue([&] { ran.push_back("second"); });
    Dispatcher::Update();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

// Both Enqueue overloads drop a null action, so a null from Dequeue can only mean an empty queue.
TEST_F(DispatcherTest, DequeueOfAnEmptyQueueIsNullAndNullActionsAreIgnored) {
    EXPECT_EQ(Dispatcher::Dequeue(), nullptr);
    Dispatcher::Enqueue(Dispatcher::Action());
    Dispatcher::Enqueue(Dispatcher::ActionPtr());
    EXPECT_EQ(Dispatcher::Count(), 0u);
}

// The exception leaves Update, but the throwing action is already off the queue. The next drain
// therefore goes on with 3 instead of throwing again.
TEST_F(DispatcherTest, ActionThatThrowsLeavesTheRestForTheNextDrain) {
    std::vector<int> ran;
    Dispatcher::Enqueue([&] { ran.push_back(1); });
    Dispatcher::Enqueue([] { throw std::runtime_error("subscriber failed"); });
    Dispatcher::Enqueue([&] { ran.push_back(3); });
    EXPECT_THROW(Dispatcher::Update(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    Dispatcher::Update();
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace DizedavedaVEV
