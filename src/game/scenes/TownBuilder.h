#pragma once
// The town: a main street of timber false fronts with painted signs
// (saloon, bank, sheriff's office, general store...), boardwalks and
// awnings, an adobe chapel, a water tower, barrels, crates, wagons,
// hitching posts and lantern posts. Everything is static and made of the
// shared materials, so the server merges it into a few batches per cell.
// Lanterns get point lights; the caller may make them flicker.

#include <vector>

namespace rm {
class GameObject;
class Light;
class Scene;
} // namespace rm

struct TownBuilder {
    struct Result {
        rm::GameObject* root = nullptr;
        std::vector<rm::Light*> lanterns;
        int parts = 0;  // primitives placed
    };
    // The street runs along Z through the origin, 18 m wide.
    static Result build(rm::Scene& scene);
};
