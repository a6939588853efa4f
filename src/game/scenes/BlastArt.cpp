/*
 * Dresses an object the caller already has, either as a lit stick of dynamite or as an explosion,
 * by adding meshes, particle systems and a light to it. One cached stick mesh serves all calls to
 * stick(), while blast() emits its particles once and leaves the light to LightFade.
 */
#include "game/scenes/BlastArt.h"

#include "game/scenes/LightFade.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/ParticleSystem.h"

using namespace rm;

namespace {

MeshPtr dynamiteStick() {
    static MeshPtr mesh = [] {
        MeshBuilder b;
        b.cylinder(trs(Vec3(0.0f), Vec3(90, 0, 0), Vec3(0.05f, 0.22f, 0.05f)), hexColor(0xb02a1e), 8);
        b.cylinder(trs(Vec3(0, 0, 0.14f), Vec3(90, 0, 0), Vec3(0.008f, 0.07f, 0.008f)), hexColor(0xd8c8a0), 4);
        return b.build();
    }();
    return mesh;
}

} // namespace

void BlastArt::stick(GameObject& o) {
    WesternArt::attach(o, "Stick", dynamiteStick(), WesternArt::paint(), false);
    GameObject* fuse = o.scene()->createObject("Fuse", &o);
    // Just past the end of the cord, which stops at 0.14 + 0.07 / 2 = 0.175.
    fuse->transform().setLocalPosition(Vec3(0, 0, 0.18f));
    auto* sparks = fuse->addComponent<ParticleSystem>(ParticleKind::Sparks);
    sparks->settings.rate = 30.0f;
    sparks->settings.speed = 0.6f;
    sparks->play();
}

void BlastArt::blast(GameObject& o) {
    // Points the forward axis straight up. The up hint has to be another axis, because kUp would
    // be parallel to the look direction.
    o.transform().setRotation(lookRotation(kUp, kForward));
    o.addComponent<ParticleSystem>(ParticleKind::Explosion)->emit();
    o.addComponent<ParticleSystem>(ParticleKind::Dust)->emit(30);
    Light* l = o.addComponent<Light>(LightType::Point);
    l->color = Vec3(1.0f, 0.6f, 0.25f);
    l->range = 18.0f;
    l->intensity = 4.0f;
    // Copied from the light, so a new value above reaches the fade too.
    o.addComponent<LightFade>()->intensity = l->intensity;
}
