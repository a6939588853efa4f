#pragma once
// Hands the chosen graphics preset to the renderer: at the start of each
// frame, when the index has moved since it last looked, the render system
// switches to it (and rebuilds what the preset changes). Without a render
// system (headless runs) it does nothing.

#include "platform/engine/core/EngineSystem.h"

namespace rm {
class Engine;
} // namespace rm

class QualityLink : public rm::EngineSystem {
public:
    explicit QualityLink(rm::Engine& engine);
    ~QualityLink() override;
    QualityLink(const QualityLink&) = delete;
    QualityLink& operator=(const QualityLink&) = delete;

    void onFrameBegin(rm::Engine& engine) override;
    // Applies the current index now.
    void apply(rm::Engine& engine);

private:
    rm::Engine& m_engine;
    int m_seen = -1;
};
