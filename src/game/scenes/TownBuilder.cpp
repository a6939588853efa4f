/*
 * Builds the town as a handful of merged meshes plus a set of lantern lights. Two tables of lots
 * are laid out as facing rows along the z axis, with the chapel closing the far end and props
 * strewn between. Each helper adds shapes to shared mesh builders, one for each material and
 * layer, and these become objects under the root only at the very end, so all geometry must be
 * added before that. The result carries the root, the lights and a running tally of parts.
 */
#include "game/scenes/TownBuilder.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"

#include <string>

using namespace rm;
using A = WesternArt;

namespace {

// Width runs along the street and sets the spacing in the row, height goes up to the eaves, and
// depth runs away from the street.
struct Lot {
    const char* sign;
    float width, height, depth;
    uint32_t paint;  // weathered board colour
    bool twoStorey;
};

// Local frame: the front at z = 0 faces +Z (the street); the body runs back to -depth.
void building(MeshBuilder& wood, MeshBuilder& paint, MeshBuilder& glass, const Mat4& at, const Lot& lot, int seed,
              int& parts) {
    const float w = lot.width, h = lot.height, d = lot.depth;
    const Rgba boards = glm::mix(hexColor(lot.paint), A::timber(), 0.25f * A::jitter(seed));
    const float ff = 2.0f + A::jitter(seed + 1) * 1.2f;  // false front above the eaves
    wood.box(at * trs(Vec3(0, h * 0.5f, -d * 0.5f), Vec3(0.0f), Vec3(w, h, d)), boards);
    wood.wedge(at * trs(Vec3(0, h + 0.9f, -d * 0.5f - 0.1f), Vec3(0, 90, 0), Vec3(d + 0.2f, 1.8f, w + 0.3f)), A::timberDark());
    wood.box(at * trs(Vec3(0, (h + ff) * 0.5f, 0.1f), Vec3(0.0f), Vec3(w + 0.2f, h + ff, 0.2f)), boards);
    paint.box(at * trs(Vec3(0, h + ff + 0.1f, 0.15f), Vec3(0.0f), Vec3(w + 0.5f, 0.22f, 0.45f)), A::timberDark());
    paint.box(at * trs(Vec3(0, h + ff - 0.25f, 0.25f), Vec3(0.0f), Vec3(w + 0.3f, 0.12f, 0.2f)), A::timberPale());
    // The sign: cream board, ink capitals.
    const float signY = h + ff * 0.45f;
    // The sign is stacked in thin steps: the red border's face is at 0.245, the cream board's at
    // 0.28 and the letters at 0.3. The border is 0.2 larger each way, so 0.1 shows all round. The
    // letters are turned by 180 degrees to read from the street.
    paint.box(at * trs(Vec3(0, signY, 0.24f), Vec3(0.0f), Vec3(w * 0.86f, 1.1f, 0.08f)), A::parchment());
    paint.box(at * trs(Vec3(0, signY, 0.22f), Vec3(0.0f), Vec3(w * 0.86f + 0.2f, 1.3f, 0.05f)), hexColor(0x6a2a1a));
    A::letters(paint, lot.sign, at * trs(Vec3(0, signY, 0.3f), Vec3(0, 180, 0)), 0.62f, A::ink());
    // The tally is kept by hand, so a change to the shapes above needs a change here.
    parts += 8;

    // Ground floor: door and two windows, then the boardwalk and awning.
    const float walk = 0.4f;
    // The door leaf stands slightly in front of its larger pale frame, and the windows below use
    // the same layering.
    paint.box(at * trs(Vec3(0, walk + 1.1f, 0.22f), Vec3(0.0f), Vec3(1.3f, 2.2f, 0.06f)), hexColor(0x3a2416));
    paint.box(at * trs(Vec3(0, walk + 1.1f, 0.2f), Vec3(0.0f), Vec3(1.5f, 2.4f, 0.04f)), A::timberPale());
    for (float x : {-1.0f, 1.0f}) {
        paint.box(at * trs(Vec3(x * w * 0.3f, walk + 1.6f, 0.22f), Vec3(0.0f), Vec3(1.3f, 1.3f, 0.06f)), hexColor(0x2e3a44));
        paint.box(at * trs(Vec3(x * w * 0.3f, walk + 1.6f, 0.2f), Vec3(0.0f), Vec3(1.5f, 1.5f, 0.04f)), A::timberPale());
        paint.box(at * trs(Vec3(x * w * 0.3f, walk + 1.6f, 0.26f), Vec3(0.0f), Vec3(0.06f, 1.3f, 0.04f)), A::timberPale());
    }
    parts += 8;
    if (lot.twoStorey) {
        for (float x : {-1.0f, 0.0f, 1.0f})
            paint.box(at * trs(Vec3(x * w * 0.3f, h - 1.4f, 0.22f), Vec3(0.0f), Vec3(0.9f, 1.2f, 0.06f)), hexColor(0x2e3a44));
        // This balcony floor also serves as the awning of a two-storey house, which is why the
        // sloping roof further down is left out for those.
        wood.box(at * trs(Vec3(0, h - 2.4f, 1.2f), Vec3(0.0f), Vec3(w, 0.15f, 2.4f)), A::timber());
        for (float x = -w * 0.5f + 0.2f; x <= w * 0.5f; x += 0.5f)
            wood.box(at * trs(Vec3(x, h - 1.9f, 2.35f), Vec3(0.0f), Vec3(0.06f, 0.9f, 0.06f)), A::timberPale());
        wood.box(at * trs(Vec3(0, h - 1.45f, 2.35f), Vec3(0.0f), Vec3(w, 0.08f, 0.1f)), A::timberPale());
        parts += 6 + int(w / 0.5f);
    }
    // The odd 0.02 here and on the edge board keeps nearly flush faces out of the same plane,
    // where they would flicker.
    wood.box(at * trs(Vec3(0, walk * 0.5f, 1.6f), Vec3(0.0f), Vec3(w + 0.02f, walk, 3.2f)), A::timberPale());
    paint.box(at * trs(Vec3(0, walk * 0.5f, 3.2f), Vec3(0.0f), Vec3(w, walk + 0.02f, 0.1f)), A::timberDark());
    // The height the front posts must reach. A saloon 7.5 high gives 5.17, just about the top of
    // its balcony floor, so its posts are 4.77 long above the 0.4 walk. Single-storey houses use a
    // fixed 3.4, which makes posts of 3.0.
    const float awning = lot.twoStorey ? h - 2.33f : 3.4f;
    if (!lot.twoStorey)
        wood.box(at * trs(Vec3(0, awning, 1.7f), Vec3(-9, 0, 0), Vec3(w + 0.1f, 0.1f, 3.4f)), A::timberDark());
    for (float x : {-1.0f, 1.0f})
        wood.box(at * trs(Vec3(x * (w * 0.5f - 0.15f), (walk + awning) * 0.5f, 3.1f), Vec3(0.0f),
                          Vec3(0.16f, awning - walk, 0.16f)),
                 A::timberDark());
    parts += 5;
    (void)glass;
}

void chapel(MeshBuilder& adobe, MeshBuilder& paint, const Mat4& at, int& parts) {
    const Rgba wall = hexColor(0xd9b48a);
    adobe.box(at * trs(Vec3(0, 2.8f, -6), Vec3(0.0f), Vec3(8, 5.6f, 12)), wall);
    // The front rises in three steps, 8.6, 4.0 and 1.6 wide, topping out at 8.8, 10.0 and 10.9.
    // Each block starts a little below the top of the last, and so does the cross, so no gap opens
    // between them.
    adobe.box(at * trs(Vec3(0, 4.4f, 0.3f), Vec3(0.0f), Vec3(8.6f, 8.8f, 0.8f)), wall);
    adobe.box(at * trs(Vec3(0, 9.2f, 0.3f), Vec3(0.0f), Vec3(4.0f, 1.6f, 0.8f)), wall);
    adobe.box(at * trs(Vec3(0, 10.4f, 0.3f), Vec3(0.0f), Vec3(1.6f, 1.0f, 0.8f)), wall);
    paint.box(at * trs(Vec3(0, 1.6f, 0.72f), Vec3(0.0f), Vec3(2.0f, 3.2f, 0.08f)), hexColor(0x5a3020));
    paint.box(at * trs(Vec3(0, 11.4f, 0.3f), Vec3(0.0f), Vec3(0.15f, 1.2f, 0.15f)), A::timberDark());
    paint.box(at * trs(Vec3(0, 11.6f, 0.3f), Vec3(0.0f), Vec3(0.7f, 0.15f, 0.15f)), A::timberDark());
    for (float z : {-3.0f, -7.0f, -10.5f})
        for (float x : {-1.0f, 1.0f})
            paint.box(at * trs(Vec3(x * 4.02f, 3.2f, z), Vec3(0.0f), Vec3(0.06f, 1.6f, 0.9f)), hexColor(0x3a3026));
    for (int i = 0; i < 7; ++i)  // roof beams poking out of the adobe
        paint.cylinder(at * trs(Vec3(-3.0f + float(i), 5.3f, 0.8f), Vec3(90, 0, 0), Vec3(0.16f, 0.6f, 0.16f)), A::timberDark(), 6);
    parts += 18;
}

} // namespace

