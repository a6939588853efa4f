#pragma once
// The horse level's set piece: a horse carrying the strongbox gallops the
// level's route of way points (each a trigger with its horseAgentController
// naming the next leg), with hoof beats, and stops at the last.

namespace rm {
class GameObject;
class Scene;
}  // namespace rm
struct LevelRecordData;

struct HorseSetPiece {
    static bool handles(const LevelRecordData& level);
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level);
};
