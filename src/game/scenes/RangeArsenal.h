#pragma once
// The thirteen weapons of the range, from one table: each on its own
// object under the weapon root with its model, clips, sounds, flashes,
// smoke and cases, and the card the rack shows for it (clip, rate of fire
// worked out from its clips, damage). The range builds its rig and hands
// over what every weapon shares.

#include "platform/engine/audio/AudioClip.h"
#include "platform/weaponkit/KitPrefab.h"

#include <functional>
#include <string>
#include <vector>

namespace rm {
class Camera;
class GameObject;
class Scene;
} // namespace rm

class Firearm;

struct RangeArsenal {
    struct Rig {
        rm::Scene* scene = nullptr;
        rm::GameObject* weaponRoot = nullptr;
        rm::GameObject* player = nullptr;
        rm::GameObject* rayfirer = nullptr;
        rm::GameObject* recoilCamera = nullptr;
        rm::GameObject* grenadethrower = nullptr;
        rm::GameObject* meleeweapon = nullptr;
        rm::Camera* weaponCamera = nullptr;
        rm::Camera* camera = nullptr;
        std::function<rm::AudioClipPtr(const char*)> sound;
        rm::KitPrefab shell;
        rm::KitPrefab blast;
        // What the range sets on every firearm it carries.
        std::function<void(Firearm&)> common;
    };
    struct Weapon {
        std::string name;  // what the rack and the board call it
        rm::GameObject* object = nullptr;
        std::string card;
    };

    // A rack card's line: "clip 5  67/min  dmg 80" (pellets as "8x18");
    // a blade's clip reads "blade".
    static std::string card(int clip, float secondsPerShot, float damage, int pellets = 1);
    // The weapons' names in rack order.
    static std::vector<std::string> names();
    // In rack order; the first is left in the hands.
    static std::vector<Weapon> build(const Rig& rig);
};
