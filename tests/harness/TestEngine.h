#pragma once
// A headless engine for tests: the real frame loop stepped at a fixed dt
// with a fixed seed, a private user folder, a fresh engine (so fresh
// services and rules) per test, and the game's own statics reset on creation.

#include "platform/engine/app/FrameLoop.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/prefs/PrefStore.h"

#include <string>

namespace rm {

class TestEngine {
public:
    static constexpr float kDefaultDt = 0.02f;

    explicit TestEngine(uint64_t seed = 12345, float dt = kDefaultDt);
    ~TestEngine();
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    Engine& engine() { return m_engine; }
    Engine* operator->() { return &m_engine; }
    float dt() const { return m_dt; }
    const std::string& userDir() const { return m_userDir; }
    // The store the game's static operations see while this engine lives.
    PrefStore& prefs() { return m_prefs; }
    // Reopens the store from disk, as a restart of the game would.
    void restartPrefs();

    void step() { m_loop.frame(m_dt); }
    void stepFrames(int n);
    // Unscaled seconds, rounded up to whole frames.
    void stepSeconds(float seconds);
    // Registers and loads a scene built by `builder` at once.
    Scene& loadScene(const std::string& name, SceneBuilder builder, int index = 100);

private:
    std::string m_userDir;
    PrefStore m_prefs;
    Engine m_engine;
    FrameLoop m_loop;
    float m_dt;
};

} // namespace rm
