#include "game/scenes/KitGunModels.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

using namespace rm;
using A = WesternArt;

namespace {

const Rgba kBlued = hexColor(0x2c2e34), kWalnut = hexColor(0x6a3a1e), kOak = hexColor(0x9a6a3a),
           kSleeve = hexColor(0x6a4a30), kSkin = hexColor(0xd8aa80), kIron = hexColor(0x4a4a52),
           kRed = hexColor(0xb02a1e), kHull = hexColor(0x9a2418);

struct Piece {
    GameObject* obj = nullptr;
    MeshBuilder metal, wood, skin;
};

// The pieces of one model; meshes go on at the end, one per material.
class Model {
public:
    Model(Scene& s, GameObject* root, int layer) : m_scene(s), m_root(root), m_layer(layer) { piece("", nullptr, Vec3(0.0f)); }
    Piece& base() { return m_pieces.front(); }
    Piece& piece(const std::string& name, GameObject* parent, const Vec3& at) {
        Piece& p = m_pieces.emplace_back();
        if (name.empty()) p.obj = m_root;
        else {
            p.obj = m_scene.createObject(name, parent ? parent : m_root);
            p.obj->setLayer(m_layer);
            p.obj->transform().setLocalPosition(at);
        }
        return p;
    }
    void muzzle(GameObject* parent, const Vec3& at) {
        GameObject* m = m_scene.createObject(m_muzzles == 0 ? "Muzzle" : "Muzzle" + std::to_string(m_muzzles + 1),
                                             parent ? parent : m_root);
        ++m_muzzles;
        m->setLayer(m_layer);
        m->transform().setLocalPosition(at);
    }
    void finish() {
        for (Piece& p : m_pieces) {
            if (p.metal.triangleCount()) A::attach(*p.obj, "Metal", p.metal.build(), A::metal(), false, m_layer)->setCastShadows(false);
            if (p.wood.triangleCount()) A::attach(*p.obj, "Wood", p.wood.build(), A::paint(), false, m_layer)->setCastShadows(false);
            if (p.skin.triangleCount()) A::attach(*p.obj, "Hands", p.skin.build(), A::skin(), false, m_layer)->setCastShadows(false);
        }
    }

private:
    Scene& m_scene;
    GameObject* m_root;
    int m_layer;
    int m_muzzles = 0;
    std::deque<Piece> m_pieces;
};

void barrel(MeshBuilder& b, float x, float y, float z0, float len, float r, const Rgba& c = kBlued, int seg = 8) {
    b.cylinder(trs(Vec3(x, y, z0 + len * 0.5f), Vec3(90, 0, 0), Vec3(r * 2, len, r * 2)), c, seg);
}

// A forearm in its sleeve, narrowing to the wrist, from `wrist` down and
// back to `elbow`, out of the bottom of the view: the hands are held by arms.
void forearm(MeshBuilder& b, const Vec3& wrist, const Vec3& elbow) {
    const Vec3 along = wrist - elbow;
    const Vec3 side = glm::normalize(glm::cross(along, Vec3(0, 1, 0))) * 0.075f;
    const Vec3 across = glm::normalize(glm::cross(side, along)) * 0.075f;
    b.cylinder(Mat4(Vec4(side, 0.0f), Vec4(along, 0.0f), Vec4(across, 0.0f), Vec4((wrist + elbow) * 0.5f, 1.0f)), kSleeve, 8, 0.8f);
}

void rightHand(Piece& p, const Vec3& grip) {
    p.skin.box(trs(grip + Vec3(0.0f, -0.01f, -0.02f), Vec3(15, 0, 0), Vec3(0.075f, 0.09f, 0.1f)), kSkin);
    p.skin.box(trs(grip + Vec3(-0.03f, 0.02f, 0.03f), Vec3(0.0f), Vec3(0.03f, 0.025f, 0.06f)), hexColor(0xd0a078));
    forearm(p.wood, grip + Vec3(0.005f, -0.03f, -0.06f), grip + Vec3(0.1f, -0.3f, -0.26f));
}

void leftHand(Piece& p, const Vec3& at) {
    p.skin.box(trs(at + Vec3(0, -0.035f, 0), Vec3(0, 0, 20), Vec3(0.085f, 0.07f, 0.11f)), kSkin);
    forearm(p.wood, at + Vec3(-0.02f, -0.06f, -0.04f), at + Vec3(-0.16f, -0.38f, -0.36f));
}

void stock(Piece& p, float z, float drop, const Rgba& c = kWalnut) {
    p.wood.box(trs(Vec3(0, -0.03f - drop, z - 0.18f), Vec3(-8, 0, 0), Vec3(0.045f, 0.09f, 0.36f)), c);
    p.wood.box(trs(Vec3(0, -0.05f - drop * 1.4f, z - 0.37f), Vec3(0.0f), Vec3(0.05f, 0.13f, 0.03f)), hexColor(0x2a1a10));
}

void cartridge(MeshBuilder& b, const Vec3& at, float len = 0.06f) {
    b.cylinder(trs(at, Vec3(90, 0, 0), Vec3(0.011f, len, 0.011f)), A::brass(), 6);
    b.cone(trs(at + Vec3(0, 0, len * 0.5f + 0.008f), Vec3(90, 0, 0), Vec3(0.01f, 0.016f, 0.01f)), hexColor(0xa06a3a), 6);
}

void revolverAt(Piece& p, bool hand) {
    barrel(p.metal, 0, 0.06f, 0.05f, 0.17f, 0.011f, kBlued, 6);
    p.metal.box(trs(Vec3(0, 0.075f, 0.13f), Vec3(0.0f), Vec3(0.006f, 0.012f, 0.02f)), kBlued);
    p.metal.cylinder(trs(Vec3(0, 0.055f, 0.03f), Vec3(90, 0, 0), Vec3(0.05f, 0.05f, 0.05f)), kIron, 6);
    p.metal.box(trs(Vec3(0, 0.05f, -0.005f), Vec3(0.0f), Vec3(0.026f, 0.045f, 0.05f)), kBlued);
    p.metal.box(trs(Vec3(0, 0.08f, -0.03f), Vec3(-30, 0, 0), Vec3(0.01f, 0.025f, 0.012f)), kBlued);
    p.wood.box(trs(Vec3(0, 0.0f, -0.04f), Vec3(-18, 0, 0), Vec3(0.028f, 0.09f, 0.035f)), hexColor(0x8a5a2a));
    p.metal.box(trs(Vec3(0, 0.015f, 0.0f), Vec3(0.0f), Vec3(0.008f, 0.025f, 0.035f)), A::brass());
    if (hand) rightHand(p, Vec3(0, 0.0f, -0.04f));
}

// A pocket pistol: short barrel over a box frame, a bird's-head grip.
void pocketPistol(Piece& p) {
    barrel(p.metal, 0, 0.055f, 0.03f, 0.11f, 0.009f, kBlued, 6);
    p.metal.box(trs(Vec3(0, 0.05f, 0.0f), Vec3(0.0f), Vec3(0.024f, 0.04f, 0.08f)), A::brass());
    p.metal.box(trs(Vec3(0, 0.075f, -0.03f), Vec3(-30, 0, 0), Vec3(0.008f, 0.02f, 0.01f)), kBlued);
    p.wood.box(trs(Vec3(0, 0.0f, -0.035f), Vec3(-25, 0, 0), Vec3(0.026f, 0.08f, 0.032f)), hexColor(0x3a2418));
    rightHand(p, Vec3(0, 0.0f, -0.035f));
}

// A shell in a shut breech would show its head above the action: the
// shells are shrunk to nothing but while the barrels are broken open.
constexpr float kHidden = 0.01f;

// A shotgun shell along +Z: the paper hull and its brass head.
void shotShell(MeshBuilder& b, const Vec3& at) {
    b.cylinder(trs(at + Vec3(0, 0, 0.005f), Vec3(90, 0, 0), Vec3(0.03f, 0.05f, 0.03f)), kHull, 8);
    b.cylinder(trs(at + Vec3(0, 0, -0.022f), Vec3(90, 0, 0), Vec3(0.033f, 0.01f, 0.033f)), A::brass(), 8);
}

// A sawn-off double with its hand; the barrels break open about the hinge.
void sawnOff(Model& m, Piece& gun) {
    Piece& barrels = m.piece("Barrels", gun.obj, Vec3(0, 0.04f, 0.04f));  // the hinge pin
    for (float x : {-0.018f, 0.018f}) {
        barrel(barrels.metal, x, 0.01f, 0.01f, 0.26f, 0.017f, kBlued, 10);
        m.muzzle(barrels.obj, Vec3(x, 0.01f, 0.28f));
    }
    barrels.wood.box(trs(Vec3(0, -0.01f, 0.1f), Vec3(0.0f), Vec3(0.06f, 0.03f, 0.12f)), kWalnut);
    for (const char* side : {"ShellLeft", "ShellRight"}) {
        Piece& shell = m.piece(side, barrels.obj, Vec3(side[5] == 'L' ? -0.018f : 0.018f, 0.01f, 0.036f));
        shotShell(shell.metal, Vec3(0.0f));
        shell.obj->transform().setLocalScale(Vec3(kHidden));
    }
    // The action under the line of the bore, so the chambers show over it once open.
    gun.metal.box(trs(Vec3(0, 0.02f, 0.0f), Vec3(0.0f), Vec3(0.07f, 0.05f, 0.09f)), hexColor(0x6a6a70));
    for (float x : {-0.018f, 0.018f})  // the hammers
        gun.metal.box(trs(Vec3(x, 0.052f, -0.03f), Vec3(-25, 0, 0), Vec3(0.012f, 0.02f, 0.014f)), kBlued);
    gun.wood.box(trs(Vec3(0, -0.03f, -0.08f), Vec3(-35, 0, 0), Vec3(0.04f, 0.12f, 0.05f)), kWalnut);
    rightHand(gun, Vec3(0, 0.0f, -0.06f));
}

// The height above the grip of each rifle's line of sight: the front
// post's tip and the bottom of the rear notch, where the eye goes aimed.
constexpr float kSharpsLine = 0.088f, kLeverLine = 0.085f, kClipLine = 0.094f, kBoltLine = 0.09f;

// Open sights on a barrel whose top is at `barrelTop`: a post near the
// muzzle and, nearer the eye, a thin bar with a notch cut in its top on a
// stem no wider than the post. The post's tip and the tops of the notch's
// ears are both on `line`: an eye on that line sees the post stand in the
// notch with daylight either side of it, its tip on the aim, and the bar
// and the barrel low and slim under it.
void sights(Model& m, float line, float barrelTop, float rearZ, float frontZ) {
    constexpr float kNotch = 0.006f, kEar = 0.007f, kDepth = 0.005f, kBar = 0.004f, kPost = 0.004f;
    const float height = line - barrelTop;
    Piece& front = m.piece("FrontSight", nullptr, Vec3(0, barrelTop, frontZ));
    front.metal.box(trs(Vec3(0, height * 0.5f, 0), Vec3(0.0f), Vec3(kPost, height, 0.01f)), kBlued);
    Piece& rear = m.piece("RearSight", nullptr, Vec3(0, barrelTop, rearZ));
    const float bar = height - kDepth - kBar;  // the top of the stem
    rear.metal.box(trs(Vec3(0, bar * 0.5f, 0), Vec3(0.0f), Vec3(kPost, bar, 0.004f)), kBlued);
    rear.metal.box(trs(Vec3(0, bar + kBar * 0.5f, 0), Vec3(0.0f), Vec3(kNotch + 2 * kEar, kBar, 0.004f)), kBlued);
    for (float side : {-1.0f, 1.0f})
        rear.metal.box(trs(Vec3(side * (kNotch + kEar) * 0.5f, bar + kBar + kDepth * 0.5f, 0), Vec3(0.0f), Vec3(kEar, kDepth, 0.004f)),
                       kBlued);
}

void buildModel(Model& m, KitGun kind) {
    Piece& b = m.base();
    switch (kind) {
    case KitGun::DualRevolvers: {
        // Gun 1 in the left hand, gun 2 in the right.
        // Close enough that both hands stay between the corners of the view.
        Piece& g1 = m.piece("Gun1", nullptr, Vec3(-0.2f, 0, 0));
        Piece& g2 = m.piece("Gun2", nullptr, Vec3(0.0f));
        revolverAt(g1, true);
        revolverAt(g2, true);
        m.muzzle(g1.obj, Vec3(0, 0.06f, 0.22f));
        m.muzzle(g2.obj, Vec3(0, 0.06f, 0.22f));
        break;
    }
    case KitGun::Akimbo: {
        Piece& g1 = m.piece("Gun1", nullptr, Vec3(-0.18f, 0, 0));
        Piece& g2 = m.piece("Gun2", nullptr, Vec3(0.0f));
        pocketPistol(g1);
        pocketPistol(g2);
        m.muzzle(g1.obj, Vec3(0, 0.055f, 0.15f));
        m.muzzle(g2.obj, Vec3(0, 0.055f, 0.15f));
        break;
    }
    case KitGun::Sawnoffs: {
        // Gun 1 in the right hand, gun 2 in the left.
        Piece& g1 = m.piece("Gun1", nullptr, Vec3(0.0f));
        Piece& g2 = m.piece("Gun2", nullptr, Vec3(-0.22f, 0, 0));
        sawnOff(m, g1);
        sawnOff(m, g2);
        break;
    }
    case KitGun::Sharps: {
        // The buffalo rifle: a heavy eight-sided barrel, a case-hardened
        // receiver, the lever under it that drops the breech block, and the
        // cartridge sitting in the breech.
        barrel(b.metal, 0, 0.05f, 0.05f, 0.72f, 0.015f, kBlued, 8);
        // The receiver stays under the line of the sights; the hammer sits on the lock at the right.
        b.metal.box(trs(Vec3(0, 0.03f, -0.005f), Vec3(0.0f), Vec3(0.045f, 0.06f, 0.13f)), hexColor(0x6a6258));
        b.metal.box(trs(Vec3(0.028f, 0.055f, -0.05f), Vec3(-30, 0, 0), Vec3(0.01f, 0.025f, 0.012f)), kBlued);
        sights(m, kSharpsLine, 0.065f, 0.3f, 0.7f);
        b.wood.box(trs(Vec3(0, 0.025f, 0.25f), Vec3(0.0f), Vec3(0.045f, 0.04f, 0.34f)), kWalnut);
        Piece& butt = m.piece("Stock", nullptr, Vec3(0.0f));
        stock(butt, -0.07f, 0.02f);
        leftHand(b, Vec3(0, 0.0f, 0.28f));
        Piece& block = m.piece("Block", nullptr, Vec3(0, 0.035f, 0.01f));
        block.metal.box(trs(Vec3(0.0f), Vec3(0.0f), Vec3(0.03f, 0.05f, 0.03f)), hexColor(0x55565c));
        Piece& lever = m.piece("Lever", nullptr, Vec3(0, 0.0f, 0.04f));
        lever.metal.cylinder(trs(Vec3(0, -0.03f, -0.06f), Vec3(0, 0, 90), Vec3(0.07f, 0.012f, 0.05f)), kBlued, 10, 1.0f, false);
        rightHand(butt, Vec3(0, 0.0f, -0.07f));
        Piece& round = m.piece("Cartridge", nullptr, Vec3(0, 0.06f, -0.01f));
        cartridge(round.metal, Vec3(0.0f), 0.07f);
        m.muzzle(nullptr, Vec3(0, 0.05f, 0.78f));
        break;
    }
    case KitGun::DoubleBarrel: {
        // The barrels hinge down at the front of the action; a shell sits in
        // each chamber and comes out when they open. Muzzle is the left
        // barrel's end, Muzzle2 the right's.
        // The action sits below the line of the bore, so the chambers show over it once open.
        b.metal.box(trs(Vec3(0, 0.025f, 0.0f), Vec3(0.0f), Vec3(0.07f, 0.05f, 0.1f)), hexColor(0x6a6a70));
        for (float x : {-0.018f, 0.018f})  // the hammers
            b.metal.box(trs(Vec3(x, 0.058f, -0.042f), Vec3(-25, 0, 0), Vec3(0.012f, 0.022f, 0.014f)), kBlued);
        stock(b, -0.06f, 0.03f);
        rightHand(b, Vec3(0, 0.0f, -0.06f));
        Piece& barrels = m.piece("Barrels", nullptr, Vec3(0, 0.015f, 0.05f));  // the hinge pin
        for (float x : {-0.018f, 0.018f}) {
            barrel(barrels.metal, x, 0.035f, 0.0f, 0.62f, 0.017f, kBlued, 10);
            m.muzzle(barrels.obj, Vec3(x, 0.035f, 0.62f));
        }
        barrels.metal.box(trs(Vec3(0, 0.057f, 0.31f), Vec3(0.0f), Vec3(0.012f, 0.006f, 0.6f)), kIron);  // the rib
        barrels.wood.box(trs(Vec3(0, 0.012f, 0.17f), Vec3(0.0f), Vec3(0.06f, 0.03f, 0.25f)), kWalnut);
        leftHand(barrels, Vec3(0, -0.01f, 0.15f));
        for (const char* side : {"ShellLeft", "ShellRight"}) {
            const float x = side[5] == 'L' ? -0.018f : 0.018f;
            Piece& shell = m.piece(side, barrels.obj, Vec3(x, 0.035f, 0.026f));
            shotShell(shell.metal, Vec3(0.0f));
            shell.obj->transform().setLocalScale(Vec3(kHidden));
        }
        break;
    }
    case KitGun::LeverRifle: {
        barrel(b.metal, 0, 0.05f, 0.05f, 0.62f, 0.012f, kBlued, 8);
        barrel(b.metal, 0, 0.03f, 0.05f, 0.5f, 0.009f, kBlued, 8);
        b.metal.box(trs(Vec3(0, 0.035f, 0.0f), Vec3(0.0f), Vec3(0.04f, 0.06f, 0.14f)), A::brass());
        b.wood.box(trs(Vec3(0, 0.03f, 0.24f), Vec3(0.0f), Vec3(0.035f, 0.035f, 0.22f)), kWalnut);
        stock(m.piece("Stock", nullptr, Vec3(0.0f)), -0.06f, 0.02f);
        leftHand(b, Vec3(0, 0.01f, 0.26f));
        // The lever swings down about its pin at the front of the receiver,
        // and the right hand goes with it.
        Piece& lever = m.piece("Lever", nullptr, Vec3(0, 0.01f, 0.05f));
        lever.metal.cylinder(trs(Vec3(0, -0.03f, -0.06f), Vec3(0, 0, 90), Vec3(0.07f, 0.012f, 0.05f)), kBlued, 10, 1.0f, false);
        lever.metal.box(trs(Vec3(0, -0.005f, -0.03f), Vec3(0.0f), Vec3(0.012f, 0.015f, 0.07f)), kBlued);
        rightHand(m.piece("Stock", lever.obj, Vec3(0.0f)), Vec3(0, -0.01f, -0.11f));
        sights(m, kLeverLine, 0.062f, 0.24f, 0.64f);
        m.muzzle(nullptr, Vec3(0, 0.05f, 0.68f));
        break;
    }
    case KitGun::ClipBoltRifle:
    case KitGun::BoltRifle: {
        const bool clip = kind == KitGun::ClipBoltRifle;
        barrel(b.metal, 0, 0.05f, 0.05f, clip ? 0.7f : 0.64f, 0.011f, kBlued, 8);
        b.metal.cylinder(trs(Vec3(0, 0.05f, 0.0f), Vec3(90, 0, 0), Vec3(0.04f, 0.16f, 0.04f)), hexColor(0x55565c), 8);
        b.wood.box(trs(Vec3(0, 0.025f, 0.22f), Vec3(0.0f), Vec3(0.045f, 0.045f, clip ? 0.5f : 0.42f)), clip ? kWalnut : kOak);
        // The clip rifle's line clears the cartridges standing in their guide.
        sights(m, clip ? kClipLine : kBoltLine, 0.061f, clip ? 0.2f : 0.12f, clip ? 0.72f : 0.66f);
        for (float z : {0.3f, 0.42f}) b.metal.box(trs(Vec3(0, 0.03f, z), Vec3(0.0f), Vec3(0.05f, 0.05f, 0.012f)), kBlued);
        Piece& butt = m.piece("Stock", nullptr, Vec3(0.0f));
        stock(butt, -0.06f, 0.02f, clip ? kWalnut : kOak);
        rightHand(butt, Vec3(0, 0.0f, -0.07f));
        leftHand(b, Vec3(0, 0.0f, 0.24f));
        // The bolt: turned up about the bore and drawn back by its handle.
        Piece& bolt = m.piece("Bolt", nullptr, Vec3(0, 0.05f, -0.04f));
        bolt.metal.cylinder(trs(Vec3(0.045f, 0.0f, 0.0f), Vec3(0, 0, 90), Vec3(0.012f, 0.07f, 0.012f)), hexColor(0x6a6b72), 6);
        bolt.metal.sphere(trs(Vec3(0.085f, -0.005f, 0.0f), Vec3(0.0f), Vec3(0.024f)), hexColor(0x6a6b72), 4, 6);
        bolt.metal.cylinder(trs(Vec3(0, 0.0f, -0.02f), Vec3(90, 0, 0), Vec3(0.03f, 0.05f, 0.03f)), hexColor(0x6a6b72), 8);
        if (clip) {
            Piece& c = m.piece("Clip", nullptr, Vec3(0, 0.076f, 0.02f));  // sunk in its guide, under the sights
            c.metal.box(trs(Vec3(0, -0.012f, 0), Vec3(0.0f), Vec3(0.016f, 0.004f, 0.07f)), hexColor(0x8a8a90));
            for (int i = 0; i < 5; ++i) cartridge(c.metal, Vec3(0, 0.004f * float(i % 2), -0.025f + 0.012f * float(i)), 0.03f);
        }
        m.muzzle(nullptr, Vec3(0, 0.05f, clip ? 0.76f : 0.7f));
        break;
    }
    case KitGun::PumpGun: {
        barrel(b.metal, 0, 0.055f, 0.05f, 0.55f, 0.017f, kBlued, 10);
        barrel(b.metal, 0, 0.025f, 0.05f, 0.45f, 0.013f, kBlued, 8);
        for (int i = 0; i < 5; ++i)  // the heat shield's slats
            b.metal.box(trs(Vec3(0, 0.078f, 0.3f + 0.05f * float(i)), Vec3(0.0f), Vec3(0.04f, 0.006f, 0.03f)), kIron);
        b.metal.box(trs(Vec3(0, 0.04f, -0.01f), Vec3(0.0f), Vec3(0.05f, 0.075f, 0.16f)), kBlued);
        stock(b, -0.08f, 0.03f);
        rightHand(b, Vec3(0, 0.0f, -0.08f));
        // The slide and the left hand on it rack back together.
        Piece& slide = m.piece("Slide", nullptr, Vec3(0, 0.025f, 0.27f));
        for (int i = 0; i < 6; ++i)
            slide.wood.cylinder(trs(Vec3(0, 0, -0.07f + float(i) * 0.03f), Vec3(90, 0, 0), Vec3(0.05f, 0.022f, 0.05f)), kWalnut, 10);
        leftHand(slide, Vec3(0, 0.0f, 0.0f));
        // The shell the loading hand carries to the tube, under the receiver.
        Piece& hs = m.piece("HandShell", nullptr, Vec3(0.0f, -0.05f, 0.02f));
        hs.metal.cylinder(trs(Vec3(0.0f), Vec3(90, 0, 0), Vec3(0.024f, 0.07f, 0.024f)), kHull, 8);
        hs.metal.cylinder(trs(Vec3(0, 0, -0.04f), Vec3(90, 0, 0), Vec3(0.026f, 0.012f, 0.026f)), A::brass(), 8);
        hs.skin.box(trs(Vec3(0.0f, -0.025f, -0.01f), Vec3(0, 0, -15), Vec3(0.08f, 0.05f, 0.09f)), kSkin);
        m.muzzle(nullptr, Vec3(0, 0.055f, 0.6f));
        break;
    }
    case KitGun::CrankGun: {
        // Six barrels turned by a crank, fed from a belt, on a bipod.
        Piece& barrels = m.piece("Barrels", nullptr, Vec3(0, 0.06f, 0.12f));
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 1.0472f;
            barrel(barrels.metal, 0.028f * std::cos(a), 0.028f * std::sin(a), 0.0f, 0.55f, 0.009f, kBlued, 6);
        }
        for (float z : {0.1f, 0.45f}) barrels.metal.cylinder(trs(Vec3(0, 0, z), Vec3(90, 0, 0), Vec3(0.085f, 0.02f, 0.085f)), A::brass(), 10);
        m.muzzle(barrels.obj, Vec3(0, 0, 0.57f));
        b.metal.box(trs(Vec3(0, 0.06f, 0.02f), Vec3(0.0f), Vec3(0.12f, 0.11f, 0.2f)), A::brass());
        b.metal.box(trs(Vec3(0, 0.14f, 0.05f), Vec3(0.0f), Vec3(0.05f, 0.05f, 0.09f)), kBlued);  // the feed
        for (float x : {-0.1f, 0.1f})  // the bipod's legs
            b.metal.cylinder(trs(Vec3(x, -0.09f, 0.5f), Vec3(0, 0, x < 0 ? -20.0f : 20.0f), Vec3(0.012f, 0.3f, 0.012f)), kIron, 6);
        b.metal.box(trs(Vec3(0, 0.04f, 0.5f), Vec3(0.0f), Vec3(0.22f, 0.02f, 0.02f)), kIron);
        b.wood.box(trs(Vec3(0, 0.0f, -0.16f), Vec3(-6, 0, 0), Vec3(0.05f, 0.08f, 0.22f)), kWalnut);
        rightHand(b, Vec3(0, 0.0f, -0.08f));
        Piece& crank = m.piece("Crank", nullptr, Vec3(0.065f, 0.06f, 0.0f));
        crank.metal.box(trs(Vec3(0.01f, 0.0f, 0.0f), Vec3(0.0f), Vec3(0.02f, 0.1f, 0.014f)), kBlued);
        crank.metal.cylinder(trs(Vec3(0.035f, 0.05f, 0.0f), Vec3(0, 0, 90), Vec3(0.02f, 0.05f, 0.02f)), kWalnut, 6);
        // The belt: five cartridges hanging from the feed on the left.
        for (int i = 0; i < 5; ++i) {
            Piece& c = m.piece("Bullet" + std::to_string(i + 1), nullptr, Vec3(-0.05f - 0.025f * float(i), 0.15f - 0.03f * float(i), 0.05f));
            cartridge(c.metal, Vec3(0.0f), 0.05f);
        }
        leftHand(b, Vec3(-0.04f, 0.02f, 0.24f));
        break;
    }
    case KitGun::DynamiteLauncher: {
        // An iron-bound wooden tube on the shoulder; a stick of dynamite in its mouth.
        b.wood.cylinder(trs(Vec3(0, 0.09f, 0.1f), Vec3(90, 0, 0), Vec3(0.085f, 0.8f, 0.085f)), kOak, 10);
        for (float z : {-0.28f, 0.05f, 0.45f}) b.metal.cylinder(trs(Vec3(0, 0.09f, z), Vec3(90, 0, 0), Vec3(0.095f, 0.03f, 0.095f)), kIron, 10);
        b.metal.box(trs(Vec3(0, 0.14f, 0.4f), Vec3(0.0f), Vec3(0.006f, 0.016f, 0.01f)), kBlued);  // the sight
        b.wood.box(trs(Vec3(0, 0.0f, -0.02f), Vec3(-15, 0, 0), Vec3(0.03f, 0.09f, 0.035f)), kWalnut);
        rightHand(b, Vec3(0, 0.0f, -0.02f));
        leftHand(b, Vec3(0, 0.04f, 0.3f));
        Piece& stick = m.piece("Stick", nullptr, Vec3(0, 0.09f, 0.5f));
        stick.metal.cylinder(trs(Vec3(0.0f), Vec3(90, 0, 0), Vec3(0.045f, 0.12f, 0.045f)), kRed, 8);
        stick.metal.box(trs(Vec3(0, 0, 0.075f), Vec3(0.0f), Vec3(0.004f, 0.004f, 0.03f)), hexColor(0xe0d0a0));
        m.muzzle(nullptr, Vec3(0, 0.09f, 0.52f));
        break;
    }
    case KitGun::Hatchet:
    case KitGun::Shovel: {
        // The haft leans forward from the grip; the head sits along it.
        const bool shovel = kind == KitGun::Shovel;
        const float lean = shovel ? 55.0f : 25.0f;
        const Vec3 up(0.0f, std::cos(glm::radians(lean)), std::sin(glm::radians(lean)));
        const float haft = shovel ? 0.62f : 0.38f;
        b.wood.box(trs(up * (haft * 0.5f - 0.08f), Vec3(lean, 0, 0), Vec3(0.03f, haft, 0.032f)), kOak);
        const Vec3 head = up * (haft - 0.1f);
        if (shovel) {
            b.metal.box(trs(head + up * 0.13f, Vec3(lean, 0, 0), Vec3(0.15f, 0.2f, 0.012f)), kIron);
            b.metal.box(trs(head, Vec3(lean, 0, 0), Vec3(0.04f, 0.06f, 0.03f)), kIron);
            b.wood.box(trs(up * -0.09f, Vec3(lean, 0, 0), Vec3(0.1f, 0.025f, 0.03f)), kOak);  // the D-grip
            leftHand(b, up * 0.28f);
        } else {
            b.metal.box(trs(head + Vec3(0, 0, 0.03f), Vec3(lean, 0, 0), Vec3(0.02f, 0.07f, 0.12f)), kIron);
            b.metal.box(trs(head + Vec3(0, -0.01f, 0.1f), Vec3(lean, 0, 0), Vec3(0.008f, 0.11f, 0.03f)), hexColor(0xb8b8c0));
        }
        rightHand(b, Vec3(0.0f));
        break;
    }
    case KitGun::Count: break;
    }
}

