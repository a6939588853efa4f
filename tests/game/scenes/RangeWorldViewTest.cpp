// The range's world camera as its builder makes it: upright the range is
// seen as wide as on a square screen, not as a narrow strip; on wide
// screens the view keeps its height. The aim stays on the middle.

#include "game/scenes/RangeFixture.h"
#include "platform/engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

using namespace rm;

namespace {

class RangeWorldViewTest : public RangeFixture {};

TEST_F(RangeWorldViewTest, TheWorldKeepsASquaresWidthOfViewUpright) {
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {720, 1280, "a phone upright"}, {1080, 2340, "a tall phone upright"}};
    GameObject* o = t->find("playerController/MainCamera");
    ASSERT_TRUE(o);
    Camera* world = o->getComponent<Camera>();
    ASSERT_TRUE(world);
    const Transform& eye = world->transform();
    const float half = std::tan(glm::radians(world->fieldOfView) * 0.5f);
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        ui.setScreenSize(s.w, s.h);
        t.step();
        const float aspect = float(s.w) / float(s.h);
        const Mat4 vp = world->viewProjection(aspect);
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
}

}  // namespace
