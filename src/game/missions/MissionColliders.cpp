#include "game/missions/MissionColliders.h"

#include "platform/engine/core/GameObject.h"

void MissionColliders::box(rm::GameObject*, const rm::Vec3&, bool) {}
void MissionColliders::sphere(rm::GameObject*, float, bool) {}
void MissionColliders::capsule(rm::GameObject*, float, float, bool) {}
void MissionColliders::player(rm::GameObject*) {}
