#pragma once
// The look of the West in one place: the warm palette, the few shared
// materials everything is drawn with (colour lives in the vertices, so a
// whole town is a handful of materials and batches), the render layers the
// scenes use, and a helper to hang a mesh on an object.

#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/RenderTypes.h"

#include <string>

namespace rm {
class Engine;
class GameObject;
class MeshRenderer;
class Scene;
} // namespace rm

struct WesternArt {
    // Layers: small props vanish sooner than buildings (per-layer cull distances).
    static constexpr int kLayerDefault = 0;
    static constexpr int kLayerWeapon = 8;
    static constexpr int kLayerProps = 10;
    static constexpr int kLayerWalls = 11;
    static constexpr int kLayerBigPlanes = 12;
    // (13 is the characters' hit layer.) The gun shop's turntable models: only the shop's camera draws them.
    static constexpr int kLayerShop = 14;

    // Shared materials (white: the vertex colours carry the paint).
    static rm::MaterialPtr wood();
    static rm::MaterialPtr adobe();
    static rm::MaterialPtr sand();
    static rm::MaterialPtr rock();
    static rm::MaterialPtr metal();
    static rm::MaterialPtr paint();   // plain, for signs, cacti, trims
    static rm::MaterialPtr cloth();
    static rm::MaterialPtr skin();
    static rm::MaterialPtr glow();    // unlit: lantern glass, flashes
    static rm::MaterialPtr flash();   // additive unlit, muzzle flashes

    // Palette.
    static rm::Rgba timber();
    static rm::Rgba timberDark();
    static rm::Rgba timberPale();
    static rm::Rgba sandColor();
    static rm::Rgba mesaRed();
    static rm::Rgba parchment();
    static rm::Rgba ink();
    static rm::Rgba iron();
    static rm::Rgba brass();

    // The afternoon sky over the desert: blue to peach, warm fog, warm ambient.
    static void desertSky(rm::Engine& engine);
    // The low afternoon sun that casts the long shadows.
    static rm::GameObject* sun(rm::Scene& scene);

    // The gun's own camera under a view: drawn over the world (depth 1,
    // depth-only clear), its own field of view, only the weapon layer.
    static rm::GameObject* weaponCamera(rm::Scene& scene, rm::GameObject* view, const std::string& name);

    // A child object carrying a renderer.
    static rm::MeshRenderer* attach(rm::GameObject& parent, const std::string& name, rm::MeshPtr mesh,
                                    rm::MaterialPtr material, bool isStatic, int layer = kLayerDefault);
    // Painted capitals for signs: quads in the XY plane, `height` tall, centred on the origin, facing -Z... +Z.
    static void letters(rm::MeshBuilder& b, const std::string& text, const rm::Mat4& m, float height, const rm::Rgba& color);
    // Small random-looking but fixed variation (0..1) from an integer.
    static float jitter(int seed);
};
