#pragma once
// The guns and blades of the range beyond the first two: each on its own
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
        std::function<std::vector<rm::AudioClipPtr>(const char*)> sounds;
        rm::KitPrefab shell;
        rm::KitPrefab blast;
        // What the range sets on every firearm it carries.
        std::function<void(Firearm&)> common;
    };
    struct Weapon {
        std::string name;
        rm::GameObject* object = nullptr;
    };

    // A rack card's line: "clip 5  67/min  dmg 80" (pellets as "8x18");
    // a blade's clip reads "blade".
    static std::string card(int clip, float secondsPerShot, float damage, int pellets = 1);
    // In rack order: the eleven after the Sharps and the double barrel.
    static std::vector<Weapon> build(const Rig& rig, std::vector<std::string>& cards);
};
