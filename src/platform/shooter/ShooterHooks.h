#pragma once
// The places where a game adds its own rules to the framework's handlers:
// a character about to die, a player hit on a head part, the player's
// death, a weapon ray landing, the instant-death volume, and the weapon
// set's start. Each is empty unless the game installs it; the framework
// never depends on what they do.

#include "platform/engine/core/Math.h"

#include <functional>
#include <string_view>

namespace rm {

class CharacterDamage;
class BodyPartDamage;
class FpsPlayer;
class WeaponHitHandler;
class DeathVolume;
class WeaponSet;
class GameObject;
struct ShotHit;

// Where in the hit handler's handling of a layer a hook runs.
enum class HitPhase { BeforeFramework, AfterFramework };

struct ShooterHooks {
    // The hit that takes a character to 0, before the framework's death steps.
    static inline std::function<void(CharacterDamage&)> characterDying;
    // A player hit forwarded by a body part, after the damage went through.
    static inline std::function<void(BodyPartDamage&)> playerHitPart;
    // After the framework's own death steps of the player.
    static inline std::function<void(FpsPlayer&)> playerDied;
    // A player ray landed on `hit.object`.
    static inline std::function<void(WeaponHitHandler&, const ShotHit&, HitPhase)> weaponHit;
    // The player entered an instant-death volume (after the lethal damage).
    static inline std::function<void(DeathVolume&, FpsPlayer&)> deathVolume;
    // Last step of the weapon set's start.
    static inline std::function<void(WeaponSet&)> weaponSetStart;
    // An object the framework made for the look to dress: "ImpactDust",
    // "ImpactSplinters" and "ImpactBlood" where a ray landed, "Dynamite"
    // for a thrown stick, "Explosion" where one blew.
    static inline std::function<void(GameObject& effect, std::string_view kind)> effectSpawned;

    static void clear();
};

} // namespace rm
