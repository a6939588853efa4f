/*
 * Turns a table of weapons into scene objects ready to use, each with a short text card of its
 * figures. For each table entry, build creates the object, loads its animation clips, builds the
 * model and adds the weapon component, in that order, then hands all of it to dressGun or
 * dressBlade through a Wiring. Those fill in numbers, sounds and positions, and a gun's own wire
 * function then connects the parts that only its type has. The card comes last, because it is
 * worked out from the clip lengths and the finished component.
 */
#include "game/scenes/RangeArsenal.h"

#include "game/scenes/BlastArt.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/KitGunModels.h"
#include "game/weapons/DBshotgun.h"
#include "game/weapons/DualRevolvers.h"
#include "game/weapons/Hatchet.h"
#include "game/weapons/Kar98.h"
#include "game/weapons/MG42Shooter.h"
#include "game/weapons/Sawnoffs.h"
#include "game/weapons/akimboshooter.h"
#include "game/weapons/longRifle.h"
#include "game/weapons/panzershreck.h"
#include "game/weapons/rocket.h"
#include "game/weapons/sharpsShooter.h"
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
#include <optional>

using namespace rm;

namespace {

// Adds a new source on each call, so sounds given to different sources can overlap. A spatial
// blend of 0 makes it plain 2D sound, the same wherever the listener stands.
AudioSource* flatSource(GameObject* o) {
    auto* s = o->addComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setSpatialBlend(0.0f);
    return s;
}

// Depth first, the first object of that name under `root`.
GameObject* find(GameObject* root, const std::string& name) {
    // Accepting null lets a failed lookup be passed on without a check at the call.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (GameObject* c : root->children())
        if (GameObject* f = find(c, name)) return f;
    return nullptr;
}

// Gives 0 for a null name, a missing animation component or an unknown clip, so dressGun can add
// up optional phases without testing each. The clips must already be on the object.
float len(GameObject* g, const char* clip) {
    auto* a = g->getComponent<LegacyAnimation>();
    return clip && a && a->hasClip(clip) ? a->length(clip) : 0.0f;
}

KitPrefab rocketPrefab(const RangeArsenal::Rig& rig) {
    // The blast and the player are copied into the lambda because it runs when a shot is fired,
    // long after the reference to the rig may have ended.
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
        // The shooter is held as a Ref and handed to every rocket made by this factory, so each
        // one knows whose object to ignore.
        r->ignoreRoot = shooter;
        return o;
    };
}

// What a weapon's own wiring works with: its object, model and component.
struct Wiring {
    // A reference, good only while build is dressing this weapon. A callback that outlives that
    // must copy what it needs, as rocketPrefab does.
    const RangeArsenal::Rig& rig;
    Scene& s;
    GameObject* g;
    GameObject* model;
    Component* c;

    // The cast is unchecked: T must be the type that the entry's make function added, or a base of
    // it. A wrong pairing in the table is undefined behaviour, not a null result.
    template <class T>
    T& as() const { return *static_cast<T*>(c); }
    // With `under` null the search covers the whole model. So in part("Muzzle2", part("Gun2")) a
    // missing Gun2 widens the search instead of ending it.
    GameObject* part(const std::string& name, GameObject* under = nullptr) const { return find(under ? under : model, name); }
    AudioSource* source() const { return flatSource(g); }
    AudioClipPtr sound(const char* name) const { return rig.sound(name); }
    // A flash at a muzzle, hidden until a shot shows it.
    GameObject* flash(GameObject* muzzle) const {
        // A model without this muzzle just goes without the effect; the null is stored in the
        // weapon's field.
        if (!muzzle) return nullptr;
        GameObject* f = GunModels::muzzleFlash(s, muzzle);
        f->setActive(false);
        return f;
    }
    // Smoke in the world from a muzzle: one puff (smoke puff) or a burst.
    GameObject* smoke(GameObject* muzzle, int burst) const {
        if (!muzzle) return nullptr;
        GameObject* o = s.createObject("Particles", muzzle);
        o->transform().setLocalPosition({0.0f, 0.0f, 0.05f});
        auto* ps = o->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
        ps->settings.burst = burst;
        return o;
    }
};

