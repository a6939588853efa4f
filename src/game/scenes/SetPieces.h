#pragma once
// The scripted scenery of the levels that name one (the train, the horse)
// and every level's ambience.

namespace rm {
class Engine;
class GameObject;
class NavMeshSource;
class Scene;
}  // namespace rm
struct LevelRecordData;

struct SetPieces {
    static void build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level, int campaign);
    // The level's bed of sound: wind, the saloon's piano, the rails.
    static void ambience(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level);
    static void addToNavSource(const LevelRecordData& level, rm::NavMeshSource& source);
    // The HUD's revive in a train level puts the horse back on its route.
    static void installRevive(rm::Engine& engine);
};
