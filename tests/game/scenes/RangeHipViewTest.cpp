// A weapon of the rack held at the hip, seen through the weapon camera on
// the common screen shapes: it is in view, it does not fill the view, and
// none of it lies under the readout board, the health figure or the aim.
// The models are drawn into a coarse grid of screen cells (WeaponCoverage),
// as the weapon camera would draw them.

#include "game/scenes/RangeFixture.h"
#include "game/scenes/WeaponCoverage.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rm;
using rm::test::Coverage;
using rm::test::drawInto;

namespace {

class RangeHipViewTest : public RangeFixture {};

// Every weapon of the rack, a gun in each hand and the blades too. The shot
// line at the bottom is words over the scene, readable over a sleeve, so it
// may overlap.
TEST_F(RangeHipViewTest, EveryWeaponAtTheHipIsInViewNotTooBigAndClearOfTheBoard) {
    // An upright screen keeps a square one's width of view and holds the gun
    // low: it shows the gun at the size a square screen does, not blown up
    // and cropped at the sides.
    const struct {
        int w, h;
        const char* shape;
        float most;  // of the view the gun may cover
    } screens[] = {{1280, 720, "16:9", 0.08f}, {1024, 768, "4:3", 0.08f}, {1560, 720, "a phone's 19.5:9", 0.08f},
                   {720, 1280, "a phone upright", 0.1f}, {1080, 2340, "a tall phone upright", 0.1f}};
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    auto* camera = t->find("playerController/MainCamera/WeaponCamera")->getComponent<Camera>();
    ASSERT_TRUE(selector && camera);
    ASSERT_EQ(selector->weapons.size(), 13u);
    for (size_t slot = 0; slot < selector->weapons.size(); ++slot) {
        selector->selectWeapon(int(slot));  // the first is in the hands already
        t.stepSeconds(1.5f);                // readied and settled at the hip
        GameObject* weapon = selector->weapons[slot].get();
        const std::string& name = weapon->name();
        ASSERT_TRUE(weapon->activeInHierarchy()) << name;
        for (const auto& s : screens) {
            SCOPED_TRACE(name + " on " + s.shape);
            ui.setScreenSize(s.w, s.h);
            t.stepSeconds(0.5f);  // an upright screen holds the gun lower
            const Vec2 screen(float(s.w), float(s.h));
            Coverage cover(s.w, s.h);
            drawInto(cover, weapon, camera->viewProjection(screen.x / screen.y), screen);
            const float share = float(cover.count()) / float(cover.cols * cover.rows);
            EXPECT_GT(share, 0.025f) << "in view";
            EXPECT_LT(share, s.most) << "not filling the view";
            for (const char* hud : {"RangeCanvas/Board", "RangeCanvas/Health", "RangeCanvas/Heart", "RangeCanvas/Crosshair"}) {
                const UiRect r = t->find(hud)->getComponent<RectTransform>()->screenRect();
                EXPECT_EQ(cover.count([&](Vec2 p) { return r.contains(p); }), 0) << "under " << hud;
            }
        }
    }
}

} // namespace
