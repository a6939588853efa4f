#pragma once
// The frame, written once. Every run of the game (window, headless, tests)
// goes through FrameLoop::frame, so the order below is the order everywhere.

namespace rm {

class Engine;

class FrameLoop {
public:
    explicit FrameLoop(Engine& engine) : m_engine(engine) {}
    // Runs one frame of `realDelta` seconds of wall time.
    void frame(float realDelta);

private:
    Engine& m_engine;
};

} // namespace rm
