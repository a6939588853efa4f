/*
 * Builds the whole shooting range in code: desert and town, the fenced yard with its targets, the
 * player with cameras and weapons, then the screen board, the rack's panel and the pause dialog.
 * The helpers at the top return prefabs, functions that create an object at a given pose whenever
 * they are called. build runs from top to bottom, and later parts hold pointers to earlier ones:
 * the ray firer and the thrower come before the weapons, the weapons fill the selector and the
 * cards, and the rack and the upright layout read those.
 */
#include "game/scenes/RangeScene.h"

#include "game/effects/BloodScreen.h"
#include "game/effects/DistanceDrawByLayer.h"
#include "game/effects/Lightflicker.h"
#include "game/effects/bloodUvscroller.h"
#include "game/effects/bloodimpact.h"
#include "game/effects/destroyAfter.h"
#include "game/player/LadderVolume.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/scenes/BlastArt.h"
#include "game/scenes/DesertBuilder.h"
#include "game/scenes/GunRack.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/KitGunModels.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/RangeArsenal.h"
#include "game/scenes/RangePause.h"
#include "game/scenes/RangeReadout.h"
#include "game/scenes/RangeRespawn.h"
#include "game/scenes/RangeSounds.h"
#include "game/scenes/RangeTarget.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/WesternArt.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/dynamite.h"
#include "game/weapons/explosionForce.h"
#include "game/weapons/meleeStrike.h"
#include "game/weapons/thrower.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterController.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ShapeLayout.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/Footsteps.h"
#include "platform/weaponkit/KitCameraRotator.h"
#include "platform/weaponkit/KitRayFirer.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <algorithm>

using namespace rm;
using A = WesternArt;

namespace {

// The player's main camera and the corpse's camera both leave this layer out of their culling
// mask, so neither draws what is put on it.
constexpr int kWeapon = A::kLayerWeapon;
// Physics layers of the yard: the body, and the spent cases that must not push it.
constexpr int kBodyLayer = 9;
constexpr int kCaseLayer = 15;

// A spatial blend of 0 plays a clip without regard to distance or direction. build uses it for
// sounds made at the player: the throw, the hatchet's swing and the hurt cries.
AudioSource* flatSource(GameObject* o) {
    auto* s = o->addComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setSpatialBlend(0.0f);
    return s;
}

// A clip that moves the model by `offset` / `euler` at its middle and back.
AnimationClip swing(const char* name, float length, Vec3 offset, Vec3 euler, float peak = 0.3f) {
    AnimationClip c(name, length);
    c.key("", TransformKey{0.0f});
    // peak is a fraction of the length: a clip of 1.3 s with a peak of 0.5 has its far point at
    // 0.65 s. The outer keys set nothing but a time, so the clip ends in the pose it began with.
    TransformKey mid{length * peak};
    mid.position = offset;
    mid.euler = euler;
    c.key("", mid);
    c.key("", TransformKey{length});
    return c;
}

// Built on the first call and then shared by the head and the weapon root. It declares parameters
// and no states, and grounded starts out true.
std::shared_ptr<const AnimatorController> bodyAnimator() {
    static auto ctrl = [] {
        auto c = std::make_shared<AnimatorController>("kitBody");
        c->addBool("jump").addBool("grounded", true).addFloat("speed");
        return c;
    }();
    return ctrl;
}

GameObject* placed(Engine& e, const char* name, const Vec3& p, const Quat& q) {
    GameObject* o = e.createObject(name);
    o->transform().setPosition(p);
    o->transform().setRotation(q);
    return o;
}

KitPrefab blastPrefab(const RangeSounds& sounds) {
    // The sounds are captured by value because the prefab is called long after build, and the
    // local set it was given, are gone.
    return [sounds](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = placed(e, "Explosion", p, q);
        BlastArt::blast(*o);
        auto* src = o->addComponent<AudioSource>();
        src->setPlayOnAwake(false);
        auto* x = o->addComponent<explosionForce>();
        x->explodeSound = sounds.get("explosion");
        return o;
    };
}

MeshPtr caseMesh() {
    static MeshPtr m = [] {
        MeshBuilder b;
        // Turned 90 degrees about x so that the case lies along z, as its collider in shellPrefab
        // does. The collider has the same length, 0.05, but is about twice as wide as the brass,
        // 0.025 against 0.012.
        b.cylinder(trs(Vec3(0.0f), Vec3(90, 0, 0), Vec3(0.012f, 0.05f, 0.012f)), A::brass(), 6);
        return b.build();
    }();
    return m;
}

KitPrefab shellPrefab() {
    return [](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = placed(e, "Case", p, q);
        A::attach(*o, "Brass", caseMesh(), A::metal(), false)->setCastShadows(false);
        o->addComponent<BoxCollider>()->setSize({0.025f, 0.025f, 0.05f});
        o->setLayer(kCaseLayer);  // cases fall through the body, so they never shove it
        o->addComponent<Rigidbody>();
        o->addComponent<destroyAfter>()->destroyTime = 4.0f;
        return o;
    };
}

MeshPtr decalMesh() {
    static MeshPtr m = [] {
        MeshBuilder b;
        b.box(trs(Vec3(0, 0, 0.01f), Vec3(0.0f), Vec3(0.16f, 0.2f, 0.01f)), hexColor(0x6a0a08));
        // The run overlaps the lower edge of the patch between y -0.1 and -0.05. Its centre is
        // 0.002 further out along z at the same thickness, so the two faces don't lie in one plane
        // and flicker.
        b.box(trs(Vec3(0.02f, -0.12f, 0.012f), Vec3(0.0f), Vec3(0.04f, 0.14f, 0.01f)), hexColor(0x5a0806));
        return b.build();
    }();
    return m;
}

// Where a shot meets straw and cloth: a spray of blood, a wet sound and a
// stain on the dummy that runs and goes.
KitPrefab bloodPrefab(const RangeSounds& sounds) {
    return [sounds](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = placed(e, "BloodHit", p, q);
        o->addComponent<ParticleSystem>(ParticleKind::Blood)->emit();
        auto* src = o->addComponent<AudioSource>();
        src->setPlayOnAwake(false);
        auto* hit = o->addComponent<bloodimpact>();
        hit->myaudio = src;
        auto takes = sounds.variants("blood_impact");
        // The list of takes may be empty, and reading its first entry would then be out of bounds;
        // the hit is left without a clip instead.
        hit->clip = takes.empty() ? nullptr : takes[0];
        hit->minpitch = 0.8f;
        hit->maxpitch = 1.1f;
        // The stain is an object of its own and not a child of the spray, so it can outlast it.
        // The caller gets just the spray back and knows nothing of the stain.
        GameObject* decal = placed(e, "BloodDecal", p, q);
        auto* r = decal->addComponent<MeshRenderer>(decalMesh(), Material::make(Rgba(1.0f)));
        r->setCastShadows(false);
        auto* scroll = decal->addComponent<bloodUvscroller>();
        scroll->Animtime = 0.4f;
        scroll->UVoffsetrate = Vec2(0.02f, 0.01f);
        return o;
    };
}

KitPrefab dustPrefab() {
    return [](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = placed(e, "Dust", p, q);
        o->addComponent<ParticleSystem>(ParticleKind::Dust)->emit(6);
        o->addComponent<destroyAfter>()->destroyTime = 2.0f;
        return o;
    };
}

KitPrefab stickPrefab(const RangeSounds& sounds) {
    return [sounds](Engine& e, const Vec3& p, const Quat& q) {
        GameObject* o = placed(e, "Dynamite", p, q);
        BlastArt::stick(*o);
        o->addComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.3f});
        o->addComponent<Rigidbody>()->setMass(0.5f);
        auto* d = o->addComponent<dynamite>();
        // The crates in build use this same component, there with a wait too long to run out in
        // play.
        d->waitTime = 2.5f;
        // The blast is a prefab inside a prefab: each stick carries the function that makes its
        // explosion, with its own copy of the sounds.
        d->explosion = blastPrefab(sounds);
        return o;
    };
}

