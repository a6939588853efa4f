/*
 * Gives the objects of a built mission their looks: figures, props, cameras, lights and gun
 * models. GameplayScene installs the effect dressing while it builds the missions, then calls for
 * the sky and the player, and dresses each level last, once its map stands under the level object.
 * Dressing a level walks its components by type and hangs a figure or prop on the object that
 * carries each one. Dressing the player builds the world camera, the weapon camera and a gun model
 * for each weapon slot whose gun is known, and hands PlayerView references to them.
 */
#include "game/scenes/GameplayArt.h"

#include "game/effects/BloodScreen.h"
#include "game/frontend/DesktopSettings.h"
#include "game/missions/BossInTrouble.h"
#include "game/missions/AmmoBox.h"
#include "game/missions/CashregisterPickup.h"
#include "game/missions/HitBody.h"
#include "game/missions/MissionBuilder.h"
#include "game/player/FrameworkBloodLink.h"
#include "game/scenes/BlastArt.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/FigureMotion.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/MapArt.h"
#include "game/scenes/PlayerView.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/FpsAim.h"
#include "platform/shooter/FpsPlayer.h"
#include "platform/shooter/FpsWeapon.h"
#include "platform/shooter/GunCatalog.h"
#include "platform/shooter/ShooterRules.h"
#include "platform/shooter/WeaponSet.h"

using namespace rm;
using A = WesternArt;

namespace {

// Characters' colliders stand on their feet; civilians, captors and hostages
// are centred on the body, 0.9 m up.
constexpr float kBodyCentre = 0.9f;

// Built on the first call and kept in a static, so the armed figures and the captors' guns share
// one mesh.
MeshPtr handGun() {
    // Held in the right hand: the barrel runs down the hand's -Y, so it points
    // at the ground with the arm hanging and at the target with it raised.
    static MeshPtr mesh = [] {
        MeshBuilder b;
        // The barrel is 0.2 long and centred at y -0.14, so it ends at -0.24; armed() sets its
        // muzzle at -0.25, just past that end. Change the two together.
        b.box(trs(Vec3(0, -0.14f, 0.02f), Vec3(0.0f), Vec3(0.03f, 0.2f, 0.035f)), hexColor(0x2a2a30));
        b.cylinder(trs(Vec3(0, -0.05f, 0.02f), Vec3(0.0f), Vec3(0.05f, 0.05f, 0.05f)), hexColor(0x4a4a52), 6);
        b.box(trs(Vec3(0, 0.0f, -0.02f), Vec3(20, 0, 0), Vec3(0.03f, 0.04f, 0.08f)), hexColor(0x6a4424));
        return b.build();
    }();
    return mesh;
}

// Finds the right hand by its path in the figure's hierarchy, so renaming a joint there leaves the
// figure unarmed: the method then returns early and `motion` gets neither flash nor light.
void armed(Scene& s, GameObject* figure, FigureMotion* motion) {
    GameObject* hand = figure->findChild("Hips/Torso/UpperArm.R/LowerArm.R/Hand.R");
    if (!hand) return;
    A::attach(*hand, "Gun", handGun(), A::metal(), false);
    GameObject* muzzle = s.createObject("Muzzle", hand);
    muzzle->transform().setLocalPosition(Vec3(0, -0.25f, 0.02f));
    // Turned 90 degrees about X, the muzzle's +Z runs down the hand's -Y, along the barrel. The
    // flash is modelled along +Z and so bursts out of the gun.
    muzzle->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    // The layer is named on purpose: a negative one would mean the weapon layer, which the
    // player's world camera leaves out, and the flash would not show in the street.
    motion->flash = GunModels::muzzleFlash(s, muzzle, A::kLayerDefault);
    GameObject* lightObj = s.createObject("FlashLight", muzzle);
    Light* l = lightObj->addComponent<Light>(LightType::Point);
    l->color = Vec3(1.0f, 0.75f, 0.4f);
    l->range = 5.0f;
    // Dark until its intensity is raised through the reference given to `motion`.
    l->intensity = 0.0f;
    motion->flashLight = Ref<Light>(l);
}

// `lift` is how far the host's origin stands above the ground. A host centred 0.9 m up gets its
// figure 0.9 m lower, so the feet meet the street; a host standing on its feet passes 0.
GameObject* figure(Scene& s, GameObject* host, Faction faction, int seed, float lift, bool withGun) {
    GameObject* f = FigureBuilder::character(s, host, faction, seed);
    f->transform().setLocalPosition(Vec3(0, -lift, 0));
    auto* motion = f->addComponent<FigureMotion>();
    if (withGun) armed(s, f, motion);
    return f;
}

// What the shooter leaves in the world: blood from people, chips from
// breakables, dust from the rest; the red stick with its sparking fuse; the
// blast with its flash of light.
void dressEffect(GameObject& o, std::string_view kind) {
    if (kind == "Dynamite") return BlastArt::stick(o);
    if (kind == "Explosion") return BlastArt::blast(o);
    // A kind with no name here falls through to dust, so a new effect shows something before it
    // has a look of its own.
    const ParticleKind k = kind == "ImpactBlood" ? ParticleKind::Blood
                         : kind == "ImpactSplinters" ? ParticleKind::Sparks
                                                     : ParticleKind::Dust;
    o.addComponent<ParticleSystem>(k)->emit();
}

// The case is 0.3 high around y -0.1, so it reaches down to y -0.25: the pickup's origin lies
// inside the register, not at its foot.
void cashRegister(GameObject* o) {
    static MeshPtr mesh = [] {
        MeshBuilder b;
        b.box(trs(Vec3(0, -0.1f, 0), Vec3(0.0f), Vec3(0.5f, 0.3f, 0.45f)), A::brass());
        b.box(trs(Vec3(0, 0.12f, -0.08f), Vec3(-25, 0, 0), Vec3(0.46f, 0.2f, 0.22f)), A::brass() * 0.85f);
        b.box(trs(Vec3(0, 0.28f, -0.14f), Vec3(0.0f), Vec3(0.3f, 0.12f, 0.04f)), A::parchment());
        return b.build();
    }();
    A::attach(*o, "Register", mesh, A::metal(), false);
}

// A cartridge crate: pale boards, dark lid and iron bands, "AMMO" stencilled
// on every side and a row of brass rounds on the lid, so it reads from
// across the street.
void ammoBox(GameObject* o) {
    static MeshPtr mesh = [] {
        MeshBuilder b;
        b.box(trs(Vec3(0, -0.03f, 0), Vec3(0.0f), Vec3(0.7f, 0.44f, 0.5f)), A::timberPale());
        b.box(trs(Vec3(0, 0.215f, 0), Vec3(0.0f), Vec3(0.72f, 0.07f, 0.52f)), A::timberDark());
        // The bands are 0.01 taller and deeper than the boards, so they stand slightly proud
        // instead of sharing a surface with them and flickering.
        for (float x : {-0.25f, 0.25f}) b.box(trs(Vec3(x, -0.03f, 0), Vec3(0.0f), Vec3(0.04f, 0.45f, 0.51f)), A::iron());
        for (int i = 0; i < 5; ++i)
            b.cylinder(trs(Vec3(-0.16f + 0.08f * float(i), 0.27f, 0.0f), Vec3(90, 0, 0), Vec3(0.025f, 0.14f, 0.025f)), A::brass(), 6);
        // Each word sits 0.005 outside its board (half of 0.5 is 0.25, so z 0.255) to stay clear
        // of the surface. Unturned letters belong on the -Z side; the other three are turned to
        // face outwards. The ends are narrower and take smaller letters.
        A::letters(b, "AMMO", trs(Vec3(0, -0.02f, 0.255f), Vec3(0, 180, 0)), 0.14f, A::mesaRed());
        A::letters(b, "AMMO", trs(Vec3(0, -0.02f, -0.255f), Vec3(0.0f)), 0.14f, A::mesaRed());
        A::letters(b, "AMMO", trs(Vec3(0.355f, -0.02f, 0), Vec3(0, -90, 0)), 0.12f, A::mesaRed());
        A::letters(b, "AMMO", trs(Vec3(-0.355f, -0.02f, 0), Vec3(0, 90, 0)), 0.12f, A::mesaRed());
        return b.build();
    }();
    A::attach(*o, "Crate", mesh, A::wood(), false);
}

} // namespace

