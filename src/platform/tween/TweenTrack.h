#pragma once
// The timing of one tween, with no object attached: a delay, then legs of
// `duration` seconds eased by a curve, played once, restarted, or played
// back and forth (ping-pong), for a number of cycles or for ever.
//
// The track calls `begin` once when its delay is over (the moment a tween
// reads its start value) and `apply` with the eased fraction on every
// advance after that: 0 at the start value, 1 at the end value. A ping-pong
// cycle is there and back; its backward leg plays the forward leg in
// reverse. A finished track has applied its end (1 for once and restart,
// 0 for ping-pong) before it calls onComplete, once. The delay is only
// waited before the first leg.

#include "platform/tween/Ease.h"

#include <functional>

namespace rm {

enum class TweenLoop { Once, Restart, PingPong };

struct TweenSettings {
    float duration = 1.0f;
    float delay = 0.0f;
    EaseType ease = EaseType::Linear;
    TweenLoop loop = TweenLoop::Once;
    // Cycles of Restart or PingPong before completing; 0 = for ever.
    int loops = 0;
    // Real time instead of game time: plays on while the game is paused.
    bool unscaledTime = false;
    std::function<void()> onComplete;
};

class TweenTrack {
public:
    using Begin = std::function<void()>;
    using Apply = std::function<void(float eased)>;

    TweenTrack(TweenSettings settings, Begin begin, Apply apply);

    // Moves time on by dt seconds (negative reads as 0); false once done.
    bool advance(float dt);
    void cancel() { m_cancelled = true; }

    bool running() const { return !m_done && !m_cancelled; }
    bool done() const { return m_done; }
    bool cancelled() const { return m_cancelled; }
    bool begun() const { return m_begun; }
    const TweenSettings& settings() const { return m_settings; }
    // Seconds played since the delay ended.
    double elapsed() const { return m_elapsed; }

private:
    TweenSettings m_settings;
    Begin m_begin;
    Apply m_apply;
    double m_delayLeft;
    double m_elapsed = 0.0;
    bool m_begun = false;
    bool m_done = false;
    bool m_cancelled = false;

    void finish(float eased);
};

} // namespace rm
