/*
 * Supplies the shared look of the scenes: materials, palette, sky, sun, the weapon camera, and
 * helpers that attach meshes, paint letters and vary things by a fixed amount. Each material is
 * made on its first use and then handed out again and again, while its colour stays white so that
 * vertex colours show through. The sky is written into the render server's environment; the sun
 * and the camera are new scene objects that the caller gets back.
 */
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderSystem.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <vector>

using namespace rm;

namespace {
// Returns a material that can still be changed, so metal(), glow() and flash() can adjust theirs
// inside the static initialiser, before anyone shares it.
MaterialPtr makeMaterial(const char* name, SurfacePattern pattern, float scale = 1.0f) {
    auto m = Material::make(Rgba(1.0f), pattern);
    m->name = name;
    m->patternScale = scale;
    return m;
}
} // namespace

// Every caller gets the same object, so a change made through one pointer shows on everything
// drawn with it. The other materials below work the same way.
MaterialPtr WesternArt::wood() {
    static MaterialPtr m = makeMaterial("wood", SurfacePattern::Planks);
    return m;
}
MaterialPtr WesternArt::adobe() {
    static MaterialPtr m = makeMaterial("adobe", SurfacePattern::Adobe);
    return m;
}
MaterialPtr WesternArt::sand() {
    static MaterialPtr m = makeMaterial("sand", SurfacePattern::Sand);
    return m;
}
MaterialPtr WesternArt::rock() {
    static MaterialPtr m = makeMaterial("rock", SurfacePattern::RockStrata, 0.6f);
    return m;
}
MaterialPtr WesternArt::metal() {
    static MaterialPtr m = [] {
        auto x = makeMaterial("metal", SurfacePattern::Metal);
        x->specular = 0.5f;
        return x;
    }();
    return m;
}
MaterialPtr WesternArt::paint() {
    static MaterialPtr m = makeMaterial("paint", SurfacePattern::None);
    return m;
}
MaterialPtr WesternArt::cloth() {
    static MaterialPtr m = makeMaterial("cloth", SurfacePattern::Cloth);
    return m;
}
MaterialPtr WesternArt::skin() {
    static MaterialPtr m = makeMaterial("skin", SurfacePattern::Skin);
    return m;
}
MaterialPtr WesternArt::glow() {
    static MaterialPtr m = [] {
        auto x = makeMaterial("glow", SurfacePattern::None);
        x->shader = MaterialShader::Unlit;
        x->castShadows = false;
        return x;
    }();
    return m;
}
MaterialPtr WesternArt::flash() {
    static MaterialPtr m = [] {
        auto x = makeMaterial("muzzle flash", SurfacePattern::None);
        x->shader = MaterialShader::Unlit;
        // Additive blending only brightens what lies behind, so black parts of a flash vanish.
        x->blend = BlendMode::Additive;
        x->castShadows = false;
        return x;
    }();
    return m;
}

Rgba WesternArt::timber() { return hexColor(0x8a5a36); }
Rgba WesternArt::timberDark() { return hexColor(0x5a3a24); }
Rgba WesternArt::timberPale() { return hexColor(0xb08a62); }
Rgba WesternArt::sandColor() { return hexColor(0xd8b27e); }
Rgba WesternArt::mesaRed() { return hexColor(0xb65a38); }
Rgba WesternArt::parchment() { return hexColor(0xeedcb0); }
Rgba WesternArt::ink() { return hexColor(0x2a1a12); }
Rgba WesternArt::iron() { return hexColor(0x3a3a3e); }
Rgba WesternArt::brass() { return hexColor(0xc9a23a); }

void WesternArt::desertSky(Engine& e) {
    RenderSystem* rs = RenderSystem::of(e);
    // Without a render system there is no environment to colour, and the call does nothing.
    if (!rs) return;
    Environment& env = rs->server().environment();
    env.sky.zenith = Vec3(0.28f, 0.46f, 0.74f);
    env.sky.horizon = Vec3(0.96f, 0.80f, 0.60f);
    env.sky.ground = Vec3(0.72f, 0.56f, 0.40f);
    env.sky.sunColor = Vec3(1.0f, 0.85f, 0.6f);
    env.fogColor = Vec3(0.94f, 0.80f, 0.62f);
    env.ambientSky = Vec3(0.46f, 0.48f, 0.56f);
    env.ambientGround = Vec3(0.46f, 0.36f, 0.26f);
    env.fogStartFraction = 0.3f;
}

