#include "platform/shooter/ShooterQueries.h"

#include "platform/engine/core/Engine.h"

namespace rm {

bool ShooterQueries::hasPhysics(Engine&) { return false; }

std::optional<QueryHit> ShooterQueries::raycast(Engine&, const Vec3&, const Vec3&, float, uint32_t,
                                                const GameObject*) {
    return std::nullopt;
}

bool ShooterQueries::lineOfSight(Engine&, const Vec3&, const Vec3&, const GameObject*, const GameObject*) {
    return true;
}

void ShooterQueries::push(GameObject*, const Vec3&, const Vec3&) {}
void ShooterQueries::explosion(Engine&, const Vec3&, float, float) {}
bool ShooterQueries::setRagdoll(GameObject*, bool) { return false; }

} // namespace rm
