#pragma once
// Draws a mesh with a material at its object's pose. Static renderers (the
// town, the rocks) are merged with their neighbours of the same material
// into a few large batches; moving one costs a rebuild of its batch, so
// call refresh() if a static object is moved on purpose. Others share
// instanced calls with every renderer of the same mesh and material; the
// tint colours each copy.

#include "platform/engine/core/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace rm {

class RenderSystem;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material, bool isStatic = false)
        : m_mesh(std::move(mesh)), m_material(std::move(material)), m_static(isStatic) {}
    ~MeshRenderer() override;

    const MeshPtr& mesh() const { return m_mesh; }
    void setMesh(MeshPtr mesh);
    const MaterialPtr& material() const { return m_material; }
    void setMaterial(MaterialPtr material);
    Rgba tint() const { return m_tint; }
    void setTint(const Rgba& tint);
    bool isStatic() const { return m_static; }
    void setStatic(bool isStatic);
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool cast);

    void refresh();
    uint32_t handle() const { return m_handle; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

    // The render system: pushes the pose of moving renderers each frame.
    void sync();
    void detachSystem();

private:
    MeshPtr m_mesh;
    MaterialPtr m_material;
    Rgba m_tint{1.0f};
    bool m_static = false;
    bool m_castShadows = true;
    RenderSystem* m_system = nullptr;
    uint32_t m_handle = 0;

    void signIn();
    void signOut();
    void push();
};

} // namespace rm
