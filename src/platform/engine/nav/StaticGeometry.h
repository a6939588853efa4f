#pragma once
// Gathers a scene's static colliders (boxes and triangle meshes without a
// rigid body, triggers left out) into the input of a nav mesh build, so a
// scene builder can hand its walkable world to NavSystem::buildAsync.

#include "platform/engine/nav/NavMeshSource.h"

#include <cstdint>

namespace rm {

class Scene;

class StaticGeometry {
public:
    // Colliders on objects whose layer is in `layerMask`; inactive ones too,
    // since a scene under construction is not live yet.
    static NavMeshSource fromScene(const Scene& scene, uint32_t layerMask = 0xFFFFFFFFu);
};

} // namespace rm
