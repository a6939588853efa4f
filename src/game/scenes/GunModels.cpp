/*
 * Models the guns in code from boxes, cylinders and cones, with the hands and sleeves that hold
 * them. For the chosen kind, build() has the helpers add shapes to the builders in Parts, which
 * are split by material and by whether a shape belongs to a separate stock, then turns each
 * builder into a mesh under one root. It also leaves empty marker objects for muzzles, sight and
 * elbows, which other code finds by name. The `hands` and `ownStock` flags steer the helpers, so
 * they must be set before the helpers run. forRoster() picks the kind from a weapon's roster name,
 * and muzzleFlash() adds the burst at a muzzle.
 */
#include "game/scenes/GunModels.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

#include <vector>

using namespace rm;
using A = WesternArt;

namespace {

// Collects one gun's shapes before any mesh exists. Sleeves go into the wood builders, since they
// are painted by vertex colour just as the wood is; skin has builders of its own for its own
// material.
struct Parts {
    MeshBuilder metal, wood, skin;
    // The stock and the right hand on it, on their own when the gun is aimed down its sights.
    MeshBuilder butt, buttSkin;
    // Both are read by the helpers as they add shapes. Changing one afterwards does not move what
    // has already been added.
    bool hands = true, ownStock = false;
    // Where each forearm ends, out of the view; `stocked` ones go with the stock.
    struct Elbow {
        // In the gun root's coordinates, for stocked elbows too.
        Vec3 at;
        bool stocked;
    };
    std::vector<Elbow> elbows;
};

const Rgba kBlued = hexColor(0x2c2e34), kWalnut = hexColor(0x6a3a1e), kSleeve = hexColor(0x6a4a30);

// Barrel along +Z from z0, length len, radius r, at (x, y).
void barrel(MeshBuilder& b, float x, float y, float z0, float len, float r, const Rgba& c = kBlued, int seg = 8) {
    // The cylinder's own axis is Y, and it is centred, one unit long and one unit across: hence
    // the turn about X, the midpoint and the doubled radius. With z0 0.05 and len 0.62 the centre
    // is 0.36 and the far end 0.67.
    b.cylinder(trs(Vec3(x, y, z0 + len * 0.5f), Vec3(90, 0, 0), Vec3(r * 2, len, r * 2)), c, seg);
}

// A forearm in its sleeve, narrowing to the wrist, from `wrist` back to
// `elbow`. The elbows sit far enough down and back that the arms run out of
// the bottom of the view, at the hip and aimed, on any screen shape: cut
// short, a sleeve reads as a brown block hanging in the air.
void forearm(Parts& p, MeshBuilder& b, const Vec3& wrist, const Vec3& elbow, bool stocked) {
    // Builds the matrix by hand to stretch the cylinder between two points: its Y column is the
    // whole way from elbow to wrist, and the other two are the 0.075 thickness at right angles to
    // it. The arm must not run straight up or down, or the cross product is zero and cannot be
    // normalized.
    const Vec3 along = wrist - elbow;
    const Vec3 side = glm::normalize(glm::cross(along, Vec3(0, 1, 0))) * 0.075f;
    // Taken in the order side, then along, which keeps the axes right-handed; the other order
    // would mirror the sleeve and turn its faces inside out.
    const Vec3 across = glm::normalize(glm::cross(side, along)) * 0.075f;
    const Mat4 m(Vec4(side, 0.0f), Vec4(along, 0.0f), Vec4(across, 0.0f), Vec4((wrist + elbow) * 0.5f, 1.0f));
    b.cylinder(m, kSleeve, 8, 0.8f);
    p.elbows.push_back({elbow, stocked});
}

// `outward` +1 for a gun in the right hand, -1 for one held in the left.
void rightHand(Parts& p, const Vec3& grip, float outward = 1.0f) {
    // Without hands no elbow is recorded either, so the model has no "Elbow" markers. With a
    // separate stock, the skin and sleeve go into the stock's builders, so hand and stock stay
    // together.
    if (!p.hands) return;
    MeshBuilder& skin = p.ownStock ? p.buttSkin : p.skin;
    skin.box(trs(grip + Vec3(0.0f, -0.01f, -0.02f), Vec3(15, 0, 0), Vec3(0.075f, 0.09f, 0.1f)), hexColor(0xd8aa80));
    skin.box(trs(grip + Vec3(-0.03f, 0.02f, 0.03f), Vec3(0.0f), Vec3(0.03f, 0.025f, 0.06f)), hexColor(0xd0a078));
    // `outward` mirrors the arm across the grip: a gun at x 0 has its elbow at 0.1, and the left
    // one at x -0.36 has it at -0.46, so the two arms spread apart.
    forearm(p, p.ownStock ? p.butt : p.wood, grip + Vec3(0.005f * outward, -0.03f, -0.06f),
            grip + Vec3(0.1f * outward, -0.3f, -0.26f), p.ownStock);
}

// Stays with the barrel even when the stock is separate, because this hand holds the fore-end.
void leftHand(Parts& p, const Vec3& at) {
    if (!p.hands) return;
    p.skin.box(trs(at + Vec3(0, -0.035f, 0), Vec3(0, 0, 20), Vec3(0.085f, 0.07f, 0.11f)), hexColor(0xd8aa80));
    forearm(p, p.wood, at + Vec3(-0.02f, -0.06f, -0.04f), at + Vec3(-0.16f, -0.38f, -0.36f), false);
}

// `z` is the front end of the stock: the wood runs back 0.36 from there, with the butt plate just
// behind it. `drop` lowers the wood, and the plate by 1.4 times as much, so the stock slopes down
// towards the shoulder.
void stock(Parts& p, float z, float drop) {
    MeshBuilder& b = p.ownStock ? p.butt : p.wood;
    b.box(trs(Vec3(0, -0.03f - drop, z - 0.18f), Vec3(-8, 0, 0), Vec3(0.045f, 0.09f, 0.36f)), kWalnut);
    b.box(trs(Vec3(0, -0.05f - drop * 1.4f, z - 0.37f), Vec3(0.0f), Vec3(0.05f, 0.13f, 0.03f)), hexColor(0x2a1a10));
}

// Every part is offset by `x`, so a pair is two calls. The barrel runs from z 0.05 to 0.22 at y
// 0.06, and build() places the muzzles at that same end.
void revolver(Parts& p, float x, bool hands, float outward = 1.0f) {
    barrel(p.metal, x, 0.06f, 0.05f, 0.17f, 0.011f, kBlued, 6);
    p.metal.box(trs(Vec3(x, 0.075f, 0.13f), Vec3(0.0f), Vec3(0.006f, 0.012f, 0.02f)), kBlued);  // front sight
    p.metal.cylinder(trs(Vec3(x, 0.055f, 0.03f), Vec3(90, 0, 0), Vec3(0.05f, 0.05f, 0.05f)), hexColor(0x4a4a52), 6);
    p.metal.box(trs(Vec3(x, 0.05f, -0.005f), Vec3(0.0f), Vec3(0.026f, 0.045f, 0.05f)), kBlued);
    p.metal.box(trs(Vec3(x, 0.08f, -0.03f), Vec3(-30, 0, 0), Vec3(0.01f, 0.025f, 0.012f)), kBlued);  // hammer
    p.wood.box(trs(Vec3(x, -0.0f, -0.04f), Vec3(-18, 0, 0), Vec3(0.028f, 0.09f, 0.035f)), hexColor(0x8a5a2a));
    p.metal.box(trs(Vec3(x, 0.015f, 0.0f), Vec3(0.0f), Vec3(0.008f, 0.025f, 0.035f)), A::brass());  // guard
    if (hands) rightHand(p, Vec3(x, 0.0f, -0.04f), outward);
}

// The lever rifle's open sights over its barrel (top at y 0.062): a slim
// post near the muzzle and, ahead of the receiver, a bar on a slim stem
// with a notch cut in its top. The post's tip and the notch's ears are on
// one line, where `sight` is left (at the notch): an eye on it sees the
// post stand in the notch with daylight either side, its tip on the aim.
void openSights(Parts& p, Vec3& sight) {
    // `top` is the barrel's centre height plus its radius, 0.05 + 0.012, so it has to follow the
    // barrel that build() gives the lever rifle.
    constexpr float line = 0.09f, rear = 0.2f, front = 0.64f, top = 0.062f;
    constexpr float notch = 0.011f, ear = 0.015f, depth = 0.009f, bar = 0.006f, post = 0.006f;
    p.metal.box(trs(Vec3(0, (top + line) * 0.5f, front), Vec3(0.0f), Vec3(post, line - top, 0.008f)), kBlued);
    // Worked down from the sight line: 0.09 less the notch's 0.009 and the bar's 0.006 leaves
    // 0.075. The bar then fills 0.075 to 0.081, and the ears rise from there to 0.09, level with
    // the post's tip.
    const float stem = line - depth - bar;
    p.metal.box(trs(Vec3(0, (top + stem) * 0.5f, rear), Vec3(0.0f), Vec3(post, stem - top, 0.005f)), kBlued);
    p.metal.box(trs(Vec3(0, stem + bar * 0.5f, rear), Vec3(0.0f), Vec3(notch + 2.0f * ear, bar, 0.005f)), kBlued);
    // Each ear's centre is 0.013 off the middle, so it spans 0.0055 to 0.0205: its inner edge
    // borders the 0.011 notch, its outer edge meets the end of the bar. The 0.006 post leaves
    // 0.0025 of daylight on each side.
    for (float side : {-1.0f, 1.0f})
        p.metal.box(trs(Vec3(side * (notch + ear) * 0.5f, line - depth * 0.5f, rear), Vec3(0.0f), Vec3(ear, depth, 0.005f)), kBlued);
    sight = Vec3(0, line, rear);
}

} // namespace