void GameplayArt::sky(Scene& scene) {
    A::desertSky(scene.engine());
    A::sun(scene);
}

// Without a map only the characters and props are dressed. The "Map" child is looked up by name,
// so the map has to be built before this runs.
void GameplayArt::level(Scene& scene, GameObject* levelObject, const MapData* map, int campaign) {
    if (!levelObject) return;
    if (map) {
        GameObject* mapRoot = levelObject->findChild("Map");
        MapArt::dress(scene, mapRoot, *map);
        MapArt::surroundings(scene, mapRoot ? mapRoot : levelObject, *map);
    }
    // Campaign 1 swaps the sides: its enemies are lawmen and its friends outlaws. Any other value
    // is treated as the sheriff's campaign.
    const Faction enemy = campaign == 1 ? Faction::Lawman : Faction::Outlaw;
    const Faction friendly = campaign == 1 ? Faction::Outlaw : Faction::Lawman;
    // One counter runs on through the loops below, so no two figures of a level share a seed.
    // Reordering the loops changes who looks like whom.
    int seed = 1;
    for (CharacterDamage* c : levelObject->getComponentsInChildren<CharacterDamage>(true))
        figure(scene, &c->gameObject(), c->isFriendly ? friendly : enemy, seed++, 0.0f, true);
    for (HitBody* h : levelObject->getComponentsInChildren<HitBody>(true))
        if (h->isCivilian) figure(scene, &h->gameObject(), Faction::Civilian, seed++, kBodyCentre, false);
    // Captor and hostage are dressed without a gun in the hand, as the captor's weapon is an
    // object of its own. Each of the three references may be empty and is then passed over.
    for (BossInTrouble* b : levelObject->getComponentsInChildren<BossInTrouble>(true)) {
        if (GameObject* cop = b->Cop.get()) figure(scene, cop, enemy, seed++, kBodyCentre, false);
        if (GameObject* boss = b->Boss.get()) figure(scene, boss, Faction::Hostage, seed++, kBodyCentre, false);
        // The mesh has its barrel along -Y; the turn of -90 degrees about X brings it onto the gun
        // object's +Z.
        if (GameObject* gun = b->gun.get()) A::attach(*gun, "Gun", handGun(), A::metal(), false)
                                                ->transform().setLocalEulerAngles(Vec3(-90, 0, 0));
    }
    for (CashregisterPickup* r : levelObject->getComponentsInChildren<CashregisterPickup>(true)) cashRegister(&r->gameObject());
    for (AmmoBox* box : levelObject->getComponentsInChildren<AmmoBox>(true)) ammoBox(&box->gameObject());
}

