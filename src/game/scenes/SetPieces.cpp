#include "game/scenes/SetPieces.h"

#include "game/missions/MissionServices.h"
#include "game/missions/horseAgentController.h"
#include "game/scenes/HorseSetPiece.h"
#include "game/scenes/TrainSetPiece.h"

void SetPieces::build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level, int campaign) {
    TrainSetPiece::build(scene, levelObject, level, campaign);
    HorseSetPiece::build(scene, levelObject, level);
}

void SetPieces::addToNavSource(const LevelRecordData& level, rm::NavMeshSource& source) {
    TrainSetPiece::addToNavSource(level, source);
}

void SetPieces::installRevive() {
    MissionServices::reviveHorse = [] {
        if (horseAgentController* h = horseAgentController::Instance()) h->revive();
    };
}
