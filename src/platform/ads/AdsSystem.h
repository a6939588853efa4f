#pragma once
// Both simulated advert SDKs in the engine: the stage they show on, the
// display SDK with its thread and executor, the video SDK. Creating one
// hooks it into the engine (system and service); the destructor unhooks
// it and shuts the SDKs down in order: the executor stops accepting, the
// SDK thread is joined, what is still queued is dropped.
//
// Once a frame, at the frame's start (right after the input snapshot):
// full-screen adverts tick on real time, the display network catches up
// (its callbacks run on its thread) and its executor runs what they handed
// over, then the video SDK delivers its due events to its listeners.

#include "platform/ads/AdStage.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/DisplayAdSdk.h"
#include "platform/ads/VideoAdSdk.h"
#include "platform/engine/core/EngineSystem.h"

namespace rm {

class Engine;

class AdsSystem : public EngineSystem {
public:
    AdsSystem(Engine& engine, AdSimulation simulation);
    ~AdsSystem() override;
    AdsSystem(const AdsSystem&) = delete;
    AdsSystem& operator=(const AdsSystem&) = delete;

    AdStage& stage() { return m_stage; }
    DisplayAdSdk& display() { return m_display; }
    VideoAdSdk& video() { return m_video; }
    const AdSimulation& simulation() const { return m_sim; }

    void onFrameBegin(Engine& e) override;
    // Also run by the destructor; the SDKs answer nothing afterwards.
    void shutdown();

private:
    Engine& m_engine;
    AdSimulation m_sim;
    AdStage m_stage;  // first in, last out: the SDKs' adverts point at it
    DisplayAdSdk m_display;
    VideoAdSdk m_video;
    double m_lastTime = -1.0;
    bool m_down = false;
};

} // namespace rm
