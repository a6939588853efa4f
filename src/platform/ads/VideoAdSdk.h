#pragma once
// The video ad SDK, simulated: initialise with a game id, load and show
// placements, consent metadata, listener callbacks. Everything here runs
// on the main thread, listeners included: events fall due on the real
// clock and frame() delivers them.
//
// A placement loads with `loadLatency` and `fillRate`. Showing one plays a
// house advert (the rewarded placement a 5 s video with a skip button, any
// other a video interstitial closable after 2 s) and then quietly refills
// it, as the network does; a show of a placement that holds nothing fails
// with NOT_READY.

#include "platform/ads/AdTypes.h"
#include "platform/ads/VideoAdListeners.h"

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace rm {

class AdStage;

class VideoAdSdk {
public:
    VideoAdSdk(AdStage& stage, AdSimulation simulation);

    void Initialize(const std::string& gameId, bool testMode, VideoInitListener* listener);
    bool isInitialized() const { return m_initialized; }
    bool testMode() const { return m_testMode; }
    const std::string& gameId() const { return m_gameId; }
    void Load(const std::string& placementId, VideoLoadListener* listener);
    void Show(const std::string& placementId, VideoShowListener* listener);
    // A metadata record: category ("gdpr") and its entries.
    void SetMetaData(const std::string& category, const std::map<std::string, std::string>& entries);
    std::string metaData(const std::string& category, const std::string& key) const;
    bool placementReady(const std::string& placementId) const;
    // The id of the rewarded placement (which plays a video with a skip button).
    void setRewardedPlacement(std::string id) { m_rewardedPlacement = std::move(id); }

    // Main thread, once a frame.
    void frame(double now);
    // A listener going away (each interface it serves: their addresses
    // differ): nothing pending or later calls it any more.
    void forget(const VideoInitListener* init, const VideoLoadListener* load, const VideoShowListener* show);
    size_t pendingEvents() const { return m_events.size(); }

private:
    struct Event {
        double due;
        const void* listener;
        std::function<void()> fire;
    };
    AdStage& m_stage;
    AdSimulation m_sim;
    std::mt19937_64 m_random;
    double m_now = 0.0;
    bool m_initialized = false, m_initializing = false, m_testMode = false;
    std::string m_gameId, m_rewardedPlacement = "rewardedVideo";
    std::map<std::string, bool> m_loaded;
    std::map<std::string, std::map<std::string, std::string>> m_metaData;
    std::vector<Event> m_events;
    std::vector<const void*> m_gone;  // forgotten listeners: never called again

    void at(double due, const void* listener, std::function<void()> fire);
    double roll();
    void revive(const void* listener);
    void forget(const void* listener);
    // The draw of one load: true when it fills.
    bool fills(VideoLoadError& error);
};

} // namespace rm
