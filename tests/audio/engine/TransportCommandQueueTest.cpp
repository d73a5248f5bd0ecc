/*
 * Checks that commands leave the queue in the order they entered, along with the song ID given for
 * them, if any. The first test fills and drains on one thread. The second drains while four
 * threads are still sending.
 */
#include "audio/engine/TransportCommandQueue.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace cadenzio {
namespace {

using TC = TransportCommand;
using Entry = TransportCommandQueue::Entry;

TEST(TransportCommandQueueTest, DrainTakesEverythingOldestFirst) {
    TransportCommandQueue queue;
    // The list starts with a leftover entry, so drain has to replace the contents rather than
    // append to them.
    std::vector<Entry> drained{{TC::Panic{}, std::nullopt}};
    queue.drain(drained);
    EXPECT_TRUE(drained.empty()) << "an empty queue gives an empty list";

    const Uuid song = Uuid::random();
    queue.enqueue(TC::Play{});
    queue.enqueue(TC::SeekSamplePosition{48000}, song);
    queue.enqueue(TC::Stop{});
    queue.drain(drained);
    EXPECT_EQ(drained, (std::vector<Entry>{
                           {TC::Play{}, std::nullopt}, {TC::SeekSamplePosition{48000}, song}, {TC::Stop{}, std::nullopt}}));
    queue.drain(drained);
    EXPECT_TRUE(drained.empty());
}

TEST(TransportCommandQueueTest, CommandsFromSeveralThreadsArriveInTheirOrder) {
    TransportCommandQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPerThread = 500;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t)
        senders.emplace_back([&queue, t] {
            for (int i = 0; i < kPerThread; ++i) queue.enqueue(TC::SeekSamplePosition{t * kPerThread + i});
        });

    std::vector<std::int64_t> lastPerThread(kThreads, -1);
    std::vector<Entry> drained;
    int received = 0;
    while (received < kThreads * kPerThread) {
        queue.drain(drained);
        for (const auto& entry : drained) {
            const std::int64_t position = entry.command.as<TC::SeekSamplePosition>()->samplePosition;
            // The position names its sender: thread 2 sends 1000 to 1499, and 1203 / 500 gives 2.
            // Order is checked per sender, since the threads may interleave freely.
            auto& last = lastPerThread[static_cast<std::size_t>(position / kPerThread)];
            EXPECT_GT(position, last);
            last = position;
        }
        received += static_cast<int>(drained.size());
    }
    for (auto& sender : senders) sender.join();
    queue.drain(drained);
    EXPECT_TRUE(drained.empty());
}

} // namespace
} // namespace cadenzio
