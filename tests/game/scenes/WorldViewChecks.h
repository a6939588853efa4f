#pragma once
// What a world camera shows on a w x h screen: the aim on the middle, and
// the view's sides and top where a square screen's width of view puts
// them upright (on a wide screen the view keeps its height).

#include "platform/engine/core/Transform.h"
#include "platform/engine/render/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rm::test {

inline void expectSquaresWidthUpright(const Camera& world, int w, int h) {
    const Transform& eye = world.transform();
    const float half = std::tan(glm::radians(world.fieldOfView) * 0.5f);
    const float aspect = float(w) / float(h);
    const Mat4 vp = world.viewProjection(aspect);
    auto onScreen = [&](const Vec3& ahead) {
        const Vec4 c = vp * Vec4(eye.position() + ahead * 20.0f, 1.0f);
        return Vec2(c) / c.w;
    };
    const Vec2 aim = onScreen(eye.forward());
    EXPECT_NEAR(aim.x, 0.0f, 1e-4f);
    EXPECT_NEAR(aim.y, 0.0f, 1e-4f);
    // Where the view's sides and top are, off the aim.
    const float across = half * std::max(aspect, 1.0f), up = half * std::max(1.0f / aspect, 1.0f);
    EXPECT_NEAR(onScreen(eye.forward() + eye.right() * across).x, 1.0f, 1e-3f) << "the right edge";
    EXPECT_NEAR(onScreen(eye.forward() + eye.up() * up).y, 1.0f, 1e-3f) << "the top edge";
}

} // namespace rm::test