// One weapon of the rack. Unset numbers keep the component's own defaults.
struct Entry {
    // The table below uses designated initializers, which must follow the order of declaration.
    // Moving a field here means reordering the entries that set it.
    const char* object;
    const char* name;
    KitGun model;
    Component* (*make)(GameObject&);
    // Selects dressBlade over dressGun, so it must agree with `make`: true for a MeleeWeapon,
    // false for a Firearm.
    bool blade = false;
    int clip = 0, reserve = 0;
    std::optional<float> damage, range, spreadNormal, spreadAim, inaccuracy, force, aimFOV, weaponaimFOV, caseDelay;
    int pellets = 1;
    float fireAnimSpeed = 1.0f;
    // At the hip, low enough that the gun stays clear of the readout board on 4:3 to 19.5:9.
    Vec3 normal{0.065f, -0.155f, 0.43f};
    Vec3 aim{0.0f, -0.125f, 0.36f};  // the eye over the receiver, down the barrel (a rifle: on its sight line)
    const char* shot = nullptr;
    const char* reload = nullptr;
    // The card: a shot's clip and the cycling after it; a single shot is reloaded between shots.
    const char* fireClip = "fire";
    const char* cycleClip = nullptr;
    std::optional<float> cardDamage;  // when the harm is not the ray's (the rocket's blast)
    // A plain function pointer, so a lambda given here cannot capture; all it needs comes through
    // the Wiring.
    void (*wire)(const Wiring&) = nullptr;
};

// Gives addComponent one signature for every weapon type, so that the table can hold it as a
// function pointer.
template <class T>
Component* add(GameObject& g) {
    return g.addComponent<T>();
}

// Each hand gets a source of its own, so a shot from one gun need not cut off the other's. They
// come on top of the two sources that dressGun adds.
void pairSources(const Wiring& w) {
    auto& f = w.as<PairedFirearm>();
    f.fireAudioSource1 = w.source();
    f.fireAudioSource2 = w.source();
}

// The flash and smoke of a one-barrelled gun, the smoke where its style looks for it.
void oneMuzzle(const Wiring& w, int burst) {
    // The component's own variants decide which field receives the smoke; the other is left as it
    // was.
    auto& f = w.as<Firearm>();
    GameObject* m = w.part("Muzzle");
    f.muzzle = w.flash(m);
    (f.variants().flash == Firearm::FlashStyle::SmokePuff ? f.muzzlesmoke : f.particlesmuzzle) = w.smoke(m, burst);
}

// Shared by both bolt rifles, so their components must derive from BoltActionRifle. It also sets
// up the muzzle, so an entry that uses it must not call oneMuzzle again, or a second flash and
// smoke would be created.
void boltSounds(const Wiring& w) {
    auto& f = w.as<BoltActionRifle>();
    f.boltactionSound = w.sound("bolt_action");
    f.toReloadSound = w.sound("bolt_action");
    f.reloadOnceSound = w.sound("shell_insert");
    f.reloadLastSound = w.sound("bolt_action");
    oneMuzzle(w, 1);
}

