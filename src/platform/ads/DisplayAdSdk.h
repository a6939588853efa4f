#pragma once
// The display ad SDK, simulated: initialise with a completion handler,
// request configuration, banner / interstitial / rewarded / rewarded
// interstitial adverts, and the main-thread executor.
//
// Like the real one it answers on a thread of its own: the completion
// handler and every advert event run on the AdNetworkThread, and the
// game hands what it wants done to the main thread through executor().
// Loads take `loadLatency` and fill with `fillRate`; shows fail with
// `showFailureRate` or when the stage's outcome says "fail".
//
// frame() is the main thread's once-a-frame call (AdsSystem makes it);
// shutdown() closes the executor, joins the thread, drops what is left.

#include "platform/ads/AdNetworkThread.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/MainThreadExecutor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

namespace rm {

class AdStage;
class DisplayAd;

class DisplayAdSdk {
public:
    DisplayAdSdk(AdStage& stage, AdSimulation simulation);
    ~DisplayAdSdk();
    DisplayAdSdk(const DisplayAdSdk&) = delete;
    DisplayAdSdk& operator=(const DisplayAdSdk&) = delete;

    // An option that only matters on phones that pause apps behind adverts.
    void SetAppPauseOnBackground(bool on) { m_pauseOnBackground = on; }
    bool appPauseOnBackground() const { return m_pauseOnBackground; }
    void SetRequestConfiguration(RequestConfiguration config);
    RequestConfiguration requestConfiguration() const;
    // The completion runs on the SDK thread after `initLatency`.
    void Initialize(std::function<void()> onComplete);
    bool initialized() const { return m_initialized.load(); }

    MainThreadExecutor& executor() { return m_executor; }
    AdNetworkThread& network() { return m_network; }
    AdStage& stage() { return m_stage; }
    const AdSimulation& simulation() const { return m_sim; }

    // Main thread, once a frame: the network catches up with `now`, then
    // the executor runs what was handed over.
    void frame(double now);
    void shutdown();

    // For the adverts (main thread).
    void requestLoad(const std::shared_ptr<DisplayAd>& ad);
    bool rollShowFailure();

private:
    AdStage& m_stage;
    AdSimulation m_sim;
    MainThreadExecutor m_executor;
    AdNetworkThread m_network;
    std::atomic<bool> m_initialized{false};
    bool m_pauseOnBackground = false;
    mutable std::mutex m_mutex;
    RequestConfiguration m_requestConfig;
    std::mt19937_64 m_random;
    bool m_shutDown = false;

    double roll();
};

} // namespace rm
