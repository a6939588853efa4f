#pragma once
// The scripted scenery of the levels that name one: the train and the horse.

namespace rm {
class GameObject;
class NavMeshSource;
class Scene;
}  // namespace rm
struct LevelRecordData;

struct SetPieces {
    static void build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level, int campaign);
    static void addToNavSource(const LevelRecordData& level, rm::NavMeshSource& source);
    // The HUD's revive in a train level puts the horse back on its route.
    static void installRevive();
};
