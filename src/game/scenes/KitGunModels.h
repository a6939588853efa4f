#pragma once
// First-person models of the kit's guns and blades whose parts move: each
// is built in the gun's own space (+Z down the barrel, origin at the right
// hand's grip) on the weapon layer, under a root named "Model", with the
// moving parts as children the clips drive by name: Lever, Block and
// Cartridge (the buffalo rifle), Barrels with ShellLeft / ShellRight (the
// double barrel, breaking open), Bolt (bolt rifles), Lever (lever rifle),
// Slide and HandShell (pump), Gun1 / Gun2 (a gun in each hand; Sawnoffs'
// also carry Barrels that break open), Barrels and Crank (the crank gun)
// with Bullet1..5 on its belt, Stick (the dynamite in the launcher's
// mouth), Clip (the stripper clip above the bolt). Muzzles are children
// named Muzzle, Muzzle2, ...
// `clips` gives each model its clips, lengths in seconds setting the rhythm.
// The rifles carry open sights, FrontSight and RearSight (a notched leaf);
// `sightLine` is the height of their line above the grip (0 for the rest),
// where an aimed eye goes; their stocks and the right hand are on children
// named Stock, which go under the cheek at the sights.

#include "platform/engine/anim/AnimationClip.h"

#include <string_view>
#include <vector>

namespace rm {
class GameObject;
class Scene;
} // namespace rm

enum class KitGun {
    Sharps,
    DoubleBarrel,
    DualRevolvers,
    Akimbo,
    LeverRifle,
    DynamiteLauncher,
    Sawnoffs,
    CrankGun,
    ClipBoltRifle,
    BoltRifle,
    PumpGun,
    Hatchet,
    Shovel,
    Count
};

struct KitGunModels {
    static std::string_view name(KitGun kind);
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* parent, KitGun kind, int layer = -1);
    static std::vector<rm::AnimationClip> clips(KitGun kind);
    static float sightLine(KitGun kind);
};
