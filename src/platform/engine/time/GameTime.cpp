#include "platform/engine/time/GameTime.h"

#include <algorithm>

namespace rm {

int GameTime::beginFrame(float realDelta) {
    realDelta = std::max(0.0f, realDelta);
    ++m_frameCount;
    m_unscaledDeltaTime = realDelta;
    m_unscaledTime += realDelta;
    m_deltaTime = realDelta * m_timeScale;
    m_time += m_deltaTime;

    m_fixedAccumulator += m_deltaTime;
    int steps = 0;
    // A small epsilon keeps 0.02 + 0.02 + ... from losing a step to rounding.
    while (m_fixedAccumulator + 1e-9 >= m_fixedStep && steps < kMaxFixedStepsPerFrame) {
        m_fixedAccumulator -= m_fixedStep;
        ++steps;
    }
    // A long hitch must not turn into a spiral of catch-up steps.
    if (steps == kMaxFixedStepsPerFrame) m_fixedAccumulator = std::min(m_fixedAccumulator, double(m_fixedStep));
    return steps;
}

void GameTime::beginFixedStep() {
    m_inFixedStep = true;
    m_fixedTime += m_fixedStep;
}

void GameTime::endFixedStep() { m_inFixedStep = false; }

} // namespace rm
