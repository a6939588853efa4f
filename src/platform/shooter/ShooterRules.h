#pragma once
// The places where a game adds its own rules to the framework's handlers:
// a character about to die, a player hit on a head part, the player's
// death, a weapon ray landing, the instant-death volume, the weapon set's
// start, and an effect to dress. The engine owns one set; each rule is
// empty (does nothing, says so once) until a scene builder installs it, and
// the framework never depends on what they do.

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Rule.h"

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

// Where in the hit handler's handling of a layer a rule runs.
enum class HitPhase { BeforeFramework, AfterFramework };

class ShooterRules {
public:
    static ShooterRules& of(Engine& engine) { return engine.owned<ShooterRules>(); }

    // The hit that takes a character to 0, before the framework's death steps.
    Rule<void(CharacterDamage&)> characterDying{"shooter.characterDying"};
    // A player hit forwarded by a body part, after the damage went through.
    Rule<void(BodyPartDamage&)> playerHitPart{"shooter.playerHitPart"};
    // After the framework's own death steps of the player.
    Rule<void(FpsPlayer&)> playerDied{"shooter.playerDied"};
    // A player ray landed on `hit.object`.
    Rule<void(WeaponHitHandler&, const ShotHit&, HitPhase)> weaponHit{"shooter.weaponHit"};
    // The player entered an instant-death volume (after the lethal damage).
    Rule<void(DeathVolume&, FpsPlayer&)> deathVolume{"shooter.deathVolume"};
    // Last step of the weapon set's start.
    Rule<void(WeaponSet&)> weaponSetStart{"shooter.weaponSetStart"};
    // An object the framework made for the look to dress: "ImpactDust",
    // "ImpactSplinters" and "ImpactBlood" where a ray landed, "Dynamite"
    // for a thrown stick, "Explosion" where one blew.
    Rule<void(GameObject& effect, std::string_view kind)> effectSpawned{"shooter.effectSpawned"};

    template <class F> void forEachRule(F&& f) {
        f(characterDying);
        f(playerHitPart);
        f(playerDied);
        f(weaponHit);
        f(deathVolume);
        f(weaponSetStart);
        f(effectSpawned);
    }
};

} // namespace rm
