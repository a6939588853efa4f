#pragma once
// One house advert in front of the game: an interstitial (closable after
// 2 s, gone by itself after 6 s) or a rewarded video (5 s, with a skip
// button from the start that forfeits the reward). Its clock is real time,
// whatever the game's time scale; the SDK that opened it ticks it on the
// main thread, and the presenter only draws it and forwards the buttons.

#include "platform/ads/AdTypes.h"

#include <functional>

namespace rm {

class FullScreenAd {
public:
    enum class Kind { Interstitial, RewardedVideo };
    enum class End { None, Completed, Skipped, Closed };

    FullScreenAd(Kind kind, HouseAd creative, AdOutcome outcome, std::function<void(End)> onEnd);

    Kind kind() const { return m_kind; }
    const HouseAd& creative() const { return m_creative; }
    double elapsed() const { return m_elapsed; }
    double length() const { return m_kind == Kind::RewardedVideo ? kRewardedVideoLength : kInterstitialLength; }
    // Seconds left on a video; what the close button waits for on an interstitial.
    double remaining() const;
    bool canClose() const;
    bool canSkip() const { return m_kind == Kind::RewardedVideo && !finished(); }
    bool finished() const { return m_end != End::None; }
    End end() const { return m_end; }

    // Main thread, once a frame with the real frame time.
    void tick(double dt);
    // The player's buttons; ignored when not allowed yet.
    void close();
    void skip();
    // Its SDK is going: it ends without telling anyone.
    void cancel() { m_onEnd = nullptr; }

private:
    Kind m_kind;
    HouseAd m_creative;
    AdOutcome m_outcome;
    std::function<void(End)> m_onEnd;
    double m_elapsed = 0.0;
    End m_end = End::None;

    void finish(End how);
};

} // namespace rm
