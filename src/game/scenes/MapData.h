#pragma once
// The geometry of one map (data/maps/<name>.json): the ground, and placed
// primitives with materials: buildings, props, cover, ladders and lights.
// Positions are the centre of a piece's base, so authored heights start at
// the ground.

#include "platform/engine/core/Math.h"

#include <string>
#include <vector>

struct MapMaterial {
    std::string name;
    rm::Vec3 color{0.8f};
    float roughness = 0.8f;
};

struct MapPieceData {
    enum class Shape { Box, Cylinder, Light };
    // Solid pieces block movement, rays and the nav mesh; decor blocks nothing.
    enum class Role { Building, Prop, Cover, Ladder, Decor, Light };
    Shape shape = Shape::Box;
    Role role = Role::Prop;
    std::string name;
    rm::Vec3 position{0.0f};
    rm::Vec3 size{1.0f};
    float yaw = 0.0f;
    std::string material;
    // Lights.
    float intensity = 1.0f;
    float range = 10.0f;

    bool solid() const { return role == Role::Building || role == Role::Prop || role == Role::Cover || role == Role::Ladder; }
};

struct MapData {
    std::string name;
    rm::Vec3 groundCenter{0.0f};
    // Width (x) and depth (z) of the ground slab; its top is at y 0.
    float groundWidth = 200.0f;
    float groundDepth = 200.0f;
    std::string groundMaterial;
    std::vector<MapMaterial> materials;
    std::vector<MapPieceData> pieces;

    const MapMaterial* material(const std::string& n) const {
        for (const auto& m : materials)
            if (m.name == n) return &m;
        return nullptr;
    }
};
