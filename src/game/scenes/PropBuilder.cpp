/*
 * Assembles each prop from boxes, cylinders, cones, capsules and spheres appended to the caller's
 * mesh builders. A piece is placed by at * trs(...), so its offsets are in the prop's own frame,
 * with the ground at y = 0. Sizes are full extents around a centre, which is why a piece standing
 * on the ground is raised by half its height. The wagon calls wheel, whose origin is the hub
 * instead. The cactus, scrub and boulder vary by reading jitter at offsets from a seed.
 */
#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"

#include <cmath>

using namespace rm;
using A = WesternArt;

void PropBuilder::barrel(MeshBuilder& wood, MeshBuilder& paint, const Mat4& at) {
    wood.cylinder(at * trs(Vec3(0, 0.45f, 0), Vec3(0.0f), Vec3(0.62f, 0.9f, 0.62f)), A::timber(), 12);
    wood.cylinder(at * trs(Vec3(0, 0.45f, 0), Vec3(0.0f), Vec3(0.68f, 0.5f, 0.68f)), A::timber(), 12, 1.0f, false);
    // The hoops are 0.66 wide, between the 0.62 body and the 0.68 belly, so they show only where
    // the belly does not reach. It spans y 0.2 to 0.7, and the hoops sit at 0.12 and 0.78, just
    // outside.
    for (float y : {0.12f, 0.78f})
        paint.cylinder(at * trs(Vec3(0, y, 0), Vec3(0.0f), Vec3(0.66f, 0.06f, 0.66f)), A::iron(), 12);
}

void PropBuilder::crate(MeshBuilder& wood, const Mat4& at, float s) {
    wood.box(at * trs(Vec3(0, s * 0.5f, 0), Vec3(0.0f), Vec3(s)), A::timberPale());
    // Battens on two faces.
    for (float side : {-1.0f, 1.0f}) {
        // Each pass does one Z face and one X face, four in all. At s = 0.8 the batten's centre is
        // at 0.408 and the face at 0.4, so the 0.03 thick strip stands slightly proud of the
        // crate.
        wood.box(at * trs(Vec3(0, s * 0.5f, side * s * 0.51f), Vec3(0, 0, 45), Vec3(s * 1.3f, 0.08f, 0.03f)), A::timber());
        wood.box(at * trs(Vec3(side * s * 0.51f, s * 0.5f, 0), Vec3(45, 0, 0), Vec3(0.03f, 0.08f, s * 1.3f)), A::timber());
    }
}

void PropBuilder::wheel(MeshBuilder& b, const Mat4& at, float r, const Rgba& color, int spokes) {
    // Axis along X.
    b.cylinder(at * trs(Vec3(0.0f), Vec3(0, 0, 90), Vec3(r * 2.0f, 0.08f, r * 2.0f)), color, 14, 1.0f, true);
    // One box spans the whole diameter and so makes two opposite spokes: 8 spokes need 4 boxes, at
    // 0, 45, 90 and 135 degrees. An odd count would space them unevenly.
    for (int i = 0; i < spokes / 2; ++i)
        b.box(at * trs(Vec3(0.0f), Vec3(float(i) * 360.0f / float(spokes), 0, 0), Vec3(0.1f, 0.05f, r * 1.9f)),
              hexColor(0x4a3020));
    b.cylinder(at * trs(Vec3(0.0f), Vec3(0, 0, 90), Vec3(0.22f, 0.16f, 0.22f)), A::iron(), 8);
}

void PropBuilder::wagon(MeshBuilder& wood, MeshBuilder& paint, const Mat4& at) {
    wood.box(at * trs(Vec3(0, 1.0f, 0), Vec3(0.0f), Vec3(1.6f, 0.15f, 3.4f)), A::timber());
    for (float side : {-1.0f, 1.0f}) {
        wood.box(at * trs(Vec3(side * 0.78f, 1.35f, 0), Vec3(0.0f), Vec3(0.06f, 0.55f, 3.4f)), A::timberPale());
        wood.box(at * trs(Vec3(0, 1.35f, side * 1.68f), Vec3(0.0f), Vec3(1.6f, 0.55f, 0.06f)), A::timberPale());
    }
    // A canvas top over hoops.
    for (int i = 0; i < 4; ++i) {
        float z = -1.2f + float(i) * 0.8f;
        paint.cylinder(at * trs(Vec3(0, 1.65f, z), Vec3(0, 0, 90), Vec3(1.7f, 0.7f, 1.7f)), hexColor(0xe8dcc0), 10, 1.0f,
                       false);
    }
    paint.cylinder(at * trs(Vec3(0, 1.65f, 0), Vec3(90, 0, 0), Vec3(1.68f, 2.6f, 1.68f)), hexColor(0xe4d6b8), 10);
    for (float side : {-1.0f, 1.0f})
        for (float z : {-1.2f, 1.2f}) wheel(paint, at * trs(Vec3(side * 0.9f, 0.55f, z)), z < 0 ? 0.55f : 0.45f, A::timberDark());
    wood.box(at * trs(Vec3(0, 0.8f, 2.6f), Vec3(-10, 0, 0), Vec3(0.1f, 0.1f, 1.8f)), A::timberDark());
}

void PropBuilder::hitchingPost(MeshBuilder& wood, const Mat4& at, float length) {
    for (float x : {-length * 0.5f, length * 0.5f})
        wood.box(at * trs(Vec3(x, 0.55f, 0), Vec3(0.0f), Vec3(0.14f, 1.1f, 0.14f)), A::timberDark());
    wood.cylinder(at * trs(Vec3(0, 1.0f, 0), Vec3(0, 0, 90), Vec3(0.1f, length + 0.2f, 0.1f)), A::timber(), 6);
}

