/*
 * Sets up a level's scripted extras by passing its record to the train and horse builders, then
 * hangs one looping ambience source under the level object. The navigation and revive hooks are
 * separate entry points that build() does not call.
 */
#include "game/scenes/SetPieces.h"

#include "game/missions/MissionServices.h"
#include "game/missions/horseAgentController.h"
#include "game/scenes/HorseSetPiece.h"
#include "game/scenes/TrainSetPiece.h"
#include "game/missions/LevelData.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

void SetPieces::build(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level, int campaign) {
    TrainSetPiece::build(scene, levelObject, level, campaign);
    HorseSetPiece::build(scene, levelObject, level);
    ambience(scene, levelObject, level);
}

void SetPieces::ambience(rm::Scene& scene, rm::GameObject* levelObject, const LevelRecordData& level) {
    // This check guards the ambience alone; build() has already handed the same pointer to both
    // builders.
    if (!levelObject) return;
    // A bed under the whole level, heard everywhere alike: wakes and sleeps with it.
    const char* clip = level.map == "saloon"       ? "ambience_saloon"
                       : TrainSetPiece::handles(level) ? "ambience_train"
                                                       : "ambience_wind";
    rm::GameObject* o = scene.createObject("Ambience", levelObject);
    auto* src = o->addComponent<rm::AudioSource>(rm::ClipLibrary::standard().get(clip));
    src->setLoop(true);
    src->setSpatialBlend(0.0f);
    src->setVolume(0.8f);
    src->setBus(rm::AudioBus::Ambience);
}

void SetPieces::addToNavSource(const LevelRecordData& level, rm::NavMeshSource& source) {
    TrainSetPiece::addToNavSource(level, source);
}

void SetPieces::installRevive(rm::Engine& engine) {
    // The horse is looked up when the revive runs, not at install, so a horse made later is found
    // and a level without one does nothing.
    MissionServices::of(engine).reviveHorse.install([] {
        if (horseAgentController* h = horseAgentController::Instance()) h->revive();
    });
}
