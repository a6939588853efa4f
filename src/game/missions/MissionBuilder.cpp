/*
 * Turns campaign records into a tree of game objects. build makes the optional ground, the manager
 * with two inactive controllers, the player, the HUD and last the levels, because later steps
 * store pointers to what earlier ones made. buildLevel fills a level's record and hands its actors
 * to buildActor, which creates objects by kind and leaves enemies and friendlies to
 * buildCharacter. Ctx carries the scene and the HUD down this path. Levels and waves are left
 * inactive, for LevelsController to turn on when they are played.
 */
#include "game/missions/MissionBuilder.h"

#include "game/missions/AmmoBox.h"
#include "game/missions/BossInTrouble.h"
#include "game/missions/CashregisterPickup.h"
#include "game/missions/GameComplete.h"
#include "game/missions/HeadController.h"
#include "game/missions/HitBody.h"
#include "game/missions/HudLayout.h"
#include "game/missions/InvisiblePlayer.h"
#include "game/missions/LevelControllerManager.h"
#include "game/missions/LevelFreeTime.h"
#include "game/missions/LevelTimeTrial.h"
#include "game/missions/LevelsController.h"
#include "game/missions/MissionColliders.h"
#include "game/missions/UIController.h"
#include "game/missions/UsePrompt.h"
#include "game/missions/civiliansLyerChange.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/shooter/BodyPartDamage.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/DeathVolume.h"
#include "platform/shooter/EnemyAI.h"
#include "platform/shooter/Footsteps.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/FpsLook.h"
#include "platform/shooter/FpsMotor.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsUse.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/WeaponHitHandler.h"
#include "platform/shooter/WeaponSet.h"

#include <fmt/format.h>

using rm::GameObject;
using rm::Vec3;

