// The range's world camera as its builder makes it: upright the range is
// seen as wide as on a square screen, not as a narrow strip; on wide
// screens the view keeps its height. The aim stays on the middle.

#include "game/scenes/RangeFixture.h"
#include "game/scenes/WorldViewChecks.h"
#include "platform/engine/render/Camera.h"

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
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shape);
        ui.setScreenSize(s.w, s.h);
        t.step();
        rm::test::expectSquaresWidthUpright(*world, s.w, s.h);
    }
}

}  // namespace
