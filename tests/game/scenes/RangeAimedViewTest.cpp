// A rifle of the rack aimed, seen through the weapon camera on the common
// screen shapes and upright: a sight picture. The front post's tip sits on
// the point of aim with nothing of the gun above it, and it stands in the
// rear sight's notch with daylight either side, the notch's ears level
// with it. The stock and the right hand on it have gone under the cheek.

#include "game/scenes/RangeFixture.h"
#include "game/scenes/WeaponCoverage.h"
#include "platform/engine/render/Camera.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <string>

using namespace rm;
using rm::test::Coverage;
using rm::test::drawInto;

namespace {

class RangeAimedViewTest : public RangeFixture {};

// How many of the pieces called Stock under `o` are (`shown`) or are not in view.
int stocks(GameObject* o, bool shown) {
    int n = o->name() == "Stock" && o->activeInHierarchy() == shown ? 1 : 0;
    for (GameObject* c : o->children()) n += stocks(c, shown);
    return n;
}

TEST_F(RangeAimedViewTest, EveryRifleAimedShowsThePostInTheNotchOnThePointOfAim) {
    const struct {
        int w, h;
        const char* shape;
    } screens[] = {{1280, 720, "16:9"}, {1024, 768, "4:3"}, {1560, 720, "a phone's 19.5:9"}, {720, 1280, "a phone upright"}};
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    auto* camera = t->find("playerController/MainCamera/WeaponCamera")->getComponent<Camera>();
    ASSERT_TRUE(selector && camera);
    for (const char* rifle : {"Sharps", "LeverRifle", "ClipRifle", "BoltRifle"}) {
        int slot = -1;
        for (size_t i = 0; i < selector->weapons.size(); ++i)
            if (selector->weapons[i]->name() == rifle) slot = int(i);
        ASSERT_GE(slot, 0) << rifle;
        if (slot != selector->currentSlot()) {
            ASSERT_TRUE(selector->selectWeapon(slot)) << rifle;
        }
        t.stepSeconds(1.5f);
        input.setScriptedButton("Aim", true);
        t.stepSeconds(3.0f);  // the pose and the weapon camera's field of view settled
        GameObject* weapon = selector->weapons[size_t(slot)].get();
        ASSERT_TRUE(weapon->findChild("Model")) << rifle;
        for (const auto& s : screens) {
            SCOPED_TRACE(std::string(rifle) + " on " + s.shape);
            ui.setScreenSize(s.w, s.h);
            t.step();
            Coverage c(s.w, s.h, 2);
            drawInto(c, weapon, camera->viewProjection(float(s.w) / float(s.h)), Vec2(float(s.w), float(s.h)));
            const int middle = c.rows / 2, centre = c.cols / 2;
            // A sight picture: little of the view under the gun, the stock and the right hand
            // under the cheek; upright a square's width of it, and more below.
            const float share = float(c.count()) / float(c.cols * c.rows);
            EXPECT_LT(share, s.w > s.h ? 0.14f : 0.2f) << "the gun covers " << share << " of the view";
            // Nothing of the gun over the aim: the target is seen whole.
            EXPECT_EQ(c.count([&](Vec2 p) { return p.y > float(s.h) * 0.5f + 2.0f; }), 0) << "over the line of sight";
            // The post's tip: the highest covered cell straight down the middle, on the aim.
            const int tip = topCoveredRow(c, centre);
            ASSERT_GE(tip, 0) << "a post down the middle";
            EXPECT_LE(std::abs(tip - middle) * 2, s.h / 100) << "the tip " << (middle - tip) * 2 << " px off the aim";
            // Just under the tip, either way from the middle: the post, daylight, an ear of the notch.
            const int row = tip - 2;
            for (int step : {-1, 1}) {
                const std::vector<int> runs = runsFromTheMiddle(c, row, step);
                ASSERT_GE(runs.size(), 3u) << "post, gap, ear going " << (step < 0 ? "left" : "right");
                EXPECT_GE(runs[1], 2) << "daylight between the post and the ear";
                EXPECT_GE(runs[2], 3) << "the ear";
            }
        }
        EXPECT_GT(stocks(weapon, false), 0) << rifle << "'s stock under the cheek";
        EXPECT_EQ(stocks(weapon, true), 0) << rifle << "'s stock under the cheek";
        input.setScriptedButton("Aim", false);
        t.stepSeconds(1.0f);
        EXPECT_GT(stocks(weapon, true), 0) << rifle << "'s stock back at the hip";
        EXPECT_EQ(stocks(weapon, false), 0) << rifle << "'s stock back at the hip";
    }
}

// The guns aimed without sights of their own (down the barrel, or a pair
// held out) are held low on an upright screen, as at the hip: the taller
// view does not fill with their hands and stocks.
TEST_F(RangeAimedViewTest, AGunAimedWithoutSightsSitsLowOnAnUprightScreen) {
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    auto* camera = t->find("playerController/MainCamera/WeaponCamera")->getComponent<Camera>();
    ASSERT_TRUE(selector && camera);
    ui.setScreenSize(720, 1280);
    for (const char* gun : {"DoubleBarrel", "DualRevolvers", "Akimbo", "DynamiteLauncher", "Sawnoffs", "CrankGun", "PumpGun"}) {
        SCOPED_TRACE(gun);
        int slot = -1;
        for (size_t i = 0; i < selector->weapons.size(); ++i)
            if (selector->weapons[i]->name() == gun) slot = int(i);
        ASSERT_GE(slot, 0);
        if (slot != selector->currentSlot()) {
            ASSERT_TRUE(selector->selectWeapon(slot));
        }
        t.stepSeconds(1.5f);
        input.setScriptedButton("Aim", true);
        t.stepSeconds(3.0f);
        Coverage c(720, 1280, 8);
        drawInto(c, selector->weapons[size_t(slot)].get(), camera->viewProjection(720.0f / 1280.0f), Vec2(720.0f, 1280.0f));
        EXPECT_GT(c.count(), 0) << "in view";
        EXPECT_LT(float(c.count()) / float(c.cols * c.rows), 0.15f) << "not filling the view";
        input.setScriptedButton("Aim", false);
        t.stepSeconds(1.0f);
    }
}

}  // namespace