struct K {
    float t;
    Vec3 p{0.0f};
    Vec3 e{0.0f};
    float s = 1.0f;
};

// "" is the whole model: its root, not the weapon's object, whose pose the
// weapon itself eases towards hip, aim or run and would wear the offset away.
void track(AnimationClip& c, const std::string& path, std::initializer_list<K> keys) {
    for (const K& k : keys) {
        TransformKey tk{k.t};
        tk.position = k.p;
        tk.euler = k.e;
        tk.scale = Vec3(k.s);
        c.key(path.empty() ? "Model" : path, tk);
    }
}

// Out and back: rest, `p`/`e` at `peak` of the clip, rest.
void kick(AnimationClip& c, const std::string& path, Vec3 p, Vec3 e, float peak = 0.25f) {
    track(c, path, {{0.0f}, {c.length * peak, p, e}, {c.length}});
}

AnimationClip clip(const char* name, float length) { return AnimationClip(name, length); }

AnimationClip ready(float length = 0.5f) {
    AnimationClip c = clip("ready", length);
    track(c, "", {{0.0f, Vec3(0, -0.3f, 0), Vec3(25, 0, 0)}, {length}});
    return c;
}

AnimationClip hide(float length = 0.35f) {
    AnimationClip c = clip("hide", length);
    track(c, "", {{0.0f}, {length, Vec3(0, -0.3f, 0), Vec3(25, 0, 0)}});
    return c;
}

