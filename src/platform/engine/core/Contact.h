#pragma once
// What a trigger or collision call tells the components of both objects.

#include "platform/engine/core/Math.h"

namespace rm {

class GameObject;
class Component;

struct Contact {
    GameObject* other = nullptr;      // the other object
    Component* collider = nullptr;    // our collider
    Component* otherCollider = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

} // namespace rm
