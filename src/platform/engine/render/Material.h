#pragma once
// How a surface looks: a base colour (multiplied with vertex and instance
// colours), a procedural pattern worked out in the shader from the world
// position (so meshes need no texture coordinates), flat lighting or none,
// and a blend mode. Named float and offset properties serve image passes
// and scrolling decals ("_fade", "_MainTex" offsets).
//
// Materials are shared by pointer: renderers with the same mesh and
// material are drawn instanced, static ones with the same material merged.

#include "platform/engine/render/RenderTypes.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rm {

enum class SurfacePattern { None, Planks, Sand, Adobe, RockStrata, Metal, Cloth, Skin };
enum class MaterialShader {
    Lit,           // sun, point lights, shadows, fog
    Unlit,         // colour only, still fogged (distant sky props, flashes)
    BloodOverlay,  // image pass: blood creeping in from the edges by "_fade"
    Vignette,      // image pass: darkened corners by "_strength"
};

class Material {
public:
    Material() = default;
    explicit Material(const Rgba& color, SurfacePattern pattern = SurfacePattern::None)
        : color(color), pattern(pattern) {}
    static std::shared_ptr<Material> make(const Rgba& color, SurfacePattern pattern = SurfacePattern::None) {
        return std::make_shared<Material>(color, pattern);
    }

    std::string name;
    MaterialShader shader = MaterialShader::Lit;
    Rgba color{1.0f};
    SurfacePattern pattern = SurfacePattern::None;
    float patternScale = 1.0f;  // pattern features per metre, relative
    float emission = 0.0f;      // 0..1: share of the colour that ignores light
    float specular = 0.0f;      // sun highlight, for metal
    BlendMode blend = BlendMode::Opaque;
    bool castShadows = true;

    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property, float fallback = 0.0f) const;
    bool hasFloat(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 textureOffset(std::string_view property) const;

private:
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Vec2, std::less<>> m_offsets;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace rm
