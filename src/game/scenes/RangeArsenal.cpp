#include "game/scenes/RangeArsenal.h"

#include "game/scenes/BlastArt.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/KitGunModels.h"
#include "game/scenes/WesternArt.h"
#include "game/weapons/DualRevolvers.h"
#include "game/weapons/Hatchet.h"
#include "game/weapons/Kar98.h"
#include "game/weapons/MG42Shooter.h"
#include "game/weapons/Sawnoffs.h"
#include "game/weapons/akimboshooter.h"
#include "game/weapons/longRifle.h"
#include "game/weapons/panzershreck.h"
#include "game/weapons/rocket.h"
#include "game/weapons/shovel.h"
#include "game/weapons/springfield.h"
#include "game/weapons/trenchgun.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"

#include <cmath>
#include <cstdio>
#include <functional>

using namespace rm;
using A = WesternArt;

namespace {

AudioSource* flatSource(GameObject* o) {
    auto* s = o->addComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setSpatialBlend(0.0f);
    return s;
}

// Depth first, the first object of that name under `root`.
GameObject* find(GameObject* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = find(c, name)) return f;
    return nullptr;
}

GameObject* flashAt(Scene& s, GameObject* muzzle) {
    if (!muzzle) return nullptr;
    GameObject* f = GunModels::muzzleFlash(s, muzzle);
    f->setActive(false);
    return f;
}

// Smoke in the world from a muzzle: one puff (smoke puff) or a burst.
GameObject* smokeAt(Scene& s, GameObject* muzzle, int burst) {
    if (!muzzle) return nullptr;
    GameObject* o = s.createObject("Particles", muzzle);
    o->transform().setLocalPosition({0.0f, 0.0f, 0.05f});
    auto* ps = o->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
    ps->settings.burst = burst;
    return o;
}

float len(GameObject* g, const char* clip) {
    auto* a = g->getComponent<LegacyAnimation>();
    return a && a->hasClip(clip) ? a->length(clip) : 0.0f;
}

struct Maker {
    const RangeArsenal::Rig& rig;
    Scene& s;

    // The object, its clips and model; the caller adds the component.
    GameObject* object(const std::string& name, KitGun kind, GameObject*& model) {
        GameObject* g = s.createObject(name, rig.weaponRoot);
        auto* anim = g->addComponent<LegacyAnimation>();
        anim->playAutomatically = false;
        for (AnimationClip& c : KitGunModels::clips(kind)) anim->addClip(std::move(c));
        model = KitGunModels::build(s, g, kind);
        return g;
    }

    // What every firearm of the range has.
    void dress(Firearm& f, GameObject* g, const char* shot, const char* reload) {
        rig.common(f);
        f.myAudioSource = flatSource(g);
        f.fireAudioSource = flatSource(g);
        f.emptySound = rig.sound("dry_fire");
        f.readySound = rig.sound("weapon_ready");
        f.fireSound = rig.sound(shot);
        f.reloadSound = rig.sound(reload);
        f.shell = rig.shell;
        GameObject* at = s.createObject("ShellPos", g);
        at->transform().setLocalPosition({0.06f, 0.06f, 0.05f});
        at->transform().setLocalEulerAngles({0, 90, 0});
        f.shellPos = at;
        f.normalposition = {0.1f, -0.12f, 0.36f};
        f.aimposition = {0.0f, -0.125f, 0.36f};  // the eye over the receiver, down the barrel
        f.retractPos = {0.1f, -0.45f, 0.3f};
        f.runposition = {0.06f, -0.16f, 0.32f};
        f.fireAnimSpeed = 1.0f;
        g->transform().setLocalPosition(f.normalposition);
        g->setActive(false);
    }
};

KitPrefab rocketPrefab(const RangeArsenal::Rig& rig) {
    KitPrefab blast = rig.blast;
    Ref<GameObject> shooter(rig.player);
    return [blast, shooter](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = e.createObject("Rocket");
        o->transform().setPosition(p);
        o->transform().setRotation(q);
        BlastArt::stick(*o);
        auto* smoke = o->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
        smoke->settings.rate = 60.0f;
        smoke->settings.lifetime = 1.6f;
        smoke->settings.speed = 0.3f;
        smoke->settings.spread = 180.0f;
        auto* r = o->addComponent<rocket>();
        r->explosion = blast;
        r->ignoreRoot = shooter;
        return o;
    };
}

} // namespace

