#pragma once
// Game time: one clock per engine.
//
// deltaTime is the real frame time scaled by timeScale; timeScale 0 freezes
// everything that runs on game time (fixed steps, delayed calls, sequences)
// while update still runs with a delta of 0. Inside fixed steps deltaTime
// reads the fixed step. Unscaled time always runs; audio and the UI's own
// animations use it.

namespace rm {

class GameTime {
public:
    static constexpr float kDefaultFixedStep = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    float deltaTime() const { return m_inFixedStep ? fixedDeltaTime() : m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float fixedDeltaTime() const { return m_fixedStep; }
    double time() const { return m_inFixedStep ? m_fixedTime : m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    double fixedTime() const { return m_fixedTime; }
    double timeSinceLevelLoad() const { return m_time - m_levelLoadTime; }
    long long frameCount() const { return m_frameCount; }

    float timeScale() const { return m_timeScale; }
    // Negative scales make no sense for a game clock; they read as 0.
    void setTimeScale(float s) { m_timeScale = s > 0.0f ? s : 0.0f; }
    void setFixedDeltaTime(float s) { if (s > 0.0f) m_fixedStep = s; }

    // Frame loop side.
    // Begins a frame of `realDelta` seconds; returns how many fixed steps to run.
    int beginFrame(float realDelta);
    void beginFixedStep();
    void endFixedStep();
    void markLevelLoaded() { m_levelLoadTime = m_time; }

private:
    float m_timeScale = 1.0f;
    float m_fixedStep = kDefaultFixedStep;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_unscaledTime = 0.0;
    double m_fixedTime = 0.0;
    double m_fixedAccumulator = 0.0;
    double m_levelLoadTime = 0.0;
    long long m_frameCount = 0;
    bool m_inFixedStep = false;
};

} // namespace rm
