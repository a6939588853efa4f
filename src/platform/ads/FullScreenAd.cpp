/*
 * Times one advert and ends it once, by its own length, by a button or by a scripted outcome.
 * tick() adds up the elapsed time, canClose() and canSkip() gate the buttons, and every ending
 * passes through finish().
 */
#include "platform/ads/FullScreenAd.h"

#include <algorithm>

namespace rm {

FullScreenAd::FullScreenAd(Kind kind, HouseAd creative, AdOutcome outcome, std::function<void(End)> onEnd)
    : m_kind(kind), m_creative(std::move(creative)), m_outcome(outcome), m_onEnd(std::move(onEnd)) {}

double FullScreenAd::remaining() const {
    const double until = m_kind == Kind::RewardedVideo ? length() : kInterstitialClosableAfter;
    return std::max(0.0, until - m_elapsed);
}

bool FullScreenAd::canClose() const {
    if (finished()) return false;
    return m_kind == Kind::Interstitial && m_elapsed >= kInterstitialClosableAfter;
}

void FullScreenAd::tick(double dt) {
    if (finished()) return;
    m_elapsed += std::max(0.0, dt);
    // A scripted skip takes the first moment the player could have.
    if (m_outcome == AdOutcome::Skip) {
        if (m_kind == Kind::RewardedVideo) return finish(End::Skipped);
        if (canClose()) return finish(End::Closed);
    }
    if (m_elapsed >= length()) finish(m_kind == Kind::RewardedVideo ? End::Completed : End::Closed);
}

// Under a scripted Complete both buttons do nothing, so the advert runs to its full length.
void FullScreenAd::close() {
    if (m_outcome != AdOutcome::Complete && canClose()) finish(End::Closed);
}

void FullScreenAd::skip() {
    if (m_outcome != AdOutcome::Complete && canSkip()) finish(End::Skipped);
}

void FullScreenAd::finish(End how) {
    // Set first, so the callback already sees finished() as true; callers test finished(), so no
    // second ending follows.
    m_end = how;
    if (auto done = std::move(m_onEnd)) done(how);
}

} // namespace rm
