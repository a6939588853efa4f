#pragma once
// The look of a played map. A map's pieces are plain boxes and cylinders so
// that what the player sees is what blocks a shot; this class paints them
// (a material per surface, cornices and windows on buildings, lamps that
// glow) into one static mesh per material under the map's root, so a level
// costs a handful of draw calls. The desert beyond the map's edge (sand to
// the horizon, scrub, mesas) is scenery only.

#include "game/scenes/MapData.h"

namespace rm {
class GameObject;
class Scene;
} // namespace rm

struct MapArt {
    // Under `mapRoot` (as MapBuilder made it), in its local space.
    static void dress(rm::Scene& scene, rm::GameObject* mapRoot, const MapData& map);
    // The land around a map: a sand plain, scattered scrub and red mesas.
    static rm::GameObject* surroundings(rm::Scene& scene, rm::GameObject* parent, const MapData& map);
};
