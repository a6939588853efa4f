/*
 * Drives the simulated SDK from the main thread: frame() moves the network thread's clock on,
 * where the initialisation and load answers scheduled here fall due, then drains the executor. A
 * load's result is decided when it is requested and only delivered later. Shutdown ends both
 * halves, and the destructor goes through it too.
 */
#include "platform/ads/DisplayAdSdk.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/DisplayAd.h"

namespace rm {

DisplayAdSdk::DisplayAdSdk(AdStage& stage, AdSimulation simulation)
    : m_stage(stage), m_sim(simulation), m_random(simulation.seed) {}

DisplayAdSdk::~DisplayAdSdk() { shutdown(); }

void DisplayAdSdk::SetRequestConfiguration(RequestConfiguration config) {
    std::lock_guard lock(m_mutex);
    m_requestConfig = std::move(config);
}

RequestConfiguration DisplayAdSdk::requestConfiguration() const {
    std::lock_guard lock(m_mutex);
    return m_requestConfig;
}

void DisplayAdSdk::Initialize(std::function<void()> onComplete) {
    m_network.schedule(m_network.now() + m_sim.initLatency, [this, done = std::move(onComplete)] {
        // Set before the completion runs, so initialized() is already true inside it.
        m_initialized.store(true);
        if (done) done();
    });
}

void DisplayAdSdk::frame(double now) {
    if (m_shutDown) return;
    m_network.advanceTo(now);
    m_executor.drain();
}

void DisplayAdSdk::shutdown() {
    // The destructor calls this again after an explicit shutdown; the flag turns the second call
    // into a no-op.
    if (m_shutDown) return;
    m_shutDown = true;
    // Stop accepting, join the thread (nothing can post after), drop the rest.
    m_executor.close();
    m_network.stop();
    m_executor.discard();
}

double DisplayAdSdk::roll() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }

bool DisplayAdSdk::rollShowFailure() { return m_sim.showFailureRate > 0.0 && roll() < m_sim.showFailureRate; }

void DisplayAdSdk::requestLoad(const std::shared_ptr<DisplayAd>& ad) {
    // Drawn now, on the main thread, so a seeded run fills the same loads.
    const bool failed = m_sim.loadFailureRate > 0.0 && roll() < m_sim.loadFailureRate;
    // With loadFailureRate 0.1 and fillRate 0.8, a first draw of 0.05 gives Network; draws of 0.5
    // then 0.9 give NoFill.
    const bool filled = !failed && roll() < m_sim.fillRate;
    const AdError error = failed ? AdError::Network : AdError::NoFill;
    HouseAd creative = filled ? m_stage.nextCreative() : HouseAd{};
    // Held weakly: a pending load does not keep its advert alive, and an advert gone by then gets
    // no answer.
    std::weak_ptr<DisplayAd> weak = ad;
    m_network.schedule(m_network.now() + m_sim.loadLatency, [weak, filled, error, creative] {
        if (auto a = weak.lock()) {
            if (filled)
                a->raiseLoaded(creative);
            else
                a->raiseFailedToLoad(error);
        }
    });
}

} // namespace rm
