/*
 * Builds the track with its station and, separately, the train. The track and station are laid in
 * world coordinates around kTrackX, while the train is built around its own origin at x = 0, so
 * the caller has to put it on the track. Both functions sort their pieces by material into three
 * mesh builders and attach the finished meshes under one root at the end, so a piece must be
 * appended before that point.
 */
#include "game/scenes/RailwayBuilder.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

using namespace rm;
using A = WesternArt;

GameObject* RailwayBuilder::build(Scene& scene) {
    GameObject* root = scene.createObject("Railway");
    MeshBuilder wood, iron, paint;
    const float x = kTrackX;
    wood.box(trs(Vec3(x, 0.12f, 0), Vec3(0.0f), Vec3(3.6f, 0.25f, 400)), hexColor(0x8a7a6a));
    // Steps of 0.75 from -199 keep z * 4 a whole number, so each sleeper has its own jitter key
    // (-796, -793 and so on). The turn stays within 2 degrees either way if jitter runs from 0 to
    // 1.
    for (float z = -199.0f; z < 200.0f; z += 0.75f)
        wood.box(trs(Vec3(x, 0.3f, z), Vec3(0, A::jitter(int(z * 4)) * 4.0f - 2.0f, 0), Vec3(2.5f, 0.14f, 0.24f)),
                 glm::mix(A::timberDark(), A::timber(), A::jitter(int(z * 8)) * 0.6f));
    for (float s : {-0.72f, 0.72f}) iron.box(trs(Vec3(x + s, 0.45f, 0), Vec3(0.0f), Vec3(0.09f, 0.16f, 400)), A::iron());

    // The station: platform, building, sign.
    const float sx = x - 6.5f, sz = 18.0f;
    // The platform spans x 40 to 46. The widest parts of the train reach 1.5 from the track's
    // centre, to 46.5, so half a unit stays free between them.
    wood.box(trs(Vec3(sx + 1.5f, 0.45f, sz), Vec3(0.0f), Vec3(6.0f, 0.9f, 34)), A::timberPale());
    // The quarter turn points local +Z at the track and runs local X along it. The origin lies on
    // the platform's top at the front wall: the building is 5 deep and centred at -2.5, so it ends
    // at 0, and whatever hangs on the wall needs a small positive z.
    Mat4 st = trs(Vec3(sx - 1.0f, 0.9f, sz), Vec3(0, 90, 0));
    wood.box(st * trs(Vec3(0, 2.2f, -2.5f), Vec3(0.0f), Vec3(14, 4.4f, 5)), hexColor(0xa0603e));
    wood.wedge(st * trs(Vec3(0, 5.2f, -2.0f), Vec3(0.0f), Vec3(15, 1.6f, 7.4f)), hexColor(0x5a3a2a));
    paint.box(st * trs(Vec3(0, 3.7f, 0.08f), Vec3(0.0f), Vec3(6, 0.9f, 0.1f)), A::parchment());
    A::letters(paint, "RED MESA", st * trs(Vec3(0, 3.7f, 0.16f), Vec3(0, 180, 0)), 0.55f, A::ink());
    paint.box(st * trs(Vec3(-3.5f, 1.2f, 0.05f), Vec3(0.0f), Vec3(1.2f, 2.4f, 0.08f)), hexColor(0x3a2416));
    paint.box(st * trs(Vec3(3.0f, 1.7f, 0.05f), Vec3(0.0f), Vec3(2.2f, 1.3f, 0.08f)), hexColor(0x2e3a44));
    for (int i = -3; i <= 3; ++i)
        wood.box(st * trs(Vec3(float(i) * 2.2f, 1.9f, 2.6f), Vec3(0.0f), Vec3(0.18f, 3.8f, 0.18f)), A::timberDark());
    wood.box(st * trs(Vec3(0, 3.85f, 1.6f), Vec3(-8, 0, 0), Vec3(15, 0.12f, 3.0f)), A::timberDark());
    PropBuilder::waterTower(wood, iron, trs(Vec3(x - 6.0f, 0, -26)));
    for (int i = 0; i < 6; ++i) PropBuilder::crate(wood, trs(Vec3(sx + 2.8f, 0.9f, sz - 12.0f + float(i) * 0.9f)), 0.8f);

    A::attach(*root, "Timber", wood.build(), A::wood(), true, A::kLayerWalls);
    A::attach(*root, "Iron", iron.build(), A::metal(), true, A::kLayerWalls);
    A::attach(*root, "Paint", paint.build(), A::paint(), true, A::kLayerWalls);
    return root;
}

