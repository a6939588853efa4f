#pragma once
// The railway east of town: ballast, sleepers and rails running north to
// south, a station with its platform and sign, and a train (locomotive,
// tender, boxcars, a passenger car) made of boxes and cylinders. The train
// is one movable object, so a set piece can pull it out of the station.

namespace rm {
class GameObject;
class Scene;
} // namespace rm

struct RailwayBuilder {
    static constexpr float kTrackX = 48.0f;
    static rm::GameObject* build(rm::Scene& scene);
    // The train, its front at +Z, wheels on the rails at the object's origin.
    static rm::GameObject* train(rm::Scene& scene, rm::GameObject* parent);
};
