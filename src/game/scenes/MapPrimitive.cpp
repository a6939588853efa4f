/*
 * Reports a map primitive's shape, role, material and size to a Describer.
 */
#include "game/scenes/MapPrimitive.h"

#include "platform/engine/core/Describer.h"

void MapPrimitive::describe(rm::Describer& d) const {
    // Indexed by enum value, so a new Shape or Role needs its word at the matching place.
    static const char* shapes[] = {"box", "cylinder", "light"};
    static const char* roles[] = {"building", "prop", "cover", "ladder", "decor", "light"};
    d.field("shape", shapes[int(shape)]);
    d.field("role", roles[int(role)]);
    d.field("material", std::string_view(material));
    d.beginArray("size");
    d.field("", size.x);
    d.field("", size.y);
    d.field("", size.z);
    d.endArray();
}
