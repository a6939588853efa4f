/*
 * Mirrors a light component into the render server. Enabling registers it and creates a server
 * light, sync() copies the fields and the object's pose into that light, and disabling takes both
 * away. m_system is non-null just while the light is registered, and the other methods test it
 * first.
 */
#include "platform/engine/render/Light.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/RenderSystem.h"

namespace rm {

Light::~Light() {
    if (m_system) {
        m_system->server().destroyLight(m_handle);
        m_system->remove(this);
    }
}

void Light::onEnable() {
    // A second enable would otherwise create another server light and lose the handle of the
    // first.
    if (m_system) return;
    m_system = RenderSystem::of(engine());
    if (!m_system) return;
    m_system->add(this);
    m_handle = m_system->server().createLight();
    sync();
}

void Light::onDisable() {
    if (!m_system) return;
    m_system->server().destroyLight(m_handle);
    m_system->remove(this);
    m_system = nullptr;
    m_handle = 0;
}

void Light::onDestroy() { onDisable(); }

// Forgets the system without calling it, so a later disable or destructor does nothing.
void Light::detachSystem() {
    m_system = nullptr;
    m_handle = 0;
}

void Light::sync() {
    if (!m_system) return;
    LightDesc d;
    d.type = type;
    d.position = transform().position();
    d.direction = transform().forward();
    d.color = color;
    d.intensity = intensity;
    d.range = range;
    d.shadows = shadows;
    m_system->server().updateLight(m_handle, d);
}

void Light::describe(Describer& d) const {
    d.field("type", type == LightType::Directional ? "directional" : "point");
    d.field("intensity", intensity);
    d.field("range", range);
}

} // namespace rm
