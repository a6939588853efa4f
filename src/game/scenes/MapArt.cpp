/*
 * Turns a map's data into drawn geometry and lamps. For each piece, dress picks a surface, a
 * colour and a recipe, and the recipe appends boxes and cylinders to the builders of the grid cell
 * holding that piece. Meshes are built and attached only after the last piece, because pieces in a
 * cell share builders. The piece's name, matched by substring, decides extras such as windows,
 * signs, hoops and wheels. surroundings works separately and fills three large meshes with the
 * plain, the scrub and the mesas beyond the map.
 */
#include "game/scenes/MapArt.h"

#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderServer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>

using namespace rm;
using A = WesternArt;

namespace {

// One builder per shared material; the map's own colours go in the vertices.
enum Surface { Wood, Adobe, Sand, Rock, Metal, Cloth, Paint, Glow, SurfaceCount };

// Takes an int so that loops up to SurfaceCount can pass their index. Paint has no case of its own
// and comes out of the default.
MaterialPtr materialOf(int s) {
    switch (s) {
    case Wood: return A::wood();
    case Adobe: return A::adobe();
    case Sand: return A::sand();
    case Rock: return A::rock();
    case Metal: return A::metal();
    case Cloth: return A::cloth();
    case Glow: return A::glow();
    default: return A::paint();
    }
}

// Searching for "imber" catches both "timber" and a name with "Timber" inside it; the other names
// must match exactly. An unknown material becomes Paint, which still shows the right colour
// because colours travel in the vertices.
Surface surfaceOf(std::string_view material) {
    if (material.find("imber") != std::string_view::npos || material == "wood") return Wood;
    if (material == "adobe") return Adobe;
    if (material == "sand") return Sand;
    if (material == "redRock" || material == "stone" || material == "rock") return Rock;
    if (material == "iron" || material == "metal") return Metal;
    if (material == "canvas" || material == "cloth") return Cloth;
    if (material == "lamp") return Glow;
    return Paint;
}

// The map's own colour wins, always at full opacity; the fallback serves only a material the map
// does not define.
Rgba colorOf(const MapData& map, const std::string& material, const Rgba& fallback) {
    if (const MapMaterial* m = map.material(material)) return Rgba(m->color, 1.0f);
    return fallback;
}

// Case-sensitive, and matches anywhere in the name, so renaming a map piece can change how it is
// drawn.
bool named(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

// Rows of dark windows with pale frames on the two long faces of a building.
void windows(MeshBuilder& paint, const Mat4& at, const Vec3& size) {
    // The matrix is the centre of the building, so heights below start from -size.y / 2. Walls
    // lower than 3 have no room for a window.
    if (size.y < 3.0f) return;
    const bool alongX = size.x >= size.z;
    const float length = alongX ? size.x : size.z, depth = alongX ? size.z : size.x;
    // One window per 4 units of length, at most 8: a length of 10 gives 2. Under 4 the count is 0,
    // so the loop that divides by it never runs.
    const int count = std::min(int(length / 4.0f), 8);
    const int floors = size.y >= 7.0f ? 2 : 1;
    for (int f = 0; f < floors; ++f) {
        // A single row sits at 55% of the height; two rows sit 1.9 and 5.1 above the base.
        const float y = -size.y * 0.5f + (floors == 1 ? size.y * 0.55f : 1.9f + float(f) * 3.2f);
        for (int i = 0; i < count; ++i) {
            // Centres of equal slots along the wall: two windows land at -0.25 and 0.25 of the
            // length.
            const float u = (float(i) + 0.5f) / float(count) - 0.5f;
            for (float side : {-1.0f, 1.0f}) {
                const float d = side * (depth * 0.5f + 0.03f);
                const Vec3 c = alongX ? Vec3(u * length, y, d) : Vec3(d, y, u * length);
                const Vec3 frame = alongX ? Vec3(1.3f, 1.6f, 0.06f) : Vec3(0.06f, 1.6f, 1.3f);
                // Thicker than the frame on the same centre, so the dark pane stands 0.01 in front
                // of it instead of flickering in the same plane.
                const Vec3 glass = alongX ? Vec3(1.0f, 1.3f, 0.08f) : Vec3(0.08f, 1.3f, 1.0f);
                paint.box(at * trs(c, Vec3(0.0f), frame), hexColor(0xd8c8a0));
                paint.box(at * trs(c, Vec3(0.0f), glass), hexColor(0x2a2220));
            }
        }
    }
}

// Shop buildings get a face on the street: which ones, and what the sign says.
bool isShop(const std::string& name) {
    for (std::string_view w : {"House", "Front", "Bank", "Saloon", "Store", "Hotel"})
        if (named(name, w)) return true;
    return false;
}

// A trade in the building's name fixes its sign. Otherwise the index walks the list and wraps
// after twelve, so index 12 reads GENERAL STORE again.
std::string signFor(const std::string& name, int index) {
    if (named(name, "Bank")) return "BANK";
    if (named(name, "Saloon")) return "SALOON";
    if (named(name, "Hotel")) return "HOTEL";
    static const char* trades[] = {"GENERAL STORE", "SALOON", "HOTEL", "BARBER", "ASSAYER", "GUNSMITH",
                                   "LIVERY", "POST OFFICE", "TELEGRAPH", "BAKERY", "SHERIFF", "DRY GOODS"};
    return trades[size_t(index) % (sizeof trades / sizeof trades[0])];
}

// Door, boardwalk, awning on posts and a painted sign on the face that
// looks toward the middle of the map (the street).
void storefront(std::array<MeshBuilder, SurfaceCount>& b, const MapData& map, const MapPieceData& d, int index) {
    const Vec3 size = d.size;
    const Mat4 base = trs(d.position, Vec3(0, d.yaw, 0));
    // The map's centre in the building's own space, so the choice of face below already allows for
    // yaw.
    const Vec3 toCentre = Vec3(glm::inverse(base) * Vec4(map.groundCenter, 1.0f));
    float turn = 0.0f, half = size.z * 0.5f, width = size.x;
    // Offsets are measured against the footprint, so a long building does not turn its short end
    // to the street too easily. For a 10 by 4 building with the centre at x 6, z 5, that is 0.6
    // against 1.25, and a Z face wins. The 0.1 floor avoids dividing by zero.
    if (std::fabs(toCentre.x) / std::max(size.x, 0.1f) > std::fabs(toCentre.z) / std::max(size.z, 0.1f)) {
        turn = toCentre.x > 0 ? 90.0f : -90.0f;
        // On an X face, depth and width trade places; everything below uses these two instead of
        // size.x and size.z.
        half = size.x * 0.5f;
        width = size.z;
    } else if (toCentre.z < 0) {
        turn = 180.0f;
    }
    // +Z out of the front, origin at the foot of the face.
    const Mat4 f = base * trs(Vec3(0.0f), Vec3(0, turn, 0)) * trs(Vec3(0, 0, half));
    const float h = size.y;
    b[Paint].box(f * trs(Vec3(0, 1.15f, 0.03f), Vec3(0.0f), Vec3(1.3f, 2.3f, 0.1f)), hexColor(0x3a2416));
    // The surround is larger than the door, but its front lies at 0.05 against the door's 0.08, so
    // the door stays visible.
    b[Paint].box(f * trs(Vec3(0, 1.15f, 0.02f), Vec3(0.0f), Vec3(1.5f, 2.45f, 0.06f)), A::timberPale());
    b[Wood].box(f * trs(Vec3(0, 0.12f, 1.1f), Vec3(0.0f), Vec3(width, 0.24f, 2.2f)), A::timberPale());
    const float awning = std::min(3.0f, h * 0.5f);
    b[Wood].box(f * trs(Vec3(0, awning, 1.05f), Vec3(-9, 0, 0), Vec3(width + 0.1f, 0.1f, 2.2f)), A::timberDark());
    // Posts run from the boardwalk's top at 0.24 up to the awning's height. For an awning at 3
    // that is a post 2.76 long centred at 1.62.
    for (float x : {-1.0f, 1.0f})
        b[Wood].box(f * trs(Vec3(x * (width * 0.5f - 0.2f), (awning + 0.24f) * 0.5f, 2.0f), Vec3(0.0f),
                            Vec3(0.15f, awning - 0.24f, 0.15f)),
                    A::timberDark());
    // The sign needs 1.6 above the awning. At height 3 the awning is at 1.5 and 3 is less than
    // 3.1, so the shop keeps its door and awning but has no sign.
    if (h < awning + 1.6f) return;
    // The h - 0.8 limit keeps the top of the 1.1 high board below the roof line, and so clear of
    // the cornice.
    const float signY = std::min(h - 0.8f, awning + 1.4f), signW = std::min(width * 0.8f, 9.0f);
    b[Paint].box(f * trs(Vec3(0, signY, 0.06f), Vec3(0.0f), Vec3(signW + 0.2f, 1.1f, 0.05f)), hexColor(0x6a2a1a));
    // Backing, parchment and letters are stacked outward: the fronts of the boards are at 0.085
    // and 0.12, and the letters are placed at 0.13.
    b[Paint].box(f * trs(Vec3(0, signY, 0.09f), Vec3(0.0f), Vec3(signW, 0.9f, 0.06f)), A::parchment());
    const std::string text = signFor(d.name, index);
    // Shrinks long names to fit. GENERAL STORE has 13 characters, so on a sign 4 wide it gets 4 /
    // 12.7 * 1.2, about 0.38; short names stop at 0.55.
    const float letterHeight = std::min(0.55f, signW / (float(text.size()) * 0.9f + 1.0f) * 1.2f);
    A::letters(b[Paint], text, f * trs(Vec3(0, signY, 0.13f), Vec3(0, 180, 0)), letterHeight, A::ink());
}

// Expects the matrix at the centre of the box, not at its foot.
void building(std::array<MeshBuilder, SurfaceCount>& b, Surface s, const Mat4& at, const Vec3& size, const Rgba& color,
              const std::string& name) {
    b[size_t(s)].box(at * trs(Vec3(0.0f), Vec3(0.0f), size), color);
    const bool rock = s == Rock;
    if (rock) {
        // Canyon walls and mesas: stepped ledges, so they read as rock, not crates.
        const Rgba ledge = color * 0.85f;
        // Rests on top of the box, so the drawn rock is 1.2 taller than the piece's size says.
        b[Rock].box(at * trs(Vec3(0, size.y * 0.5f + 0.6f, 0), Vec3(0.0f), Vec3(size.x * 0.8f, 1.2f, size.z * 0.8f)), ledge);
        return;
    }
    // Low pieces and those with "Wall" in the name stay plain boxes, without trim or windows.
    if (size.y >= 3.0f && !named(name, "Wall")) {
        // A cornice along the top and a band at the base.
        const Rgba trim = s == Adobe ? color * 0.8f : A::timberDark();
        b[Wood].box(at * trs(Vec3(0, size.y * 0.5f + 0.15f, 0), Vec3(0.0f), Vec3(size.x + 0.4f, 0.3f, size.z + 0.4f)), trim);
        b[Paint].box(at * trs(Vec3(0, -size.y * 0.5f + 0.2f, 0), Vec3(0.0f), Vec3(size.x + 0.06f, 0.4f, size.z + 0.06f)),
                     color * 0.7f);
        windows(b[Paint], at, size);
    }
}

// Draws the base shape on the piece's own surface, then adds details by name. Details may go to
// another surface's builder in the same cell.
void prop(std::array<MeshBuilder, SurfaceCount>& b, Surface s, const MapPieceData& d, const Mat4& at, const Rgba& color) {
    const Vec3& size = d.size;
    MeshBuilder& m = b[size_t(s)];
    if (d.shape == MapPieceData::Shape::Cylinder) {
        m.cylinder(at * trs(Vec3(0.0f), Vec3(0.0f), size), color, 12);
        if (named(d.name, "Barrel") || named(d.name, "WaterTower"))
            for (float y : {-0.3f, 0.3f})
                b[Metal].cylinder(at * trs(Vec3(0, y * size.y, 0), Vec3(0.0f), Vec3(size.x * 1.03f, 0.05f * size.y, size.z * 1.03f)),
                                  A::iron(), 12, 1.0f, false);
        if (named(d.name, "Cactus"))
            for (float side : {-1.0f, 1.0f})
                m.cylinder(at * trs(Vec3(side * size.x * 0.9f, size.y * 0.1f, 0), Vec3(0.0f),
                                    Vec3(size.x * 0.6f, size.y * 0.35f, size.z * 0.6f)),
                           color * 0.9f, 8);
        return;
    }
    m.box(at * trs(Vec3(0.0f), Vec3(0.0f), size), color);
    if (named(d.name, "Crate") || named(d.name, "Stack")) {
        // Dark edge boards on the faces.
        for (float y : {-0.5f, 0.5f})
            b[Wood].box(at * trs(Vec3(0, y * size.y * 0.92f, 0), Vec3(0.0f), Vec3(size.x * 1.02f, 0.08f, size.z * 1.02f)),
                        A::timberDark());
    } else if (named(d.name, "Wagon") || named(d.name, "Cart") || named(d.name, "Coach")) {
        // The longer horizontal side counts as the length. A 4 by 2 wagon gets wheels at x ±1.4
        // and z ±1; one running along Z has them turned a quarter.
        const bool alongX = size.x >= size.z;
        for (float u : {-0.35f, 0.35f})
            for (float side : {-0.5f, 0.5f}) {
                const Vec3 c = alongX ? Vec3(u * size.x, -size.y * 0.3f, side * size.z) : Vec3(side * size.x, -size.y * 0.3f, u * size.z);
                PropBuilder::wheel(b[Wood], at * trs(c, Vec3(0, alongX ? 0.0f : 90.0f, 0)), std::min(0.7f, size.y * 0.45f),
                                   A::timberDark());
            }
    }
}

// Makes both the visible lamp, which joins the cell's shared meshes, and a separate object under
// the root that carries the real light.
void lamp(Scene& scene, GameObject* root, std::array<MeshBuilder, SurfaceCount>& b, const MapPieceData& d, const Mat4& at) {
    b[Glow].sphere(at * trs(Vec3(0.0f), Vec3(0.0f), Vec3(0.3f)), hexColor(0xffd890), 4, 8);
    b[Metal].box(at * trs(Vec3(0, 0.2f, 0), Vec3(0.0f), Vec3(0.34f, 0.06f, 0.34f)), A::iron());
    // Height above y = 0, which is where the post ends. A lamp at 3 gets a post 3.6 long centred
    // at 1.8, so it reaches 0.6 above the lamp.
    const float height = at[3].y;
    if (named(d.name, "Chandelier") || named(d.name, "Fire")) {
        // Hangs from the rafters (or is the campfire's glow): a ring of candles.
        if (named(d.name, "Chandelier"))
            b[Metal].cylinder(at * trs(Vec3(0, 0.05f, 0), Vec3(0.0f), Vec3(1.2f, 0.06f, 1.2f)), A::iron(), 12, 1.0f, false);
    } else if (height > 0.8f) {
        // A lamp post beside the lamp, its arm reaching over.
        b[Wood].box(at * trs(Vec3(-0.6f, 0.3f - height * 0.5f, 0), Vec3(0.0f), Vec3(0.16f, height + 0.6f, 0.16f)), A::timberDark());
        b[Wood].box(at * trs(Vec3(-0.3f, 0.45f, 0), Vec3(0.0f), Vec3(0.7f, 0.08f, 0.08f)), A::timberDark());
    }
    GameObject* o = scene.createObject(d.name.empty() ? "Lamp" : d.name + "Light", root);
    // Only the position is taken from the matrix; a point light shines equally in all directions,
    // so yaw does not matter.
    o->transform().setLocalPosition(Vec3(at[3]));
    Light* l = o->addComponent<Light>(LightType::Point);
    l->color = Vec3(1.0f, 0.78f, 0.48f);
    l->intensity = d.intensity;
    l->range = d.range;
}

} // namespace

// Without a root there is nothing to attach to, and the call does nothing.
void MapArt::dress(Scene& scene, GameObject* mapRoot, const MapData& map) {
    if (!mapRoot) return;
    // One set of builders per cell of the renderer's batch grid: the camera
    // then culls the parts of the town behind it, and a lamp lights only
    // the cells it reaches, not the whole map.
    using Builders = std::array<MeshBuilder, SurfaceCount>;
    const float cell = RenderServer::kBatchCell;
    using Cell = std::pair<int, int>;
    // Inserting into a std::map leaves references to its other entries valid, and its sorted keys
    // attach the cells in the same order on each run.
    std::map<Cell, Builders> cells;
    // Kept apart from the cells' Sand builders, because shadow casting is switched off for a whole
    // renderer and sand pieces should still cast.
    std::map<Cell, MeshBuilder> ground;
    // Rounds down rather than toward zero; a plain cast would put both sides of zero in cell 0. A
    // piece belongs wholly to the cell of its position, even if it reaches over the edge.
    auto cellOf = [&](const Vec3& p) { return Cell{int(std::floor(p.x / cell)), int(std::floor(p.z / cell))}; };
    auto at = [&](const Vec3& p) -> Builders& { return cells[cellOf(p)]; };
    const Rgba sandFallback = A::sandColor();
    const Rgba groundColor = colorOf(map, map.groundMaterial, sandFallback);
    // The ground in tiles along the same grid. It is the lowest thing
    // there is and shades nothing, so the sun's map leaves it out.
    const Vec3 g0 = map.groundCenter - Vec3(map.groundWidth, 0.0f, map.groundDepth) * 0.5f;
    const Vec3 g1 = map.groundCenter + Vec3(map.groundWidth, 0.0f, map.groundDepth) * 0.5f;
    for (float x0 = g0.x; x0 < g1.x;) {
        // Cuts at the next grid line or the ground's edge. With a cell of 20, ground from -30 to
        // 30 is cut at -20, 0 and 20.
        const float x1 = std::min(g1.x, (std::floor(x0 / cell) + 1.0f) * cell);
        for (float z0 = g0.z; z0 < g1.z;) {
            const float z1 = std::min(g1.z, (std::floor(z0 / cell) + 1.0f) * cell);
            // The box is 1 thick, so lowering its centre by 0.5 puts its top exactly at the
            // ground's height.
            const Vec3 c((x0 + x1) * 0.5f, map.groundCenter.y - 0.5f, (z0 + z1) * 0.5f);
            ground[cellOf(c)].box(trs(c, Vec3(0.0f), Vec3(x1 - x0, 1.0f, z1 - z0)), groundColor);
            z0 = z1;
        }
        x0 = x1;
    }
    // Counts storefronts over the whole map, so reordering the pieces can change the signs of
    // shops without a trade in their name.
    int shops = 0;
    for (const MapPieceData& d : map.pieces) {
        Builders& b = at(d.position);
        // Piece positions mark the foot; the shapes are built around their centre, hence the lift
        // by half the height.
        const Mat4 place = trs(d.position + Vec3(0, d.size.y * 0.5f, 0), Vec3(0, d.yaw, 0));
        if (d.shape == MapPieceData::Shape::Light || d.role == MapPieceData::Role::Light) {
            // A lamp with little or no height is still raised 0.15 off its position.
            lamp(scene, mapRoot, b, d, trs(d.position + Vec3(0, std::max(d.size.y, 0.3f) * 0.5f, 0), Vec3(0, d.yaw, 0)));
            continue;
        }
        const Surface s = surfaceOf(d.material);
        const Rgba color = colorOf(map, d.material, A::timber());
        if (d.role == MapPieceData::Role::Building) {
            building(b, s, place, d.size, color, d.name);
            if (d.size.y >= 3.0f && s != Rock && isShop(d.name)) storefront(b, map, d, shops++);
        } else {
            prop(b, s, d, place, color);
        }
    }
    for (auto& [key, g] : ground)
        A::attach(*mapRoot, "Art_ground", g.build(), materialOf(Sand), true, A::kLayerBigPlanes)->setCastShadows(false);
    for (auto& [key, b] : cells)
        for (int s = 0; s < SurfaceCount; ++s) {
            // Most surfaces may be unused in a cell; skipping them avoids attaching empty meshes.
            if (b[size_t(s)].triangleCount() == 0) continue;
            MeshRenderer* r = A::attach(*mapRoot, std::string("Art_") + materialOf(s)->name, b[size_t(s)].build(),
                                        materialOf(s), true, s == Sand ? A::kLayerBigPlanes : A::kLayerWalls);
            // The light sits at the centre of its glowing sphere, which would otherwise stand
            // between the lamp and what it lights.
            if (s == Glow) r->setCastShadows(false);
        }
}

GameObject* MapArt::surroundings(Scene& scene, GameObject* parent, const MapData& map) {
    GameObject* root = scene.createObject("Surroundings", parent);
    const Vec3 c = map.groundCenter;
    const float reach = 0.5f * std::max(map.groundWidth, map.groundDepth);
    MeshBuilder sand, scrub, rock;
    // The plain sits a hair below the map's ground so the two never fight.
    // In 50 m cells: its fog is worked out at the corners, and a horizon's
    // worth of it across one cell would not follow the distance.
    sand.plane(trs(Vec3(c.x, -0.04f, c.z), Vec3(0.0f), Vec3(1600.0f, 1.0f, 1600.0f)), hexColor(0xcfa574), 32);
    for (int i = 0; i < 90; ++i) {
        // Different multipliers for angle and distance keep the two from rising together, which
        // would draw a pattern. Everything derives from i, so no random state is held here.
        const float a = A::jitter(i * 17 + 3) * 6.2832f, r = reach + 6.0f + A::jitter(i * 29 + 5) * 140.0f;
        const Vec3 at(c.x + std::cos(a) * r, 0.0f, c.z + std::sin(a) * r);
        // Of the 90 plants and stones, 23 are cacti, 23 boulders and 44 scrub. The factor 57.3
        // turns radians into the degrees used for rotations.
        if (i % 4 == 0) PropBuilder::cactus(scrub, trs(at, Vec3(0, a * 57.3f, 0)), i);
        else if (i % 4 == 1) PropBuilder::boulder(rock, trs(at, Vec3(0, a * 57.3f, 0), Vec3(0.8f + A::jitter(i))), i);
        else PropBuilder::scrub(scrub, trs(at), i);
    }
    // Mesas on the horizon: flat-topped stacks in bands of red.
    const Rgba bands[] = {A::mesaRed(), hexColor(0xc8744a), hexColor(0x9a4a30)};
    for (int i = 0; i < 16; ++i) {
        const float a = (float(i) + A::jitter(i * 5)) / 16.0f * 6.2832f;
        const float r = 220.0f + A::jitter(i * 11 + 1) * 140.0f;
        const float h = 28.0f + A::jitter(i * 13 + 2) * 46.0f, w = 40.0f + A::jitter(i * 7 + 4) * 90.0f;
        const Mat4 at = trs(Vec3(c.x + std::cos(a) * r, 0.0f, c.z + std::sin(a) * r), Vec3(0, -a * 57.3f, 0));
        float y = 0.0f;
        for (int k = 0; k < 4; ++k) {
            // The four layers add up to h: for 40 they are 16, 8, 8 and 8 high. Each is 8% of the
            // base width narrower than the one below.
            const float layer = h * (k == 0 ? 0.4f : 0.2f), shrink = 1.0f - 0.08f * float(k);
            rock.box(at * trs(Vec3(0, y + layer * 0.5f, 0), Vec3(0.0f), Vec3(w * shrink, layer, w * 0.45f * shrink)), bands[(i + k) % 3]);
            y += layer;
        }
        // A scree slope at the foot.
        rock.cylinder(at * trs(Vec3(0, h * 0.12f, 0), Vec3(0.0f), Vec3(w * 1.15f, h * 0.24f, w * 0.6f)), bands[i % 3] * 0.9f, 10, 0.75f);
    }
    // One mesh each, so nothing to batch; left out of the static set, whose
    // bounds stay the playable map's.
    A::attach(*root, "Plain", sand.build(), A::sand(), false, A::kLayerBigPlanes)->setCastShadows(false);
    // Still casts shadows, unlike the boulders, which share the mesas' mesh and its setting.
    A::attach(*root, "Scrub", scrub.build(), A::paint(), false, A::kLayerProps);
    A::attach(*root, "Mesas", rock.build(), A::rock(), false, A::kLayerBigPlanes)->setCastShadows(false);
    return root;
}
