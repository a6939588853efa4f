/*
 * Ties the web client to the engine's frame loop from construction to destruction.
 */
#include "platform/engine/web/WebSystem.h"

#include "platform/engine/core/Engine.h"

namespace rm {

WebSystem::WebSystem(Engine& engine) : m_engine(engine) {
    m_engine.addSystem(this);
    m_engine.setService<WebSystem>(this);
}

WebSystem::~WebSystem() {
    // Another WebSystem may have taken the slot since; leave that one.
    if (m_engine.service<WebSystem>() == this) m_engine.setService<WebSystem>(nullptr);
    m_engine.removeSystem(this);
}

void WebSystem::onFrameBegin(Engine&) { m_client.poll(); }

} // namespace rm