GameObject* RailwayBuilder::train(Scene& scene, GameObject* parent) {
    GameObject* root = scene.createObject("Train", parent);
    MeshBuilder body, iron, wood;
    const Rgba black = hexColor(0x2a2a2e), red = hexColor(0x8a2a1e), brass = A::brass();
    auto wheels = [&](float z0, float z1, float r, const Rgba& c) {
        // Lays one axle at z0 and one at z1, since the step is the whole distance between them.
        // When both are equal, a step of 1 ends the loop after one axle, where a step of 0 would
        // never end. The 1e-3 keeps rounding from losing the second axle.
        for (float z = z0; z <= z1 + 1e-3f; z += (z1 - z0 > 0 ? (z1 - z0) : 1.0f))
            for (float s : {-0.72f, 0.72f}) PropBuilder::wheel(iron, trs(Vec3(s, r + 0.45f, z)), r, c, 8);
    };
    // Locomotive: boiler, smokebox, stack, dome, cab, cowcatcher, drivers.
    float z = 0.0f;
    body.cylinder(trs(Vec3(0, 2.3f, z + 1.5f), Vec3(90, 0, 0), Vec3(1.9f, 6.0f, 1.9f)), black, 14);
    body.cylinder(trs(Vec3(0, 2.3f, z + 4.6f), Vec3(90, 0, 0), Vec3(2.0f, 0.4f, 2.0f)), iron.peek().empty() ? black : black, 14);
    iron.cylinder(trs(Vec3(0, 3.9f, z + 3.9f), Vec3(0.0f), Vec3(0.55f, 1.4f, 0.55f)), black, 10, 1.9f);
    iron.cylinder(trs(Vec3(0, 3.4f, z + 1.6f), Vec3(0.0f), Vec3(0.8f, 0.6f, 0.8f)), brass, 10);
    for (float b : {0.2f, 2.2f}) iron.cylinder(trs(Vec3(0, 2.3f, z + b), Vec3(90, 0, 0), Vec3(1.95f, 0.1f, 1.95f)), brass, 14, 1.0f, false);
    body.box(trs(Vec3(0, 2.8f, z - 2.6f), Vec3(0.0f), Vec3(2.6f, 2.8f, 2.6f)), red);
    body.box(trs(Vec3(0, 4.35f, z - 2.6f), Vec3(0.0f), Vec3(3.0f, 0.2f, 3.0f)), black);
    body.box(trs(Vec3(0, 1.3f, z + 0.5f), Vec3(0.0f), Vec3(2.2f, 0.5f, 9.0f)), black);
    iron.wedge(trs(Vec3(0, 0.9f, z + 5.3f), Vec3(-90, 0, 0), Vec3(2.2f, 1.2f, 1.0f)), red);
    body.box(trs(Vec3(0, 3.1f, z + 4.95f), Vec3(0.0f), Vec3(0.4f, 0.4f, 0.2f)), hexColor(0xffe8a0));
    for (float dz : {-0.6f, 0.9f, 2.4f})
        for (float s : {-0.9f, 0.9f}) PropBuilder::wheel(iron, trs(Vec3(s, 1.2f, z + dz)), 0.75f, red, 10);
    wheels(z + 4.0f, z + 4.0f, 0.4f, black);
    // Tender.
    z = -6.5f;
    body.box(trs(Vec3(0, 2.0f, z), Vec3(0.0f), Vec3(2.6f, 2.2f, 4.5f)), black);
    wood.box(trs(Vec3(0, 3.15f, z), Vec3(0.0f), Vec3(2.3f, 0.3f, 4.1f)), hexColor(0x1a1a1a));
    wheels(z - 1.5f, z + 1.5f, 0.45f, black);
    // Boxcars and a passenger car.
    const Rgba cars[] = {hexColor(0x8a3a22), hexColor(0x7a4a2a), hexColor(0x6a5a3a)};
    for (int i = 0; i < 3; ++i) {
        z = -12.5f - float(i) * 10.0f;
        wood.box(trs(Vec3(0, 2.4f, z), Vec3(0.0f), Vec3(2.8f, 3.0f, 9.0f)), cars[i]);
        body.box(trs(Vec3(0, 4.0f, z), Vec3(0.0f), Vec3(3.0f, 0.2f, 9.2f)), black);
        wood.box(trs(Vec3(1.42f, 2.3f, z), Vec3(0.0f), Vec3(0.05f, 2.4f, 2.2f)), cars[i] * 0.8f);
        wheels(z - 3.2f, z + 3.2f, 0.45f, black);
    }
    z = -42.5f;
    wood.box(trs(Vec3(0, 2.5f, z), Vec3(0.0f), Vec3(2.8f, 3.2f, 10.0f)), hexColor(0x2e5a3a));
    // The quarter turn makes the 0.8 scale vertical. Centred on the body's top at 4.1, the
    // flattened cylinder is half buried and leaves an arched roof 0.4 high.
    body.cylinder(trs(Vec3(0, 4.1f, z), Vec3(90, 0, 0), Vec3(3.0f, 10.2f, 0.8f)), black, 10);
    for (int w = -4; w <= 4; ++w)
        for (float s : {-1.42f, 1.42f})
            body.box(trs(Vec3(s, 2.9f, z + float(w) * 1.05f), Vec3(0.0f), Vec3(0.05f, 0.9f, 0.7f)), hexColor(0xe8c880));
    wheels(z - 3.5f, z + 3.5f, 0.45f, black);

    // The wheels are baked into the iron mesh, so they move with the root but cannot turn on their
    // own.
    A::attach(*root, "Body", body.build(), A::metal(), false, A::kLayerWalls);
    A::attach(*root, "Iron", iron.build(), A::metal(), false, A::kLayerWalls);
    A::attach(*root, "Cars", wood.build(), A::wood(), false, A::kLayerWalls);
    return root;
}