namespace {

constexpr int kPlayerLayer = 8;

// Passed by reference through the level and actor builders. The HUD pointers start null and are
// filled once build has made the HUD; hostage scenes and death volumes copy them, so no level may
// be built before that.
struct Ctx {
    rm::Scene& scene;
    UIController* hud = nullptr;
    GameObject* hudObject = nullptr;
};

// An object asked for as inactive is switched off before it is returned, so whatever the caller
// adds goes onto an object that is already off.
GameObject* child(rm::Scene& s, GameObject* parent, const std::string& name, bool active = true) {
    GameObject* o = s.createObject(name, parent);
    if (!active) o->setActive(false);
    return o;
}

// Uses setPosition rather than setLocalPosition, so recorded coordinates do not depend on the
// parent. Only yaw is taken; pitch and roll become zero.
void place(GameObject* o, const Vec3& p, float yaw) {
    o->transform().setPosition(p);
    o->transform().setRotation(rm::quatFromEuler({0.0f, yaw, 0.0f}));
}

// A walker's feet: Footsteps says when a step falls, HeadController plays
// it from a source at the feet (two, so a quick step lets the last one
// ring out), full within 2 m.
void feet(rm::Scene& s, GameObject* walker, float volume) {
    walker->addComponent<rm::Footsteps>()->volume = volume;
    GameObject* at = child(s, walker, "Feet");
    // Adds one more source to the same Feet object on each call. They stay silent until a step
    // plays them, and a spatial blend of 1 makes them fully positional.
    auto source = [&] {
        auto* a = at->addComponent<rm::AudioSource>();
        a->setPlayOnAwake(false);
        a->setSpatialBlend(1.0f);
        a->setVolume(volume);
        a->setMinDistance(2.0f);
        return a;
    };
    auto* head = walker->addComponent<HeadController>();
    head->footaudiosource = source();
    head->otherfootsource = source();
    head->footnormal = rm::ClipLibrary::standard().variants("footstep");
}

// Only the object is set here; the other fields of the label keep their defaults.
HudLabel label(rm::Scene& s, GameObject* parent, const std::string& name) {
    HudLabel l;
    l.object = child(s, parent, name);
    return l;
}

// The root carries the hit points and the AI, while the colliders sit on the Body and Head
// children, each with its own damage multiplier. That is how a hit on the head can count
// differently from one on the body.
void buildCharacter(Ctx& c, GameObject* parent, const ActorData& a, const std::string& name) {
    GameObject* o = child(c.scene, parent, name);
    place(o, a.position, a.yaw);
    o->setLayer(rm::WeaponHitHandler::kCharacterLayer);
    auto* dmg = o->addComponent<rm::CharacterDamage>();
    dmg->hitPoints = a.hitPoints;
    // Enemies and friendlies are built alike; this flag is the one difference made here.
    dmg->isFriendly = a.kind == ActorData::Kind::Friendly;
    auto* ai = o->addComponent<rm::EnemyAI>();
    feet(c.scene, o, 0.6f);
    ai->behaviour = a.patrol ? rm::EnemyAI::Behaviour::Patrol : rm::EnemyAI::Behaviour::Post;
    ai->patrolPoints = a.patrolPoints;
    ai->mobile = a.mobile;
    ai->viewRange = a.viewRange;
    ai->accuracy = a.accuracy;
    ai->damage = a.damage;
    ai->reactionTime = a.reactionTime;
    if (a.mobile) {
        // Walks the nav mesh where the map has one.
        auto* agent = o->addComponent<rm::NavMeshAgent>();
        agent->setRadius(0.35f);
        agent->setHeight(1.8f);
        // Read from the AI component, which must therefore exist before the agent. The actor
        // record has no say in this speed here.
        agent->setSpeed(ai->runSpeed);
    }
    GameObject* body = child(c.scene, o, "Body");
    body->setLayer(rm::WeaponHitHandler::kCharacterLayer);
    // The capsule is 1.3 high and centred at 0.8, so it reaches from 0.15 to 1.45. The head sphere
    // of radius 0.15 at 1.65 covers 1.5 to 1.8, so the two do not overlap.
    body->transform().setLocalPosition({0.0f, 0.8f, 0.0f});
    body->addComponent<rm::BodyPartDamage>()->multiplier = 1.0f;
    MissionColliders::capsule(body, 0.3f, 1.3f, false);
    GameObject* head = child(c.scene, o, "Head");
    head->setLayer(rm::WeaponHitHandler::kCharacterLayer);
    head->transform().setLocalPosition({0.0f, 1.65f, 0.0f});
    auto* hp = head->addComponent<rm::BodyPartDamage>();
    hp->isHead = true;
    hp->multiplier = a.headMultiplier;
    MissionColliders::sphere(head, 0.15f, false);
}

// Which fields of the record matter depends on its kind: size, for example, is read only for
// covers, death volumes and walls. The last argument of the collider helpers is true for a trigger
// and false for a solid shape.
void buildActor(Ctx& c, GameObject* parent, const ActorData& a, const std::string& name) {
    using K = ActorData::Kind;
    switch (a.kind) {
    case K::Enemy:
    case K::Friendly: buildCharacter(c, parent, a, name); break;
    case K::Civilian: {
        GameObject* o = child(c.scene, parent, name);
        // The recorded position is at the feet, but the capsule is centred on its object. Raising
        // the object by 0.9, half the height of 1.8, makes it stand on the ground.
        place(o, a.position + Vec3(0.0f, 0.9f, 0.0f), a.yaw);
        o->setLayer(a.layer);
        o->addComponent<HitBody>()->isCivilian = true;
        MissionColliders::capsule(o, 0.3f, 1.8f, false);
        break;
    }
    case K::Hostage: {
        // Root (removed after the kill) / Scene (the hostage scene) / Captor, Boss.
        GameObject* root = child(c.scene, parent, name);
        place(root, a.position, a.yaw);
        GameObject* sceneObj = child(c.scene, root, "Scene");
        auto* bs = sceneObj->addComponent<BossInTrouble>();
        bs->game = c.hud;
        bs->lady = a.lady;
        // The trigger sits on Scene rather than on the root, next to the script that runs the
        // hostage scene.
        MissionColliders::sphere(sceneObj, a.triggerRadius, true);
        GameObject* captor = child(c.scene, sceneObj, "Captor");
        // At the boss's height, 0.6 along the scene's forward axis. The boss stands at the scene's
        // centre and gets no collider here.
        captor->transform().setLocalPosition({0.0f, 0.9f, 0.6f});
        captor->setLayer(rm::WeaponHitHandler::kCharacterLayer);
        auto* hb = captor->addComponent<HitBody>();
        // The links run both ways: a hit on the captor can reach the scene script, and the script
        // gets the captor, boss, muzzle and gun below.
        hb->bs = bs;
        MissionColliders::capsule(captor, 0.3f, 1.8f, false);
        MissionColliders::ragdollBody(captor, 70.0f);
        GameObject* boss = child(c.scene, sceneObj, a.lady ? "Lady" : "Boss");
        boss->transform().setLocalPosition({0.0f, 0.9f, 0.0f});
        GameObject* muzzle = child(c.scene, captor, "Muzzle", false);
        // A separate object with its own collider and body, so that it can move apart from the
        // captor.
        GameObject* gun = child(c.scene, captor, "Gun");
        gun->transform().setLocalPosition({0.3f, 0.3f, 0.3f});
        MissionColliders::box(gun, Vec3(0.04f, 0.06f, 0.25f), false);
        MissionColliders::ragdollBody(gun, 2.0f);
        bs->Cop = captor;
        bs->Boss = boss;
        bs->Muzzle = muzzle;
        bs->gun = gun;
        break;
    }
    case K::CashRegister: {
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        o->addComponent<CashregisterPickup>();
        MissionColliders::box(o, Vec3(0.3f), false);
        break;
    }
    case K::AmmoBox: {
        // Solid, so the use ray and bullets stop at it.
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        o->addComponent<AmmoBox>()->share = a.ammoShare;
        MissionColliders::box(o, Vec3(0.35f, 0.25f, 0.25f), false);
        break;
    }
    case K::Cover: {
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        o->addComponent<InvisiblePlayer>();
        // The record holds the full size and the box helper takes half extents, so a cover 2 wide
        // passes 1. As a trigger it can be walked into.
        MissionColliders::box(o, a.size * 0.5f, true);
        break;
    }
    case K::DeathVolume: {
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        o->addComponent<rm::DeathVolume>()->Ui = c.hudObject;
        MissionColliders::box(o, a.size * 0.5f, true);
        break;
    }
    case K::EnemyCover: {
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        // Just a tagged point with a facing: it has no collider and no component added here.
        o->setTag("EnemyCover");
        break;
    }
    case K::Wall: {
        GameObject* o = child(c.scene, parent, name);
        place(o, a.position, a.yaw);
        MissionColliders::box(o, a.size * 0.5f, false);
        break;
    }
    }
}

// A level not about to be played gets only its record (the controller
// counts and names its levels): no actors, no waves.
GameObject* buildLevel(Ctx& c, GameObject* parent, const LevelRecordData& d, GameObject* envRoot, bool played) {
    GameObject* o = child(c.scene, parent, d.name);
    Level* L = nullptr;
    // Only a time trial has a levelsTime to copy. Any other mode value becomes a free-time level.
    if (d.mode == int(LevelMode::TimeTrial)) {
        auto* t = o->addComponent<LevelTimeTrial>();
        t->levelsTime = d.levelsTime;
        t->timeFor3Star = d.timeFor3Star;
        t->timeFor2Star = d.timeFor2Star;
        L = t;
    } else {
        auto* f = o->addComponent<LevelFreeTime>();
        f->timeFor3Star = d.timeFor3Star;
        f->timeFor2Star = d.timeFor2Star;
        L = f;
    }
    L->controlType = Level::ControlType(d.controlType);
    L->LevelStartMessage = d.LevelStartMessage;
    L->headShotCount = d.headShotCount;
    L->rewardFor1HeadShot = d.rewardFor1HeadShot;
    L->rewardFor1SavedFriendly = d.rewardFor1SavedFriendly;
    L->cashFor1Star = d.cashFor1Star;
    L->makeObjectChiledOfPosition = d.makeObjectChiledOfPosition;
    L->AnimationTimePerLevel = d.AnimationTimePerLevel;
    L->TrainLevel = d.TrainLevel;
    GameObject* start = child(c.scene, o, "PlayerStart");
    place(start, d.playerStart, d.playerYaw);
    L->playerStartPosition = start;
    if (d.trainAnimator) L->trainAnimator = child(c.scene, o, "Train");
    if (d.jeepAnimator) L->jeepAnimator = child(c.scene, o, "Jeep");
    for (const auto& e : d.enviromentToActivate) {
        // Environment pieces are shared by name: two levels that list the same one get the same
        // object. A missing piece is created inactive, and the controller's awake turns on those
        // its level lists.
        GameObject* env = envRoot->findChild(e);
        if (!env) env = child(c.scene, envRoot, e, false);
        L->enviromentToActivate.emplace_back(env);
    }
    // The record stays in the list even so, because the controller finds levels by index and a gap
    // would shift the later ones.
    if (!played) {
        o->setActive(false);
        return o;
    }
    // The -1 marks actors that belong to the level itself and not to a wave.
    for (size_t i = 0; i < d.actors.size(); ++i)
        buildActor(c, o, d.actors[i], MissionBuilder::actorName(d.actors[i], -1, int(i)));
    for (size_t w = 0; w < d.waves.size(); ++w) {
        const WaveData& wd = d.waves[w];
        GameObject* wave = child(c.scene, o, fmt::format("Wave{}", w));
        for (size_t i = 0; i < wd.actors.size(); ++i)
            buildActor(c, wave, wd.actors[i], MissionBuilder::actorName(wd.actors[i], int(w), int(i)));
        if (wd.civiliansLayerChange) {
            auto* change = wave->addComponent<civiliansLyerChange>();
            // Finds the civilians again by name, so the arguments must be the same as when they
            // were built. The index is the place in the wave's whole actor list, not a count of
            // civilians.
            for (size_t i = 0; i < wd.actors.size(); ++i)
                if (wd.actors[i].kind == ActorData::Kind::Civilian)
                    change->civilians.emplace_back(wave->findChild(MissionBuilder::actorName(wd.actors[i], int(w), int(i))));
        }
        Level::Wave rec;
        rec.waveParent = wave;
        // Taken from the record, not counted from the actors built above. The controller waits for
        // this number to reach zero before it opens the next wave.
        rec.levelsEnemy = wd.levelsEnemy;
        rec.levelsFriendly = wd.levelsFriendly;
        L->levelsWave.push_back(rec);
        // Switched off once its actors are in place. StartGame turns on the first wave and
        // checkIsLevelComplete the later ones.
        wave->setActive(false);
    }
    o->setActive(false);
    return o;
}

// Without a catalogue the list still has its full length, filled with empty strings, so indexing
// by weapon stays valid.
std::vector<std::string> scopes(const rm::GunCatalog* guns) {
    std::vector<std::string> out(rm::GunCatalog::kSlotCount);
    if (!guns) return out;
    // Entry p + 2 shows primary p's scope, entry s + 7 secondary s's; 7
    // is both primary 5 and secondary 0, and goes to the secondary.
    for (int p = 0; p < rm::GunCatalog::kPrimaryCount; ++p)
        if (const auto* g = guns->find(rm::GunCategory::Primary, p); g && p + 2 < int(out.size())) out[size_t(p + 2)] = g->scope;
    // Must run after the primaries: both loops can write entry 7, and the last write stands.
    for (int s = 0; s < rm::GunCatalog::kSecondaryCount; ++s)
        if (const auto* g = guns->find(rm::GunCategory::Secondary, s)) out[size_t(s + 7)] = g->scope;
    return out;
}

}  // namespace