KitPrefab corpsePrefab() {
    return [](Engine& e, const Vec3& p, const Quat& q) {
        // Tipped 70 degrees about z and lifted 0.3 from the given point, so the view lies on its
        // side just above the ground.
        GameObject* o = placed(e, "DeadPlayer", p + Vec3(0, 0.3f, 0), q * quatFromEuler(Vec3(-10, 0, 70)));
        // The same tag as the living player's camera, so that a lookup by tag can find this view.
        o->setTag("MainCamera");
        auto* cam = o->addComponent<Camera>();
        cam->fieldOfView = 65.0f;
        cam->nearClipPlane = 0.05f;
        cam->cullingMask = ~(1u << kWeapon);
        auto* blood = o->addComponent<BloodScreen>();
        blood->blendamount = 1.0f;
        blood->fadespeed = 0.2f;
        blood->minfade = 0.5f;
        // Its default delay of 3 seconds is how long the player looks out from the ground before
        // the range is loaded again.
        o->addComponent<RangeRespawn>();
        return o;
    };
}

} // namespace

// Taken from the arsenal so that the board, the rack's buttons and the selector's slots follow one
// order.
std::vector<std::string> RangeScene::gunNames() { return RangeArsenal::names(); }

void RangeScene::registerWith(Engine& engine) {
    // Hands build over as the scene's builder, so a reload after a death or from the menu makes
    // the yard from scratch.
    engine.scenes().registerScene(kIndex, kName, [](SceneBuild& b) { build(b); });
}

