/*
 * Steps the simulated advert SDKs frame by frame and checks when loads, shows and rewards arrive,
 * with which result and on which thread. Most tests make a Clock, put an AdsSystem on its engine,
 * start a load or a show and step past the configured latency or the video's length. The display
 * side answers on a thread of its own, so its callbacks write to atomics, while the video side
 * calls its listener on the main thread. The full screen advert is tested without a clock, by
 * ticking it directly.
 */
#include "platform/engine/core/Engine.h"
#include "platform/ads/AdsSystem.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace rm;

namespace {

// The advert layer's part of a frame, on a bare engine clock at 50 frames a
// second (the game's own tests run the whole frame loop).
struct Clock {
    Engine e;
    Engine& engine() { return e; }
    AdsSystem* ads = nullptr;
    void step() {
        // The time moves on first, so the adverts work with this frame's clock. They are looked up
        // anew each frame; without the service a step only advances the time.
        e.time().beginFrame(0.02f);
        if (auto* a = e.service<AdsSystem>()) a->onFrameBegin(e);
    }
    void stepSeconds(double s) {
        // Rounds up to whole frames, so 0.03 seconds take 2 steps. The small slack keeps a
        // quotient just above a whole number from costing an extra frame: 1.1 / 0.02 gives 55
        // steps, not 56.
        for (int i = 0, n = int(std::ceil(s / 0.02 - 1e-9)); i < n; ++i) step();
    }
};

// The waits in the tests are chosen around these latencies: half a second for the start, one
// second for a load. Tests use a fill of 1 or 0, so the result of a load doesn't hang on chance.
AdSimulation sim(double fill = 1.0) {
    AdSimulation s;
    s.initLatency = 0.5;
    s.loadLatency = 1.0;
    s.fillRate = fill;
    return s;
}

TEST(DisplayAdSdk, TheInitCompletionArrivesOnTheSdkThreadAndReachesTheMainThreadThroughTheExecutor) {
    Clock t;
    AdsSystem ads(t.engine(), sim());
    const std::thread::id main = std::this_thread::get_id();
    // Starts as true, so finding it false later proves both that the completion ran and that it
    // ran off the main thread.
    std::atomic<bool> completedOnMain{true};
    bool ranOnMain = false;
    ads.display().Initialize([&] {
        completedOnMain = std::this_thread::get_id() == main;
        // The executor is the way back: the step posted here waits until a frame on the main
        // thread runs it, which is why ranOnMain can be a plain bool.
        ads.display().executor().post([&] { ranOnMain = std::this_thread::get_id() == main; });
    });
    t.stepSeconds(0.4f);
    EXPECT_FALSE(ads.display().initialized());
    // Brings the total to about 0.7 seconds, past the start latency of 0.5 that the first wait
    // stayed below.
    t.stepSeconds(0.3f);
    EXPECT_TRUE(ads.display().initialized());
    EXPECT_FALSE(completedOnMain.load());
    EXPECT_TRUE(ranOnMain);
}

TEST(DisplayAdSdk, LoadsLandAfterTheLatencyAndFillAtTheConfiguredRate) {
    struct Case {
        double fill;
        bool loads;
    };
    for (Case c : {Case{1.0, true}, Case{0.0, false}}) {
        Clock t;
        AdsSystem ads(t.engine(), sim(c.fill));
        auto ad = std::make_shared<InterstitialAd>(ads.display(), "unit");
        std::atomic<int> loaded{0}, failed{0};
        std::atomic<AdError> error{AdError::None};
        ad->onLoaded([&] { ++loaded; });
        ad->onFailedToLoad([&](AdError e) {
            ++failed;
            error = e;
        });
        t.step();
        // The test makes no Initialize call before this load and still gets its answer; the video
        // SDK below fails a load made that early.
        ad->LoadAd({});
        t.stepSeconds(0.9f);
        EXPECT_EQ(loaded + failed, 0) << "not before the latency";
        t.stepSeconds(0.2f);
        EXPECT_EQ(ad->IsLoaded(), c.loads);
        EXPECT_EQ(loaded.load(), c.loads ? 1 : 0);
        if (!c.loads) {
            EXPECT_EQ(error.load(), AdError::NoFill);
        }
    }
}

TEST(DisplayAdSdk, ARewardedVideoPaysOnlyWhenWatchedToTheEndAndShowsOncePerLoad) {
    struct Case {
        AdOutcome outcome;
        bool earned, opened;
    };
    // Watching opens the advert and pays, skipping opens it without paying, and a failed show
    // never opens it. An advert that opened must also close, so one flag serves both checks.
    for (Case c : {Case{AdOutcome::Watch, true, true}, Case{AdOutcome::Skip, false, true}, Case{AdOutcome::Fail, false, false}}) {
        Clock t;
        AdsSystem ads(t.engine(), sim());
        auto ad = std::make_shared<RewardedAd>(ads.display(), "unit");
        std::atomic<int> earned{0}, opened{0}, closed{0}, showFailed{0};
        ad->onEarnedReward([&](const AdReward&) { ++earned; });
        ad->onOpening([&] { ++opened; });
        ad->onClosed([&] { ++closed; });
        ad->onFailedToShow([&](AdError) { ++showFailed; });
        t.step();
        ad->LoadAd({});
        t.stepSeconds(1.1f);
        ASSERT_TRUE(ad->IsLoaded());
        // The outcome is set after the load and before Show, so all three cases start from an
        // advert that loaded.
        ads.stage().setOutcome(c.outcome);
        ad->Show();
        t.stepSeconds(kRewardedVideoLength - 0.5);
        if (c.outcome == AdOutcome::Watch) {
            EXPECT_EQ(earned.load(), 0) << "not before the five seconds are up";
        }
        // Goes from half a second before the end of the video to half a second after it.
        t.stepSeconds(1.0f);
        EXPECT_EQ(earned.load(), c.earned ? 1 : 0) << adOutcomeName(c.outcome);
        EXPECT_EQ(opened.load(), c.opened ? 1 : 0);
        EXPECT_EQ(closed.load(), c.opened ? 1 : 0);
        EXPECT_EQ(showFailed.load(), c.opened ? 0 : 1);
        EXPECT_FALSE(ads.stage().showing());
        // Shown (or spent) once: a second show fails until the next load.
        ad->Show();
        t.step();
        // The failed case already counted one failure, so this show makes it 2; a watched or
        // skipped advert has its first failure here.
        EXPECT_EQ(showFailed.load(), c.opened ? 1 : 2);
    }
}

TEST(DisplayAdSdk, ARewardedInterstitialAnswersItsLoadOnTheSdkThreadAndCallsItsRewardWhenWatched) {
    for (double fill : {1.0, 0.0}) {
        Clock t;
        AdsSystem ads(t.engine(), sim(fill));
        std::shared_ptr<RewardedInterstitialAd> got;
        std::atomic<int> answers{0};
        std::atomic<AdError> error{AdError::None};
        const std::thread::id main = std::this_thread::get_id();
        std::atomic<bool> offMain{false};
        t.step();
        RewardedInterstitialAd::Load(ads.display(), "unit", {}, [&](std::shared_ptr<RewardedInterstitialAd> ad, AdError e) {
            offMain = std::this_thread::get_id() != main;
            got = std::move(ad);
            error = e;
            // Raised last, because got is a plain pointer written on the SDK thread. The test
            // reads answers first, and seeing 1 there means that got and error are already set.
            ++answers;
        });
        t.stepSeconds(1.1);
        ASSERT_EQ(answers.load(), 1);
        EXPECT_TRUE(offMain.load());
        if (fill == 0.0) {
            EXPECT_FALSE(got);
            EXPECT_EQ(error.load(), AdError::NoFill);
            continue;
        }
        ASSERT_TRUE(got);
        std::atomic<int> rewards{0};
        EXPECT_TRUE(got->Show([&](const AdReward&) { ++rewards; }));
        t.stepSeconds(kRewardedVideoLength + 0.1);
        EXPECT_EQ(rewards.load(), 1);
        // Lets go of the advert while rewards still exists. Locals are destroyed in reverse order,
        // so rewards would otherwise go before the advert that was given a callback to it.
        got.reset();
    }
}

TEST(FullScreenAd, AnInterstitialClosesOnlyAfterTwoSecondsAndAVideoSkipsAtOnce) {
    FullScreenAd::End ended = FullScreenAd::End::None;
    FullScreenAd inter(FullScreenAd::Kind::Interstitial, {}, AdOutcome::Watch, [&](FullScreenAd::End e) { ended = e; });
    // At 1.9 seconds the close is ignored; the next tick makes 2.1, past the two seconds, and the
    // same call ends the advert.
    inter.tick(1.9);
    inter.close();
    EXPECT_FALSE(inter.finished());
    inter.tick(0.2);
    EXPECT_TRUE(inter.canClose());
    inter.close();
    EXPECT_EQ(ended, FullScreenAd::End::Closed);

    // ended still holds Closed from the interstitial, so the Skipped found below can only come
    // from this video.
    FullScreenAd video(FullScreenAd::Kind::RewardedVideo, {}, AdOutcome::Watch, [&](FullScreenAd::End e) { ended = e; });
    EXPECT_FALSE(video.canClose()) << "a video has a skip button, not a close";
    video.tick(0.1);
    video.skip();
    EXPECT_EQ(ended, FullScreenAd::End::Skipped);
}

// Counts what it hears and keeps the thread of the latest noted call. The counters are plain ints,
// which holds only as long as the SDK calls it on the thread that reads them.
class Listener : public VideoInitListener, public VideoLoadListener, public VideoShowListener {
public:
    std::thread::id thread;
    int inits = 0, loads = 0, loadFails = 0, showFails = 0, completes = 0;
    VideoCompletionState last = VideoCompletionState::Unknown;
    void note() { thread = std::this_thread::get_id(); }
    void onInitializationComplete() override { note(), ++inits; }
    void onInitializationFailed(VideoInitError, const std::string&) override { note(); }
    void onPlacementLoaded(const std::string&) override { note(), ++loads; }
    void onPlacementFailedToLoad(const std::string&, VideoLoadError, const std::string&) override { note(), ++loadFails; }
    void onShowFailure(const std::string&, VideoShowError, const std::string&) override { note(), ++showFails; }
    void onShowStart(const std::string&) override {}
    void onShowClick(const std::string&) override {}
    void onShowComplete(const std::string&, VideoCompletionState s) override {
        note();
        ++completes;
        last = s;
    }
};

TEST(VideoAdSdk, ListenersHearOnTheMainThreadLoadsShowsAndForgottenListenersHearNothing) {
    Clock t;
    AdsSystem ads(t.engine(), sim());
    Listener l;
    ads.video().setRewardedPlacement("rewardedVideo");
    ads.video().Load("rewardedVideo", &l);
    t.step();
    EXPECT_EQ(l.loadFails, 1) << "a load before the SDK is up fails";
    ads.video().Initialize("game", true, &l);
    t.stepSeconds(0.6f);
    EXPECT_EQ(l.inits, 1);
    ads.video().Load("rewardedVideo", &l);
    t.stepSeconds(1.1f);
    EXPECT_EQ(l.loads, 1);
    // The latest noted call is the load's answer, so this checks the thread of that one.
    EXPECT_EQ(l.thread, std::this_thread::get_id());
    ads.video().Show("rewardedVideo", &l);
    t.stepSeconds(kRewardedVideoLength + 0.1);
    EXPECT_EQ(l.completes, 1);
    EXPECT_EQ(l.last, VideoCompletionState::Completed);

    ads.video().Show("rewardedVideo", &l);  // refilled behind the first show
    t.step();
    // The same object is passed three times because it serves as init, load and show listener. It
    // is forgotten while the second show is still running, and the wait below covers the whole
    // video, so a completion that still reached it would make the count 2.
    ads.video().forget(&l, &l, &l);
    t.stepSeconds(kRewardedVideoLength + 0.1);
    EXPECT_EQ(l.completes, 1);
}

} // namespace
