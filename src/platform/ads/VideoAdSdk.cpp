/*
 * Simulates the video SDK as a queue of timed events on one thread. Initialize(), Load() and
 * Show() work out their result at once but queue the answer through at(), and frame() fires
 * whatever has fallen due, so a listener is not called before the request that named it has
 * returned. Show() also opens the advert on the stage, whose end queues the last answer. Forgotten
 * listeners are kept in a list that at() consults, and naming one in a new request takes it off
 * again.
 */
#include "platform/ads/VideoAdSdk.h"
#include "platform/ads/AdStage.h"

#include <algorithm>

namespace rm {

const char* videoErrorName(VideoInitError e) {
    return e == VideoInitError::InvalidArgument ? "INVALID_ARGUMENT" : "INTERNAL_ERROR";
}
const char* videoErrorName(VideoLoadError e) {
    switch (e) {
    case VideoLoadError::Initialize: return "INITIALIZE_FAILED";
    case VideoLoadError::NoFill: return "NO_FILL";
    case VideoLoadError::Internal: return "INTERNAL_ERROR";
    case VideoLoadError::InvalidArgument: return "INVALID_ARGUMENT";
    }
    return "UNKNOWN";
}
const char* videoErrorName(VideoShowError e) {
    switch (e) {
    case VideoShowError::NotInitialized: return "NOT_INITIALIZED";
    case VideoShowError::NotReady: return "NOT_READY";
    case VideoShowError::Internal: return "INTERNAL_ERROR";
    case VideoShowError::AlreadyShowing: return "ALREADY_SHOWING";
    }
    return "UNKNOWN";
}
const char* videoStateName(VideoCompletionState s) {
    switch (s) {
    case VideoCompletionState::Completed: return "COMPLETED";
    case VideoCompletionState::Skipped: return "SKIPPED";
    case VideoCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

// The display SDK uses the bare seed; here seed 1 becomes 2654435762, so the two draw different
// sequences from the same AdSimulation.
VideoAdSdk::VideoAdSdk(AdStage& stage, AdSimulation simulation)
    : m_stage(stage), m_sim(simulation), m_random(simulation.seed * 2654435761u + 1) {}

void VideoAdSdk::at(double due, const void* listener, std::function<void()> fire) {
    // Catches answers that arise after forget(), such as the end of an advert that was still up.
    // Events with a null listener always pass.
    if (listener && std::find(m_gone.begin(), m_gone.end(), listener) != m_gone.end()) return;
    m_events.push_back(Event{due, listener, std::move(fire)});
}

double VideoAdSdk::roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }

// The error only means something when this returns false: it is already set to NoFill before the
// fill draw, even if that draw succeeds.
bool VideoAdSdk::fills(VideoLoadError& error) {
    if (m_sim.loadFailureRate > 0.0 && roll() < m_sim.loadFailureRate) {
        error = VideoLoadError::Internal;
        return false;
    }
    error = VideoLoadError::NoFill;
    return roll() < m_sim.fillRate;
}

void VideoAdSdk::Initialize(const std::string& gameId, bool testMode, VideoInitListener* listener) {
    revive(listener);
    m_gameId = gameId;
    m_testMode = testMode;
    if (m_initialized || m_initializing) return;
    if (gameId.empty()) {
        at(m_now, listener, [listener] {
            if (listener) listener->onInitializationFailed(VideoInitError::InvalidArgument, "the game id is empty");
        });
        return;
    }
    // Until the event below fires, this keeps a second Initialize() from queueing another one.
    m_initializing = true;
    at(m_now + m_sim.initLatency, listener, [this, listener] {
        m_initialized = true;
        m_initializing = false;
        if (listener) listener->onInitializationComplete();
    });
}

void VideoAdSdk::Load(const std::string& placementId, VideoLoadListener* listener) {
    revive(listener);
    if (!m_initialized) {
        at(m_now, listener, [listener, placementId] {
            if (listener) listener->onPlacementFailedToLoad(placementId, VideoLoadError::Initialize, "not initialised yet");
        });
        return;
    }
    VideoLoadError error{};
    // Drawn now but stored only when the event fires, so placementReady() keeps its old answer
    // during the latency.
    const bool filled = fills(error);
    at(m_now + m_sim.loadLatency, listener, [this, listener, placementId, filled, error] {
        m_loaded[placementId] = filled;
        if (!listener) return;
        if (filled)
            listener->onPlacementLoaded(placementId);
        else
            listener->onPlacementFailedToLoad(placementId, error,
                                              error == VideoLoadError::NoFill ? "no advert to fill the placement" : "the load broke off");
    });
}

void VideoAdSdk::Show(const std::string& placementId, VideoShowListener* listener) {
    revive(listener);
    auto fail = [&](VideoShowError e, std::string message) {
        // The queued closure outlives Show(), so it copies the id and message; only the outer
        // helper may capture by reference.
        at(m_now, listener, [listener, placementId, e, message] {
            if (listener) listener->onShowFailure(placementId, e, message);
        });
    };
    // The first check that fails gives the answer, and none of these three uses up the loaded
    // advert: a show refused because another is up leaves the placement ready.
    if (!m_initialized) return fail(VideoShowError::NotInitialized, "not initialised");
    if (!placementReady(placementId)) return fail(VideoShowError::NotReady, "the placement is not ready");
    if (m_stage.showing()) return fail(VideoShowError::AlreadyShowing, "an advert is already showing");
    // From here the fill is spent, even if the show fails below.
    m_loaded[placementId] = false;
    // The network fills the placement again behind the advert.
    VideoLoadError ignored{};
    const bool refill = fills(ignored);
    // Queued without a listener, so forgetting the one that asked for the show does not cancel the
    // refill.
    at(m_now + m_sim.loadLatency, nullptr, [this, placementId, refill] { m_loaded[placementId] = refill; });
    // A scripted Fail decides before the random draw, so it uses up no number from the generator.
    if (m_stage.outcome() == AdOutcome::Fail || (m_sim.showFailureRate > 0.0 && roll() < m_sim.showFailureRate))
        return fail(VideoShowError::Internal, "the video could not be played");

    // Queued before the stage opens the advert, so it stands ahead of the completion event in the
    // queue.
    at(m_now, listener, [listener, placementId] {
        if (listener) listener->onShowStart(placementId);
    });
    const bool rewarded = placementId == m_rewardedPlacement;
    m_stage.open(rewarded ? FullScreenAd::Kind::RewardedVideo : FullScreenAd::Kind::Interstitial,
                 [this, listener, placementId](FullScreenAd::End end) {
                     // Closed counts as Completed: an interstitial closed after 2 s and one that
                     // ran out report the same state.
                     const auto state = end == FullScreenAd::End::Skipped     ? VideoCompletionState::Skipped
                                        : end == FullScreenAd::End::None      ? VideoCompletionState::Unknown
                                                                               : VideoCompletionState::Completed;
                     at(m_now, listener, [listener, placementId, state] {
                         if (listener) listener->onShowComplete(placementId, state);
                     });
                 });
}

void VideoAdSdk::SetMetaData(const std::string& category, const std::map<std::string, std::string>& entries) {
    // Merges into the category: keys given again are overwritten, the others stay.
    for (const auto& [k, v] : entries) m_metaData[category][k] = v;
}

std::string VideoAdSdk::metaData(const std::string& category, const std::string& key) const {
    // Looked up with find(), as operator[] would add empty entries and cannot be used in a const
    // method. A missing category or key reads as an empty string.
    auto c = m_metaData.find(category);
    if (c == m_metaData.end()) return {};
    auto e = c->second.find(key);
    return e == c->second.end() ? std::string() : e->second;
}

bool VideoAdSdk::placementReady(const std::string& placementId) const {
    auto it = m_loaded.find(placementId);
    return it != m_loaded.end() && it->second;
}

void VideoAdSdk::frame(double now) {
    // The clock never runs backwards: after frame(5.0), a frame(4.0) leaves it at 5.0.
    m_now = std::max(m_now, now);
    // Due events in order; one may add more (for now or later).
    for (;;) {
        // Takes the first due entry in queue order and searches afresh each round, because a fired
        // event may add or erase entries and so invalidate iterators. An answer queued for the
        // present moment goes out in this same frame.
        auto due = std::find_if(m_events.begin(), m_events.end(), [&](const Event& e) { return e.due <= m_now; });
        if (due == m_events.end()) break;
        // Moved out and erased before firing, so the closure survives a forget() made from inside
        // it and cannot fire twice.
        Event e = std::move(*due);
        m_events.erase(due);
        e.fire();
    }
}

void VideoAdSdk::forget(const VideoInitListener* init, const VideoLoadListener* load, const VideoShowListener* show) {
    // Each cast yields the address of that interface within the object, which is the one at()
    // stored with its events.
    forget(static_cast<const void*>(init));
    forget(static_cast<const void*>(load));
    forget(static_cast<const void*>(show));
}

// A new listener may be created at a forgotten one's address; without this, at() would go on
// refusing its events.
void VideoAdSdk::revive(const void* listener) { std::erase(m_gone, listener); }

void VideoAdSdk::forget(const void* listener) {
    // Null also marks events that belong to nobody, such as the refill after a show; going on
    // would erase those.
    if (!listener) return;
    m_gone.push_back(listener);
    std::erase_if(m_events, [listener](const Event& e) { return e.listener == listener; });
}

} // namespace rm
