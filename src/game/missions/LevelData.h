#pragma once
// The level records of one campaign as data/levels/<campaign>.json holds
// them: exactly the fields of a level record, plus the map, the actors of
// each wave and those that stand for the whole level.

#include "platform/engine/core/Math.h"

#include <array>
#include <string>
#include <vector>

struct ActorData {
    // A new kind goes last, with its row in kActorKinds below.
    enum class Kind { Enemy, Friendly, Civilian, Hostage, CashRegister, Cover, DeathVolume, EnemyCover, Wall, AmmoBox };
    Kind kind = Kind::Enemy;
    std::string name;
    rm::Vec3 position{0.0f};
    float yaw = 0.0f;
    rm::Vec3 size{1.0f};            // cover zones, death volumes, walls
    // Characters.
    float hitPoints = 100.0f;
    float headMultiplier = 2.0f;
    bool patrol = false;
    std::vector<rm::Vec3> patrolPoints;
    bool mobile = false;
    float viewRange = 35.0f;
    // A fair default fight: a newcomer standing still in the open lasts
    // well past 20 s against a first level's gang, one who fights wins.
    // Levels raise these actor by actor to make the campaign harder.
    float accuracy = 0.3f;
    float damage = 4.0f;
    float reactionTime = 1.5f;  // the spotted warning comes first
    // Civilians: layer 0 or 1.
    int layer = 0;
    // Hostage scenes.
    bool lady = false;
    float triggerRadius = 4.0f;
    // Ammunition boxes: the share of the in-hand gun's starting reserve it gives.
    float ammoShare = 0.5f;
    // Train levels: a rider who gallops alongside and leaps aboard to this
    // point `boardDelay` seconds after his wave starts.
    bool boards = false;
    rm::Vec3 boardAt{0.0f};
    float boardDelay = 2.0f;
};

// Every kind of actor once, in the order of ActorData::Kind: the word a
// level file gives as its "type" and the stem of the scene object's name.
// The loader and the builder both read it, so a new kind is one row here.
struct ActorKindName {
    ActorData::Kind kind;
    const char* type;
    const char* object;
};

inline constexpr std::array<ActorKindName, 10> kActorKinds{{
    {ActorData::Kind::Enemy, "enemy", "Enemy"},
    {ActorData::Kind::Friendly, "friendly", "Friendly"},
    {ActorData::Kind::Civilian, "civilian", "Civilian"},
    {ActorData::Kind::Hostage, "hostage", "Hostage"},
    {ActorData::Kind::CashRegister, "cashRegister", "CashRegister"},
    {ActorData::Kind::Cover, "cover", "Cover"},
    {ActorData::Kind::DeathVolume, "deathVolume", "DeathVolume"},
    {ActorData::Kind::EnemyCover, "enemyCover", "EnemyCover"},
    {ActorData::Kind::Wall, "wall", "Wall"},
    {ActorData::Kind::AmmoBox, "ammoBox", "AmmoBox"},
}};

// A row out of place would read one kind's word as another's.
constexpr bool actorKindsInOrder() {
    for (size_t i = 0; i < kActorKinds.size(); ++i)
        if (size_t(kActorKinds[i].kind) != i) return false;
    return true;
}
static_assert(actorKindsInOrder(), "kActorKinds lists the kinds in the order of ActorData::Kind");
static_assert(size_t(ActorData::Kind::AmmoBox) + 1 == kActorKinds.size(), "every kind has its row; the last kind ends the table");

struct WaveData {
    int levelsEnemy = 0;
    int levelsFriendly = 0;
    // The wave's civilians move to layer 1 when it starts (civiliansLyerChange).
    bool civiliansLayerChange = false;
    std::vector<ActorData> actors;
};

struct LevelRecordData {
    std::string name;
    std::string map;
    int mode = 0;            // LevelMode
    int levelsTime = 0;      // count-down only
    int timeFor3Star = 0;
    int timeFor2Star = 0;
    int controlType = 0;     // Level::ControlType
    std::string LevelStartMessage;
    int headShotCount = 0;
    int rewardFor1HeadShot = 100;
    int rewardFor1SavedFriendly = 50;
    int cashFor1Star = 0;
    rm::Vec3 playerStart{0.0f};
    float playerYaw = 0.0f;
    bool makeObjectChiledOfPosition = false;
    float AnimationTimePerLevel = 0.0f;
    bool TrainLevel = false;
    bool trainAnimator = false;
    bool jeepAnimator = false;
    std::vector<std::string> enviromentToActivate;
    // Scripted scenery built with the level: "" none, "train" (riding a
    // moving train), "departingTrain" (the train waits at the station for the
    // player to board), "horse" (a horse gallops its route of `horseRoute`).
    std::string setPiece;
    std::vector<rm::Vec3> horseRoute;
    std::vector<WaveData> waves;
    std::vector<ActorData> actors;  // present for the whole level
};

struct CampaignData {
    std::string campaign;   // "sheriff" or "gangster"
    std::vector<LevelRecordData> levels;
};
