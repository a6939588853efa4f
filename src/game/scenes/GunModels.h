#pragma once
// First-person guns with the hands that hold them, one for each kind the
// game carries: lever rifle, bolt rifle, scoped rifle, pump shotgun,
// double-barrel, revolver, a pair of revolvers, sawn-off. Built in the
// gun's own space (+Z down the barrel, origin at the right hand's grip) on
// the weapon layer, with a "Muzzle" child at each barrel's end for flashes
// and smoke, and a "Sight" child on the line of a gun's open sights (the
// tops of the rear notch's ears, level with the front post's tip) where it has them,
// such a gun's stock and the right hand on it under their own child,
// "Stock" (they go under the cheek, out of the sight picture, aimed), and
// an "Elbow" child where each forearm ends, down and back out of the view.
// A shop shows them on a layer of its own and without hands.

#include <optional>
#include <string_view>

namespace rm {
class GameObject;
class Scene;
} // namespace rm

enum class GunKind { LeverRifle, BoltRifle, ScopedRifle, PumpShotgun, DoubleBarrel, Revolver, DualRevolvers, SawnOff, Count };

struct GunModels {
    static std::string_view name(GunKind kind);
    // `layer` < 0: the weapon layer.
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* parent, GunKind kind, int layer = -1,
                                 bool hands = true);
    // The model for a gun's "roster" in data/guns.json; none for melee.
    static std::optional<GunKind> forRoster(std::string_view roster);
    // A star of flame at a muzzle (additive, on the weapon layer); `layer`
    // for flashes seen in the world.
    static rm::GameObject* muzzleFlash(rm::Scene& scene, rm::GameObject* muzzle, int layer = -1);
};
