/*
 * Empties all seven static hooks, which no engine owns, so they last until cleared or replaced.
 */
#include "platform/shooter/ShooterHooks.h"

namespace rm {

void ShooterHooks::clear() {
    characterDying = nullptr;
    playerHitPart = nullptr;
    playerDied = nullptr;
    weaponHit = nullptr;
    deathVolume = nullptr;
    weaponSetStart = nullptr;
    effectSpawned = nullptr;
}

} // namespace rm
