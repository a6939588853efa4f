#pragma once
// One placed primitive of a map, as the renderer draws it: shape, size,
// colour and the material's name. Solid pieces carry a static box collider
// beside it; lights and decor carry none.

#include "game/scenes/MapData.h"
#include "platform/engine/core/Component.h"

class MapPrimitive : public rm::Component {
public:
    MapPieceData::Shape shape = MapPieceData::Shape::Box;
    MapPieceData::Role role = MapPieceData::Role::Prop;
    rm::Vec3 size{1.0f};
    rm::Vec3 color{0.8f};
    float roughness = 0.8f;
    std::string material;
    float intensity = 1.0f;
    float range = 10.0f;

    void describe(rm::Describer& d) const override;
};
