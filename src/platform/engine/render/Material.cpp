/*
 * Looks up and stores a material's named values, floats and texture offsets, in two separate maps,
 * so one name can be in both.
 */
#include "platform/engine/render/Material.h"

namespace rm {

void Material::setFloat(std::string_view property, float value) {
    auto it = m_floats.find(property);
    // The maps compare string_view keys directly; a std::string is built just when a name is first
    // set.
    if (it == m_floats.end())
        m_floats.emplace(std::string(property), value);
    else
        it->second = value;
}

float Material::getFloat(std::string_view property, float fallback) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? fallback : it->second;
}

bool Material::hasFloat(std::string_view property) const { return m_floats.find(property) != m_floats.end(); }

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    auto it = m_offsets.find(property);
    if (it == m_offsets.end())
        m_offsets.emplace(std::string(property), offset);
    else
        it->second = offset;
}

Vec2 Material::textureOffset(std::string_view property) const {
    auto it = m_offsets.find(property);
    // A name that was never set reads as no offset.
    return it == m_offsets.end() ? Vec2(0.0f) : it->second;
}

} // namespace rm
