/*
 * Puts the gun model into a pose by copying a marker's local transform onto it, in one step with
 * no blending. awake binds each operation to a message name so it can be called by string, the
 * pose operations all end in snap, and makeMarkers supplies the markers they read. Until gunMesh
 * and the wanted marker are both set, a pose request does nothing.
 */
#include "game/player/SetGunPosition.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

void SetGunPosition::awake() {
    // Animation events reach the operations by name.
    onMessage("SetIdlePosition", [this] { SetIdlePosition(); });
    onMessage("SetShootPosition", [this] { SetShootPosition(); });
    onMessage("SetWalkPosition", [this] { SetWalkPosition(); });
    onMessage("SetRunPosition", [this] { SetRunPosition(); });
    onMessage("fortest", [this] { fortest(); });
}

void SetGunPosition::fortest() { rm::Log::debug("its workin'"); }

void SetGunPosition::snap(const rm::Ref<rm::GameObject>& marker) {
    rm::GameObject* m = marker.get();
    rm::GameObject* g = gunMesh.get();
    if (!m || !g) return;
    // Local values are copied unchanged, so the gun lands on the marker only while both have the
    // same parent. Scale is left alone.
    g->transform().setLocalPosition(m->transform().localPosition());
    g->transform().setLocalRotation(m->transform().localRotation());
}

void SetGunPosition::makeMarkers(const Poses& poses) {
    rm::GameObject* g = gunMesh.get();
    if (!g) return;
    auto make = [&](const char* name, const Pose& p) {
        // Sharing the gun's parent keeps the marker's local space equal to the gun's, which snap
        // depends on.
        rm::GameObject* o = engine().createObject(name, g->parent());
        o->transform().setLocalPosition(p.position);
        o->transform().setLocalRotation(rm::quatFromEuler(p.euler));
        return rm::Ref<rm::GameObject>(o);
    };
    gunIdle = make("GunIdle", poses.idle);
    gunShoot = make("GunShoot", poses.shoot);
    gunWalk = make("GunWalk", poses.walk);
    gunRun = make("GunRun", poses.run);
}

void SetGunPosition::makeMarkers() { makeMarkers(Poses{}); }

void SetGunPosition::describe(rm::Describer& d) const {
    if (rm::GameObject* g = gunMesh.get()) {
        rm::Vec3 p = g->transform().localPosition();
        d.field("gunX", p.x);
        d.field("gunY", p.y);
        d.field("gunZ", p.z);
    }
}
