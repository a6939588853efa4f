/*
 * Turns a parsed MapData into scene objects and, separately, into boxes for a nav mesh. Both
 * methods walk the same pieces with the same lift, turn and solid() test, so a change to placement
 * in one has to be made in the other, or walkers and colliders disagree.
 */
#include "game/scenes/MapBuilder.h"

#include "game/scenes/MapPrimitive.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshSource.h"
#include "platform/engine/physics/BoxCollider.h"

#include <fmt/format.h>

namespace {

rm::Quat yawRotation(float yaw) { return rm::quatFromEuler({0.0f, yaw, 0.0f}); }

// An unknown material name is still stored, but the primitive keeps its default colour and
// roughness.
void dress(MapPrimitive* p, const MapData& map, const std::string& material) {
    p->material = material;
    if (const MapMaterial* m = map.material(material)) {
        p->color = m->color;
        p->roughness = m->roughness;
    }
}

}  // namespace

rm::GameObject* MapBuilder::build(rm::Scene& scene, rm::GameObject* parent, const MapData& map) {
    rm::GameObject* root = scene.createObject("Map", parent);
    rm::GameObject* ground = scene.createObject("Ground", root);
    // The slab is 1 thick, so its centre goes half a unit down to leave the top face at
    // groundCenter.
    ground->transform().setPosition(map.groundCenter - rm::Vec3(0.0f, 0.5f, 0.0f));
    auto* gp = ground->addComponent<MapPrimitive>();
    gp->role = MapPieceData::Role::Building;
    gp->size = {map.groundWidth, 1.0f, map.groundDepth};
    dress(gp, map, map.groundMaterial);
    ground->addComponent<rm::BoxCollider>()->setSize(gp->size);

    for (size_t i = 0; i < map.pieces.size(); ++i) {
        const MapPieceData& d = map.pieces[i];
        std::string name = d.name.empty() ? fmt::format("Piece{}", i) : d.name;
        rm::GameObject* o = scene.createObject(name, root);
        // Piece positions mark the base while boxes are centred: a piece 3 high at y 0 is centred
        // at 1.5.
        o->transform().setPosition(d.position + rm::Vec3(0.0f, d.size.y * 0.5f, 0.0f));
        o->transform().setRotation(yawRotation(d.yaw));
        auto* p = o->addComponent<MapPrimitive>();
        p->shape = d.shape;
        p->role = d.role;
        p->size = d.size;
        p->intensity = d.intensity;
        p->range = d.range;
        dress(p, map, d.material);
        // Cylinders get a box of their full size too.
        if (d.solid()) o->addComponent<rm::BoxCollider>()->setSize(d.size);
    }
    return root;
}

void MapBuilder::addToNavSource(const MapData& map, rm::NavMeshSource& source) {
    // addBox takes half extents where setSize takes full ones: a 200 wide ground passes 100.
    source.addBox(map.groundCenter - rm::Vec3(0.0f, 0.5f, 0.0f),
                  rm::Vec3(map.groundWidth * 0.5f, 0.5f, map.groundDepth * 0.5f));
    for (const MapPieceData& d : map.pieces)
        if (d.solid())
            source.addBox(d.position + rm::Vec3(0.0f, d.size.y * 0.5f, 0.0f), d.size * 0.5f, yawRotation(d.yaw));
}