// A name in the record wins. Otherwise index 3 gives the kind's stem followed by 3 for a level's
// own actor, and by 1_3 in wave 1. The kind is used as an index, so kActorKinds must keep the
// order of the enum.
std::string MissionBuilder::actorName(const ActorData& a, int wave, int index) {
    if (!a.name.empty()) return a.name;
    const char* stem = kActorKinds[size_t(a.kind)].object;
    if (wave < 0) return fmt::format("{}{}", stem, index);
    return fmt::format("{}{}_{}", stem, wave, index);
}

// Guns and either campaign may be null: the weapon set is then not built, or that controller is
// left without levels.
MissionScene MissionBuilder::build(rm::Scene& scene, const Setup& setup) {
    MissionScene out;
    Ctx c{scene};

    if (setup.groundPlane) {
        GameObject* ground = scene.createObject("Ground");
        // The box is half a unit thick each way, so a centre at -0.5 puts its top at height 0.
        ground->transform().setPosition({0.0f, -0.5f, 0.0f});
        MissionColliders::box(ground, Vec3(500.0f, 0.5f, 500.0f), false);
    }
    GameObject* manager = scene.createObject("LevelControllerManager");
    auto* mgr = manager->addComponent<LevelControllerManager>();
    GameObject* ctrl[2] = {scene.createObject("SheriffController"), scene.createObject("GangsterController")};
    // A controller's awake reads its levels, player and view, which are filled in only at the end
    // of build. It must not wake before then.
    for (GameObject* o : ctrl) o->setActive(false);
    mgr->LevelControllers = {ctrl[0], ctrl[1]};

    // Player.
    GameObject* player = scene.createObject("Player");
    player->setTag("Player");
    player->setLayer(kPlayerLayer);
    GameObject* view = child(scene, player, "View");
    view->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
    // The player's ears: without them every placed sound is heard from the world's origin.
    view->addComponent<rm::AudioListener>();
    auto* fp = player->addComponent<rm::FpsPlayer>();
    fp->view = view;
    player->addComponent<rm::FpsInput>();
    player->addComponent<rm::FpsMotor>();
    player->addComponent<rm::FpsLook>();
    player->addComponent<rm::FpsAim>();
    auto* ws = player->addComponent<rm::WeaponSet>();
    player->addComponent<rm::WeaponHitHandler>();
    player->addComponent<rm::FpsUse>();
    // The player's own boots, right under its ears, at full.
    feet(scene, player, 1.0f);
    MissionColliders::player(player);
    // Under the view, so that the guns follow where the player looks.
    GameObject* weapons = child(scene, view, "Weapons");
    if (setup.guns) ws->buildFrom(*setup.guns, weapons);
    out.player = fp;
    out.playerObject = player;

    // HUD.
    GameObject* hudObj = scene.createObject("HUD");
    auto* hud = hudObj->addComponent<UIController>();
    c.hud = hud;
    c.hudObject = hudObj;
    out.hud = hud;
    hud->ENV = scene.createObject("Environment");
    // First under the HUD, so the sight picture lies beneath the bar and dialogs.
    GameObject* zoom = child(scene, hudObj, "ZoomOverlay", false);
    ws->zoomOverlay = zoom;
    child(scene, hudObj, "UsePrompt")->addComponent<UsePrompt>();
    GameObject* start = child(scene, hudObj, "StartDialog", false);
    hud->levelsStartDialog = start;
    hud->startLevelText = label(scene, start, "Message");
    hud->pauseDialog = child(scene, hudObj, "PauseDialog", false);
    hud->sensitivitySlider.object = child(scene, hud->pauseDialog.get(), "Sensitivity");
    GameObject* over = child(scene, hudObj, "GameOverDialog", false);
    hud->gameOverDialog = over;
    hud->gameOverMessage = label(scene, over, "Message");
    hud->R = child(scene, over, "Revive");
    hud->G = child(scene, over, "Waiting", false);
    GameObject* result = child(scene, hudObj, "LevelCompleteDialog", false);
    hud->levelCompleteDialog = result;
    hud->NextLevel = child(scene, result, "NextLevel");
    hud->DR = child(scene, result, "WatchVideo");
    hud->CashText = label(scene, result, "Cash");
    hud->headshotText = label(scene, result, "Headshots");
    hud->usedTimeText = label(scene, result, "UsedTime");
    GameObject* rstars = child(scene, result, "Stars");
    for (int i = 0; i < 3; ++i) hud->playerLevelStar.emplace_back(child(scene, rstars, fmt::format("Star{}", i), false));
    // The closing screen: a banner over the last level's result.
    GameObject* complete = child(scene, hudObj, "GameComplete", false);
    GameObject* banner = child(scene, complete, "Banner", false);
    auto* gc = complete->addComponent<GameComplete>();
    gc->gameComplete = label(scene, banner, "Message");
    hud->gameComplete = complete;
    hud->loading = child(scene, hudObj, "Loading", false);
    GameObject* bar = child(scene, hudObj, "Bar");
    // Linked here because the bar is created after the closing screen that hides it.
    gc->disableObj = bar;
    hud->hudWaveText = label(scene, bar, "Wave");
    hud->hudEnemyText = label(scene, bar, "Enemies");
    hud->hudHeadshotText = label(scene, bar, "Headshots");
    hud->hudTimeText = label(scene, bar, "Time");
    hud->ammoText = label(scene, bar, "Ammo");
    GameObject* hstars = child(scene, bar, "Stars");
    for (int i = 0; i < 3; ++i) hud->hudLevelStar.emplace_back(child(scene, hstars, fmt::format("Star{}", i), false));
    GameObject* health = child(scene, bar, "Health");
    for (int i = 0; i < 5; ++i) {
        HudImage seg;
        seg.object = child(scene, health, fmt::format("Segment{}", i));
        hud->playerHealthImage.push_back(seg);
    }
    hud->headShotEffect = child(scene, hudObj, "HeadShotEffect", false);
    hud->moveableControl = child(scene, hudObj, "MoveableControl", false);
    hud->statndingControl = child(scene, hudObj, "StandingControl", false);
    hud->player = fp;
    hud->playerWeapon = ws;
    hud->touch = player;
    GameObject* uiStanding = child(scene, hudObj, "ControlsStanding", false);
    GameObject* uiWalking = child(scene, hudObj, "ControlsWalking", false);

    // Levels and controllers.
    GameObject* envRoot = hud->ENV.get();
    GameObject* levelsRoot = scene.createObject("Levels");
    const CampaignData* camps[2] = {setup.sheriff, setup.gangster};
    LevelsController* lcs[2] = {nullptr, nullptr};
    // Index 0 is the sheriff and 1 the gangster in ctrl, camps and lcs alike, matching the
    // campaign choice that LevelsController reads.
    for (int k = 0; k < 2; ++k) {
        auto* lc = ctrl[k]->addComponent<LevelsController>();
        lcs[k] = lc;
        lc->uiController = hud;
        // Both references lead to the same HUD: the controller uses the first for the control set
        // and this one for messages and results.
        lc->_UIController = hud;
        lc->UI = uiStanding;
        lc->UIwalkable = uiWalking;
        lc->player = ws;
        lc->ourPlayer = player;
        lc->gunsScope = scopes(setup.guns);
        if (!camps[k]) continue;
        GameObject* root = child(scene, levelsRoot, k == 0 ? "Sheriff" : "Gangster");
        for (size_t i = 0; i < camps[k]->levels.size(); ++i) {
            // A negative playedCampaign fills every level. With campaign 1 and level 2, only the
            // third gangster level gets actors and waves, so the pair must name the level the
            // controller will pick.
            bool played = setup.playedCampaign < 0 || (setup.playedCampaign == k && setup.playedLevel == int(i));
            lc->levels.emplace_back(buildLevel(c, root, camps[k]->levels[i], envRoot, played));
        }
    }
    // Runs once the HUD's objects and labels exist, since it is handed the HUD that refers to
    // them.
    HudLayout::apply(*hud);
    hud->_levelController1 = lcs[0];
    hud->_levelController2 = lcs[1];
    out.sheriff = lcs[0];
    out.gangster = lcs[1];
    return out;
}