// The order here is the order of the rack: names and build both walk this table, so their results
// match index for index, and the first entry is the weapon that starts active.
const Entry kArsenal[] = {
    {.object = "Sharps", .name = "Sharps rifle", .model = KitGun::Sharps, .make = add<sharpsShooter>,
     .clip = 1, .reserve = 30, .damage = 80.0f, .range = 150.0f, .spreadNormal = 0.03f, .spreadAim = 0.002f,
     .force = 800.0f, .aimFOV = 30.0f, .weaponaimFOV = 14.0f, .fireAnimSpeed = 1.1f, .aim = {0.0f, 0.0f, 0.47f},
     .shot = "shot_rifle", .reload = "shell_insert",
     .wire = [](const Wiring& w) {
         oneMuzzle(w, 3);
         w.as<sharpsShooter>().bullet = w.part("Cartridge");
     }},
    {.object = "DoubleBarrel", .name = "Double barrel", .model = KitGun::DoubleBarrel, .make = add<DBshotgun>,
     .clip = 2, .reserve = 24, .damage = 18.0f, .range = 40.0f, .spreadNormal = 0.07f, .spreadAim = 0.045f,
     .force = 150.0f, .caseDelay = 0.5f, .pellets = 8, .fireAnimSpeed = 1.1f,
     .normal = {0.07f, -0.16f, 0.44f}, .aim = {0.0f, -0.112f, 0.36f},
     .shot = "shot_shotgun", .reload = "break_open",
     .wire = [](const Wiring& w) {
         auto& f = w.as<DBshotgun>();
         f.reload2Sound = w.sound("break_open");
         f.closeSound = w.sound("barrel_close");
         // Each barrel has its own flash and smoke fields, so oneMuzzle, which fills a single
         // pair, does not fit here.
         GameObject* left = w.part("Muzzle");
         GameObject* right = w.part("Muzzle2");
         f.muzzleLeft = w.flash(left);
         f.particlesmuzzleLeft = w.smoke(left, 3);
         f.muzzleRight = w.flash(right);
         f.particlesmuzzleRight = w.smoke(right, 3);
     }},
    {.object = "DualRevolvers", .name = "Two revolvers", .model = KitGun::DualRevolvers, .make = add<DualRevolvers>,
     .clip = 12, .reserve = 72, .damage = 35.0f, .range = 60.0f, .spreadNormal = 0.05f, .spreadAim = 0.03f,
     .weaponaimFOV = 28.0f,  // both guns stay in the frame
     .caseDelay = 0.6f, .normal = {0.08f, -0.18f, 0.55f}, .aim = {0.1f, -0.15f, 0.6f},
     .shot = "shot_revolver", .reload = "reload_revolver", .fireClip = "fire1",
     .wire = [](const Wiring& w) {
         auto& f = w.as<DualRevolvers>();
         pairSources(w);
         f.reload1Sound = f.reload2Sound = w.sound("reload_revolver");
         GameObject* m1 = w.part("Muzzle", w.part("Gun1"));
         GameObject* m2 = w.part("Muzzle2", w.part("Gun2"));
         f.muzzleLeft = w.flash(m1);
         f.particlesmuzzleLeft = w.smoke(m1, 3);
         f.muzzleRight = w.flash(m2);
         f.particlesmuzzleRight = w.smoke(m2, 3);
     }},
    {.object = "Akimbo", .name = "Pocket pistols", .model = KitGun::Akimbo, .make = add<akimboshooter>,
     .clip = 16, .reserve = 96, .damage = 22.0f, .range = 50.0f, .spreadNormal = 0.06f, .spreadAim = 0.035f,
     .weaponaimFOV = 28.0f, .caseDelay = 0.05f, .normal = {0.07f, -0.16f, 0.48f}, .aim = {0.09f, -0.12f, 0.54f},
     .shot = "shot_revolver", .reload = "reload_clip", .fireClip = "fire1",
     .wire = [](const Wiring& w) {
         auto& f = w.as<akimboshooter>();
         pairSources(w);
         // The guns are kept because the shell positions below are parented to them. Each gun's
         // cases then leave from that gun as it moves, unlike the single ShellPos from dressGun,
         // which hangs on the weapon object.
         GameObject* guns[] = {w.part("Gun1"), w.part("Gun2")};
         GameObject* m1 = w.part("Muzzle", guns[0]);
         GameObject* m2 = w.part("Muzzle2", guns[1]);
         f.muzzleLeft = w.flash(m1);
         f.muzzlesmokeleft = w.smoke(m1, 1);
         f.muzzleRight = w.flash(m2);
         f.muzzlesmokeright = w.smoke(m2, 1);
         for (int i = 0; i < 2; ++i) {
             GameObject* at = w.s.createObject(i == 0 ? "ShellPos1" : "ShellPos2", guns[i]);
             at->transform().setLocalPosition({0.02f, 0.07f, 0.0f});
             at->transform().setLocalEulerAngles({0, 90, 0});
             (i == 0 ? f.shellPos1 : f.shellPos2) = at;
         }
     }},
    {.object = "LeverRifle", .name = "Lever rifle", .model = KitGun::LeverRifle, .make = add<longRifle>,
     .clip = 8, .reserve = 48, .damage = 55.0f, .range = 120.0f, .spreadNormal = 0.04f, .spreadAim = 0.006f,
     .caseDelay = 0.15f, .shot = "shot_rifle", .reload = "shell_insert", .cycleClip = "pump",
     .wire = [](const Wiring& w) {
         auto& f = w.as<longRifle>();
         f.pumpSound = w.sound("lever_action");
         f.reloadonceSound = w.sound("shell_insert");
         f.reloadlastSound = w.sound("weapon_ready");
         f.reloadlast2Sound = w.sound("lever_action");
         oneMuzzle(w, 3);
     }},
    {.object = "DynamiteLauncher", .name = "Dynamite gun", .model = KitGun::DynamiteLauncher, .make = add<panzershreck>,
     .clip = 1, .reserve = 6, .normal = {0.05f, -0.21f, 0.38f}, .aim = {0.06f, -0.2f, 0.26f},
     .shot = "shot_rocket", .reload = "reload_clip", .cardDamage = 150.0f,
     .wire = [](const Wiring& w) {
         auto& f = w.as<panzershreck>();
         // The weapon receives a factory, not an object: each call builds a fresh rocket at the
         // position and rotation it is given.
         f.projectile = rocketPrefab(w.rig);
         oneMuzzle(w, 1);
         // The rocket leaves along the line of sight, from just past the tube's mouth.
         GameObject* mouth = w.s.createObject("ProjectilePos", w.rig.rayfirer);
         // This offset is relative to the rayfirer, not the gun, so moving the gun between hip and
         // aim does not shift where the rocket starts.
         mouth->transform().setLocalPosition({0.12f, -0.08f, 0.9f});
         f.projectilePos = mouth;
     }},
    {.object = "Sawnoffs", .name = "Two sawn-offs", .model = KitGun::Sawnoffs, .make = add<Sawnoffs>,
     .clip = 4, .reserve = 32, .damage = 16.0f, .range = 30.0f, .spreadNormal = 0.09f, .spreadAim = 0.07f,
     .weaponaimFOV = 28.0f, .caseDelay = 0.45f, .pellets = 7, .normal = {0.09f, -0.2f, 0.65f}, .aim = {0.11f, -0.15f, 0.72f},
     .shot = "shot_shotgun", .reload = "break_open", .fireClip = "fire1",
     .wire = [](const Wiring& w) {
         auto& f = w.as<Sawnoffs>();
         pairSources(w);
         f.reload1Sound = f.reload2Sound = w.sound("break_open");
         // Gun 1 in the right hand fires right 1 and right 2, gun 2 left 1 and left 2.
         GameObject* b1 = w.part("Barrels", w.part("Gun1"));
         GameObject* b2 = w.part("Barrels", w.part("Gun2"));
         // Pairs the addresses of a barrel's two fields with its muzzle, so one loop can fill all
         // eight fields. The pointers are used only inside that loop.
         struct Barrel {
             Ref<GameObject>* flash;
             Ref<GameObject>* smoke;
             GameObject* muzzle;
         };
         for (const Barrel& b : {Barrel{&f.muzzleRight1, &f.muzzlesmokeright1, w.part("Muzzle2", b1)},
                                 Barrel{&f.muzzleRight2, &f.muzzlesmokeright2, w.part("Muzzle", b1)},
                                 Barrel{&f.muzzleLeft1, &f.muzzlesmokeleft1, w.part("Muzzle3", b2)},
                                 Barrel{&f.muzzleLeft2, &f.muzzlesmokeleft2, w.part("Muzzle4", b2)}}) {
             *b.flash = w.flash(b.muzzle);
             *b.smoke = w.smoke(b.muzzle, 3);
         }
     }},
    {.object = "CrankGun", .name = "Crank gun", .model = KitGun::CrankGun, .make = add<MG42Shooter>,
     .clip = 40, .reserve = 200, .damage = 24.0f, .range = 100.0f, .inaccuracy = 0.035f, .caseDelay = 0.02f,
     .normal = {0.08f, -0.28f, 0.75f}, .aim = {0.07f, -0.27f, 0.62f}, .shot = "shot_crank", .reload = "reload_clip",
     .wire = [](const Wiring& w) {
         auto& f = w.as<MG42Shooter>();
         oneMuzzle(w, 1);
         // Addresses of the five fields, so that the loop can assign them by index. Parts are
         // numbered from 1, so index 0 takes Bullet1 and index 4 takes Bullet5.
         Ref<GameObject>* belt[] = {&f.bullet1, &f.bullet2, &f.bullet3, &f.bullet4, &f.bullet5};
         for (int i = 0; i < 5; ++i) *belt[i] = w.part("Bullet" + std::to_string(i + 1));
     }},
    {.object = "ClipRifle", .name = "Clip rifle", .model = KitGun::ClipBoltRifle, .make = add<Kar98>,
     .clip = 5, .reserve = 40, .damage = 75.0f, .range = 150.0f, .spreadNormal = 0.03f, .spreadAim = 0.002f,
     .aimFOV = 35.0f, .caseDelay = 0.25f, .normal = {0.05f, -0.16f, 0.4f},  // the bolt's knob stays below the board
     .shot = "shot_rifle", .reload = "reload_clip", .cycleClip = "bolt",
     .wire = [](const Wiring& w) {
         boltSounds(w);
         // The clip is the one part this rifle has beyond the shared bolt wiring.
         w.as<Kar98>().clipShell = w.part("Clip");
     }},
    {.object = "BoltRifle", .name = "Bolt rifle", .model = KitGun::BoltRifle, .make = add<springfield>,
     .clip = 5, .reserve = 40, .damage = 70.0f, .range = 150.0f, .spreadNormal = 0.03f, .spreadAim = 0.003f,
     .aimFOV = 35.0f, .caseDelay = 0.2f, .normal = {0.05f, -0.16f, 0.4f},
     .shot = "shot_rifle", .reload = "shell_insert", .cycleClip = "bolt",
     .wire = boltSounds},
    {.object = "PumpGun", .name = "Pump gun", .model = KitGun::PumpGun, .make = add<trenchgun>,
     .clip = 5, .reserve = 30, .damage = 15.0f, .range = 40.0f, .spreadNormal = 0.07f, .spreadAim = 0.05f,
     .caseDelay = 0.15f, .pellets = 8, .normal = {0.06f, -0.17f, 0.46f},
     .shot = "shot_shotgun", .reload = "shell_insert", .cycleClip = "pump",
     .wire = [](const Wiring& w) {
         auto& f = w.as<trenchgun>();
         f.pumpSound = w.sound("pump_action");
         f.reloadonceSound = w.sound("shell_insert");
         f.reloadlast2Sound = w.sound("pump_action");
         // A part of the model itself, found by name, not a new object as the flash and smoke are.
         f.handshell = w.part("HandShell");
         oneMuzzle(w, 1);
     }},
    {.object = "Hatchet", .name = "Hatchet", .model = KitGun::Hatchet, .make = add<Hatchet>, .blade = true,
     .damage = 60.0f, .range = 2.0f, .normal = {0.1f, -0.28f, 0.5f}},
    {.object = "Shovel", .name = "Shovel", .model = KitGun::Shovel, .make = add<shovel>, .blade = true,
     .damage = 45.0f, .range = 2.4f, .normal = {0.12f, -0.36f, 0.5f}},
};

