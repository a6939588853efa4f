/*
 * Plays one tween's clock and hands out eased fractions. The constructor forces the timing values
 * into range, and each advance() first uses up the delay, then adds to the elapsed time and works
 * out the position from that total. The end goes through finish(), after which running() is false
 * and further calls do nothing.
 */
#include "platform/tween/TweenTrack.h"

#include <cmath>

namespace rm {

TweenTrack::TweenTrack(TweenSettings settings, Begin begin, Apply apply)
    : m_settings(std::move(settings)), m_begin(std::move(begin)), m_apply(std::move(apply)) {
    // NaN, infinite and negative times all become 0, which plays as no delay or an immediate end.
    auto sane = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    m_settings.duration = sane(m_settings.duration);
    m_settings.delay = sane(m_settings.delay);
    if (m_settings.loops < 0) m_settings.loops = 0;
    m_delayLeft = m_settings.delay;
}

void TweenTrack::finish(float fraction) {
    if (m_apply) m_apply(Ease::evaluate(m_settings.ease, fraction));
    // Set before onComplete, so the callback already sees running() as false.
    m_done = true;
    if (m_settings.onComplete) m_settings.onComplete();
}

bool TweenTrack::advance(float dt) {
    if (!running()) return false;
    double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;

    if (!m_begun) {
        if (m_delayLeft > step) {
            m_delayLeft -= step;
            return true;
        }
        // The rest of the step counts towards the first leg: 0.25 s left and a 0.75 s step play
        // 0.5 s.
        step -= m_delayLeft;
        m_delayLeft = 0.0;
        m_begun = true;
        if (m_begin) m_begin();
        if (!running()) return false;  // cancelled from inside begin
    }
    m_elapsed += step;

    const double d = m_settings.duration;
    const TweenLoop loop = m_settings.loop;
    // A zero-length leg cannot loop: it jumps to its end and is done.
    if (d <= 0.0) {
        finish(loop == TweenLoop::PingPong ? 0.0f : 1.0f);
        return false;
    }

    const double legs = m_elapsed / d;
    if (loop == TweenLoop::Once) {
        if (legs >= 1.0) {
            finish(1.0f);
            return false;
        }
        if (m_apply) m_apply(Ease::evaluate(m_settings.ease, static_cast<float>(legs)));
        return true;
    }

    const int loops = m_settings.loops;
    const double legsPerCycle = loop == TweenLoop::PingPong ? 2.0 : 1.0;
    if (loops > 0 && legs >= loops * legsPerCycle) {
        finish(loop == TweenLoop::PingPong ? 0.0f : 1.0f);
        return false;
    }
    const double leg = std::floor(legs);
    float t = static_cast<float>(legs - leg);
    // Odd legs run backwards: 2.5 s into 2 s legs is leg 1 at 0.25, eased from 0.75.
    if (loop == TweenLoop::PingPong && static_cast<long long>(leg) % 2 == 1) t = 1.0f - t;
    if (m_apply) m_apply(Ease::evaluate(m_settings.ease, t));
    return true;
}

} // namespace rm
