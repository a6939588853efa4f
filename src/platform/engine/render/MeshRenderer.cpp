/*
 * Keeps one server instance in step with a renderer. signIn() registers it and creates the
 * instance, push() rewrites the whole description when a property changes, and sync() sends just
 * the pose when nothing else moved. Setters work before enabling too: they store the value, and
 * signIn() sends it. signOut() serves disable, destroy and the destructor, and repeating it does
 * nothing.
 */
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/RenderSystem.h"

namespace rm {

MeshRenderer::~MeshRenderer() { signOut(); }

void MeshRenderer::setMesh(MeshPtr mesh) {
    m_mesh = std::move(mesh);
    push();
}
void MeshRenderer::setMaterial(MaterialPtr material) {
    m_material = std::move(material);
    push();
}
void MeshRenderer::setTint(const Rgba& tint) {
    // An equal value returns early and spares the server an update; setMesh and setMaterial push
    // every time.
    if (tint == m_tint) return;
    m_tint = tint;
    push();
}
void MeshRenderer::setStatic(bool isStatic) {
    if (isStatic == m_static) return;
    m_static = isStatic;
    push();
}
void MeshRenderer::setCastShadows(bool cast) {
    if (cast == m_castShadows) return;
    m_castShadows = cast;
    push();
}
void MeshRenderer::refresh() { push(); }

void MeshRenderer::onEnable() { signIn(); }
void MeshRenderer::onDisable() { signOut(); }
void MeshRenderer::onDestroy() { signOut(); }

void MeshRenderer::signIn() {
    if (m_system || !attached()) return;
    m_system = RenderSystem::of(engine());
    if (!m_system) return;
    m_system->add(this);
    InstanceDesc d;
    d.mesh = m_mesh;
    d.material = m_material;
    d.world = transform().localToWorldMatrix();
    d.tint = m_tint;
    d.layer = gameObject().layer();
    d.isStatic = m_static;
    d.castShadows = m_castShadows;
    m_handle = m_system->server().createInstance(std::move(d));
}

void MeshRenderer::signOut() {
    if (!m_system) return;
    m_system->server().destroyInstance(m_handle);
    m_system->remove(this);
    m_system = nullptr;
    m_handle = 0;
}

// Drops the link without calling the system, so a later signOut() returns at once.
void MeshRenderer::detachSystem() {
    m_system = nullptr;
    m_handle = 0;
}

void MeshRenderer::push() {
    if (!m_system) return;
    InstanceDesc d;
    d.mesh = m_mesh;
    d.material = m_material;
    d.world = transform().localToWorldMatrix();
    d.tint = m_tint;
    d.layer = gameObject().layer();
    d.isStatic = m_static;
    d.castShadows = m_castShadows;
    m_system->server().updateInstance(m_handle, std::move(d));
}

void MeshRenderer::sync() {
    if (!m_system) return;
    const InstanceDesc* d = m_system->server().instance(m_handle);
    if (!d) return;
    // setInstanceTransform carries just the matrix, so a layer change needs a full push, for
    // static renderers as well.
    if (d->layer != gameObject().layer()) {
        push();
        return;
    }
    // A static renderer that moved keeps its old pose on the server until something calls push(),
    // for example refresh().
    if (!m_static) m_system->server().setInstanceTransform(m_handle, transform().localToWorldMatrix());
}

void MeshRenderer::describe(Describer& d) const {
    d.field("triangles", int(m_mesh ? m_mesh->triangleCount() : 0));
    d.field("static", m_static);
    d.field("material", m_material ? std::string_view(m_material->name) : std::string_view());
}

} // namespace rm