template <class T>
void set(T& field, const std::optional<T>& v) {
    // An empty optional leaves the field alone, which is how the component's default survives.
    if (v) field = *v;
}

// Every object called `name` under `o`.
void pieces(GameObject* o, std::string_view name, std::vector<Ref<GameObject>>& out) {
    // Unlike find, this goes on below a match and collects all of them, `o` included. It appends
    // to `out` without clearing it, and `o` must not be null.
    if (o->name() == name) out.emplace_back(o);
    for (GameObject* c : o->children()) pieces(c, name, out);
}

// A firearm as its entry has it; returns its card.
std::string dressGun(const Entry& e, const Wiring& w) {
    auto& f = w.as<Firearm>();
    // The entry's clip is loaded from the start, and the reserve is counted apart from it: 5 and
    // 40 for the clip rifle give 45 rounds in all.
    f.currentammo = e.clip;
    f.ammo = e.reserve;
    f.projectilecount = e.pellets;
    set(f.damage, e.damage);
    set(f.range, e.range);
    set(f.spreadNormal, e.spreadNormal);
    set(f.spreadAim, e.spreadAim);
    set(f.inaccuracy, e.inaccuracy);
    set(f.force, e.force);
    set(f.aimFOV, e.aimFOV);
    set(f.weaponaimFOV, e.weaponaimFOV);
    set(f.shellejectdelay, e.caseDelay);
    // The rig's shared setup runs after the entry's numbers and before the sounds and positions,
    // so anything set below takes precedence over it.
    w.rig.common(f);
    f.myAudioSource = w.source();
    f.fireAudioSource = w.source();
    f.emptySound = w.sound("dry_fire");
    f.readySound = w.sound("weapon_ready");
    // Every firearm entry names a shot and a reload sound. Blades leave both null, and they do not
    // come through here.
    f.fireSound = w.sound(e.shot);
    f.reloadSound = w.sound(e.reload);
    f.shell = w.rig.shell;
    GameObject* at = w.s.createObject("ShellPos", w.g);
    at->transform().setLocalPosition({0.06f, 0.06f, 0.05f});
    // A yaw of 90 degrees turns this object's +Z towards the weapon's +X, its side.
    at->transform().setLocalEulerAngles({0, 90, 0});
    f.shellPos = at;
    f.normalposition = e.normal;
    f.aimposition = e.aim;
    // A rifle aims with the eye on its line of sight, over the middle.
    if (const float line = KitGunModels::sightLine(e.model); line > 0.0f) {
        // Lowering the gun by the height of its sight line brings that line level with the eye.
        // The entry's aim x and y are dropped and only its z counts: the default 0.36 becomes
        // 0.42. Guns without a positive sight line keep the entry's aim as written.
        f.aimposition = Vec3(0.0f, -line, e.aim.z + 0.06f);
        f.aimsDownSights = true;
        pieces(w.model, "Stock", f.underTheCheek);
    }
    f.retractPos = {0.1f, -0.45f, 0.3f};
    f.runposition = {0.06f, -0.16f, 0.32f};
    f.fireAnimSpeed = e.fireAnimSpeed;
    // Runs after the common fields are set, so a weapon can replace any of them, and before the
    // card, so that the card shows the final values.
    if (e.wire) e.wire(w);
    // Only the fire clip is scaled by speed: 0.55 s at 1.1 takes 0.5 s, and a cycling clip of 1.0
    // s makes it 1.5 s per shot. With a clip of one round, the reload is part of every shot and is
    // added too.
    const float perShot = len(w.g, e.fireClip) / f.fireAnimSpeed + len(w.g, e.cycleClip) +
                          (f.currentammo == 1 ? len(w.g, f.reloadAnim.c_str()) : 0.0f);
    return RangeArsenal::card(f.currentammo, perShot, e.cardDamage.value_or(f.damage), f.projectilecount);
}

