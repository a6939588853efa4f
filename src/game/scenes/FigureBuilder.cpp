/*
 * Assembles people and horses from simple shapes. For a person, character() builds a FigureRig
 * under a new root, asks outfit() for the colours and flags of that faction and seed, then hangs
 * tinted boxes on the bones through part(). A horse has no bones: its shapes are baked, colours
 * included, into one mesh for the animal and one for the tack.
 */
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/anim/FigureRig.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

using namespace rm;
using A = WesternArt;

namespace {

// Hangs one unit shape on a bone. Position, angles and size are in the bone's own space, so the
// shape follows when the bone is turned. Colour goes on the renderer as a tint, which lets parts
// of different colours share a mesh and a material.
void part(GameObject* bone, const char* name, const Vec3& at, const Vec3& size, const Rgba& color,
          const MaterialPtr& material, const Vec3& euler = Vec3(0.0f), bool sphere = false) {
    // A bone the rig lacks costs the figure that one part; the rest is still built.
    if (!bone) return;
    MeshRenderer* r = A::attach(*bone, name, sphere ? MeshBuilder::unitSphere() : MeshBuilder::unitBox(), material, false);
    r->transform().setLocalPosition(at);
    r->transform().setLocalEulerAngles(euler);
    r->transform().setLocalScale(size);
    r->setTint(color);
}

// What one figure wears. The flags start out false, so each faction turns on just what it needs.
// `bound` changes the arm pose as well as adding a rope.
struct Outfit {
    Rgba shirt, trousers, hat, boots, skin, vest;
    bool bandana = false, badge = false, vestOn = false, bound = false;
};

// The seed must not be negative, since it indexes the colour tables: -1 % 4 is -1 in C++, outside
// the array.
Outfit outfit(Faction f, int seed) {
    const Rgba skins[] = {hexColor(0xe0b48c), hexColor(0xc08a64), hexColor(0x9a6a48), hexColor(0xf0c8a0)};
    Outfit o;
    o.skin = skins[seed % 4];
    o.boots = hexColor(0x3a2418);
    switch (f) {
    case Faction::Outlaw:
        o.shirt = A::jitter(seed) < 0.5f ? hexColor(0x5a1e1a) : hexColor(0x2a2a2a);
        o.trousers = hexColor(0x3a3430);
        o.hat = hexColor(0x1e1a18);
        o.vest = hexColor(0x1a1a1a);
        // A different jitter index from the shirt's, so the shirt colour does not decide whether
        // there is a vest.
        o.vestOn = A::jitter(seed + 1) < 0.5f;
        o.bandana = true;
        break;
    case Faction::Lawman:
        o.shirt = hexColor(0xd8c8a0);
        o.trousers = hexColor(0x4a4a5a);
        o.hat = hexColor(0x8a6440);
        o.vest = hexColor(0x8a5a34);
        o.vestOn = true;
        o.badge = true;
        break;
    case Faction::Civilian: {
        const Rgba shirts[] = {hexColor(0x4a6a9a), hexColor(0x8a9a5a), hexColor(0xb08a5a), hexColor(0x9a4a6a)};
        // Dividing by 3 first keeps shirt and skin from always pairing up, as skin uses seed % 4.
        // Seeds 0, 1 and 2 share the first shirt but have three different skins; seed 3 moves on
        // to the second shirt.
        o.shirt = shirts[(seed / 3) % 4];
        o.trousers = hexColor(0x5a4a3a);
        o.hat = hexColor(0xc0a070);
        o.vest = hexColor(0x6a5a4a);
        o.vestOn = A::jitter(seed + 2) < 0.3f;
        break;
    }
    case Faction::Hostage:
        o.shirt = hexColor(0xf0ece0);
        o.trousers = hexColor(0x6a5a48);
        o.hat = hexColor(0xb09a78);
        o.vest = o.shirt;
        o.bound = true;
        break;
    }
    return o;
}

} // namespace

