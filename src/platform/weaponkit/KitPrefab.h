#pragma once
// A template the kit copies into the scene (spent case, impact puff,
// projectile, explosion, corpse): a maker that builds one at a pose and
// returns its root. An empty maker makes nothing.

#include "platform/engine/core/Math.h"

#include <functional>

namespace rm {

class Engine;
class GameObject;

using KitPrefab = std::function<GameObject*(Engine& engine, const Vec3& position, const Quat& rotation)>;

// Null when the maker is empty.
inline GameObject* makeFrom(const KitPrefab& prefab, Engine& engine, const Vec3& position, const Quat& rotation) {
    return prefab ? prefab(engine, position, rotation) : nullptr;
}

} // namespace rm
