#pragma once
// A subsystem hooked into the frame loop (physics, navigation, input, UI,
// render, audio). The loop calls these at their numbered places; every hook
// is a no-op unless overridden.

namespace rm {

class Engine;
class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void onFrameBegin(Engine&) {}                 // 1. input snapshot
    virtual void onFixedStep(Engine&, float /*dt*/) {}    // 2. after fixedUpdate: the physics step
    virtual void onAfterFixedStep(Engine&) {}             // 2. buffered trigger/collision events
    virtual void onUi(Engine&) {}                         // 8. UI layout and hit-testing
    virtual void onRender(Engine&) {}                     // 9.
    virtual void onAudio(Engine&) {}                      // 10.
    virtual void onSceneLoaded(Engine&, Scene&) {}
    virtual void onSceneUnloading(Engine&, Scene&) {}
};

} // namespace rm
