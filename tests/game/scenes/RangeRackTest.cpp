// The range as its builder makes it: thirteen weapons on the selector, each
// of its own kind, a card for each on the rack's panel, and the moving
// parts of the models driven by the clips that name them.

#include "game/scenes/RangeFixture.h"
#include "game/weapons/DBshotgun.h"
#include "game/weapons/DualRevolvers.h"
#include "game/weapons/Hatchet.h"
#include "game/weapons/Kar98.h"
#include "game/weapons/MG42Shooter.h"
#include "game/weapons/Sawnoffs.h"
#include "game/weapons/akimboshooter.h"
#include "game/weapons/longRifle.h"
#include "game/weapons/panzershreck.h"
#include "game/weapons/sharpsShooter.h"
#include "game/weapons/shovel.h"
#include "game/weapons/springfield.h"
#include "game/weapons/trenchgun.h"
#include "platform/engine/anim/LegacyAnimation.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace rm;

namespace {

// Three checks on the freshly loaded range. The first reads the selector, buttons and cards
// without moving time on, the second switches weapons on by hand and plays their clips directly,
// and the third works the double barrel through scripted input. Each test gets its own engine and
// scene from the fixture, so rounds spent or weapons switched on in one do not reach another.
class RangeRackTest : public RangeFixture {};

// What one place on the rack must hold. The component check is kept as a function so that weapons
// of unrelated classes can share one table.
struct Slot {
    const char* object;
    std::function<bool(GameObject&)> isKind;
    const char* card;
};

// Turns a component class into a run-time check: the returned function is true when the object
// carries a C.
template <class C>
std::function<bool(GameObject&)> kind() {
    return [](GameObject& o) { return o.getComponent<C>() != nullptr; };
}

TEST_F(RangeRackTest, TheRackHoldsThirteenEachOfItsOwnKindWithItsCard) {
    // The order matters: a row's index is also the weapon's place in the selector and the number
    // in its Gun and Card names. The rate on a card is 60 divided by the seconds of a whole cycle.
    // For the Sharps that is 0.8 / 1.1 + 1.4 = 2.13 s, giving 28; for the LeverRifle 0.3 + 0.45 =
    // 0.75 s, giving 80.
    const Slot slots[] = {
        {"Sharps", kind<sharpsShooter>(), "clip 1  28/min  dmg 80"},  // 0.8 s shot at 1.1, then the 1.4 s breech
        {"DoubleBarrel", kind<DBshotgun>(), "clip 2  189/min  dmg 8x18"},
        {"DualRevolvers", kind<DualRevolvers>(), "clip 12  200/min  dmg 35"},
        {"Akimbo", kind<akimboshooter>(), "clip 16  353/min  dmg 22"},
        {"LeverRifle", kind<longRifle>(), "clip 8  80/min  dmg 55"},  // 0.3 s shot + 0.45 s lever
        {"DynamiteLauncher", kind<panzershreck>(), "clip 1  21/min  dmg 150"},
        {"Sawnoffs", kind<Sawnoffs>(), "clip 4  200/min  dmg 7x16"},
        {"CrankGun", kind<MG42Shooter>(), "clip 40  600/min  dmg 24"},
        {"ClipRifle", kind<Kar98>(), "clip 5  60/min  dmg 75"},  // 0.35 s shot + 0.65 s bolt
        {"BoltRifle", kind<springfield>(), "clip 5  71/min  dmg 70"},
        {"PumpGun", kind<trenchgun>(), "clip 5  80/min  dmg 8x15"},
        {"Hatchet", kind<Hatchet>(), "blade  104/min  dmg 60"},
        {"Shovel", kind<shovel>(), "blade  83/min  dmg 45"},
    };
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    // Both sizes must match before the loop, which indexes the selector's weapons by the table's
    // rows.
    ASSERT_EQ(selector->weapons.size(), std::size(slots));
    ASSERT_EQ(RangeScene::gunNames().size(), std::size(slots));
    for (size_t i = 0; i < std::size(slots); ++i) {
        const Slot& s = slots[i];
        SCOPED_TRACE(s.object);
        GameObject* w = selector->weapons[i].get();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->name(), s.object);
        EXPECT_TRUE(s.isKind(*w));
        GameObject* button = t->find("RangeCanvas/Rack/Gun" + std::to_string(i));
        ASSERT_TRUE(button);
        auto* label = t->find("RangeCanvas/Rack/Card" + std::to_string(i))->getComponent<Text>();
        EXPECT_EQ(label->text, s.card);
    }
}