void PropBuilder::lanternPost(MeshBuilder& wood, MeshBuilder& paint, MeshBuilder& glass, const Mat4& at) {
    wood.box(at * trs(Vec3(0, 1.4f, 0), Vec3(0.0f), Vec3(0.14f, 2.8f, 0.14f)), A::timberDark());
    wood.box(at * trs(Vec3(0, 2.7f, 0.25f), Vec3(0.0f), Vec3(0.08f, 0.08f, 0.6f)), A::timberDark());
    paint.box(at * trs(Vec3(0, 2.35f, 0.5f), Vec3(0.0f), Vec3(0.24f, 0.05f, 0.24f)), A::iron());
    paint.cone(at * trs(Vec3(0, 2.72f, 0.5f), Vec3(0.0f), Vec3(0.3f, 0.16f, 0.3f)), A::iron(), 6);
    glass.box(at * trs(Vec3(0, 2.52f, 0.5f), Vec3(0.0f), Vec3(0.2f, 0.32f, 0.2f)), hexColor(0xffd27a));
}

void PropBuilder::waterTower(MeshBuilder& wood, MeshBuilder& paint, const Mat4& at) {
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            wood.box(at * trs(Vec3(x * 1.9f, 3.55f, z * 1.9f), Vec3(z * 5.0f, 0, -x * 5.0f), Vec3(0.25f, 7.2f, 0.25f)),
                     A::timberDark());
    for (float y : {2.5f, 5.0f})
        wood.box(at * trs(Vec3(0, y, 0), Vec3(0, 45, 0), Vec3(4.4f - y * 0.25f, 0.12f, 0.12f)), A::timber());
    // The heights form a stack: this platform spans 7.0 to 7.2, the legs end inside it, and the
    // 3.4 high tank centred at 8.9 starts at 7.2. Change one and the others must move with it.
    wood.box(at * trs(Vec3(0, 7.1f, 0), Vec3(0.0f), Vec3(4.6f, 0.2f, 4.6f)), A::timber());
    wood.cylinder(at * trs(Vec3(0, 8.9f, 0), Vec3(0.0f), Vec3(4.0f, 3.4f, 4.0f)), A::timberPale(), 14);
    for (float y : {7.6f, 8.9f, 10.2f})
        paint.cylinder(at * trs(Vec3(0, y, 0), Vec3(0.0f), Vec3(4.08f, 0.1f, 4.08f)), A::iron(), 14, 1.0f, false);
    paint.cone(at * trs(Vec3(0, 11.2f, 0), Vec3(0.0f), Vec3(4.4f, 1.4f, 4.4f)), hexColor(0x6a4a36), 14);
    paint.box(at * trs(Vec3(2.0f, 7.0f, 0), Vec3(0, 0, 20), Vec3(0.15f, 1.5f, 0.3f)), A::iron());
}

void PropBuilder::cactus(MeshBuilder& paint, const Mat4& at, int seed) {
    const Rgba green = glm::mix(hexColor(0x4f7a3a), hexColor(0x6a8a44), A::jitter(seed));
    const float h = 2.6f + A::jitter(seed + 1) * 2.2f;
    paint.capsule(at * trs(Vec3(0, h * 0.5f, 0)), green, 0.28f, h, 8);
    // With jitter from 0 to 1 this gives one to three arms: 0.5 becomes int(1.495) = 1, so two
    // arms. The factor stays below 3 so that a jitter of exactly 1 cannot add a fourth.
    int arms = 1 + int(A::jitter(seed + 2) * 2.99f);
    for (int i = 0; i < arms; ++i) {
        float side = (i % 2) ? -1.0f : 1.0f;
        float y = h * (0.35f + 0.25f * A::jitter(seed + 3 + i));
        float up = 0.8f + A::jitter(seed + 5 + i) * 0.9f;
        paint.capsule(at * trs(Vec3(side * 0.45f, y, 0), Vec3(0, 0, 90), Vec3(1.0f)), green, 0.17f, 0.9f, 6);
        paint.capsule(at * trs(Vec3(side * 0.8f, y + up * 0.5f, 0)), green, 0.18f, up + 0.3f, 6);
    }
}

void PropBuilder::scrub(MeshBuilder& paint, const Mat4& at, int seed) {
    const Rgba c = glm::mix(hexColor(0x7a7a3a), hexColor(0xa09050), A::jitter(seed));
    int n = 2 + int(A::jitter(seed + 1) * 3.0f);
    for (int i = 0; i < n; ++i) {
        float a = A::jitter(seed + 10 + i) * 6.28f, r = 0.3f + 0.3f * A::jitter(seed + 20 + i);
        float s = 0.5f + 0.5f * A::jitter(seed + 30 + i);
        // The angle is in radians for cos and sin, while trs takes degrees, hence the factor of
        // 57.
        paint.sphere(at * trs(Vec3(std::cos(a) * r, s * 0.3f, std::sin(a) * r), Vec3(0, a * 57.0f, 0), Vec3(s, s * 0.6f, s)),
                     c, 3, 6);
    }
}

void PropBuilder::boulder(MeshBuilder& rock, const Mat4& at, int seed) {
    float s = 0.6f + 1.6f * A::jitter(seed);
    // The centre is at 0.25 s but the half height is 0.4 s, so before the tilt the stone is sunk
    // into the ground by 0.15 s.
    rock.sphere(at * trs(Vec3(0, s * 0.25f, 0), Vec3(A::jitter(seed + 1) * 30.0f, A::jitter(seed + 2) * 360.0f, 0),
                         Vec3(s * 1.3f, s * 0.8f, s)),
                glm::mix(hexColor(0xa0684a), hexColor(0xc08a62), A::jitter(seed + 3)), 4, 7);
}
