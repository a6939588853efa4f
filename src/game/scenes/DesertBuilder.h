#pragma once
// The desert around the town: rolling sand (flat where the town stands),
// a packed-dirt street, scrub, cacti and boulders, and red mesas on the
// horizon with their strata.

namespace rm {
class GameObject;
class Scene;
} // namespace rm

struct DesertBuilder {
    static rm::GameObject* build(rm::Scene& scene);
    // Ground height at a point (0 in town).
    static float height(float x, float z);
};