std::string dressBlade(const Entry& e, const Wiring& w) {
    auto& b = w.as<MeleeWeapon>();
    const RangeArsenal::Rig& rig = w.rig;
    // The shared setup in rig.common is called only for firearms, so a blade takes the rig's
    // objects one by one here.
    b.rayfirer = rig.rayfirer;
    b.player = rig.player;
    b.grenadethrower = rig.grenadethrower;
    b.meleeweapon = rig.meleeweapon;
    b.weaponcamera = rig.weaponCamera;
    b.maincamera = rig.camera;
    b.myAudioSource = w.source();
    b.fireAudioSource = w.source();
    b.readySound = w.sound("weapon_ready");
    // If the sound is missing, the list keeps what it had instead of gaining an empty clip.
    if (AudioClipPtr swing = w.sound("melee_swing")) b.fireSounds = {swing};
    b.hitSound = w.sound("melee_hit");
    b.fireAnims = {"swing1", "swing2"};
    set(b.damage, e.damage);
    set(b.range, e.range);
    b.normalposition = e.normal;
    b.retractPos = {0.2f, -0.6f, 0.3f};
    b.runposition = {0.16f, -0.26f, 0.32f};
    // The time per strike is the mean of the two swings. A clip of 0 makes the card say "blade".
    return RangeArsenal::card(0, 0.5f * (len(w.g, "swing1") + len(w.g, "swing2")), b.damage);
}

} // namespace