// A clip and one part it has to move. The part is a path below the weapon object, so a clip that
// moves several parts takes a row for each.
struct Motion {
    const char* object;
    const char* clip;
    const char* part;
};

TEST_F(RangeRackTest, EachModelsMovingPartsFollowTheirClips) {
    const Motion motions[] = {
        {"ClipRifle", "bolt", "Model/Bolt"},       {"ClipRifle", "reload", "Model/Clip"},
        {"BoltRifle", "bolt", "Model/Bolt"},       {"LeverRifle", "pump", "Model/Lever"},
        {"LeverRifle", "reloadlast2", "Model/Lever"}, {"PumpGun", "pump", "Model/Slide"},
        {"PumpGun", "reloadonce", "Model/HandShell"}, {"PumpGun", "reloadlast2", "Model/Slide"},
        {"DualRevolvers", "fire1", "Model/Gun1"},  {"DualRevolvers", "fire2", "Model/Gun2"},
        {"Akimbo", "fire2", "Model/Gun2"},         {"Sawnoffs", "reload1", "Model/Gun1/Barrels"},
        {"Sawnoffs", "reload2", "Model/Gun2/Barrels"}, {"CrankGun", "fire", "Model/Barrels"},
        {"CrankGun", "fire", "Model/Crank"},       {"CrankGun", "reload", "Model/Bullet5"},
        {"DynamiteLauncher", "reload", "Model/Stick"},
        {"DoubleBarrel", "reload", "Model"},            {"DoubleBarrel", "reload", "Model/Barrels"},
        {"DoubleBarrel", "reload", "Model/Barrels/ShellLeft"}, {"DoubleBarrel", "reload", "Model/Barrels/ShellRight"},
        {"DoubleBarrel", "reload2", "Model/Barrels"}, {"DoubleBarrel", "reload2", "Model/Barrels/ShellRight"},
        {"Sharps", "reload", "Model/Lever"},       {"Sharps", "reload", "Model/Block"},
        {"Sharps", "reload", "Model/Cartridge"},
        {"Sawnoffs", "reload1", "Model/Gun1/Barrels/ShellRight"}, {"Sawnoffs", "reload2", "Model/Gun2/Barrels/ShellLeft"},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(std::string(m.object) + " " + m.clip);
        GameObject* w = weapon(m.object);
        ASSERT_TRUE(w);
        // The weapon is switched on directly, past the selector. Whatever clip is playing after
        // that is stopped and a step run, so that the rest pose below is not read in the middle of
        // a movement.
        w->setActive(true);
        t.step();
        auto* anim = w->getComponent<LegacyAnimation>();
        anim->stop();
        t.step();
        GameObject* part = w->findChild(m.part);
        ASSERT_TRUE(part);
        const Vec3 restP = part->transform().localPosition();
        const Quat restR = part->transform().localRotation();
        ASSERT_TRUE(anim->play(m.clip));
        float moved = 0.0f;
        // The largest departure over the whole clip is kept, because a part that goes out and
        // comes back would show nothing at the end. The absolute value is needed since q and -q
        // are the same turn.
        for (float s = 0.0f; s < anim->length(m.clip); s += t.dt()) {
            t.step();
            moved = std::max({moved, glm::distance(part->transform().localPosition(), restP),
                              1.0f - std::abs(glm::dot(part->transform().localRotation(), restR))});
        }
        // One threshold serves both measures. For a part that only turns, 1 - cos(half the angle)
        // > 0.005 means a turn of more than about 11.5 degrees.
        EXPECT_GT(moved, 0.005f);
        t.stepSeconds(0.2f);  // and back at rest once the clip is over
        EXPECT_LT(glm::distance(part->transform().localPosition(), restP), 1e-3f);
        w->setActive(false);
    }
}

