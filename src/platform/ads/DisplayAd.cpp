/*
 * Carries one advert from load request through showing to its closing events. Load results arrive
 * through the raise methods, while beginShow() opens the advert on the stage and schedules its
 * events on the network thread. Queued work holds weak pointers, so it does not keep a dropped
 * advert alive. m_mutex guards the creative, and atomics hold the loaded and destroyed flags.
 */
#include "platform/ads/DisplayAd.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/DisplayAdSdk.h"
#include "platform/ads/FullScreenAd.h"

namespace rm {

DisplayAd::DisplayAd(DisplayAdSdk& sdk, std::string adUnitId) : m_sdk(sdk), m_adUnitId(std::move(adUnitId)) {}

void DisplayAd::LoadAd(const AdRequest&) {
    if (IsDestroyed()) return;
    ++m_loadsAsked;
    // shared_from_this() needs the advert to be owned by a shared_ptr already.
    m_sdk.requestLoad(shared_from_this());
}

void DisplayAd::Destroy() {
    // Flagged before the handlers are cleared, so a load result arriving later is turned away at
    // the top of its raise method.
    m_destroyed.store(true);
    m_loaded.store(false);
    std::lock_guard lock(m_mutex);
    m_events = {};
}

void DisplayAd::onLoaded(std::function<void()> f) { subscribe(&Events::loaded, std::move(f)); }
void DisplayAd::onFailedToLoad(std::function<void(AdError)> f) { subscribe(&Events::failedToLoad, std::move(f)); }
void DisplayAd::onOpening(std::function<void()> f) { subscribe(&Events::opening, std::move(f)); }
void DisplayAd::onClosed(std::function<void()> f) { subscribe(&Events::closed, std::move(f)); }
void DisplayAd::onFailedToShow(std::function<void(AdError)> f) { subscribe(&Events::failedToShow, std::move(f)); }
void DisplayAd::onEarnedReward(std::function<void(const AdReward&)> f) { subscribe(&Events::earnedReward, std::move(f)); }

HouseAd DisplayAd::creative() const {
    std::lock_guard lock(m_mutex);
    return m_creative;
}

void DisplayAd::raiseLoaded(const HouseAd& creative) {
    if (IsDestroyed()) return;
    {
        std::lock_guard lock(m_mutex);
        m_creative = creative;
    }
    // Set after the creative is stored, so code that sees the advert as loaded finds its creative
    // in place.
    m_loaded.store(true);
    // Whatever the advert itself shows goes up on the main thread.
    std::weak_ptr<DisplayAd> weak = weak_from_this();
    m_sdk.executor().post(weak, [weak] {
        // Checked again here because Destroy() may come between the post and its run.
        if (auto a = weak.lock(); a && !a->IsDestroyed()) a->afterLoad();
    });
    if (auto f = handler(&Events::loaded)) f();
}

void DisplayAd::raiseFailedToLoad(AdError e) {
    if (IsDestroyed()) return;
    m_loaded.store(false);
    if (auto f = handler(&Events::failedToLoad)) f(e);
}

void DisplayAd::raiseOpening() {
    if (auto f = handler(&Events::opening)) f();
}
void DisplayAd::raiseClosed() {
    if (auto f = handler(&Events::closed)) f();
}
void DisplayAd::raiseFailedToShow(AdError e) {
    if (auto f = handler(&Events::failedToShow)) f(e);
}
void DisplayAd::raiseEarnedReward(const AdReward& r) {
    if (auto f = handler(&Events::earnedReward)) f(r);
}

// Returns true once the advert is on the stage. Failures return false and are also reported
// through failedToShow, by way of the network queue and not from inside this call.
bool DisplayAd::beginShow(bool rewarded, std::function<void(const AdReward&)> rewardCallback) {
    AdNetworkThread& net = m_sdk.network();
    std::weak_ptr<DisplayAd> weak = weak_from_this();
    auto raise = [&net, weak](auto fn) {
        // Due at the current network time, so a call from the main thread is answered at the next
        // advanceTo().
        net.schedule(net.now(), [weak, fn] {
            if (auto a = weak.lock()) fn(*a);
        });
    };
    if (IsDestroyed() || !IsLoaded()) {
        raise([](DisplayAd& a) { a.raiseFailedToShow(AdError::NotReady); });
        return false;
    }
    // One advert in front at a time; this one stays loaded for later.
    if (m_sdk.stage().showing()) {
        raise([](DisplayAd& a) { a.raiseFailedToShow(AdError::Internal); });
        return false;
    }
    // An advert shows once per load.
    m_loaded.store(false);
    // A forced Fail short-circuits, so no failure roll is made.
    if (m_sdk.stage().outcome() == AdOutcome::Fail || m_sdk.rollShowFailure()) {
        raise([](DisplayAd& a) { a.raiseFailedToShow(AdError::Internal); });
        return false;
    }
    // Queued before open(), so if the clock has not moved when the advert ends, the lower sequence
    // number still puts opening ahead of closed.
    raise([](DisplayAd& a) { a.raiseOpening(); });
    const auto kind = rewarded ? FullScreenAd::Kind::RewardedVideo : FullScreenAd::Kind::Interstitial;
    m_sdk.stage().open(kind, [&net, weak, rewarded, cb = std::move(rewardCallback)](FullScreenAd::End end) {
        // An interstitial that runs to its end earns nothing, nor does a rewarded video that ends
        // in any other way.
        const bool earned = rewarded && end == FullScreenAd::End::Completed;
        net.schedule(net.now(), [weak, earned, cb] {
            auto a = weak.lock();
            if (!a) return;
            if (earned) {
                AdReward reward;
                // The caller's callback comes first, then earnedReward, then closed, so a closed
                // handler can rely on the reward having been reported.
                if (cb) cb(reward);
                a->raiseEarnedReward(reward);
            }
            a->raiseClosed();
        });
    });
    return true;
}

} // namespace rm
