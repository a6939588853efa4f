/*
 * Generates the desert as four meshes under one root object: ground, scrub, boulders and mesas.
 * height() shapes the ground grid and also gives each scattered prop its base, so a change there
 * moves both together. Variation comes from A::jitter keyed by loop indices.
 */
#include "game/scenes/DesertBuilder.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

using namespace rm;
using A = WesternArt;

float DesertBuilder::height(float x, float z) {
    // Zero while |x| <= 30 and |z| <= 90, then rising to 1 over the next 60 units. At x = 60, z =
    // 0 it is (60 - 30) / 60 = 0.5, which the square below turns into 0.25, so the dunes begin
    // without a crease.
    float town = std::clamp((std::max(std::fabs(x) - 30.0f, std::fabs(z) - 90.0f)) / 60.0f, 0.0f, 1.0f);
    float dunes = 1.6f * std::sin(x * 0.031f + 1.3f) * std::cos(z * 0.027f) + 0.9f * std::sin(x * 0.07f + z * 0.05f);
    // The waves reach at most 2.5 either way, so the ground stays between -1.3 and 3.7.
    return town * town * (dunes + 1.2f);
}

GameObject* DesertBuilder::build(Scene& scene) {
    GameObject* root = scene.createObject("Desert");
    MeshBuilder ground, scrub, rock;
    const int cells = 48;
    const float size = 720.0f, step = size / float(cells);
    auto p = [&](int i, int j) {
        float x = -size * 0.5f + float(i) * step, z = -size * 0.5f + float(j) * step;
        return Vec3(x, height(x, z), z);
    };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            Vec3 a = p(i, j), b = p(i, j + 1), c = p(i + 1, j + 1), d = p(i + 1, j);
            Rgba col = glm::mix(A::sandColor(), hexColor(0xc89a68), A::jitter(i * 131 + j * 7) * 0.5f);
            // Clockwise from above, so the face points up.
            ground.quad(a, b, c, d, col);
        }
    // The street: packed dirt, a little darker, with wheel ruts.
    ground.box(trs(Vec3(0, 0.005f, 14), Vec3(0.0f), Vec3(10.5f, 0.01f, 150)), hexColor(0xb08a62));
    // The ruts' tops lie at 0.017 and the street's at 0.01, so the surfaces do not fight for the
    // same depth. Both run from z = -61 to 89, inside the flat area.
    for (float x : {-1.2f, 1.2f}) ground.box(trs(Vec3(x, 0.012f, 14), Vec3(0.0f), Vec3(0.35f, 0.01f, 150)), hexColor(0x9a7450));

    for (int i = 0; i < 220; ++i) {
        float a = A::jitter(i * 3) * 6.2832f, r = 22.0f + A::jitter(i * 3 + 1) * 150.0f;
        float x = std::cos(a) * r, z = std::sin(a) * r * 1.4f;
        // A rejected spot is not tried again, so 220 is an upper limit.
        if (std::fabs(x) < 14.0f && std::fabs(z) < 75.0f) continue;
        if (std::fabs(x - 48.0f) < 4.0f) continue;  // keep the line clear
        Mat4 at = trs(Vec3(x, height(x, z), z), Vec3(0, A::jitter(i) * 360.0f, 0));
        // Of each four indices one is a cactus, one a boulder and two are scrub. Boulders need
        // their own mesh because they are drawn with the rock material.
        if (i % 4 == 0)
            PropBuilder::cactus(scrub, at, i);
        else if (i % 4 == 3)
            PropBuilder::boulder(rock, at, i);
        else
            PropBuilder::scrub(scrub, at, i);
    }
    // Mesas on the horizon: stacked, tapering layers of banded rock.
    MeshBuilder mesas;
    for (int i = 0; i < 16; ++i) {
        float a = float(i) / 16.0f * 6.2832f + A::jitter(i) * 0.3f;
        float r = 165.0f + A::jitter(i + 40) * 40.0f;
        // The base sits at -2, below the lowest possible ground of -1.3, so no gap shows under a
        // mesa.
        Vec3 c(std::cos(a) * r, -2.0f, std::sin(a) * r);
        float radius = 16.0f + A::jitter(i + 80) * 28.0f, h = 22.0f + A::jitter(i + 120) * 38.0f;
        Rgba red = glm::mix(A::mesaRed(), hexColor(0xc8784a), A::jitter(i + 160));
        // The lower layer covers 0 to 0.6h and the upper 0.6h to h, so they meet exactly: with h =
        // 30, 0 to 18 and 18 to 30.
        mesas.cylinder(trs(c + Vec3(0, h * 0.3f, 0), Vec3(0, a * 50.0f, 0), Vec3(radius * 2.4f, h * 0.6f, radius * 2.1f)),
                       red * 0.92f, 9, 0.8f);
        mesas.cylinder(trs(c + Vec3(0, h * 0.8f, 0), Vec3(0, a * 70.0f, 0), Vec3(radius * 1.8f, h * 0.4f, radius * 1.6f)),
                       red, 8, 0.92f);
    }
    A::attach(*root, "Ground", ground.build(), A::sand(), true, A::kLayerBigPlanes)->setCastShadows(false);
    A::attach(*root, "Scrub", scrub.build(), A::paint(), true, A::kLayerProps);
    A::attach(*root, "Boulders", rock.build(), A::rock(), true, A::kLayerProps);
    A::attach(*root, "Mesas", mesas.build(), A::rock(), true, A::kLayerBigPlanes)->setCastShadows(false);
    return root;
}
