// The mixer's command queue: first in first out, refusing when full, and every value arriving in
// order when one thread pushes while another pops.
#include "engine/audio/spsc_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using engine::SpscQueue;

TEST(SpscQueueTest, HandsValuesOverInOrderAndRefusesWhenFull) {
    SpscQueue<int, 4> queue;
    int value = 0;
    EXPECT_FALSE(queue.TryPop(value));
    // One slot stays free: four slots hold three values.
    EXPECT_TRUE(queue.TryPush(1));
    EXPECT_TRUE(queue.TryPush(2));
    EXPECT_TRUE(queue.TryPush(3));
    EXPECT_FALSE(queue.TryPush(4));
    EXPECT_EQ(queue.Size(), 3u);
    ASSERT_TRUE(queue.TryPop(value));
    EXPECT_EQ(value, 1);
    // The ring wraps round.
    EXPECT_TRUE(queue.TryPush(4));
    std::vector<int> rest;
    while (queue.TryPop(value)) {
        rest.push_back(value);
    }
    EXPECT_EQ(rest, (std::vector<int>{2, 3, 4}));
}

TEST(SpscQueueTest, TwoThreadsPassEveryValueInOrder) {
    constexpr int COUNT = 200000;
    SpscQueue<int, 64> queue;
    std::thread producer([&queue] {
        for (int i = 1; i <= COUNT; ++i) {
            while (!queue.TryPush(i)) {
                std::this_thread::yield();
            }
        }
    });
    int expected = 1;
    bool inOrder = true;
    while (expected <= COUNT) {
        int value = 0;
        if (!queue.TryPop(value)) {
            std::this_thread::yield();
            continue;
        }
        inOrder = inOrder && value == expected;
        ++expected;
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    int leftover = 0;
    EXPECT_FALSE(queue.TryPop(leftover));
}

}  // namespace