TownBuilder::Result TownBuilder::build(Scene& scene) {
    Result r;
    r.root = scene.createObject("Town");
    MeshBuilder wood, paint, glass, adobe, props, propPaint;

    static const Lot west[] = {
        {"SALOON", 12, 7.5f, 16, 0x9a6a44, true},     {"BANK", 9, 5.5f, 12, 0xa49478, false},
        {"BARBER", 6, 4.2f, 9, 0x8a9aa0, false},      {"HOTEL", 12, 8.0f, 14, 0x8a5a40, true},
        {"ASSAY OFFICE", 9, 4.8f, 10, 0x9a8a6a, false}, {"STABLES", 11, 5.0f, 14, 0x7a5236, false},
    };
    static const Lot east[] = {
        {"SHERIFF", 9, 5.0f, 12, 0xa08060, false},  {"GENERAL STORE", 13, 5.8f, 14, 0x9aa08a, false},
        {"TELEGRAPH", 7, 4.4f, 9, 0x8a7050, false}, {"UNDERTAKER", 8, 4.6f, 10, 0x5a4a44, false},
        {"GUNSMITH", 8, 5.0f, 11, 0xa07050, false}, {"RESTAURANT", 10, 5.4f, 12, 0xb09070, false},
    };
    // Captured by reference and shared by both rows, so the western lots get 1 to 6 and the
    // eastern ones 7 to 12.
    int seed = 1;
    auto row = [&](const Lot* lots, size_t n, float side) {
        float z = -56.0f;
        for (size_t i = 0; i < n; ++i, ++seed) {
            const Lot& lot = lots[i];
            // The cursor moves half a lot to the centre and half a lot on, with 0.6 of margin each
            // time, so neighbours stand 1.2 apart. The saloon, 12 wide, is centred at -49.4 and
            // leaves the cursor at -42.8; the bank, 9 wide, follows at -37.7.
            z += lot.width * 0.5f + 0.6f;
            // The yaw turns each front, local +Z, towards the middle of the street: +X for the
            // western row, -X for the eastern.
            Mat4 at = trs(Vec3(side * 9.0f, 0, z), Vec3(0, side < 0 ? 90.0f : -90.0f, 0));
            // Multiplying by 7 keeps the seeds of neighbouring lots apart, since a building uses
            // both its seed and the one after it.
            building(wood, paint, glass, at, lot, seed * 7, r.parts);
            z += lot.width * 0.5f + 0.6f + (i == 2 ? 10.0f : 0.0f);  // a side alley
        }
    };
    row(west, std::size(west), -1.0f);
    row(east, std::size(east), 1.0f);
    // Turned by 180 degrees so that its front looks back down the street.
    chapel(adobe, paint, trs(Vec3(0, 0, 84), Vec3(0, 180, 0)), r.parts);

    // The street's furniture.
    PropBuilder::waterTower(wood, paint, trs(Vec3(-16, 0, 22)));
    r.parts += 14;
    for (int i = 0; i < 14; ++i) {
        // Even numbers go west and odd ones east, while z steps from -48 to 46.9. The remainder by
        // three then chooses between two barrels, stacked crates, or one of each.
        float side = (i % 2) ? 1.0f : -1.0f;
        float z = -48.0f + float(i) * 7.3f;
        Mat4 at = trs(Vec3(side * (5.2f + A::jitter(i) * 0.6f), 0.4f, z), Vec3(0, A::jitter(i + 50) * 90.0f, 0));
        if (i % 3 == 0) {
            PropBuilder::barrel(props, propPaint, at);
            PropBuilder::barrel(props, propPaint, at * trs(Vec3(0.75f, 0, 0.2f)));
        } else if (i % 3 == 1) {
            PropBuilder::crate(props, at);
            PropBuilder::crate(props, at * trs(Vec3(0.1f, 0.8f, 0.05f), Vec3(0, 20, 0)), 0.6f);
        } else {
            PropBuilder::barrel(props, propPaint, at);
            PropBuilder::crate(props, at * trs(Vec3(0.9f, 0, 0)), 0.9f);
        }
        r.parts += 8;
    }
    for (float z : {-36.0f, -8.0f, 20.0f}) {
        // ShowcaseScene places its horses by these z values, so the two must be changed together.
        PropBuilder::hitchingPost(props, trs(Vec3(-4.2f, 0, z), Vec3(0, 90, 0)));
        PropBuilder::hitchingPost(props, trs(Vec3(4.2f, 0, z + 6.0f), Vec3(0, 90, 0)));
        r.parts += 6;
    }
    PropBuilder::wagon(props, propPaint, trs(Vec3(2.5f, 0, -20), Vec3(0, 12, 0)));
    PropBuilder::wagon(props, propPaint, trs(Vec3(-14, 0, 58), Vec3(0, 75, 0)));
    r.parts += 40;

    // Lantern posts along both boardwalks, each with a warm point light.
    for (int i = 0; i < 8; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        // The integer division gives each pair of posts one step of 24, and the eastern post is
        // shifted by 10 so the lights are staggered: -42, -32, -18, -8 and so on up to 40.
        float z = -42.0f + float(i / 2) * 24.0f + (side > 0 ? 10.0f : 0.0f);
        Mat4 at = trs(Vec3(side * 5.6f, 0.4f, z), Vec3(0, side > 0 ? -90.0f : 90.0f, 0));
        PropBuilder::lanternPost(wood, paint, glass, at);
        // Carries the lamp's local point through the post's own matrix, so the light follows the
        // arm. It ends up 0.5 towards the street at x = 5.1 or -5.1, and 2.92 high.
        Vec3 lamp = Vec3(at * Vec4(0, 2.52f, 0.5f, 1));
        GameObject* o = scene.createObject("Lantern" + std::to_string(i), r.root);
        o->transform().setPosition(lamp);
        Light* l = o->addComponent<Light>(LightType::Point);
        l->color = Vec3(1.0f, 0.7f, 0.35f);
        l->intensity = 1.6f;
        l->range = 9.0f;
        // The caller gets plain pointers to lights that sit on scene objects; the showcase hands
        // them to its director.
        r.lanterns.push_back(l);
        r.parts += 5;
    }

    // Walls and props go to separate layers so that a camera can give each its own drawing
    // distance, as the showcase does.
    A::attach(*r.root, "Timber", wood.build(), A::wood(), true, A::kLayerWalls);
    A::attach(*r.root, "Paint", paint.build(), A::paint(), true, A::kLayerWalls);
    A::attach(*r.root, "Adobe", adobe.build(), A::adobe(), true, A::kLayerWalls);
    A::attach(*r.root, "LanternGlass", glass.build(), A::glow(), true, A::kLayerWalls);
    A::attach(*r.root, "Props", props.build(), A::wood(), true, A::kLayerProps);
    A::attach(*r.root, "PropIron", propPaint.build(), A::paint(), true, A::kLayerProps);
    return r;
}
