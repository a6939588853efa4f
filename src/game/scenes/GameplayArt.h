#pragma once
// What a played level looks like: the sky and sun, each level's map painted
// and set in its desert, a figure on every character (outlaws, lawmen,
// townsfolk, hostages and their captors), the cash registers, and the
// player's world camera with the gun in hand drawn over it by its own
// camera; blood, dust and blasts where the framework leaves its effects.
// Only art: nothing here blocks a shot or changes the rules.

#include "game/scenes/MapData.h"

namespace rm {
class Engine;
class GameObject;
class GunCatalog;
class Scene;
} // namespace rm

struct MissionScene;

struct GameplayArt {
    static void sky(rm::Scene& scene);
    // `campaign` 0 (sheriff: outlaws are the enemy) or 1 (gangster: the law is).
    static void level(rm::Scene& scene, rm::GameObject* levelObject, const MapData* map, int campaign);
    static void player(rm::Scene& scene, const MissionScene& mission, const rm::GunCatalog& guns);
    // The looks of what the shooter spawns (impacts, dynamite, blasts), as `engine`'s rule.
    static void installEffectDressing(rm::Engine& engine);
};
