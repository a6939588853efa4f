#pragma once
// The train levels' set piece: a locomotive with tender, boxcars, a
// passenger car and a flatcar standing on the line; the land sliding past
// while it runs; riders who gallop alongside and leap aboard; the posse
// that rides up at each further wave; the whistle. "train" levels start
// under way (the record's environment animation); "departingTrain" levels
// start at the station and leave when the player boards the flatcar.

namespace rm {
class GameObject;
class NavMeshSource;
class Scene;
}  // namespace rm
struct LevelRecordData;

struct TrainSetPiece {
    static bool handles(const LevelRecordData& level);
    // Under `levelObject`, after its map and actors are built.
    static rm::GameObject* build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level, int campaign);
    // The cars' roofs and decks, for the level's nav mesh.
    static void addToNavSource(const LevelRecordData& level, rm::NavMeshSource& source);
};
