/*
 * Registers the advert stage and both SDKs with the engine and drives them from one frame hook
 * until shutdown.
 */
#include "platform/ads/AdsSystem.h"
#include "platform/engine/core/Engine.h"

namespace rm {

AdsSystem::AdsSystem(Engine& engine, AdSimulation simulation)
    : m_engine(engine), m_sim(simulation), m_display(m_stage, simulation), m_video(m_stage, simulation) {
    m_stage.setOutcome(simulation.outcome);
    m_engine.addSystem(this);
    m_engine.setService<AdsSystem>(this);
}

AdsSystem::~AdsSystem() {
    shutdown();
    // Another AdsSystem may have taken over the service slot since; its registration must survive.
    if (m_engine.service<AdsSystem>() == this) m_engine.setService<AdsSystem>(nullptr);
    m_engine.removeSystem(this);
}

void AdsSystem::shutdown() {
    if (m_down) return;
    m_down = true;
    m_display.shutdown();
}

void AdsSystem::onFrameBegin(Engine& e) {
    if (m_down) return;
    // Real time: adverts play on whatever the game's time scale is.
    const double now = e.time().unscaledTime();
    // m_lastTime starts at -1, so a first frame at 12.5 s ticks by 0 instead of 13.5; one at 12.6
    // s then ticks by 0.1.
    const double dt = m_lastTime < 0.0 ? 0.0 : now - m_lastTime;
    m_lastTime = now;
    m_stage.tick(dt);
    m_display.frame(now);
    m_video.frame(now);
}

} // namespace rm