// For example, a clip of 5 at 1.5 s per shot with damage 15 and 8 pellets gives 60 / 1.5 = 40, so
// "clip 5  40/min  dmg 8x15". Damage is cut to a whole number, not rounded, while the rate is
// rounded.
std::string RangeArsenal::card(int clip, float secondsPerShot, float damage, int pellets) {
    char line[96];
    // A time of 0, as when no clip was found, shows a rate of 0 and avoids dividing by zero.
    const int rate = secondsPerShot > 0.0f ? int(std::lround(60.0f / secondsPerShot)) : 0;
    const std::string clipText = clip > 0 ? "clip " + std::to_string(clip) : "blade";
    if (pellets > 1)
        std::snprintf(line, sizeof line, "%s  %d/min  dmg %dx%d", clipText.c_str(), rate, pellets, int(damage));
    else
        std::snprintf(line, sizeof line, "%s  %d/min  dmg %d", clipText.c_str(), rate, int(damage));
    return line;
}

// Needs no scene or rig, so the list can be read before anything is built.
std::vector<std::string> RangeArsenal::names() {
    std::vector<std::string> out;
    for (const Entry& e : kArsenal) out.emplace_back(e.name);
    return out;
}

// The rig's scene must not be null, since it is dereferenced at once. The objects belong to the
// scene; the returned list holds each weapon's name, object and card.
std::vector<RangeArsenal::Weapon> RangeArsenal::build(const Rig& rig) {
    Scene& s = *rig.scene;
    std::vector<Weapon> out;
    for (const Entry& e : kArsenal) {
        GameObject* g = s.createObject(e.object, rig.weaponRoot);
        auto* anim = g->addComponent<LegacyAnimation>();
        anim->playAutomatically = false;
        // The clips have to be loaded before the dressing below, which reads their lengths for the
        // card.
        for (AnimationClip& c : KitGunModels::clips(e.model)) anim->addClip(std::move(c));
        GameObject* model = KitGunModels::build(s, g, e.model);
        // Braced initializers are evaluated from left to right and fill the members in order, so
        // `make` adds the component here, after the model exists.
        const Wiring w{rig, s, g, model, e.make(*g)};
        std::string card = e.blade ? dressBlade(e, w) : dressGun(e, w);
        g->transform().setLocalPosition(e.normal);
        // The list is empty only on the first pass, so just the first weapon starts active. This
        // must stay ahead of the push_back, or none would.
        g->setActive(out.empty());
        out.push_back({e.name, g, std::move(card)});
    }
    return out;
}