GameObject* WesternArt::sun(Scene& s) {
    GameObject* o = s.createObject("Sun");
    // At a pitch of 36 degrees a shadow is about 1.4 times as long as its object is high (1 / tan
    // 36°).
    o->transform().setEulerAngles(Vec3(36, -58, 0));
    Light* l = o->addComponent<Light>(LightType::Directional);
    l->color = Vec3(1.0f, 0.88f, 0.72f);
    l->intensity = 1.05f;
    l->shadows = true;
    return o;
}

GameObject* WesternArt::weaponCamera(Scene& scene, GameObject* view, const std::string& name) {
    GameObject* o = scene.createObject(name, view);
    Camera* c = o->addComponent<Camera>();
    c->depth = 1;
    c->clearFlags = ClearFlags::DepthOnly;
    c->fieldOfView = 58.0f;
    c->keepWidthUpright = true;  // an upright phone would crop the sides and blow the gun up
    // The gun sits almost against the eye, hence the tiny near plane. Depth is cleared for this
    // camera, so its short range needn't match the world camera's.
    c->nearClipPlane = 0.01f;
    c->farClipPlane = 10.0f;
    // A single bit, 1 << 8: a gun part left on another layer isn't drawn by this camera.
    c->cullingMask = 1u << kLayerWeapon;
    c->worldView = false;
    return o;
}

// The parent must already be in a scene. The layer goes on the new child only, and the returned
// renderer lets the caller place that child.
MeshRenderer* WesternArt::attach(GameObject& parent, const std::string& name, MeshPtr mesh, MaterialPtr material,
                                 bool isStatic, int layer) {
    GameObject* o = parent.scene()->createObject(name, &parent);
    o->setLayer(layer);
    return o->addComponent<MeshRenderer>(std::move(mesh), std::move(material), isStatic);
}

void WesternArt::letters(MeshBuilder& b, const std::string& text, const Mat4& m, float height, const Rgba& color) {
    // stb_easy_font lays capitals out on a 7-unit-high grid, y down, as quads.
    // Up to a dozen quads of 64 bytes a letter.
    std::vector<char> buffer(text.size() * 800 + 64);
    // The font routines take a non-const char pointer, so they get a copy.
    std::string copy = text;
    int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), int(buffer.size()));
    const float width = float(stb_easy_font_width(copy.data()));
    // Scales the 7-unit grid to the wanted height: for 0.55, one unit becomes about 0.079.
    const float s = height / 7.0f;
    // Must match the vertex layout stb_easy_font writes: three floats and four colour bytes, 16
    // bytes a vertex and 64 a quad. The colour bytes are ignored in favour of `color`.
    struct V {
        float x, y, z;
        unsigned char c[4];
    };
    const V* v = reinterpret_cast<const V*>(buffer.data());
    for (int q = 0; q < quads; ++q) {
        Vec3 p[4];
        for (int k = 0; k < 4; ++k) {
            const V& src = v[q * 4 + k];
            // Centres the text and turns y up: grid row 0 lands at +3.5 units and row 7 at -3.5.
            p[k] = Vec3(m * Vec4((src.x - width * 0.5f) * s, (3.5f - src.y) * s, 0.0f, 1.0f));
        }
        b.quad(p[0], p[1], p[2], p[3], color);
        b.quad(p[0], p[3], p[2], p[1], color);  // and the back, so the winding never hides it
    }
}

// Hashes the seed with wrapping unsigned arithmetic and keeps the low 16 bits. Both ends can
// occur, so don't use the result times a count as an index without a clamp; seed 0 gives exactly
// 0.
float WesternArt::jitter(int seed) {
    uint32_t x = uint32_t(seed) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return float(x & 0xffffu) / 65535.0f;
}