// A long gun rolled to show its side while it is loaded, the muzzle a
// little up so the breech stays in the frame.
const Vec3 kRolledAt(-0.02f, 0.02f, 0.0f), kRolledTurn(-8, 0, 30);

// A gun rolled to show its side while it is loaded.
AnimationClip rolled(const char* name, float length, float hold) {
    AnimationClip c = clip(name, length);
    track(c, "", {{0.0f}, {length * hold, kRolledAt, kRolledTurn}, {length}});
    return c;
}

// A clip that keeps the gun rolled all through (the passes of a reload).
AnimationClip heldRolled(const char* name, float length) {
    AnimationClip c = clip(name, length);
    track(c, "", {{0.0f, kRolledAt, kRolledTurn}, {length, kRolledAt, kRolledTurn}});
    return c;
}

void boltCycle(AnimationClip& c, float from, float to) {
    const float l = to - from;
    track(c, "Model/Bolt", {{from}, {from + 0.2f * l, Vec3(0.0f), Vec3(0, 0, 70)}, {from + 0.45f * l, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)},
                            {from + 0.7f * l, Vec3(0.0f), Vec3(0, 0, 70)}, {to}});
}

std::vector<AnimationClip> boltClips(bool clipLoaded) {
    std::vector<AnimationClip> out;
    AnimationClip fire = clip("fire", clipLoaded ? 0.35f : 0.3f);
    kick(fire, "", Vec3(0, 0.02f, -0.07f), Vec3(-8, 0, 0), 0.15f);
    out.push_back(fire);
    AnimationClip bolt = clip("bolt", clipLoaded ? 0.65f : 0.55f);
    track(bolt, "", {{0.0f}, {bolt.length * 0.4f, Vec3(0.01f, -0.02f, 0), Vec3(0, 0, 8)}, {bolt.length}});
    boltCycle(bolt, 0.0f, bolt.length);
    out.push_back(bolt);
    AnimationClip to = rolled("toreload", 0.45f, 1.0f);
    track(to, "Model/Bolt", {{0.0f}, {0.2f, Vec3(0.0f), Vec3(0, 0, 70)}, {0.45f, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)}});
    out.push_back(to);
    for (const char* n : {"reloadonce", "reloadlast"}) {
        const bool last = std::string(n) == "reloadlast";
        AnimationClip c = heldRolled(n, last ? 0.7f : 0.45f);
        const float l = c.length;
        if (last) {
            track(c, "", {{0.0f, kRolledAt, kRolledTurn}, {l * 0.5f, kRolledAt, kRolledTurn}, {l}});
            track(c, "Model/Bolt", {{0.0f, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)}, {l * 0.5f, Vec3(0.0f), Vec3(0, 0, 70)}, {l * 0.7f}});
        } else {
            track(c, "Model/Bolt", {{0.0f, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)}, {l, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)}});
            track(c, "", {{0.0f, kRolledAt, kRolledTurn}, {l * 0.4f, kRolledAt + Vec3(0, -0.015f, 0), kRolledTurn + Vec3(4, 0, 0)},
                          {l, kRolledAt, kRolledTurn}});
        }
        out.push_back(c);
    }
    if (clipLoaded) {
        // Empty: bolt back, the stripper clip pressed down, bolt home.
        AnimationClip r = clip("reload", 2.0f);
        track(r, "", {{0.0f}, {0.3f, kRolledAt, kRolledTurn}, {1.6f, kRolledAt, kRolledTurn}, {2.0f}});
        track(r, "Model/Bolt", {{0.0f}, {0.2f, Vec3(0.0f), Vec3(0, 0, 70)}, {0.4f, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)},
                                {1.4f, Vec3(0, 0, -0.09f), Vec3(0, 0, 70)}, {1.6f, Vec3(0.0f), Vec3(0, 0, 70)}, {1.8f}});
        track(r, "Model/Clip", {{0.0f, Vec3(0, 0.06f, -0.05f)}, {0.6f, Vec3(0, 0.02f, -0.05f)}, {1.2f, Vec3(0, -0.04f, -0.05f)}, {1.3f, Vec3(0, 0.2f, -0.05f)}, {1.9f, Vec3(0, 0.2f, -0.05f)}, {2.0f}});
        out.push_back(r);
    }
    return out;
}

