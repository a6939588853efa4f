/*
 * Small helpers that each add one physics component to the given object and size it.
 */
#include "game/missions/MissionColliders.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

void MissionColliders::box(rm::GameObject* o, const rm::Vec3& halfExtents, bool trigger) {
    auto* c = o->addComponent<rm::BoxCollider>();
    // Callers pass half extents while the collider takes full sides, so a half extent of 0.5
    // becomes a side of 1.
    c->setSize(halfExtents * 2.0f);
    c->setTrigger(trigger);
}

void MissionColliders::sphere(rm::GameObject* o, float radius, bool trigger) {
    auto* c = o->addComponent<rm::SphereCollider>();
    c->setRadius(radius);
    c->setTrigger(trigger);
}

void MissionColliders::capsule(rm::GameObject* o, float radius, float height, bool trigger) {
    auto* c = o->addComponent<rm::CapsuleCollider>();
    c->setRadius(radius);
    c->setHeight(height);
    c->setTrigger(trigger);
}

void MissionColliders::ragdollBody(rm::GameObject* o, float mass) {
    auto* rb = o->addComponent<rm::Rigidbody>();
    rb->setMass(mass);
    // While kinematic, the body is not moved by forces or gravity.
    rb->setIsKinematic(true);
}

void MissionColliders::player(rm::GameObject* o) {
    auto* cc = o->addComponent<rm::CharacterController>();
    cc->setHeight(1.8f);
    cc->setRadius(0.35f);
    // The centre is half the height, 1.8 / 2 = 0.9, so the capsule stands on the object's origin;
    // change both together.
    cc->setCenter({0.0f, 0.9f, 0.0f});
}
