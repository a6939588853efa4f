/*
 * Checks the queue that carries steps from other threads to the main thread: their order, the
 * dropping of steps whose owner is gone, shutdown, and the counts under load. Steps are posted
 * with or without an owner's token and run only when drain is called, so the small tests decide on
 * one thread exactly when each runs. The last test adds real producer threads and compares the
 * executor's own statistics with a counter kept for each post.
 */
#include "platform/ads/MainThreadExecutor.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace rm;

namespace {

TEST(MainThreadExecutor, ADrainRunsTheBatchInOrderAndWhatItPostsWaitsForTheNextFrame) {
    MainThreadExecutor ex;
    std::vector<int> ran;
    ex.post([&] { ran.push_back(1); });
    ex.post([&] {
        ran.push_back(2);
        ex.post([&] { ran.push_back(3); });  // posted during the drain
    });
    // The count is of steps run by this drain. The step posted by the second one stays pending, so
    // a step that posts again cannot keep a single drain going forever.
    EXPECT_EQ(ex.drain(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(ex.pending(), 1u);
    EXPECT_EQ(ex.drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(MainThreadExecutor, AStepWhoseOwnerIsGoneIsDroppedEvenWhenAnEarlierStepOfTheBatchEndedIt) {
    MainThreadExecutor ex;
    auto owner = std::make_unique<ExecutorOwner>();
    int ran = 0;
    ex.post(owner->token(), [&] { ++ran; });
    ex.post([&] { owner.reset(); });  // ends the owner mid-batch
    // An empty token counts as an owner that is gone, not as a step without an owner, so the 100
    // is never added.
    ex.post(std::weak_ptr<const void>(), [&] { ran += 100; });  // owner never was
    auto keeper = std::make_unique<ExecutorOwner>();
    ex.post(keeper->token(), [&] { ran += 10; });
    ExecutorToken gone;
    {
        ExecutorOwner brief;
        gone = brief.token();
    }
    ex.post(gone, [&] { ran += 1000; });
    ex.drain();
    // 1 from the first step, whose owner still lives when its turn comes, plus 10 from the
    // keeper's. The step that resets the owner is the third one run; the empty token and the brief
    // owner's are the two dropped.
    EXPECT_EQ(ran, 11);
    EXPECT_EQ(ex.stats().dropped, 2u);
    EXPECT_EQ(ex.stats().run, 3u);
}

TEST(MainThreadExecutor, ShutdownStopsAcceptingThenDropsWhatIsLeft) {
    MainThreadExecutor ex;
    int ran = 0;
    EXPECT_TRUE(ex.post([&] { ++ran; }));
    ex.close();
    EXPECT_FALSE(ex.post([&] { ++ran; }));
    EXPECT_EQ(ex.discard(), 1u);
    EXPECT_EQ(ex.drain(), 0u);
    EXPECT_EQ(ran, 0);
    // The refused post is not counted as posted, and the discarded step counts as dropped, so
    // posted still equals run plus dropped: 1 = 0 + 1.
    const auto s = ex.stats();
    EXPECT_EQ(s.posted, 1u);
    EXPECT_EQ(s.refused, 1u);
    EXPECT_EQ(s.dropped, 1u);
}

// Eight producers post against owners that the main thread creates and
// destroys at random between drains. Each step touches its owner's memory,
// so running one for a dead owner is a use after free (caught by the
// sanitizer builds); every post must end up run once or dropped.
TEST(MainThreadExecutor, EightProducersAndOwnersComingAndGoingLoseNothingAndRunNothingTwice) {
    constexpr int kProducers = 8;
    constexpr int kPosts = 100000;
    constexpr int kSlots = 64;
    struct Owner {
        ExecutorOwner life;
        int runs = 0;  // main thread only
    };
    MainThreadExecutor ex;
    // Guards tokens and owners together. A producer must copy both from the same moment, or it
    // could pair a live token with the pointer of another owner.
    std::mutex slotsMutex;
    std::array<ExecutorToken, kSlots> tokens;
    std::array<std::unique_ptr<Owner>, kSlots> owners;
    for (int i = 0; i < kSlots; ++i) {
        owners[size_t(i)] = std::make_unique<Owner>();
        tokens[size_t(i)] = owners[size_t(i)]->life.token();
    }
    // Atomics can't be moved, so each sits behind a pointer and the vector can grow. It is filled
    // before the threads start and not resized while they read it.
    std::vector<std::unique_ptr<std::atomic<int>>> runsOf;
    for (int i = 0; i < kProducers * kPosts; ++i) runsOf.push_back(std::make_unique<std::atomic<int>>(0));
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            std::mt19937 rng(unsigned(p + 1));
            for (int i = 0; i < kPosts; ++i) {
                const int slot = int(rng() % kSlots);
                Owner* target = nullptr;
                ExecutorToken token;
                {
                    std::lock_guard lock(slotsMutex);
                    token = tokens[size_t(slot)];
                    target = owners[size_t(slot)].get();
                }
                // Each post has a counter of its own: post 5 of producer 2 uses number 200005.
                std::atomic<int>* counter = runsOf[size_t(p * kPosts + i)].get();
                // target is a bare pointer, followed only if the token is still alive when the
                // step's turn comes. Owners are replaced on the same thread that drains, so none
                // can die between that check and the step.
                ex.post(token, [target, counter] {
                    ++target->runs;
                    counter->fetch_add(1);
                });
            }
            finished.fetch_add(1);
        });
    std::mt19937 rng(99);
    auto churn = [&] {
        for (int k = 0; k < 4; ++k) {
            const size_t slot = rng() % kSlots;
            std::lock_guard lock(slotsMutex);
            owners[slot] = std::make_unique<Owner>();  // the old one dies here
            tokens[slot] = owners[slot]->life.token();
        }
    };
    while (finished.load() < kProducers) {
        churn();
        ex.drain();
    }
    for (auto& t : producers) t.join();
    // The loop can end with steps still queued. Once the producers are joined nothing more is
    // posted, so this drain settles the rest before the counts are compared.
    ex.drain();

    const auto s = ex.stats();
    EXPECT_EQ(s.posted, uint64_t(kProducers) * kPosts);
    EXPECT_EQ(s.run + s.dropped, s.posted);
    EXPECT_GT(s.dropped, 0u) << "owners died while their steps waited";
    EXPECT_GT(s.run, 0u);
    uint64_t once = 0;
    for (auto& c : runsOf) {
        ASSERT_LE(c->load(), 1);
        once += uint64_t(c->load());
    }
    // No counter passed 1, so their sum is the number of distinct posts that ran, and it must
    // match the executor's own count.
    EXPECT_EQ(once, s.run);
}

} // namespace
