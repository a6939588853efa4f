/*
 * Walks the scene's objects and adds each accepted collider to one NavMeshSource in world space:
 * boxes as centre, half extents and rotation, meshes as transformed triangles. Filtering is by
 * object first (destroyed, layer, rigid body), then by collider (trigger, disabled).
 */
#include "platform/engine/nav/StaticGeometry.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Rigidbody.h"

#include <vector>

namespace rm {

NavMeshSource StaticGeometry::fromScene(const Scene& scene, uint32_t layerMask) {
    NavMeshSource source;
    for (const auto& object : scene.objects()) {
        // The shift needs a layer from 0 to 31; layer 3 tests bit 8 of the mask.
        if (!object || object->isDestroyed() || !(layerMask & (1u << object->layer()))) continue;
        // A body that moves is not ground to walk on.
        if (object->getComponentInParent<Rigidbody>()) continue;
        const Transform& t = object->transform();
        for (BoxCollider* box : object->getComponents<BoxCollider>()) {
            if (box->isTrigger() || !box->enabled()) continue;
            Vec3 scale = t.lossyScale();
            // The absolute scale keeps a mirrored object's half extents positive: size (2, 4, 2)
            // at scale (-1, 1, 3) gives (1, 2, 3).
            source.addBox(t.transformPoint(box->center()), 0.5f * box->size() * glm::abs(scale), t.rotation());
        }
        for (MeshCollider* mesh : object->getComponents<MeshCollider>()) {
            if (mesh->isTrigger() || !mesh->enabled()) continue;
            std::vector<Vec3> world;
            world.reserve(mesh->vertices().size());
            // The centre is added before the transform, so it is scaled and turned with the
            // vertices.
            for (const Vec3& v : mesh->vertices()) world.push_back(t.transformPoint(v + mesh->center()));
            std::vector<int> indices(mesh->indices().begin(), mesh->indices().end());
            source.addTriangles(world, indices);
        }
    }
    return source;
}

} // namespace rm