// Indexed by the enum's value, so the names must stand in the order of GunKind. A value past the
// end is clamped to the last name instead of reading beyond the array.
std::string_view GunModels::name(GunKind kind) {
    static const char* names[] = {"LeverRifle", "BoltRifle", "ScopedRifle", "PumpShotgun", "DoubleBarrel", "Revolver", "DualRevolvers", "SawnOff"};
    return names[std::min(size_t(kind), size_t(GunKind::Count) - 1)];
}

// A negative layer means the weapon layer. The layer is set on the root, the markers and the
// meshes one by one, so a new child needs it too, or the wrong camera may draw it.
GameObject* GunModels::build(Scene& scene, GameObject* parent, GunKind kind, int layer, bool hands) {
    if (layer < 0) layer = A::kLayerWeapon;
    GameObject* root = scene.createObject(std::string(name(kind)), parent);
    root->setLayer(layer);
    Parts p;
    p.hands = hands;
    std::vector<Vec3> muzzles;
    std::optional<Vec3> sight;
    switch (kind) {
    case GunKind::LeverRifle:
        barrel(p.metal, 0, 0.05f, 0.05f, 0.62f, 0.012f, kBlued, 8);
        barrel(p.metal, 0, 0.03f, 0.05f, 0.5f, 0.009f, kBlued, 8);  // tube magazine
        p.metal.box(trs(Vec3(0, 0.035f, 0.0f), Vec3(0.0f), Vec3(0.04f, 0.06f, 0.14f)), A::brass());
        p.metal.cylinder(trs(Vec3(0, -0.02f, -0.01f), Vec3(0, 0, 90), Vec3(0.07f, 0.012f, 0.05f)), kBlued, 10, 1.0f, false);
        p.wood.box(trs(Vec3(0, 0.03f, 0.24f), Vec3(0.0f), Vec3(0.035f, 0.035f, 0.22f)), kWalnut);
        // emplace() creates the value that openSights() fills in. For the other kinds `sight`
        // stays empty and no "Sight" marker is made.
        openSights(p, sight.emplace());
        // Must come before stock() and rightHand(), which choose their builders by it. Set later,
        // the stock and hand would be merged into the fixed meshes and the "Stock" object would be
        // empty.
        p.ownStock = true;
        stock(p, -0.06f, 0.02f);
        rightHand(p, Vec3(0, 0.0f, -0.06f));
        leftHand(p, Vec3(0, 0.01f, 0.26f));
        muzzles.push_back(Vec3(0, 0.05f, 0.68f));
        break;
    case GunKind::BoltRifle:
    case GunKind::ScopedRifle:
        barrel(p.metal, 0, 0.05f, 0.05f, 0.7f, 0.011f, kBlued, 8);
        p.metal.cylinder(trs(Vec3(0, 0.05f, 0.0f), Vec3(90, 0, 0), Vec3(0.04f, 0.16f, 0.04f)), hexColor(0x55565c), 8);
        p.metal.cylinder(trs(Vec3(0.045f, 0.05f, -0.04f), Vec3(0, 0, 90), Vec3(0.012f, 0.07f, 0.012f)), hexColor(0x55565c), 6);
        p.metal.sphere(trs(Vec3(0.085f, 0.045f, -0.04f), Vec3(0.0f), Vec3(0.022f)), hexColor(0x55565c), 4, 6);
        p.wood.box(trs(Vec3(0, 0.025f, 0.22f), Vec3(0.0f), Vec3(0.045f, 0.045f, 0.5f)), kWalnut);
        stock(p, -0.06f, 0.02f);
        rightHand(p, Vec3(0, 0.0f, -0.07f));
        leftHand(p, Vec3(0, 0.0f, 0.24f));
        // The scope rides above the shared rifle body. Its mounts span y 0.07 to 0.1, from the top
        // of the receiver (0.05 + 0.02) to just inside the tube, whose underside is at 0.099.
        if (kind == GunKind::ScopedRifle) {
            barrel(p.metal, 0, 0.115f, -0.08f, 0.34f, 0.016f, hexColor(0x1a1a1e), 10);
            barrel(p.metal, 0, 0.115f, 0.2f, 0.07f, 0.024f, hexColor(0x1a1a1e), 10);
            barrel(p.metal, 0, 0.115f, -0.12f, 0.06f, 0.021f, hexColor(0x1a1a1e), 10);
            for (float z : {-0.02f, 0.14f}) p.metal.box(trs(Vec3(0, 0.085f, z), Vec3(0.0f), Vec3(0.02f, 0.03f, 0.02f)), kBlued);
        }
        muzzles.push_back(Vec3(0, 0.05f, 0.76f));
        break;
    case GunKind::PumpShotgun:
        barrel(p.metal, 0, 0.055f, 0.05f, 0.55f, 0.017f, kBlued, 10);
        barrel(p.metal, 0, 0.025f, 0.05f, 0.45f, 0.013f, kBlued, 8);
        p.metal.box(trs(Vec3(0, 0.04f, -0.01f), Vec3(0.0f), Vec3(0.05f, 0.075f, 0.16f)), kBlued);
        // Six rings 0.022 long, set 0.03 apart, leave gaps of 0.008 that read as the grooves of
        // the pump.
        for (int i = 0; i < 6; ++i)
            p.wood.cylinder(trs(Vec3(0, 0.025f, 0.2f + float(i) * 0.03f), Vec3(90, 0, 0), Vec3(0.05f, 0.022f, 0.05f)), kWalnut, 10);
        stock(p, -0.08f, 0.03f);
        rightHand(p, Vec3(0, 0.0f, -0.08f));
        leftHand(p, Vec3(0, 0.0f, 0.27f));
        muzzles.push_back(Vec3(0, 0.055f, 0.6f));
        break;
    case GunKind::DoubleBarrel:
    case GunKind::SawnOff: {
        const bool sawn = kind == GunKind::SawnOff;
        const float len = sawn ? 0.26f : 0.62f;
        // Each barrel adds its own muzzle at its far end: z 0.67 at full length, 0.31 when sawn
        // off.
        for (float x : {-0.018f, 0.018f}) {
            barrel(p.metal, x, 0.05f, 0.05f, len, 0.017f, kBlued, 10);
            muzzles.push_back(Vec3(x, 0.05f, 0.05f + len));
        }
        p.metal.box(trs(Vec3(0, 0.045f, 0.0f), Vec3(0.0f), Vec3(0.07f, 0.06f, 0.1f)), hexColor(0x6a6a70));
        p.metal.box(trs(Vec3(0, 0.08f, -0.03f), Vec3(-25, 0, 0), Vec3(0.05f, 0.015f, 0.02f)), kBlued);  // hammers
        // Sized from the barrel so that it fits both lengths: 0.62 gives a fore-end 0.248 long,
        // 0.26 one of 0.104.
        p.wood.box(trs(Vec3(0, 0.03f, 0.05f + len * 0.3f), Vec3(0.0f), Vec3(0.06f, 0.03f, len * 0.4f)), kWalnut);
        if (sawn)
            p.wood.box(trs(Vec3(0, -0.03f, -0.08f), Vec3(-35, 0, 0), Vec3(0.04f, 0.12f, 0.05f)), kWalnut);
        else
            stock(p, -0.06f, 0.03f);
        rightHand(p, Vec3(0, 0.0f, -0.06f));
        if (!sawn) leftHand(p, Vec3(0, 0.005f, 0.2f));
        break;
    }
    case GunKind::Revolver:
        revolver(p, 0.0f, true);
        muzzles.push_back(Vec3(0, 0.06f, 0.22f));
        break;
    case GunKind::DualRevolvers:
        revolver(p, 0.0f, true);
        revolver(p, -0.36f, true, -1.0f);
        muzzles.push_back(Vec3(0, 0.06f, 0.22f));
        muzzles.push_back(Vec3(-0.36f, 0.06f, 0.22f));
        break;
    case GunKind::Count: break;
    }
    A::attach(*root, "Metal", p.metal.build(), A::metal(), false, layer)->setCastShadows(false);
    A::attach(*root, "Wood", p.wood.build(), A::paint(), false, layer)->setCastShadows(false);
    // The stock and the hand on it get an object of their own, so they can be moved or hidden
    // apart from the rest when the gun is aimed.
    if (p.ownStock) {
        GameObject* butt = scene.createObject("Stock", root);
        butt->setLayer(layer);
        A::attach(*butt, "Wood", p.butt.build(), A::paint(), false, layer)->setCastShadows(false);
        if (hands) A::attach(*butt, "Hands", p.buttSkin.build(), A::skin(), false, layer)->setCastShadows(false);
    }
    if (hands) A::attach(*root, "Hands", p.skin.build(), A::skin(), false, layer)->setCastShadows(false);
    if (sight) {
        GameObject* o = scene.createObject("Sight", root);
        o->setLayer(layer);
        o->transform().setLocalPosition(*sight);
    }
    // "Stock" is given no offset from the root, so the same local position is right under either
    // parent. This has to follow the block that creates "Stock", or the lookup fails and the
    // marker falls back to the root.
    for (const Parts::Elbow& e : p.elbows) {
        GameObject* at = e.stocked ? root->findChild("Stock") : root;
        GameObject* o = scene.createObject("Elbow", at ? at : root);
        o->setLayer(layer);
        o->transform().setLocalPosition(e.at);
    }
    for (size_t i = 0; i < muzzles.size(); ++i) {
        // The first is plain "Muzzle", the name GameplayArt looks for, and a second barrel's is
        // "Muzzle2".
        GameObject* m = scene.createObject(i == 0 ? "Muzzle" : "Muzzle" + std::to_string(i + 1), root);
        m->setLayer(layer);
        m->transform().setLocalPosition(muzzles[i]);
    }
    return root;
}