GameObject* FigureBuilder::character(Scene& scene, GameObject* parent, Faction faction, int seed) {
    // Indexed by the enum's value, so the names must stay in the order of Faction. A new faction
    // needs an entry here and a case in outfit().
    static const char* names[] = {"Outlaw", "Lawman", "Civilian", "Hostage"};
    GameObject* root = scene.createObject(names[int(faction)], parent);
    // The rig comes before any part() call, because the boxes hang on its bones.
    FigureRig rig = FigureRig::build(scene.engine(), *root);
    const Outfit o = outfit(faction, seed);
    const MaterialPtr cloth = A::cloth(), skin = A::skin(), plain = A::paint();
    using B = FigureBone;
    part(rig.bone(B::Hips), "Pelvis", Vec3(0, 0.0f, 0), Vec3(0.34f, 0.2f, 0.22f), o.trousers, cloth);
    part(rig.bone(B::Hips), "Belt", Vec3(0, 0.09f, 0), Vec3(0.36f, 0.06f, 0.24f), hexColor(0x3a2418), plain);
    part(rig.bone(B::Torso), "Chest", Vec3(0, 0.25f, 0), Vec3(0.40f, 0.48f, 0.24f), o.shirt, cloth);
    // The vest's front is at 0.005 + 0.1225 = 0.1275, ahead of the chest's 0.12, so it covers the
    // shirt there. Its back, at -0.1175, lies just inside the chest.
    if (o.vestOn) part(rig.bone(B::Torso), "Vest", Vec3(0, 0.27f, 0.005f), Vec3(0.42f, 0.40f, 0.245f), o.vest, cloth);
    // Spans z 0.12 to 0.14, so it stands out from the vest's front at 0.1275. The turn of 45
    // degrees about Z sets the square on its corner.
    if (o.badge) part(rig.bone(B::Torso), "Badge", Vec3(-0.1f, 0.36f, 0.13f), Vec3(0.07f, 0.07f, 0.02f), A::brass(), A::metal(), Vec3(0, 0, 45));
    part(rig.bone(B::Torso), "Neck", Vec3(0, 0.52f, 0), Vec3(0.1f, 0.08f, 0.1f), o.skin, skin);
    // The head: its own bone and parts, with a hat.
    GameObject* head = rig.bone(B::Head);
    part(head, "Face", Vec3(0, 0.11f, 0), Vec3(0.21f, 0.25f, 0.23f), o.skin, skin);
    part(head, "Nose", Vec3(0, 0.1f, 0.12f), Vec3(0.04f, 0.06f, 0.04f), o.skin * 0.92f, skin);
    // The face ends at z = 0.115 and the eyes reach 0.121, so they show as thin plates on its
    // surface.
    for (float s : {-0.05f, 0.05f}) part(head, "Eye", Vec3(s, 0.15f, 0.116f), Vec3(0.035f, 0.025f, 0.01f), hexColor(0x1a1410), plain);
    part(head, "HatBrim", Vec3(0, 0.245f, 0), Vec3(0.44f, 0.025f, 0.42f), o.hat, cloth, Vec3(0.0f), false);
    part(head, "HatCrown", Vec3(0, 0.32f, -0.01f), Vec3(0.24f, 0.14f, 0.25f), o.hat, cloth);
    // Same centre line as the crown but 0.01 wider and deeper, so it shows as a ring around it.
    part(head, "HatBand", Vec3(0, 0.27f, -0.01f), Vec3(0.25f, 0.03f, 0.26f), o.hat * 0.6f, cloth);
    if (o.bandana) part(head, "Bandana", Vec3(0, 0.04f, 0.06f), Vec3(0.23f, 0.12f, 0.14f), hexColor(0xa01e1e), cloth);
    // Dresses the left side, then the right. Each offset has x = 0, so the same numbers serve both
    // sides and the bone alone decides where a limb goes.
    for (int s = 0; s < 2; ++s) {
        const bool left = s == 0;
        B up = left ? B::UpperArmL : B::UpperArmR, low = left ? B::LowerArmL : B::LowerArmR, hand = left ? B::HandL : B::HandR;
        part(rig.bone(up), "Sleeve", Vec3(0, -0.14f, 0), Vec3(0.12f, 0.3f, 0.12f), o.shirt, cloth);
        part(rig.bone(low), "Forearm", Vec3(0, -0.13f, 0), Vec3(0.1f, 0.28f, 0.1f), o.shirt * 0.95f, cloth);
        part(rig.bone(hand), "Hand", Vec3(0, -0.05f, 0), Vec3(0.08f, 0.1f, 0.06f), o.skin, skin);
        B ul = left ? B::UpperLegL : B::UpperLegR, ll = left ? B::LowerLegL : B::LowerLegR, ft = left ? B::FootL : B::FootR;
        part(rig.bone(ul), "Thigh", Vec3(0, -0.22f, 0), Vec3(0.15f, 0.45f, 0.16f), o.trousers, cloth);
        part(rig.bone(ll), "Shin", Vec3(0, -0.2f, 0), Vec3(0.13f, 0.42f, 0.14f), o.trousers * 0.9f, cloth);
        // Covers the lower part of the shin, from -0.41 to -0.19. It is 0.01 wider than the shin,
        // so the trouser leg disappears into it, and both end at the same height.
        part(rig.bone(ll), "BootTop", Vec3(0, -0.3f, 0), Vec3(0.14f, 0.22f, 0.15f), o.boots, plain);
        part(rig.bone(ft), "Boot", Vec3(0, -0.0f, 0.05f), Vec3(0.12f, 0.1f, 0.26f), o.boots, plain);
    }
    // Hung on the hips rather than the thigh, so it does not swing with the leg.
    if (faction == Faction::Outlaw || faction == Faction::Lawman)
        part(rig.bone(B::Hips), "Holster", Vec3(0.2f, -0.06f, 0), Vec3(0.06f, 0.2f, 0.1f), hexColor(0x4a2e1a), plain);
    // The arm angles are set once, here. FigureMotion writes the same bones in its update, so the
    // bound pose lasts only while nothing else turns the arms.
    if (o.bound) {
        // Hands held together in front, tied with rope.
        for (B arm : {B::UpperArmL, B::UpperArmR})
            if (Transform* t = rig.transform(arm)) t->setLocalEulerAngles(Vec3(-35, 0, arm == B::UpperArmL ? -12.0f : 12.0f));
        for (B arm : {B::LowerArmL, B::LowerArmR})
            if (Transform* t = rig.transform(arm)) t->setLocalEulerAngles(Vec3(-50, 0, 0));
        // Attached to the left hand alone, so it follows that hand and not the right one.
        part(rig.bone(B::HandL), "Rope", Vec3(0.04f, -0.04f, 0), Vec3(0.14f, 0.04f, 0.09f), hexColor(0xc8b080), plain);
    }
    return root;
}