// Needs a mission with a player and a view object, else it does nothing. The cameras, blood and
// light all hang on the view, so they follow the player's eye.
void GameplayArt::player(Scene& scene, const MissionScene& mission, const GunCatalog& guns) {
    FpsPlayer* fp = mission.player;
    GameObject* view = fp ? fp->viewObject() : nullptr;
    if (!view || !mission.playerObject) return;
    view->setTag("MainCamera");
    Camera* cam = view->addComponent<Camera>();
    cam->fieldOfView = DesktopSettings::current().fieldOfView;
    cam->nearClipPlane = 0.05f;
    cam->keepWidthUpright = true;  // an upright phone would see a narrow strip of the street
    // Clears the weapon layer's single bit, so the gun in hand is left to the weapon camera rather
    // than drawn a second time with the world.
    cam->cullingMask = ~(1u << A::kLayerWeapon);
    LayerDistances cull{};
    cull[A::kLayerProps] = 140.0f;
    cam->setLayerCullDistances(cull);
    auto* blood = view->addComponent<BloodScreen>();
    blood->fadespeed = 0.6f;
    // Under the level's HUD the street must stay readable: the blood rims the view, it never floods it.
    blood->maxfade = 0.3f;
    auto* bloodLink = view->addComponent<FrameworkBloodLink>();
    bloodLink->player = Ref<FpsPlayer>(fp);
    bloodLink->blood = Ref<BloodScreen>(blood);

    GameObject* weaponCamObj = A::weaponCamera(scene, view, "WeaponCamera");

    auto* pv = view->addComponent<PlayerView>();
    pv->camera = Ref<Camera>(cam);
    pv->weaponCamera = Ref<GameObject>(weaponCamObj);
    pv->player = Ref<FpsPlayer>(fp);
    WeaponSet* ws = mission.playerObject->getComponent<WeaponSet>();
    pv->weapons = Ref<WeaponSet>(ws);
    pv->aim = Ref<FpsAim>(mission.playerObject->getComponent<FpsAim>());
    // With no weapon set, PlayerView keeps its cameras, player and aim but gets no models,
    // flashes, muzzle light or smoke.
    if (!ws) return;
    pv->scopeOverlay = ws->zoomOverlay;
    // Both lists are indexed by weapon slot. A slot with no weapon or an unknown gun keeps an
    // empty reference, so if slot 1 is skipped, slot 2's model still lands at index 2.
    pv->flashes.resize(ws->weapons.size());
    pv->models.resize(ws->weapons.size());
    for (size_t slot = 0; slot < ws->weapons.size(); ++slot) {
        FpsWeapon* w = ws->weapons[slot].get();
        if (!w) continue;
        const auto kind = GunModels::forRoster(w->gun().roster);
        if (!kind) continue;
        // Sidearms are held 0.12 closer to the eye than long guns, and a little higher and further
        // in.
        const bool pistol = w->gun().category == GunCategory::Secondary;
        GameObject* model = GunModels::build(scene, &w->gameObject(), *kind);
        model->transform().setLocalPosition(pistol ? Vec3(0.17f, -0.17f, 0.36f) : Vec3(0.19f, -0.19f, 0.48f));
        model->transform().setLocalEulerAngles(Vec3(1, -2, 0));
        pv->models[slot] = Ref<GameObject>(model);
        if (GameObject* muzzle = model->findChild("Muzzle")) pv->flashes[slot] = Ref<GameObject>(GunModels::muzzleFlash(scene, muzzle));
    }
    // One light and one smoke source serve all the slots. They hang on the view rather than on a
    // gun, so switching weapons does not disturb them.
    GameObject* lightObj = scene.createObject("MuzzleLight", view);
    lightObj->transform().setLocalPosition(Vec3(0.2f, -0.1f, 0.9f));
    Light* l = lightObj->addComponent<Light>(LightType::Point);
    l->color = Vec3(1.0f, 0.75f, 0.4f);
    l->range = 8.0f;
    l->intensity = 0.0f;
    pv->flashLight = Ref<Light>(l);
    pv->smoke = Ref<ParticleSystem>(lightObj->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke));
}

// The rule belongs to the engine's ShooterRules, not to a scene object, so it is installed once
// per scene build rather than per level.
void GameplayArt::installEffectDressing(Engine& engine) { ShooterRules::of(engine).effectSpawned.install(dressEffect); }
