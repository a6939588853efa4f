#pragma once
// The small furniture of the West, appended to mesh builders at a pose:
// barrels, crates, wagons, hitching posts, lanterns, a water tower, cacti,
// scrub and boulders. Wood parts go to `wood`, painted and metal parts to
// `paint`, so each prop is drawn with the town's shared materials.

#include "platform/engine/render/MeshBuilder.h"

struct PropBuilder {
    static void barrel(rm::MeshBuilder& wood, rm::MeshBuilder& paint, const rm::Mat4& at);
    static void crate(rm::MeshBuilder& wood, const rm::Mat4& at, float size = 0.8f);
    static void wagon(rm::MeshBuilder& wood, rm::MeshBuilder& paint, const rm::Mat4& at);
    static void hitchingPost(rm::MeshBuilder& wood, const rm::Mat4& at, float length = 3.0f);
    // The post and frame; the glass is returned separately to glow.
    static void lanternPost(rm::MeshBuilder& wood, rm::MeshBuilder& paint, rm::MeshBuilder& glass, const rm::Mat4& at);
    static void waterTower(rm::MeshBuilder& wood, rm::MeshBuilder& paint, const rm::Mat4& at);
    static void cactus(rm::MeshBuilder& paint, const rm::Mat4& at, int seed);
    static void scrub(rm::MeshBuilder& paint, const rm::Mat4& at, int seed);
    static void boulder(rm::MeshBuilder& rock, const rm::Mat4& at, int seed);
    static void wheel(rm::MeshBuilder& b, const rm::Mat4& at, float radius, const rm::Rgba& color, int spokes = 8);
};