void RangeScene::build(SceneBuild& b) {
    Scene& s = b.scene();
    Engine& e = b.engine();
    // The flag tells the sound set whether the engine has an audio system, since it may run
    // without one.
    RangeSounds sounds{AudioSystem::of(e) != nullptr};
    A::desertSky(e);
    A::sun(s);
    DesertBuilder::build(s);
    TownBuilder::Result town = TownBuilder::build(s);
    if (town.root) town.root->transform().setPosition({-34.0f, 0.0f, 10.0f});

    // --- The yard ---
    GameObject* yard = s.createObject("Yard");
    GameObject* ground = s.createObject("Ground", yard);
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    // The box is 1 thick and centred at y -0.5, which puts its top at y 0, the height the player,
    // the dummies and the crates stand on.
    ground->addComponent<BoxCollider>()->setSize({300.0f, 1.0f, 300.0f});
    {
        // The fixed parts of the yard are gathered into one builder per material and attached as
        // three meshes at the end of the block, instead of one object for each post and board.
        MeshBuilder wood, paint, glass;
        // The fence round the yard, and the marks of the distances.
        for (float z = -4.0f; z <= 30.0f; z += 3.4f)
            for (float x : {-10.0f, 12.0f}) PropBuilder::hitchingPost(wood, trs(Vec3(x, 0, z), Vec3(0, 90, 0)), 3.4f);
        // The player starts at z 0, so a mark's z is its distance. The targets below keep to the
        // marks: bottles at 10, dummies at 15, plates at 20, crates at 25.
        for (int m : {10, 15, 20, 25}) {
            const Vec3 at(-8.5f, 0.0f, float(m));
            wood.box(trs(at + Vec3(0, 0.6f, 0), Vec3(0.0f), Vec3(0.1f, 1.2f, 0.1f)), A::timberDark());
            paint.box(trs(at + Vec3(0, 1.25f, 0), Vec3(0, 90, 0), Vec3(0.9f, 0.45f, 0.04f)), A::parchment());
            // The board is turned, so its 0.04 thickness runs along x and its face is 0.02 from
            // the centre. The letters sit at 0.03 to stand clear of it; at the centre they would
            // be buried in the wood.
            A::letters(paint, std::to_string(m) + " M", trs(at + Vec3(0.03f, 1.25f, 0), Vec3(0, -90, 0)), 0.24f, A::ink());
        }
        // The bottle rail at 10 m and the plate frame at 20 m.
        wood.box(trs(Vec3(-2.5f, 0.95f, 10.0f), Vec3(0.0f), Vec3(4.0f, 0.08f, 0.3f)), A::timber());
        for (float x : {-4.3f, -0.7f}) wood.box(trs(Vec3(x, 0.47f, 10.0f), Vec3(0.0f), Vec3(0.1f, 0.95f, 0.1f)), A::timberDark());
        wood.box(trs(Vec3(-1.5f, 2.3f, 20.0f), Vec3(0.0f), Vec3(4.6f, 0.12f, 0.12f)), A::timber());
        for (float x : {-3.8f, 0.8f}) wood.box(trs(Vec3(x, 1.15f, 20.0f), Vec3(0.0f), Vec3(0.12f, 2.3f, 0.12f)), A::timberDark());
        // The lookout platform and its ladder.
        wood.box(trs(Vec3(-6.0f, 4.0f, 6.6f), Vec3(0.0f), Vec3(3.0f, 0.2f, 3.0f)), A::timber());
        for (float x : {-7.4f, -4.6f})
            for (float z : {5.2f, 8.0f}) wood.box(trs(Vec3(x, 2.0f, z), Vec3(0.0f), Vec3(0.15f, 4.0f, 0.15f)), A::timberDark());
        for (float x : {-6.35f, -5.65f}) wood.box(trs(Vec3(x, 2.15f, 4.95f), Vec3(0.0f), Vec3(0.06f, 4.3f, 0.06f)), A::timberPale());
        // Twelve rungs, from 0.3 up to 4.15. The last is just over the platform's top at 4.1.
        for (float y = 0.3f; y < 4.2f; y += 0.35f)
            wood.box(trs(Vec3(-6.0f, y, 4.95f), Vec3(0.0f), Vec3(0.7f, 0.05f, 0.05f)), A::timberPale());
        // The rack at the gate.
        wood.box(trs(Vec3(3.0f, 0.9f, 1.2f), Vec3(0.0f), Vec3(1.6f, 0.1f, 0.4f)), A::timber());
        wood.box(trs(Vec3(3.0f, 0.3f, 1.2f), Vec3(0.0f), Vec3(1.6f, 0.1f, 0.4f)), A::timber());
        for (float x : {2.25f, 3.75f}) wood.box(trs(Vec3(x, 0.6f, 1.2f), Vec3(0.0f), Vec3(0.1f, 1.2f, 0.4f)), A::timberDark());
        for (float x : {-4.0f, 4.5f})
            for (float z : {7.0f, 17.0f}) PropBuilder::lanternPost(wood, paint, glass, trs(Vec3(x, 0, z)));
        A::attach(*yard, "Timber", wood.build(), A::wood(), true);
        A::attach(*yard, "Paint", paint.build(), A::paint(), true);
        A::attach(*yard, "Glass", glass.build(), A::glow(), true);
    }
    // The solid part of the lookout. It repeats the centre and size of the deck drawn above, so
    // the two must be moved together.
    GameObject* platform = s.createObject("Platform", yard);
    platform->transform().setPosition({-6.0f, 4.0f, 6.6f});
    platform->addComponent<BoxCollider>()->setSize({3.0f, 0.2f, 3.0f});
    GameObject* ladder = s.createObject("Ladder", yard);
    // The box reaches from z 3.95 to the rungs at 4.95, so a climber on the near side is inside
    // it, and from the ground to y 4.3, a little over the deck.
    ladder->transform().setPosition({-6.0f, 2.15f, 4.45f});
    auto* ladderBox = ladder->addComponent<BoxCollider>();
    ladderBox->setSize({1.2f, 4.3f, 1.0f});
    // A solid box would keep the player away from the ladder instead of letting him in.
    ladderBox->setTrigger(true);
    ladder->addComponent<LadderVolume>();
    // The same four spots as the lantern posts drawn above, which are mere mesh and give no light;
    // a post that is moved needs its light moved here too.
    for (float x : {-4.0f, 4.5f})
        for (float z : {7.0f, 17.0f}) {
            GameObject* l = s.createObject("Lantern", yard);
            l->transform().setPosition({x, 2.6f, z});
            auto* light = l->addComponent<Light>(LightType::Point);
            light->color = Vec3(1.0f, 0.7f, 0.35f);
            light->range = 7.0f;
            l->addComponent<Lightflicker>()->mylight = light;
        }

    // --- Targets ---
    GameObject* targets = s.createObject("Targets");
    // One mesh serves the five bottles. Its origin is at the foot, with the body up to 0.22 and
    // the neck from there to 0.32, which is the height of the collider.
    MeshPtr bottleMesh = [] {
        MeshBuilder m;
        m.cylinder(trs(Vec3(0, 0.11f, 0), Vec3(0.0f), Vec3(0.07f, 0.22f, 0.07f)), hexColor(0x2f6a3a), 8);
        m.cylinder(trs(Vec3(0, 0.27f, 0), Vec3(0.0f), Vec3(0.025f, 0.1f, 0.025f)), hexColor(0x2f6a3a), 6);
        return m.build();
    }();
    for (int i = 0; i < 5; ++i) {
        GameObject* o = s.createObject("Bottle" + std::to_string(i), targets);
        o->setTag("Bottle");
        // 0.99 is the top of the rail, centred at 0.95 and 0.08 thick. The bottles run from x -4.0
        // to -1.0, inside the rail's -4.5 to -0.5.
        o->transform().setPosition({-4.0f + 0.75f * float(i), 0.99f, 10.0f});
        o->addComponent<BoxCollider>()->setCenter({0, 0.16f, 0});
        o->getComponent<BoxCollider>()->setSize({0.12f, 0.32f, 0.12f});
        // Glass and shards sit on children of their own, so either can be switched without
        // touching the other or the bottle's collider.
        GameObject* glassObj = s.createObject("Glass", o);
        auto* r = glassObj->addComponent<MeshRenderer>(bottleMesh, A::glow());
        r->setCastShadows(false);
        GameObject* shards = s.createObject("Shards", o);
        shards->transform().setLocalPosition({0, 0.15f, 0});
        shards->addComponent<ParticleSystem>(ParticleKind::Sparks);
        o->addComponent<RangeTarget>()->kind = RangeTarget::Kind::Bottle;
    }
    MeshPtr dummyMesh = [] {
        MeshBuilder m;
        m.box(trs(Vec3(0, 0.6f, 0), Vec3(0.0f), Vec3(0.08f, 1.2f, 0.08f)), A::timberDark());
        m.capsule(trs(Vec3(0, 1.25f, 0), Vec3(0.0f), Vec3(0.55f, 1.0f, 0.4f)), hexColor(0xc9a95a));
        m.box(trs(Vec3(0, 1.35f, 0), Vec3(0.0f), Vec3(0.9f, 0.1f, 0.1f)), hexColor(0xb89848));
        m.sphere(trs(Vec3(0, 1.95f, 0), Vec3(0.0f), Vec3(0.3f)), hexColor(0xd2b468), 6, 8);
        m.box(trs(Vec3(0, 1.2f, 0.21f), Vec3(0.0f), Vec3(0.3f, 0.3f, 0.02f)), hexColor(0x8a2a20));  // the aim patch
        return m.build();
    }();
    for (int i = 0; i < 2; ++i) {
        GameObject* o = s.createObject("Dummy" + std::to_string(i), targets);
        o->setTag("Dummy");
        o->transform().setPosition({2.0f + 2.5f * float(i), 0.0f, 15.0f});
        // The aim patch is modelled on the +z side, and the player shoots from smaller z; without
        // the half turn the dummy would show its back.
        o->transform().setEulerAngles({0, 180, 0});
        auto* box = o->addComponent<BoxCollider>();
        box->setCenter({0, 1.35f, 0});
        // Covers y 0.6 to 2.1, the straw body and the head. The post below and the ends of the 0.9
        // wide arms lie outside it.
        box->setSize({0.6f, 1.5f, 0.45f});
        o->addComponent<MeshRenderer>(dummyMesh, A::cloth());
        o->addComponent<RangeTarget>()->kind = RangeTarget::Kind::Dummy;
    }
    MeshPtr plateMesh = [] {
        MeshBuilder m;
        m.cylinder(trs(Vec3(0.0f), Vec3(90, 0, 0), Vec3(0.36f, 0.03f, 0.36f)), hexColor(0xd8d4c8), 12);
        return m.build();
    }();
    for (int i = 0; i < 4; ++i) {
        GameObject* o = s.createObject("Plate" + std::to_string(i), targets);
        o->setTag("Plate");
        // The plates run from x -3.45 to 0.0, between the frame's posts at -3.8 and 0.8. Their
        // tops reach 1.98, below the beam's underside at 2.24.
        o->transform().setPosition({-3.45f + 1.15f * float(i), 1.8f, 20.0f});
        o->addComponent<BoxCollider>()->setSize({0.36f, 0.36f, 0.04f});
        o->addComponent<MeshRenderer>(plateMesh, A::metal());
        auto* rb = o->addComponent<Rigidbody>();
        // Being kinematic, the plate hangs in the air with no joint to hold it. The mass matters
        // once this is turned off.
        rb->setIsKinematic(true);
        rb->setMass(2.0f);
        o->addComponent<RangeTarget>()->kind = RangeTarget::Kind::Plate;
    }
    MeshPtr crateMesh = [] {
        MeshBuilder wood;
        PropBuilder::crate(wood, trs(Vec3(0, 0, 0)), 0.8f);
        A::letters(wood, "TNT", trs(Vec3(0, 0.4f, -0.41f), Vec3(0, 180, 0)), 0.22f, hexColor(0xb02a1e));
        return wood.build();
    }();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = s.createObject("Crate" + std::to_string(i), targets);
        o->setTag("Crate");
        o->transform().setPosition({-3.0f - 3.0f * float(i), 0.0f, 25.0f});
        auto* box = o->addComponent<BoxCollider>();
        // The crate's origin is at its foot, so the 0.8 box is lifted by half its height to rest
        // on the ground.
        box->setCenter({0, 0.4f, 0});
        box->setSize({0.8f, 0.8f, 0.8f});
        o->addComponent<MeshRenderer>(crateMesh, A::wood());
        auto* d = o->addComponent<dynamite>();
        d->waitTime = 1.0e9f;  // only a shot or a neighbour sets a crate off
        d->explosion = blastPrefab(sounds);
    }

    // --- The player ---
    const std::vector<std::string> names = gunNames();
    GameObject* p = s.createObject("playerController");
    p->setLayer(kBodyLayer);
    if (PhysicsWorld* w = Physics::world(e)) w->setLayerCollision(kBodyLayer, kCaseLayer, false);
    p->transform().setPosition({0.0f, 0.0f, 0.0f});
    auto* cc = p->addComponent<CharacterController>();
    cc->setHeight(2.0f);
    // Half the height of 2, so the foot of the controller is at the object's own origin and the
    // player stands at y 0. The camera at 1.75 is inside the body.
    cc->setCenter({0.0f, 1.0f, 0.0f});
    auto* selector = p->addComponent<KitWeaponSelector>();
    selector->grenades = 3;
    auto* rotate = p->addComponent<playerrotate>();
    rotate->normalSens = 2.0f;
    rotate->aimSens = 1.0f;
    rotate->ladderforward = Vec3(0, 0, 1);
    GameObject* cam = s.createObject("MainCamera", p);
    cam->setTag("MainCamera");
    cam->transform().setLocalPosition({0.0f, 1.75f, 0.0f});
    auto* camera = cam->addComponent<Camera>();
    camera->fieldOfView = 65.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 600.0f;
    camera->keepWidthUpright = true;  // an upright phone would see a narrow strip of the range
    camera->cullingMask = ~(1u << kWeapon);
    cam->addComponent<KitCameraRotator>();
    // The player's ears: without them every placed sound (a shot, a blast
    // down the range) is heard from the world's origin.
    cam->addComponent<AudioListener>();
    p->addComponent<Footsteps>()->volume = 1.0f;
    auto* blood = cam->addComponent<BloodScreen>();
    blood->fadespeed = 0.5f;
    auto* draw = cam->addComponent<DistanceDrawByLayer>();
    draw->roomPropsDis = 140.0f;
    draw->roomWallDis = 400.0f;
    // The same as the camera's far clip plane; a larger value here would show nothing more.
    draw->bigPlanesDis = 600.0f;
    GameObject* weaponCam = A::weaponCamera(s, cam, "WeaponCamera");
    auto* weaponCamera = weaponCam->getComponent<Camera>();
    // common gives each firearm this same 32 as its normal view, so the two have to be changed
    // together.
    weaponCamera->fieldOfView = 32.0f;
    // The weapon root hangs under the head and the head under the camera: the guns follow the
    // view, while an animation on the head moves the guns and leaves the camera still.
    GameObject* head = s.createObject("Head", cam);
    head->addComponent<Animator>(bodyAnimator());
    GameObject* weaponRoot = s.createObject("WeaponRoot", head);
    weaponRoot->addComponent<Animator>(bodyAnimator());
    GameObject* ray = s.createObject("RayFirer", cam);
    auto* firer = ray->addComponent<KitRayFirer>();
    // The ray starts at the camera, inside the player's own body, which would otherwise be the
    // first thing in its way.
    firer->ignoreRoot = p;
    // Keyed by the tag the dummies carry; hits elsewhere raise the dust of defaultImpact.
    firer->impactEffects["Dummy"] = bloodPrefab(sounds);
    firer->defaultImpact = dustPrefab();

    GameObject* throwerObj = s.createObject("Thrower", cam);
    throwerObj->transform().setLocalPosition({0.25f, -0.15f, 0.65f});
    {
        GameObject* inHand = s.createObject("StickInHand", throwerObj);
        inHand->setLayer(kWeapon);
        BlastArt::stick(*inHand);
        // A camera's mask looks at each object's own layer, so the parts of the model must be
        // moved as well as their parent. This reaches direct children and goes no deeper.
        for (GameObject* c : inHand->children()) c->setLayer(kWeapon);
        auto* anim = throwerObj->addComponent<LegacyAnimation>();
        anim->playAutomatically = false;
        anim->addDefaultClip(swing("throwAnim", 1.3f, Vec3(0.0f, 0.25f, -0.2f), Vec3(-60, 0, 0), 0.5f));
        auto* t = throwerObj->addComponent<thrower>();
        t->myAudioSource = flatSource(throwerObj);
        t->throwSound = sounds.get("throw");
        t->projectile = stickPrefab(sounds);
        // Falls just after the far point of the swing, 0.5 x 1.3 = 0.65 s. If the clip's length or
        // peak changes, this has to follow.
        t->ejectdelay = 0.7f;
    }
    // Set up in full first and then put to sleep; the guns hold it through the pointer that common
    // gives them.
    throwerObj->setActive(false);

    auto common = [&](Firearm& f) {
        f.rayfirer = ray;
        f.player = p;
        f.recoilCamera = cam;
        f.grenadethrower = throwerObj;
        f.weaponcamera = weaponCamera;
        f.maincamera = camera;
        f.weaponnormalFOV = 32.0f;
    };
    // The quick blow of a hatchet a gun hands over to on Melee.
    GameObject* strike = s.createObject("MeleeStrike", cam);
    {
        GameObject* blade = KitGunModels::build(s, strike, KitGun::Hatchet);
        blade->transform().setLocalPosition({0.22f, -0.25f, 0.4f});
        auto* anim = strike->addComponent<LegacyAnimation>();
        anim->playAutomatically = false;
        // The far point of the blow comes at 0.3 s, half of the clip.
        anim->addDefaultClip(swing("strike", 0.6f, Vec3(-0.2f, 0.05f, 0.15f), Vec3(40, 20, 0), 0.5f));
        auto* m = strike->addComponent<meleeStrike>();
        m->rayfirer = ray;
        m->myAudioSource = flatSource(strike);
        m->swingSound = sounds.get("melee_swing");
        m->damage = 60.0f;
        strike->setActive(false);
    }
    std::vector<std::string> cards;
    {
        RangeArsenal::Rig rig;
        rig.scene = &s;
        rig.weaponRoot = weaponRoot;
        rig.player = p;
        rig.rayfirer = ray;
        rig.recoilCamera = cam;
        rig.grenadethrower = throwerObj;
        rig.meleeweapon = strike;
        rig.weaponCamera = weaponCamera;
        rig.camera = camera;
        rig.sound = [sounds](const char* n) { return sounds.get(n); };
        rig.shell = shellPrefab();
        rig.blast = blastPrefab(sounds);
        // common is a local of build and is captured by reference here, so this function may run
        // only while build does. RangeArsenal::build may call it but must not leave it behind in a
        // weapon.
        rig.common = [&common, strike](Firearm& f) {
            common(f);
            f.meleeweapon = strike;
        };
        // Objects and cards are pushed in step, so one slot number indexes the selector's weapons,
        // the cards, the names and the rack's reserves alike. An entry left out of one list would
        // shift the slots after it.
        for (RangeArsenal::Weapon& w : RangeArsenal::build(rig)) {
            selector->weapons.push_back(w.object);
            // The loop owns the vector that build returned, so the text can be moved out instead
            // of copied.
            cards.push_back(std::move(w.card));
        }
    }

    // --- The board, the rack's panel, the pause ---
    GameObject* canvas = MenuKit::canvas(s, "RangeCanvas", 10);
    auto* cross = MenuKit::image(canvas, "Crosshair", {0, 0}, {28, 28}, Color(1, 1, 1, 0.9f), "crosshair");
    selector->crosshair = &cross->gameObject();
    MenuKit::image(canvas, "Board", {493, -290}, {284, 130}, MenuKit::kDarkTimber);
    auto* readout = canvas->addComponent<RangeReadout>();
    readout->selector = selector;
    readout->firer = firer;
    readout->gunNames = names;
    readout->gunText = MenuKit::label(canvas, "Gun", {493, -245}, {268, 34}, "", 24.0f, true);
    readout->ammoText = MenuKit::label(canvas, "Ammo", {493, -292}, {268, 56}, "", 44.0f, true);
    readout->dynamiteText = MenuKit::label(canvas, "Dynamite", {493, -336}, {268, 28}, "", 20.0f);
    for (auto* t : {readout->gunText.get(), readout->ammoText.get(), readout->dynamiteText.get()}) t->color = MenuKit::kParchment;
    readout->shotText = MenuKit::label(canvas, "Shot", {0, -320}, {640, 36}, "", 24.0f);
    readout->shotText->color = MenuKit::kParchment;
    auto* heart = MenuKit::image(canvas, "Heart", {-590, -300}, {44, 44}, Color(1, 1, 1, 1), "heart");
    {
        auto* pump = heart->gameObject().addComponent<LegacyAnimation>();
        // Swells to 1.2 times its size in 0.15 s and sinks back over the remaining 0.65 s. A loop
        // of 0.8 s gives 75 beats a minute.
        AnimationClip c("heartpump", 0.8f, ClipWrap::Loop);
        TransformKey big{0.15f};
        big.scale = Vec3(1.2f);
        c.key("", TransformKey{0.0f});
        c.key("", big);
        c.key("", TransformKey{0.8f});
        pump->addDefaultClip(std::move(c));
    }
    auto* health = MenuKit::label(canvas, "Health", {-500, -300}, {120, 50}, "100", 40.0f, true);
    MenuKit::label(canvas, "Help", {0, 330}, {1240, 30},
                   "WASD move  -  mouse look  -  left fire, right aim  -  R reload  -  G dynamite  -  Q switch  -  "
                   "Space jump onto the ladder  -  C crouch  -  Shift run  -  Esc pause",
                   18.0f)
        ->color = MenuKit::kParchment;

    // The rack's panel: a card per gun, two rows, its name over its clip, rate and damage.
    GameObject* rackPanel = MenuKit::element(canvas, "Rack", {0, 215}, {1270, 190});
    MenuKit::image(rackPanel, "Back", {0, 0}, {1270, 190}, MenuKit::kDarkTimber);
    auto* rack = yard->scene()->createObject("GunRack", yard)->addComponent<GunRack>();
    rack->transform().setPosition({1.5f, 1.0f, 0.5f});
    auto* rackZone = rack->gameObject().addComponent<BoxCollider>();
    // Centred on (1.5, 0.5), the zone spans x -1.5 to 4.5 and z -2 to 3. That takes in both the
    // rack and the spot where the player starts.
    rackZone->setSize({6.0f, 2.0f, 5.0f});
    rackZone->setTrigger(true);
    rack->selector = selector;
    rack->panel = rackPanel;
    rack->gunNames = names;
    // Each slot is topped up to the reserve its weapon came with; a blade's entry stays as it is.
    for (const Ref<GameObject>& w : selector->weapons) {
        const Firearm* f = w ? w->getComponent<Firearm>() : nullptr;
        // -1 stands for a slot without a firearm. It is pushed all the same, so that the reserves
        // keep the order of the slots.
        rack->fullReserve.push_back(f ? f->ammo : -1);
    }
    rack->prompt = MenuKit::label(rackPanel, "Prompt", {0, -78}, {1240, 26}, "", 18.0f);
    rack->prompt->color = MenuKit::kParchment;
    for (size_t i = 0; i < names.size(); ++i) {
        // The button's function keeps a Ref and asks it on each press, so a press after the rack
        // is gone does nothing. A raw pointer would dangle.
        Ref<GunRack> r(rack);
        const int slot = int(i);
        const int row = slot < 7 ? 0 : 1, col = slot < 7 ? slot : slot - 7;
        const int inRow = row == 0 ? 7 : int(names.size()) - 7;
        // Centres each row on the panel. Thirteen names give a first row of 7 starting at x -180 x
        // 6 / 2 = -540, and a second of 6 starting at -450, 74 lower.
        const Vec2 at(-180.0f * float(inRow - 1) * 0.5f + 180.0f * float(col), 62.0f - 74.0f * float(row));
        MenuKit::button(rackPanel, "Gun" + std::to_string(i), at + Vec2(0, 8), {172, 34}, names[i],
                        [r, slot] {
                            if (GunRack* g = r.get()) g->take(slot);
                        });
        // Names and cards come from two separate calls to the arsenal; if there were fewer cards,
        // the slot would get an empty line instead of a read past the end.
        auto* c = MenuKit::label(rackPanel, "Card" + std::to_string(i), at + Vec2(0, -22), {176, 22},
                                 i < cards.size() ? cards[i] : "", 14.0f);
        c->color = MenuKit::kParchment;
    }
    rackPanel->setActive(false);

    // Upright on a phone: the same parts, along the edges of a 720-wide layout.
    auto* layout = canvas->addComponent<ShapeLayout>();
    layout->canvas = canvas->getComponent<Canvas>();
    layout->tallReference = {720.0f, 1280.0f};
    {
        using Place = ShapeLayout::Place;
        // Anchors are fractions of the parent with y pointing up, so offsets from the two top
        // anchors are negative to come down into the screen, and those from the foot are positive.
        const Vec2 top(0.5f, 1.0f), topLeft(0.0f, 1.0f), foot(0.5f, 0.0f);
        // Finds the parts by the names they were created under, so a label or button renamed above
        // must be renamed here too.
        auto rect = [&](GameObject* under, const std::string& name) { return under->findChild(name); };
        layout->add(rect(canvas, "Help"), Place{top, {0, -40}, {700, 64}});
        // Covers 85 to 465 below the top edge, which leaves the help its strip from 8 to 72 above
        // it.
        layout->add(rect(canvas, "Rack"), Place{top, {0, -275}, {716, 380}});
        layout->add(rect(rackPanel, "Back"), Place{{0.5f, 0.5f}, {0, 0}, {716, 380}});
        layout->add(rect(rackPanel, "Prompt"), Place{{0.5f, 0.5f}, {0, -168}, {700, 26}});
        // Four cards a row, the last row centred.
        constexpr int kRow = 4;
        const int n = int(names.size());
        for (int slot = 0; slot < n; ++slot) {
            // Thirteen names fill three rows of four. Slot 12 is alone in row 3 with inRow =
            // min(4, 13 - 12) = 1, so it lands at x 0, y 130 - 240 = -110; a full row starts at x
            // -264.
            const int row = slot / kRow, col = slot % kRow, inRow = std::min(kRow, n - row * kRow);
            const Vec2 at(-176.0f * float(inRow - 1) * 0.5f + 176.0f * float(col), 130.0f - 80.0f * float(row));
            const std::string gun = "Gun" + std::to_string(slot);
            // The edge lies beside the button in the panel and is 8 larger each way, so 4 of it
            // shows on every side. The label is the button's own child and is placed from the
            // button's centre.
            layout->add(rect(rackPanel, gun + "Edge"), Place{{0.5f, 0.5f}, at + Vec2(0, 8), {174, 42}});
            layout->add(rect(rackPanel, gun), Place{{0.5f, 0.5f}, at + Vec2(0, 8), {166, 34}});
            layout->add(rect(rackPanel->findChild(gun), "Label"), Place{{0.5f, 0.5f}, {0, 0}, {166, 34}});
            layout->add(rect(rackPanel, "Card" + std::to_string(slot)), Place{{0.5f, 0.5f}, at + Vec2(0, -22), {172, 22}});
        }
        // The guns fill both bottom corners of a narrow screen and the blades
        // reach up its right side: the board and the health go under the
        // rack on the left, in the sky.
        const Vec2 board(160.0f, -545.0f);
        layout->add(rect(canvas, "Board"), Place{topLeft, board, {300, 130}});
        layout->add(rect(canvas, "Gun"), Place{topLeft, board + Vec2(0, 45), {280, 34}});
        layout->add(rect(canvas, "Ammo"), Place{topLeft, board + Vec2(0, -2), {280, 56}});
        layout->add(rect(canvas, "Dynamite"), Place{topLeft, board + Vec2(0, -46), {280, 28}});
        layout->add(rect(canvas, "Heart"), Place{topLeft, {50, -650}, {44, 44}});
        layout->add(rect(canvas, "Health"), Place{topLeft, {140, -650}, {120, 50}});
        layout->add(rect(canvas, "Shot"), Place{foot, {0, 185}, {700, 36}});
    }

    auto* pause = canvas->addComponent<RangePause>();
    GameObject* dialog = MenuKit::dialog(canvas, "Pause", {560, 330}, "Paused", "The targets will wait.");
    // The buttons go into the dialog's box if it has one, and otherwise onto the dialog itself.
    GameObject* box = dialog->findChild("Box") ? dialog->findChild("Box") : dialog;
    Ref<RangePause> pr(pause);
    // cancels lets Esc press this button. RangePause::update returns early while paused, so it
    // does not close the dialog by itself.
    MenuKit::button(box, "Resume", {0, -20}, {320, 64}, "Back to the range", [pr] {
        if (RangePause* q = pr.get()) q->resume();
    })->cancels = true;
    MenuKit::button(box, "Leave", {0, -100}, {320, 64}, "Leave the range", [pr] {
        if (RangePause* q = pr.get()) q->leave();
    }, MenuKit::kRust);
    dialog->setActive(false);
    pause->dialog = dialog;

    // The body last: it finds its companions when it wakes.
    auto* body = p->addComponent<playercontroller>();
    // The view and the recoil share one camera object, the same one the firearms get as
    // recoilCamera.
    body->mycamera = cam;
    body->recoilCamera = cam;
    body->weaponroot = weaponRoot;
    body->head = head;
    body->healthtext = health;
    body->hearticon = &heart->gameObject();
    body->normalUiColor = MenuKit::kParchment;
    body->damageUiColor = Color(0.85f, 0.1f, 0.08f, 1.0f);
    // A drop from the lookout hurts here, so the yard teaches what a real fall would.
    body->falldamage = 40.0f;
    body->falltreshold = 0.5f;
    body->myAudioSource = flatSource(p);
    body->hurtsounds = sounds.variants("hurt");
    // The corpse brings its own camera and RangeRespawn, so the way from a death back to a new
    // round runs through this prefab.
    body->Deadplayer = corpsePrefab();
}
