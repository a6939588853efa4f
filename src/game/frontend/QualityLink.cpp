/*
 * Watches the change counter of QualitySettings at each frame start and passes a new preset to the
 * render system. It registers with the engine on construction and unregisters on destruction
 * through a kept reference, so the engine must outlive it.
 */
#include "game/frontend/QualityLink.h"

#include "game/frontend/QualitySettings.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/render/RenderSystem.h"

QualityLink::QualityLink(rm::Engine& engine) : m_engine(engine) { m_engine.addSystem(this); }

QualityLink::~QualityLink() { m_engine.removeSystem(this); }

void QualityLink::onFrameBegin(rm::Engine& engine) {
    // m_seen starts at -1 and the counter at 0, so the first frame applies the preset even if
    // nobody has changed it.
    if (QualitySettings::changes() != m_seen) apply(engine);
}

void QualityLink::apply(rm::Engine& engine) {
    m_seen = QualitySettings::changes();
    if (rm::RenderSystem* rs = rm::RenderSystem::of(engine); rs && rs->quality() != QualitySettings::current())
        rs->setQuality(QualitySettings::current());
}