// Shares of a break-open clip: the shells show once the barrels are part
// open and go as they close again. Clips scale on top of the rest pose, so
// a shell is seen at 1 / kHidden.
struct Breech {
    float shown, gone;
};

// A shell left in its chamber: seen only while the breech is open.
void shellSeen(AnimationClip& c, const std::string& path, Breech b) {
    const float l = c.length, v = 1.0f / kHidden;
    const Vec3 rest(0.0f);
    track(c, path, {{0.0f}, {l * b.shown - 0.001f}, {l * b.shown, rest, rest, v}, {l * b.gone, rest, rest, v}, {l * b.gone + 0.001f}, {l}});
}

// A shell of a gun broken open: drawn along the bore, thrown up and away,
// then back from the hand and seated at `load` (a share of the clip).
void shellOutAndIn(AnimationClip& c, const std::string& path, float load, Breech b) {
    const float l = c.length, t = l * load, v = 1.0f / kHidden;
    const Vec3 rest(0.0f), drawn(0, 0, -0.045f), thrown(0.08f, 0.12f, -0.08f), inHand(0, -0.09f, -0.16f), mouth(0, 0, -0.05f);
    track(c, path,
          {{0.0f}, {l * b.shown - 0.001f}, {l * b.shown, rest, rest, v}, {l * 0.2f, rest, rest, v}, {l * 0.24f, drawn, rest, v},
           {l * 0.3f, thrown, Vec3(140, 0, 0), v}, {l * 0.301f, thrown, Vec3(140, 0, 0)}, {t - l * 0.14f, inHand},
           {t - l * 0.139f, inHand, rest, v}, {t - l * 0.05f, mouth, rest, v}, {t, rest, rest, v}, {l * b.gone, rest, rest, v},
           {l * b.gone + 0.001f}, {l}});
}