// The seed picks the coat and must not be negative, as in outfit(). With no rig the horse can be
// moved as a whole, but its legs cannot be posed.
GameObject* FigureBuilder::horse(Scene& scene, GameObject* parent, int seed) {
    GameObject* root = scene.createObject("Horse", parent);
    const Rgba coats[] = {hexColor(0x7a4a2a), hexColor(0x3a2a20), hexColor(0xb08860), hexColor(0x9a6a4a)};
    const Rgba coat = coats[seed % 4], dark = coat * 0.55f, hoof = hexColor(0x2a2420);
    MeshBuilder b;
    // Turned 90 degrees about X so that the capsule's long axis lies along Z, the way the horse
    // faces.
    b.capsule(trs(Vec3(0, 1.45f, 0), Vec3(90, 0, 0)), coat, 0.42f, 1.9f, 10);
    b.box(trs(Vec3(0, 1.95f, 0.95f), Vec3(-40, 0, 0), Vec3(0.3f, 0.85f, 0.4f)), coat);
    b.box(trs(Vec3(0, 2.3f, 1.35f), Vec3(-70, 0, 0), Vec3(0.24f, 0.62f, 0.3f)), coat);
    b.box(trs(Vec3(0, 2.22f, 1.62f), Vec3(-70, 0, 0), Vec3(0.2f, 0.2f, 0.24f)), coat * 0.8f);
    for (float s : {-0.07f, 0.07f}) b.cone(trs(Vec3(s, 2.56f, 1.22f), Vec3(-10, 0, 0), Vec3(0.07f, 0.16f, 0.07f)), coat, 5);
    b.box(trs(Vec3(0, 2.1f, 0.85f), Vec3(-40, 0, 0), Vec3(0.08f, 0.9f, 0.2f)), dark);
    b.cone(trs(Vec3(0, 1.2f, -1.15f), Vec3(-160, 0, 0), Vec3(0.16f, 0.9f, 0.16f)), dark, 6);
    for (float x : {-0.22f, 0.22f})
        for (float z : {-0.65f, 0.65f}) {
            // The leg spans y 0.095 to 1.145 and the hoof below it 0 to 0.14. They overlap, so no
            // gap shows, and the hoof rests exactly on the ground.
            b.cylinder(trs(Vec3(x, 0.62f, z), Vec3(0.0f), Vec3(0.14f, 1.05f, 0.14f)), coat, 6);
            b.cylinder(trs(Vec3(x, 0.07f, z), Vec3(0.0f), Vec3(0.17f, 0.14f, 0.17f)), hoof, 6);
        }
    // Kept apart from the body because it is drawn with the paint material, not the skin one.
    MeshBuilder tack;
    tack.box(trs(Vec3(0, 1.88f, 0.05f), Vec3(0.0f), Vec3(0.62f, 0.12f, 0.7f)), hexColor(0x5a3418));
    tack.box(trs(Vec3(0, 1.82f, 0.05f), Vec3(0.0f), Vec3(0.9f, 0.06f, 0.9f)), hexColor(0x8a2a22));
    tack.box(trs(Vec3(0, 2.02f, 0.32f), Vec3(0.0f), Vec3(0.12f, 0.16f, 0.1f)), hexColor(0x5a3418));
    A::attach(*root, "Body", b.build(), A::skin(), false);
    A::attach(*root, "Tack", tack.build(), A::paint(), false);
    return root;
}