TEST_F(RangeRackTest, TheDoubleBarrelBreaksOpenThrowsItsShellsTakesFreshOnesAndShuts) {
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    // Slot 1 is the DoubleBarrel, the second row of the rack table.
    ASSERT_TRUE(selector->selectWeapon(1));
    t.stepSeconds(1.5f);
    GameObject* w = weapon("DoubleBarrel");
    ASSERT_TRUE(w->activeInHierarchy());
    auto& db = *w->getComponent<DBshotgun>();
    GameObject* model = w->findChild("Model");
    GameObject* barrels = w->findChild("Model/Barrels");
    GameObject* shell = w->findChild("Model/Barrels/ShellRight");
    GameObject* other = w->findChild("Model/Barrels/ShellLeft");
    ASSERT_TRUE(model && barrels && shell && other);
    // Taken once the gun has settled and before any shot; every later distance is measured from
    // these.
    const Vec3 modelRest = model->transform().localPosition(), shellRest = shell->transform().localPosition();
    // The whole angle of a rotation away from none, whatever its axis.
    auto degrees = [](const Quat& q) { return glm::degrees(glm::angle(q)); };
    // The shells are seen only while the breech is open: shut, their heads would stand over the action.
    auto seen = [&] {
        // A shell counts as seen by its scale, not by being active. The loop goes left then right
        // and writes L for either, so the second letter is then turned into R: the right shell
        // alone gives "-L", then "-R".
        std::string out;
        for (GameObject* s : {other, shell}) out += s->transform().localScale().x > 0.5f ? "L" : "-";
        out[1] = out[1] == 'L' ? 'R' : '-';
        return out;
    };
    EXPECT_EQ(seen(), "--") << "shut";

    input.setScriptedButton("Fire1", true);
    // Fire stays held until both barrels are spent and the reload starts without the Reload
    // button. The limit of 300 steps makes a gun that never reloads fail at the assert below
    // instead of looping for ever.
    for (int i = 0; i < 300 && !db.isreloading; ++i) t.step();
    input.setScriptedButton("Fire1", false);
    ASSERT_TRUE(db.isreloading);
    ASSERT_EQ(db.currentammo, 0);
    EXPECT_EQ(db.myanimation->currentClip(), "reload");
    // A third in: turned to the eye with the barrels down and the spent shell drawn; the turn is held, not eased away.
    t.stepSeconds(0.5f);
    EXPECT_GT(degrees(barrels->transform().localRotation()), 30.0f);
    EXPECT_GT(glm::distance(model->transform().localPosition(), modelRest), 0.05f);
    EXPECT_GT(glm::distance(shell->transform().localPosition(), shellRest), 0.05f);
    // Still zero with the barrels down; the count goes up when they shut, and must be exactly one
    // after this reload.
    EXPECT_EQ(db.barrelsClosed(), 0);
    // Fresh shells going in while it is still open.
    t.stepSeconds(0.5f);
    EXPECT_EQ(seen(), "LR");
    // Past the end: both barrels loaded from the reserve, shut once, all at rest.
    t.stepSeconds(0.8f);
    EXPECT_FALSE(db.isreloading);
    EXPECT_EQ(db.currentammo, 2);
    // Two shells have left the reserve for the barrels, so 22 remain of 24.
    EXPECT_EQ(db.ammo, 22);
    EXPECT_EQ(db.barrelsClosed(), 1);
    EXPECT_LT(degrees(barrels->transform().localRotation()), 0.5f);
    EXPECT_LT(glm::distance(shell->transform().localPosition(), shellRest), 1e-3f);
    EXPECT_LT(glm::distance(model->transform().localPosition(), modelRest), 1e-3f);
    EXPECT_EQ(seen(), "--") << "shut again";

    // One barrel fired (the right): broken open, the left keeps its shell in view, the right takes a fresh one.
    input.setScriptedButton("Fire1", true);
    // Fire is held for a single step so that only one barrel goes off; the wait then lets the shot
    // finish before Reload is pressed.
    t.step();
    input.setScriptedButton("Fire1", false);
    t.stepSeconds(0.6f);
    ASSERT_EQ(db.currentammo, 1);
    EXPECT_EQ(seen(), "--");
    input.setScriptedButton("Reload", true);
    t.step();
    input.setScriptedButton("Reload", false);
    // With a round still in the gun the shorter top-up clip plays, not the "reload" used for an
    // empty one.
    EXPECT_EQ(db.myanimation->currentClip(), "reload2");
    t.stepSeconds(0.6f);
    EXPECT_EQ(seen(), "LR");
    // 1.2 s after the press the top-up is over: full again, and the shells hidden by the shut
    // breech.
    t.stepSeconds(0.6f);
    EXPECT_EQ(db.currentammo, 2);
    EXPECT_EQ(seen(), "--");
}

} // namespace