// The two guns of a pair, each kicking on its own shot; both up for the reload.
std::vector<AnimationClip> pairClips(float fireLength, float reload1, float reload2, bool breakOpen) {
    std::vector<AnimationClip> out;
    for (int g = 1; g <= 2; ++g) {
        AnimationClip f = clip(g == 1 ? "fire1" : "fire2", fireLength);
        kick(f, "Model/Gun" + std::to_string(g), Vec3(0, 0.03f, -0.05f), Vec3(-22, 0, 0), 0.2f);
        out.push_back(f);
    }
    for (auto [name, len] : {std::pair{"reload1", reload1}, {"reload2", reload2}}) {
        AnimationClip r = clip(name, len);
        for (int g = 1; g <= 2; ++g) {
            const std::string gun = "Model/Gun" + std::to_string(g);
            const float side = g == 1 ? 1.0f : -1.0f;
            // Revolvers turn up to open their gates; the sawn-offs show their breeches.
            // The sawn-offs sit close, so each stays on its own side as it breaks open.
            const Vec3 at = breakOpen ? Vec3(0.02f * side, 0.05f, 0.0f) : Vec3(0, 0.05f, -0.05f);
            const Vec3 turned = breakOpen ? Vec3(-15, 0, 25 * side) : Vec3(-50, 0, 20 * side);
            track(r, gun, {{0.0f}, {len * 0.2f, at, turned}, {len * 0.8f, at, turned}, {len}});
            if (!breakOpen) continue;
            track(r, gun + "/Barrels", {{0.0f}, {len * 0.25f, Vec3(0.0f), Vec3(55, 0, 0)}, {len * 0.75f, Vec3(0.0f), Vec3(55, 0, 0)}, {len * 0.9f}});
            // The clip fills at half the reload: every shell out, fresh ones in by then.
            for (const char* shell : {"/Barrels/ShellLeft", "/Barrels/ShellRight"}) shellOutAndIn(r, gun + shell, 0.5f, {0.1f, 0.86f});
        }
        out.push_back(r);
    }
    return out;
}

