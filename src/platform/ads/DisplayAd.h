#pragma once
// What the display SDK's adverts share: one ad unit, a load with a
// request, the loaded flag, and the events the game subscribes to. The
// events are called on the SDK's own thread (AdNetworkThread); a handler
// that changes game state hands its work to the SDK's executor.
//
// Handlers are set on the main thread and read on the SDK thread, so they
// sit behind a lock; the flags are atomic. Destroy() cuts the advert off:
// nothing it had in flight calls back afterwards.

#include "platform/ads/AdTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace rm {

class DisplayAdSdk;

class DisplayAd : public std::enable_shared_from_this<DisplayAd> {
public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(AdError)> failedToLoad;
        std::function<void()> opening;
        std::function<void()> closed;
        std::function<void(AdError)> failedToShow;
        std::function<void(const AdReward&)> earnedReward;
    };

    DisplayAd(DisplayAdSdk& sdk, std::string adUnitId);
    virtual ~DisplayAd() = default;
    DisplayAd(const DisplayAd&) = delete;
    DisplayAd& operator=(const DisplayAd&) = delete;

    const std::string& adUnitId() const { return m_adUnitId; }
    // Main thread. The answer arrives on the SDK thread after the latency.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return m_loaded.load(); }
    bool IsDestroyed() const { return m_destroyed.load(); }
    void Destroy();
    uint64_t loadsAsked() const { return m_loadsAsked; }

    // Subscriptions; main thread.
    void onLoaded(std::function<void()> f);
    void onFailedToLoad(std::function<void(AdError)> f);
    void onOpening(std::function<void()> f);
    void onClosed(std::function<void()> f);
    void onFailedToShow(std::function<void(AdError)> f);
    void onEarnedReward(std::function<void(const AdReward&)> f);

    // The SDK's side: raise an event (on its thread).
    void raiseLoaded(const HouseAd& creative);
    void raiseFailedToLoad(AdError e);
    void raiseOpening();
    void raiseClosed();
    void raiseFailedToShow(AdError e);
    void raiseEarnedReward(const AdReward& r);

protected:
    DisplayAdSdk& m_sdk;
    // Main thread: called once the load has landed (banners go up then).
    virtual void afterLoad() {}
    HouseAd creative() const;
    // Main thread: the show of a full-screen advert, once per load.
    bool beginShow(bool rewarded, std::function<void(const AdReward&)> rewardCallback);

private:
    std::string m_adUnitId;
    std::atomic<bool> m_loaded{false}, m_destroyed{false};
    uint64_t m_loadsAsked = 0;
    mutable std::mutex m_mutex;
    Events m_events;
    HouseAd m_creative;

    template <class F> F handler(F Events::*member) const {
        std::lock_guard lock(m_mutex);
        return m_events.*member;
    }
    template <class F> void subscribe(F Events::*member, F f) {
        std::lock_guard lock(m_mutex);
        m_events.*member = std::move(f);
    }
};

} // namespace rm
