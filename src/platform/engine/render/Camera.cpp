/*
 * Mirrors a scene camera into the render server and picks the main camera. Enabling registers it
 * with the RenderSystem and creates a server camera; sync() then copies the public fields and the
 * object's pose across, so a changed field reaches the server only at the next sync. A null
 * m_system means there is nothing to sync or release.
 */
#include "platform/engine/render/Camera.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace rm {

Camera::~Camera() {
    if (m_system) {
        m_system->server().destroyCamera(m_handle);
        m_system->remove(this);
    }
}

void Camera::addImageEffect(Component* effect) {
    if (!effect) return;
    for (auto& e : m_effects)
        if (e.get() == effect) return;
    m_effects.emplace_back(effect);
}

void Camera::removeImageEffect(Component* effect) {
    m_effects.erase(std::remove_if(m_effects.begin(), m_effects.end(),
                                   [&](const Ref<Component>& e) { return !e || e.get() == effect; }),
                    m_effects.end());
}

std::vector<Component*> Camera::imageEffects() const {
    std::vector<Component*> out;
    // Disabled effects are skipped but stay in m_effects, so one switched back on returns to its
    // old place in the order.
    for (const auto& e : m_effects)
        if (Component* c = e.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

Camera* Camera::main(Engine& engine) {
    RenderSystem* rs = RenderSystem::of(engine);
    Camera* best = nullptr;
    if (rs) {
        for (Camera* c : rs->cameras())
            if (c->gameObject().compareTag("MainCamera")) return c;
        // The strict comparison keeps the first camera met on equal depths: of 0, 0 and 5 the
        // first wins.
        for (Camera* c : rs->cameras())
            if (!c->drawOverUi && (!best || c->depth < best->depth)) best = c;
        return best;
    }
    // Without a render system the engine's objects are searched in one pass; a tagged camera found
    // late still beats the best so far.
    for (Camera* c : engine.findObjectsOfType<Camera>()) {
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!c->drawOverUi && (!best || c->depth < best->depth)) best = c;
    }
    return best;
}

Mat4 Camera::viewProjection(float aspect) const {
    return perspective(keepWidthUpright ? uprightFieldOfView(fieldOfView, aspect) : fieldOfView, aspect, nearClipPlane, farClipPlane) *
           viewMatrix(transform().position(), transform().rotation());
}

float Camera::uprightDrop(float depth) const {
    const UiSystem* ui = keepWidthUpright && attached() ? engine().service<UiSystem>() : nullptr;
    if (!ui) return 0.0f;
    const Vec2 screen = ui->screenSize();
    if (screen.x >= screen.y) return 0.0f;
    // tan(fov / 2) * depth is half the height a square screen shows at that depth, and the upright
    // view is screen.y / screen.x times as tall. On 1000 x 2000 at 90 degrees and depth 3, the
    // drop is (2 - 1) * 1 * 3 = 3.
    return (screen.y / screen.x - 1.0f) * std::tan(glm::radians(fieldOfView) * 0.5f) * depth;
}

void Camera::onEnable() {
    if (m_system) return;
    m_system = RenderSystem::of(engine());
    if (!m_system) return;
    m_system->add(this);
    m_handle = m_system->server().createCamera();
    sync();
}

void Camera::onDisable() {
    if (!m_system) return;
    m_system->server().destroyCamera(m_handle);
    m_system->remove(this);
    m_system = nullptr;
    m_handle = 0;
}

void Camera::onDestroy() { onDisable(); }

// Forgets the system without calling it, so a later onDisable or the destructor leaves it alone.
void Camera::detachSystem() {
    m_system = nullptr;
    m_handle = 0;
}

void Camera::sync() {
    if (!m_system) return;
    CameraDesc d;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.fieldOfView = fieldOfView;
    d.keepWidthUpright = keepWidthUpright;
    d.nearPlane = nearClipPlane;
    d.farPlane = farClipPlane;
    d.depth = depth;
    d.clear = clearFlags;
    d.background = backgroundColor;
    d.cullingMask = cullingMask;
    d.layerCullDistances = m_layerCull;
    d.viewport = rect;
    d.world = worldView;
    d.overUi = drawOverUi;
    m_system->server().updateCamera(m_handle, d);
}

void Camera::describe(Describer& d) const {
    d.field("fieldOfView", fieldOfView);
    d.field("depth", depth);
    d.field("farClipPlane", farClipPlane);
    if (drawOverUi) d.field("drawOverUi", true);
    d.field("imageEffects", int(imageEffects().size()));
}

} // namespace rm
