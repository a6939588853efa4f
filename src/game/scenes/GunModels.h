#pragma once
// First-person guns with the hands that hold them, one for each kind the
// game carries: lever rifle, bolt rifle, scoped rifle, pump shotgun,
// double-barrel, revolver, a pair of revolvers, sawn-off. Built in the
// gun's own space (+Z down the barrel, origin at the right hand's grip) on
// the weapon layer, with a "Muzzle" child at each barrel's end for flashes
// and smoke.

#include <optional>
#include <string_view>

namespace rm {
class GameObject;
class Scene;
} // namespace rm

enum class GunKind { LeverRifle, BoltRifle, ScopedRifle, PumpShotgun, DoubleBarrel, Revolver, DualRevolvers, SawnOff, Count };

struct GunModels {
    static std::string_view name(GunKind kind);
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* parent, GunKind kind);
    // The model for a gun's "roster" in data/guns.json; none for melee.
    static std::optional<GunKind> forRoster(std::string_view roster);
    // A star of flame at a muzzle (additive, on the weapon layer); `layer`
    // for flashes seen in the world.
    static rm::GameObject* muzzleFlash(rm::Scene& scene, rm::GameObject* muzzle, int layer = -1);
};
