#pragma once
// Snaps a gun model onto one of four pose markers (idle, shooting, walking,
// running): the marker's local position and rotation are copied onto the
// model. Animation events and interface events call the four operations.
//
// The markers are plain transforms, so a pose is data: makeMarkers places
// them from a Poses table under the model's parent, where the model's own
// local coordinates live.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Ref.h"

class SetGunPosition : public rm::Component {
public:
    struct Pose {
        rm::Vec3 position{0.0f};
        rm::Vec3 euler{0.0f};  // degrees
    };
    // A first-person gun held low at the right, raised to the eye to shoot,
    // swaying lower while walking and swung aside while running.
    struct Poses {
        Pose idle{{0.22f, -0.22f, 0.45f}, {0.0f, 0.0f, 0.0f}};
        Pose shoot{{0.0f, -0.12f, 0.38f}, {0.0f, 0.0f, 0.0f}};
        Pose walk{{0.24f, -0.25f, 0.43f}, {3.0f, -4.0f, 0.0f}};
        Pose run{{0.28f, -0.32f, 0.36f}, {18.0f, -35.0f, 10.0f}};
    };

    rm::Ref<rm::GameObject> gunIdle, gunShoot, gunWalk, gunRun;
    rm::Ref<rm::GameObject> gunMesh;

    void SetIdlePosition() { snap(gunIdle); }
    void SetShootPosition() { snap(gunShoot); }
    void SetWalkPosition() { snap(gunWalk); }
    void SetRunPosition() { snap(gunRun); }
    void fortest();

    // Creates the four markers beside `gunMesh` (under its parent) from
    // `poses` and fills the marker fields; needs gunMesh set.
    void makeMarkers(const Poses& poses);
    void makeMarkers();

    void awake() override;
    void describe(rm::Describer& d) const override;

private:
    void snap(const rm::Ref<rm::GameObject>& marker);
};
