#include "platform/engine/app/FrameLoop.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/EngineSystem.h"

namespace rm {

void FrameLoop::frame(float realDelta) {
    Engine& e = m_engine;
    e.makeCurrent();
    GameTime& time = e.time();

    // 1. Input snapshot: states hold still for the rest of the frame.
    for (EngineSystem* s : e.systems()) s->onFrameBegin(e);

    // 2. Fixed steps on scaled time (at most 8): fixedUpdate, the physics
    //    step, then the trigger and collision events it buffered.
    const int steps = time.beginFrame(realDelta);
    for (int i = 0; i < steps; ++i) {
        time.beginFixedStep();
        e.runFixedUpdate();
        for (EngineSystem* s : e.systems()) s->onFixedStep(e, time.fixedDeltaTime());
        for (EngineSystem* s : e.systems()) s->onAfterFixedStep(e);
        time.endFixedStep();
    }

    // 3. Start for components that are about to get their first update.
    //    (Awake and enable ran when they were created or activated.)
    e.runStarts();

    // 4. Update; components created here update from the next frame.
    e.runUpdate();

    // 5. Delayed calls, then timed sequences.
    e.runTimers();

    // 6. Late update.
    e.runLateUpdate();

    // 7. Deferred destroys, then a pending or background scene load.
    e.runDestroys();
    e.scenes().processPending();

    // 8. UI layout and hit-testing. 9. Render. 10. Audio.
    for (EngineSystem* s : e.systems()) s->onUi(e);
    for (EngineSystem* s : e.systems()) s->onRender(e);
    for (EngineSystem* s : e.systems()) s->onAudio(e);
}

} // namespace rm
