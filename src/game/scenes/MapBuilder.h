#pragma once
// Places a map's ground and pieces under a parent object: one object per
// piece with its MapPrimitive, and a static box collider for the solid
// ones. The same solids go into a nav mesh source when one is given, so
// the mesh is made of exactly what blocks the player.

#include "game/scenes/MapData.h"

namespace rm {
class GameObject;
class NavMeshSource;
class Scene;
}

class MapBuilder {
public:
    // Returns the map's root object ("Map"), a child of `parent`.
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* parent, const MapData& map);
    // The walkable ground and the solids, in world space.
    static void addToNavSource(const MapData& map, rm::NavMeshSource& source);
};