std::string RangeArsenal::card(int clip, float secondsPerShot, float damage, int pellets) {
    char line[96];
    const int rate = secondsPerShot > 0.0f ? int(std::lround(60.0f / secondsPerShot)) : 0;
    const std::string clipText = clip > 0 ? "clip " + std::to_string(clip) : "blade";
    if (pellets > 1)
        std::snprintf(line, sizeof line, "%s  %d/min  dmg %dx%d", clipText.c_str(), rate, pellets, int(damage));
    else
        std::snprintf(line, sizeof line, "%s  %d/min  dmg %d", clipText.c_str(), rate, int(damage));
    return line;
}

std::vector<RangeArsenal::Weapon> RangeArsenal::build(const Rig& rig, std::vector<std::string>& cards) {
    Scene& s = *rig.scene;
    Maker mk{rig, s};
    std::vector<Weapon> out;
    GameObject* model = nullptr;

    {  // Two revolvers in turn.
        GameObject* g = mk.object("DualRevolvers", KitGun::DualRevolvers, model);
        auto* f = g->addComponent<DualRevolvers>();
        f->currentammo = 12;
        f->ammo = 72;
        f->damage = 35.0f;
        f->range = 60.0f;
        f->spreadNormal = 0.05f;
        f->spreadAim = 0.03f;
        f->fireAudioSource1 = flatSource(g);
        f->fireAudioSource2 = flatSource(g);
        f->reload1Sound = rig.sound("reload_revolver");
        f->reload2Sound = rig.sound("reload_revolver");
        f->shellejectdelay = 0.6f;
        mk.dress(*f, g, "shot_revolver", "reload_revolver");
        f->normalposition = {0.15f, -0.17f, 0.5f};
        f->aimposition = {0.15f, -0.15f, 0.55f};
        f->weaponaimFOV = 28.0f;  // both guns stay in the frame
        g->transform().setLocalPosition(f->normalposition);
        GameObject* m1 = find(find(model, "Gun1"), "Muzzle");
        GameObject* m2 = find(find(model, "Gun2"), "Muzzle2");
        f->muzzleLeft = flashAt(s, m1);
        f->particlesmuzzleLeft = smokeAt(s, m1, 3);
        f->muzzleRight = flashAt(s, m2);
        f->particlesmuzzleRight = smokeAt(s, m2, 3);
        out.push_back({"Two revolvers", g});
        cards.push_back(card(f->currentammo, len(g, "fire1"), f->damage));
    }
    {  // Two pocket pistols.
        GameObject* g = mk.object("Akimbo", KitGun::Akimbo, model);
        auto* f = g->addComponent<akimboshooter>();
        f->currentammo = 16;
        f->ammo = 96;
        f->damage = 22.0f;
        f->range = 50.0f;
        f->spreadNormal = 0.06f;
        f->spreadAim = 0.035f;
        f->fireAudioSource1 = flatSource(g);
        f->fireAudioSource2 = flatSource(g);
        f->shellejectdelay = 0.05f;
        mk.dress(*f, g, "shot_revolver", "reload_clip");
        f->normalposition = {0.13f, -0.13f, 0.36f};
        f->aimposition = {0.13f, -0.12f, 0.42f};
        f->weaponaimFOV = 28.0f;
        g->transform().setLocalPosition(f->normalposition);
        GameObject* g1 = find(model, "Gun1");
        GameObject* g2 = find(model, "Gun2");
        GameObject* m1 = find(g1, "Muzzle");
        GameObject* m2 = find(g2, "Muzzle2");
        f->muzzleLeft = flashAt(s, m1);
        f->muzzlesmokeleft = smokeAt(s, m1, 1);
        f->muzzleRight = flashAt(s, m2);
        f->muzzlesmokeright = smokeAt(s, m2, 1);
        for (int i = 0; i < 2; ++i) {
            GameObject* at = s.createObject(i == 0 ? "ShellPos1" : "ShellPos2", i == 0 ? g1 : g2);
            at->transform().setLocalPosition({0.02f, 0.07f, 0.0f});
            at->transform().setLocalEulerAngles({0, 90, 0});
            (i == 0 ? f->shellPos1 : f->shellPos2) = at;
        }
        out.push_back({"Pocket pistols", g});
        cards.push_back(card(f->currentammo, len(g, "fire1"), f->damage));
    }
    {  // The lever rifle.
        GameObject* g = mk.object("LeverRifle", KitGun::LeverRifle, model);
        auto* f = g->addComponent<longRifle>();
        f->currentammo = 8;
        f->ammo = 48;
        f->damage = 55.0f;
        f->range = 120.0f;
        f->spreadNormal = 0.04f;
        f->spreadAim = 0.006f;
        f->shellejectdelay = 0.15f;
        f->pumpSound = rig.sound("lever_action");
        f->reloadonceSound = rig.sound("reload_shell");
        f->reloadlastSound = rig.sound("weapon_ready");
        f->reloadlast2Sound = rig.sound("lever_action");
        mk.dress(*f, g, "shot_rifle", "reload_shell");
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->particlesmuzzle = smokeAt(s, m, 3);
        out.push_back({"Lever rifle", g});
        cards.push_back(card(f->currentammo, len(g, "fire") + len(g, "pump"), f->damage));
    }
    {  // The dynamite launcher.
        GameObject* g = mk.object("DynamiteLauncher", KitGun::DynamiteLauncher, model);
        auto* f = g->addComponent<panzershreck>();
        f->currentammo = 1;
        f->ammo = 6;
        f->projectile = rocketPrefab(rig);
        mk.dress(*f, g, "shot_heavy", "reload_clip");
        f->normalposition = {0.17f, -0.22f, 0.32f};
        f->aimposition = {0.06f, -0.2f, 0.26f};
        g->transform().setLocalPosition(f->normalposition);
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->muzzlesmoke = smokeAt(s, m, 1);
        // The rocket leaves along the line of sight, from just past the tube's mouth.
        GameObject* mouth = s.createObject("ProjectilePos", rig.rayfirer);
        mouth->transform().setLocalPosition({0.12f, -0.08f, 0.9f});
        f->projectilePos = mouth;
        out.push_back({"Dynamite gun", g});
        cards.push_back(card(f->currentammo, len(g, "fire") + len(g, "reload"), 150.0f));
    }
    {  // Two sawn-offs, four barrels.
        GameObject* g = mk.object("Sawnoffs", KitGun::Sawnoffs, model);
        auto* f = g->addComponent<Sawnoffs>();
        f->currentammo = 4;
        f->ammo = 32;
        f->projectilecount = 7;
        f->damage = 16.0f;
        f->range = 30.0f;
        f->spreadNormal = 0.09f;
        f->spreadAim = 0.07f;
        f->fireAudioSource1 = flatSource(g);
        f->fireAudioSource2 = flatSource(g);
        f->reload1Sound = rig.sound("reload_shell");
        f->reload2Sound = rig.sound("reload_shell");
        f->shellejectdelay = 0.45f;
        mk.dress(*f, g, "shot_shotgun", "reload_shell");
        f->normalposition = {0.18f, -0.17f, 0.48f};
        f->aimposition = {0.18f, -0.15f, 0.55f};
        f->weaponaimFOV = 28.0f;
        g->transform().setLocalPosition(f->normalposition);
        // Gun 1 in the right hand fires right 1 and right 2, gun 2 left 1 and left 2.
        GameObject* b1 = find(find(model, "Gun1"), "Barrels");
        GameObject* b2 = find(find(model, "Gun2"), "Barrels");
        GameObject* r1 = find(b1, "Muzzle2");
        GameObject* r2 = find(b1, "Muzzle");
        GameObject* l1 = find(b2, "Muzzle3");
        GameObject* l2 = find(b2, "Muzzle4");
        f->muzzleRight1 = flashAt(s, r1);
        f->muzzlesmokeright1 = smokeAt(s, r1, 3);
        f->muzzleRight2 = flashAt(s, r2);
        f->muzzlesmokeright2 = smokeAt(s, r2, 3);
        f->muzzleLeft1 = flashAt(s, l1);
        f->muzzlesmokeleft1 = smokeAt(s, l1, 3);
        f->muzzleLeft2 = flashAt(s, l2);
        f->muzzlesmokeleft2 = smokeAt(s, l2, 3);
        out.push_back({"Two sawn-offs", g});
        cards.push_back(card(f->currentammo, len(g, "fire1"), f->damage, f->projectilecount));
    }
    {  // The crank gun on its bipod.
        GameObject* g = mk.object("CrankGun", KitGun::CrankGun, model);
        auto* f = g->addComponent<MG42Shooter>();
        f->currentammo = 40;
        f->ammo = 200;
        f->damage = 24.0f;
        f->range = 100.0f;
        f->inaccuracy = 0.035f;
        f->shellejectdelay = 0.02f;
        mk.dress(*f, g, "shot_rifle", "reload_clip");
        f->normalposition = {0.12f, -0.2f, 0.62f};
        f->aimposition = {0.03f, -0.25f, 0.62f};
        g->transform().setLocalPosition(f->normalposition);
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->muzzlesmoke = smokeAt(s, m, 1);
        Ref<GameObject>* belt[] = {&f->bullet1, &f->bullet2, &f->bullet3, &f->bullet4, &f->bullet5};
        for (int i = 0; i < 5; ++i) *belt[i] = find(model, "Bullet" + std::to_string(i + 1));
        out.push_back({"Crank gun", g});
        cards.push_back(card(f->currentammo, len(g, "fire"), f->damage));
    }
    {  // The bolt rifle loaded from a clip.
        GameObject* g = mk.object("ClipRifle", KitGun::ClipBoltRifle, model);
        auto* f = g->addComponent<Kar98>();
        f->currentammo = 5;
        f->ammo = 40;
        f->damage = 75.0f;
        f->range = 150.0f;
        f->spreadNormal = 0.03f;
        f->spreadAim = 0.002f;
        f->aimFOV = 35.0f;
        f->shellejectdelay = 0.25f;
        f->boltactionSound = rig.sound("bolt_action");
        f->toReloadSound = rig.sound("bolt_action");
        f->reloadOnceSound = rig.sound("reload_shell");
        f->reloadLastSound = rig.sound("bolt_action");
        f->clipShell = find(model, "Clip");
        mk.dress(*f, g, "shot_rifle", "reload_clip");
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->muzzlesmoke = smokeAt(s, m, 1);
        out.push_back({"Clip rifle", g});
        cards.push_back(card(f->currentammo, len(g, "fire") + len(g, "bolt"), f->damage));
    }
    {  // The bolt rifle loaded round by round.
        GameObject* g = mk.object("BoltRifle", KitGun::BoltRifle, model);
        auto* f = g->addComponent<springfield>();
        f->currentammo = 5;
        f->ammo = 40;
        f->damage = 70.0f;
        f->range = 150.0f;
        f->spreadNormal = 0.03f;
        f->spreadAim = 0.003f;
        f->aimFOV = 35.0f;
        f->shellejectdelay = 0.2f;
        f->boltactionSound = rig.sound("bolt_action");
        f->toReloadSound = rig.sound("bolt_action");
        f->reloadOnceSound = rig.sound("reload_shell");
        f->reloadLastSound = rig.sound("bolt_action");
        mk.dress(*f, g, "shot_rifle", "reload_shell");
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->muzzlesmoke = smokeAt(s, m, 1);
        out.push_back({"Bolt rifle", g});
        cards.push_back(card(f->currentammo, len(g, "fire") + len(g, "bolt"), f->damage));
    }
    {  // The pump gun.
        GameObject* g = mk.object("PumpGun", KitGun::PumpGun, model);
        auto* f = g->addComponent<trenchgun>();
        f->currentammo = 5;
        f->ammo = 30;
        f->projectilecount = 8;
        f->damage = 15.0f;
        f->range = 40.0f;
        f->spreadNormal = 0.07f;
        f->spreadAim = 0.05f;
        f->shellejectdelay = 0.15f;
        f->pumpSound = rig.sound("pump_action");
        f->reloadonceSound = rig.sound("reload_shell");
        f->reloadlast2Sound = rig.sound("pump_action");
        f->handshell = find(model, "HandShell");
        mk.dress(*f, g, "shot_shotgun", "reload_shell");
        GameObject* m = find(model, "Muzzle");
        f->muzzle = flashAt(s, m);
        f->muzzlesmoke = smokeAt(s, m, 1);
        out.push_back({"Pump gun", g});
        cards.push_back(card(f->currentammo, len(g, "fire") + len(g, "pump"), f->damage, f->projectilecount));
    }
    for (bool isShovel : {false, true}) {  // The blades.
        GameObject* g = mk.object(isShovel ? "Shovel" : "Hatchet", isShovel ? KitGun::Shovel : KitGun::Hatchet, model);
        MeleeWeapon* w = isShovel ? static_cast<MeleeWeapon*>(g->addComponent<shovel>()) : g->addComponent<Hatchet>();
        w->rayfirer = rig.rayfirer;
        w->player = rig.player;
        w->grenadethrower = rig.grenadethrower;
        w->meleeweapon = rig.meleeweapon;
        w->weaponcamera = rig.weaponCamera;
        w->maincamera = rig.camera;
        w->myAudioSource = flatSource(g);
        w->fireAudioSource = flatSource(g);
        w->readySound = rig.sound("weapon_ready");
        w->fireSounds = rig.sounds("swing");
        w->fireAnims = {"swing1", "swing2"};
        w->damage = isShovel ? 45.0f : 60.0f;
        w->range = isShovel ? 2.4f : 2.0f;
        w->normalposition = isShovel ? Vec3(0.24f, -0.36f, 0.42f) : Vec3(0.22f, -0.28f, 0.4f);
        w->retractPos = {0.2f, -0.6f, 0.3f};
        w->runposition = {0.16f, -0.26f, 0.32f};
        g->transform().setLocalPosition(w->normalposition);
        g->setActive(false);
        out.push_back({isShovel ? "Shovel" : "Hatchet", g});
        cards.push_back(card(0, 0.5f * (len(g, "swing1") + len(g, "swing2")), w->damage));
    }
    return out;
}