// Matches the whole name, case included. Several names may share a model, as "Kar98" and
// "springfield" do; an unknown name gives nothing, and the player's slot is then left without a
// model.
std::optional<GunKind> GunModels::forRoster(std::string_view roster) {
    struct Entry {
        std::string_view roster;
        GunKind kind;
    };
    static constexpr Entry table[] = {
        {"longRifle", GunKind::LeverRifle},     {"trenchgun", GunKind::PumpShotgun}, {"Kar98", GunKind::BoltRifle},
        {"sharpsShooter", GunKind::ScopedRifle}, {"springfield", GunKind::BoltRifle}, {"DBshotgun", GunKind::DoubleBarrel},
        {"DualRevolvers", GunKind::Revolver},   {"akimboshooter", GunKind::DualRevolvers}, {"Sawnoffs", GunKind::SawnOff},
        {"revolver", GunKind::Revolver},
    };
    for (const Entry& e : table)
        if (e.roster == roster) return e.kind;
    return std::nullopt;
}

// The returned object is a child of `muzzle`, so it follows the gun. A flash on a figure in the
// street needs a layer passed in, since a negative one selects the weapon layer.
GameObject* GunModels::muzzleFlash(Scene& s, GameObject* muzzle, int layer) {
    if (layer < 0) layer = A::kLayerWeapon;
    GameObject* flash = s.createObject("Flash", muzzle);
    flash->setLayer(layer);
    MeshBuilder b;
    // Five thin cones at steps of 72 degrees make up the full 360; the longer cone and the pale
    // ball below form the core of the burst.
    for (int i = 0; i < 5; ++i)
        b.cone(trs(Vec3(0, 0, 0.04f), Vec3(90, 0, float(i) * 72.0f), Vec3(0.02f, 0.12f, 0.006f)), hexColor(0xffd070), 4);
    b.cone(trs(Vec3(0, 0, 0.09f), Vec3(90, 0, 0), Vec3(0.045f, 0.2f, 0.045f)), hexColor(0xffb040), 6);
    b.sphere(trs(Vec3(0, 0, 0.02f), Vec3(0.0f), Vec3(0.05f)), hexColor(0xfff0c0), 3, 6);
    A::attach(*flash, "Star", b.build(), A::flash(), false, layer)->setCastShadows(false);
    return flash;
}