// The double barrel's reload: the gun turned to show the breech, the
// barrels broken open, the spent shells drawn and thrown, fresh ones pushed
// into the chambers as the cartridges go in (`loads`, shares of the clip),
// the barrels shut.
AnimationClip breakOpen(const char* name, float length, std::initializer_list<std::pair<const char*, float>> loads) {
    AnimationClip c = clip(name, length);
    const float l = length;
    const Vec3 at(-0.06f, 0.03f, 0.05f), turned(-12, -10, 20);  // across the body, breech up to the eye
    track(c, "", {{0.0f}, {l * 0.15f, at, turned}, {l * 0.85f, at, turned}, {l}});
    track(c, "Model/Barrels", {{0.0f}, {l * 0.2f, Vec3(0.0f), Vec3(38, 0, 0)}, {l * 0.82f, Vec3(0.0f), Vec3(38, 0, 0)}, {l * 0.92f}});
    const Breech open{0.08f, 0.9f};
    for (const char* shell : {"ShellLeft", "ShellRight"}) {
        const std::string path = std::string("Model/Barrels/") + shell;
        const auto* load = std::find_if(loads.begin(), loads.end(), [&](const auto& p) { return std::string(p.first) == shell; });
        if (load != loads.end()) shellOutAndIn(c, path, load->second, open);
        else shellSeen(c, path, open);  // the barrel not fired keeps its shell
    }
    return c;
}

} // namespace

std::string_view KitGunModels::name(KitGun kind) {
    static const char* names[] = {"Sharps", "DoubleBarrel", "DualRevolvers", "Akimbo", "LeverRifle", "DynamiteLauncher", "Sawnoffs", "CrankGun",
                                  "ClipBoltRifle", "BoltRifle", "PumpGun", "Hatchet", "Shovel"};
    return names[std::min(size_t(kind), size_t(KitGun::Count) - 1)];
}

GameObject* KitGunModels::build(Scene& scene, GameObject* parent, KitGun kind, int layer) {
    if (layer < 0) layer = A::kLayerWeapon;
    GameObject* root = scene.createObject("Model", parent);
    root->setLayer(layer);
    Model m(scene, root, layer);
    buildModel(m, kind);
    m.finish();
    return root;
}

float KitGunModels::sightLine(KitGun kind) {
    switch (kind) {
    case KitGun::Sharps: return kSharpsLine;
    case KitGun::LeverRifle: return kLeverLine;
    case KitGun::ClipBoltRifle: return kClipLine;
    case KitGun::BoltRifle: return kBoltLine;
    default: return 0.0f;
    }
}

std::vector<AnimationClip> KitGunModels::clips(KitGun kind) {
    std::vector<AnimationClip> out{ready(), hide()};
    auto add = [&out](std::vector<AnimationClip> more) { out.insert(out.end(), more.begin(), more.end()); };
    switch (kind) {
    case KitGun::Sharps: {
        AnimationClip f = clip("fire", 0.8f);
        kick(f, "", Vec3(0, 0.02f, -0.08f), Vec3(-9, 0, 0), 0.12f);
        out.push_back(f);
        // Lever down and the block with it, the cartridge pushed in, lever up.
        AnimationClip r = clip("reload", 1.4f);
        track(r, "", {{0.0f}, {0.3f, kRolledAt, kRolledTurn}, {1.1f, kRolledAt, kRolledTurn}, {1.4f}});
        track(r, "Model/Lever", {{0.0f}, {0.3f, Vec3(0.0f), Vec3(50, 0, 0)}, {1.0f, Vec3(0.0f), Vec3(50, 0, 0)}, {1.2f}});
        track(r, "Model/Block", {{0.0f}, {0.3f, Vec3(0, -0.035f, 0)}, {1.0f, Vec3(0, -0.035f, 0)}, {1.2f}});
        track(r, "Model/Cartridge", {{0.0f}, {0.7f, Vec3(0, -0.02f, -0.12f)}, {0.9f}});
        out.push_back(r);
        out.front() = ready(0.6f);
        break;
    }
    case KitGun::DoubleBarrel: {
        AnimationClip f = clip("fire", 0.35f);
        kick(f, "", Vec3(0, 0.03f, -0.1f), Vec3(-14, 0, 0), 0.15f);
        out.push_back(f);
        // Both barrels fired: two in, at half and seven tenths; one fired: the right barrel's, at half.
        out.push_back(breakOpen("reload", 1.6f, {{"ShellRight", 0.5f}, {"ShellLeft", 0.7f}}));
        out.push_back(breakOpen("reload2", 1.0f, {{"ShellRight", 0.5f}}));
        break;
    }
    case KitGun::DualRevolvers: add(pairClips(0.3f, 2.0f, 1.5f, false)); break;
    case KitGun::Akimbo: {
        add(pairClips(0.17f, 1.4f, 1.4f, false));
        AnimationClip r = clip("reload", 1.4f);
        for (int g = 1; g <= 2; ++g)
            track(r, "Model/Gun" + std::to_string(g), {{0.0f}, {0.3f, Vec3(0, -0.08f, 0), Vec3(30, 0, 0)}, {1.1f, Vec3(0, -0.08f, 0), Vec3(30, 0, 0)}, {1.4f}});
        out.push_back(r);
        break;
    }
    case KitGun::Sawnoffs: add(pairClips(0.3f, 1.8f, 1.4f, true)); break;
    case KitGun::LeverRifle: {
        AnimationClip f = clip("fire", 0.3f);
        kick(f, "", Vec3(0, 0.02f, -0.07f), Vec3(-9, 0, 0), 0.15f);
        out.push_back(f);
        AnimationClip lever = clip("pump", 0.45f);
        track(lever, "Model/Lever", {{0.0f}, {0.2f, Vec3(0.0f), Vec3(-45, 0, 0)}, {0.45f}});
        track(lever, "", {{0.0f}, {0.2f, Vec3(0, 0.01f, 0), Vec3(-6, 0, 0)}, {0.45f}});
        out.push_back(lever);
        out.push_back(rolled("toreload", 0.4f, 1.0f));
        AnimationClip once = heldRolled("reloadonce", 0.45f);
        track(once, "Model/Lever", {{0.0f}, {0.45f}});
        out.push_back(once);
        AnimationClip last = clip("reloadlast", 0.4f);
        track(last, "", {{0.0f, kRolledAt, kRolledTurn}, {0.4f}});
        out.push_back(last);
        AnimationClip last2 = clip("reloadlast2", 0.75f);
        track(last2, "", {{0.0f, kRolledAt, kRolledTurn}, {0.25f}, {0.5f, Vec3(0, 0.01f, 0), Vec3(-6, 0, 0)}, {0.75f}});
        track(last2, "Model/Lever", {{0.0f}, {0.3f}, {0.5f, Vec3(0.0f), Vec3(-45, 0, 0)}, {0.75f}});
        out.push_back(last2);
        break;
    }
    case KitGun::ClipBoltRifle: add(boltClips(true)); break;
    case KitGun::BoltRifle: add(boltClips(false)); break;
    case KitGun::PumpGun: {
        AnimationClip f = clip("fire", 0.3f);
        kick(f, "", Vec3(0, 0.03f, -0.08f), Vec3(-12, 0, 0), 0.15f);
        out.push_back(f);
        AnimationClip pump = clip("pump", 0.45f);
        track(pump, "Model/Slide", {{0.0f}, {0.2f, Vec3(0, 0, -0.1f)}, {0.45f}});
        out.push_back(pump);
        out.push_back(rolled("toreload", 0.4f, 1.0f));
        AnimationClip once = heldRolled("reloadonce", 0.5f);
        track(once, "Model/HandShell", {{0.0f, Vec3(0, -0.06f, -0.1f)}, {0.15f, Vec3(0, -0.02f, -0.02f)}, {0.3f, Vec3(0, 0.02f, 0.06f)}, {0.45f, Vec3(0, 0.02f, 0.06f)}, {0.5f}});
        out.push_back(once);
        AnimationClip last = clip("reloadlast", 0.35f);
        track(last, "", {{0.0f, kRolledAt, kRolledTurn}, {0.35f}});
        out.push_back(last);
        AnimationClip last2 = clip("reloadlast2", 0.65f);
        track(last2, "", {{0.0f, kRolledAt, kRolledTurn}, {0.25f}});
        track(last2, "Model/Slide", {{0.0f}, {0.3f}, {0.45f, Vec3(0, 0, -0.1f)}, {0.65f}});
        out.push_back(last2);
        break;
    }
    case KitGun::CrankGun: {
        AnimationClip f = clip("fire", 0.1f);
        track(f, "", {{0.0f}, {0.03f, Vec3(0, 0.004f, -0.015f), Vec3(-1.5f, 0, 0)}, {0.1f}});
        track(f, "Model/Barrels", {{0.0f}, {0.1f, Vec3(0.0f), Vec3(0, 0, 60)}});
        track(f, "Model/Crank", {{0.0f}, {0.1f, Vec3(0.0f), Vec3(-120, 0, 0)}});
        out.push_back(f);
        for (auto [name, len] : {std::pair{"reload", 2.4f}, {"reload2", 1.8f}}) {
            AnimationClip r = clip(name, len);
            track(r, "", {{0.0f}, {len * 0.25f, Vec3(-0.03f, 0.0f, 0), Vec3(-6, 0, -20)}, {len * 0.75f, Vec3(-0.03f, 0.0f, 0), Vec3(-6, 0, -20)}, {len}});
            for (int i = 1; i <= 5; ++i)
                track(r, "Model/Bullet" + std::to_string(i), {{0.0f, Vec3(-0.15f, -0.1f, 0)}, {len * (0.3f + 0.06f * float(i)), Vec3(-0.15f, -0.1f, 0)}, {len * (0.4f + 0.06f * float(i))}, {len}});
            out.push_back(r);
        }
        break;
    }
    case KitGun::DynamiteLauncher: {
        AnimationClip f = clip("fire", 0.7f);
        kick(f, "", Vec3(0, 0.04f, -0.12f), Vec3(-10, 0, 0), 0.12f);
        track(f, "Model/Stick", {{0.0f, Vec3(0, 0, -2.0f)}, {0.7f, Vec3(0, 0, -2.0f)}});  // gone down the tube
        out.push_back(f);
        AnimationClip r = clip("reload", 2.2f);
        track(r, "", {{0.0f}, {0.4f, Vec3(-0.06f, 0.06f, 0.0f), Vec3(-6, 0, -15)}, {1.7f, Vec3(-0.06f, 0.06f, 0.0f), Vec3(-6, 0, -15)}, {2.2f}});
        track(r, "Model/Stick", {{0.0f, Vec3(0, 0, -2.0f)}, {0.5f, Vec3(0.05f, -0.25f, 0.2f), Vec3(0, 0, 0)}, {1.2f, Vec3(0, 0, 0.15f)}, {1.5f}, {2.2f}});
        out.push_back(r);
        break;
    }
    case KitGun::Hatchet:
    case KitGun::Shovel: {
        const bool shovel = kind == KitGun::Shovel;
        AnimationClip a = clip("swing1", shovel ? 0.7f : 0.55f);
        track(a, "", {{0.0f}, {a.length * 0.3f, Vec3(0.05f, 0.12f, -0.05f), Vec3(-40, 0, -10)}, {a.length * 0.5f, Vec3(-0.15f, -0.05f, 0.15f), Vec3(50, 25, 10)}, {a.length}});
        out.push_back(a);
        AnimationClip b = clip("swing2", shovel ? 0.75f : 0.6f);
        track(b, "", {{0.0f}, {b.length * 0.3f, Vec3(0.15f, 0.02f, -0.02f), Vec3(0, 40, -60)}, {b.length * 0.5f, Vec3(-0.25f, 0.0f, 0.15f), Vec3(0, -40, -70)}, {b.length}});
        out.push_back(b);
        break;
    }
    case KitGun::Count: break;
    }
    return out;
}
