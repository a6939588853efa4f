// Each weapon of the range sounds like itself: its own clips by name from
// the bank, a stand-in from an older family where the bank lacks one, and
// never no clip at all.

#include "game/scenes/RangeFixture.h"
#include "game/scenes/RangeSounds.h"
#include "game/weapons/DBshotgun.h"
#include "game/weapons/Firearm.h"
#include "game/weapons/Hatchet.h"
#include "game/weapons/Kar98.h"
#include "game/weapons/MeleeWeapon.h"
#include "game/weapons/Sawnoffs.h"
#include "game/weapons/longRifle.h"
#include "game/weapons/meleeStrike.h"
#include "game/weapons/sharpsShooter.h"
#include "game/weapons/shovel.h"
#include "game/weapons/springfield.h"
#include "game/weapons/trenchgun.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/shooter/Footsteps.h"
#include "platform/weaponkit/KitWeaponSelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rm;

namespace {

// The 441 samples are silence: these tests compare clips by name, not by content.
AudioClipPtr clipNamed(const char* name) { return AudioClip::make(name, std::vector<float>(441, 0.0f)); }

// One lookup: the clips put in the library, the name asked for and the name that must come back.
struct PickCase {
    std::vector<const char*> bank;
    const char* asked;
    const char* got;  // null: no clip
};

// Runs each row against a library holding just that row's clips. With only "shot_heavy" in it,
// asking for "shot_rocket" must give "shot_heavy"; with both, "shot_rocket" itself must win.
TEST(RangeSounds, ANameTheBankLacksFallsBackToItsStandInAndOnlyThen) {
    const PickCase cases[] = {
        {{"shot_rocket", "shot_heavy"}, "shot_rocket", "shot_rocket"},
        {{"shot_heavy"}, "shot_rocket", "shot_heavy"},
        {{"reload_shell"}, "break_open", "reload_shell"},
        {{"swing_1"}, "melee_swing", "swing_1"},
        {{}, "shot_crank", nullptr},
        {{"shot_rifle"}, "shot_rifle", "shot_rifle"},
        {{"shot_rifle"}, "bolt_action", nullptr},  // no stand-in for the older names
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.asked);
        // A new library for each row, so that a clip from an earlier row cannot satisfy a later
        // one.
        ClipLibrary lib;
        for (const char* n : c.bank) lib.add(clipNamed(n));
        AudioClipPtr clip = RangeSounds::pick(lib, c.asked);
        if (!c.got) {
            EXPECT_FALSE(clip);
        } else {
            ASSERT_TRUE(clip);
            EXPECT_EQ(clip->name(), c.got);
        }
    }
}

class RangeSoundsTest : public RangeFixture {
public:
    RangeSoundsTest() : RangeFixture(true) {}
};

using ClipOf = std::function<AudioClipPtr(GameObject&)>;

// A clip read off the component C of a weapon; null without it.
template <class C, class F>
ClipOf of(F read) {
    // The component is looked up when the returned function is called, not here. A weapon without
    // it gives a null clip, which the caller reports as a failed assertion under that weapon's
    // trace.
    return [read](GameObject& o) -> AudioClipPtr {
        C* c = o.getComponent<C>();
        return c ? read(*c) : nullptr;
    };
}

// One row of the table below: which object to look at, which sound it should carry, and how to
// read the clip from it.
struct Wanted {
    const char* weapon;  // under the weapon root, or the camera
    const char* sound;
    ClipOf clip;
};

// Checks in two passes: first that the four basic sounds are set on each listed weapon with a
// Firearm, then that particular fields hold the clips meant for them.
TEST_F(RangeSoundsTest, EveryGunSoundsAndTheNewSoundsGoToTheirGuns) {
    auto* selector = t->find("playerController")->getComponent<KitWeaponSelector>();
    for (const Ref<GameObject>& w : selector->weapons) {
        const Firearm* f = w->getComponent<Firearm>();
        // Entries without a Firearm have none of these four fields, so they are left out here;
        // some melee weapons are covered by the table instead.
        if (!f) continue;
        SCOPED_TRACE(w->name());
        for (const AudioClipPtr& c : {f->fireSound, f->reloadSound, f->emptySound, f->readySound}) EXPECT_TRUE(c);
    }
    // A weapon may have several rows, one for each field: the double barrel has two reload sounds
    // that share a name and a closing sound of its own.
    const Wanted wanted[] = {
        {"DynamiteLauncher", "shot_rocket", of<Firearm>([](const Firearm& c) { return c.fireSound; })},
        {"CrankGun", "shot_crank", of<Firearm>([](const Firearm& c) { return c.fireSound; })},
        {"DoubleBarrel", "break_open", of<DBshotgun>([](const DBshotgun& c) { return c.reloadSound; })},
        {"DoubleBarrel", "break_open", of<DBshotgun>([](const DBshotgun& c) { return c.reload2Sound; })},
        {"DoubleBarrel", "barrel_close", of<DBshotgun>([](const DBshotgun& c) { return c.closeSound; })},
        {"Sawnoffs", "break_open", of<Sawnoffs>([](const Sawnoffs& c) { return c.reload1Sound; })},
        {"Sharps", "shell_insert", of<sharpsShooter>([](const sharpsShooter& c) { return c.reloadSound; })},
        {"ClipRifle", "shell_insert", of<Kar98>([](const Kar98& c) { return c.reloadOnceSound; })},
        {"BoltRifle", "shell_insert", of<springfield>([](const springfield& c) { return c.reloadOnceSound; })},
        {"LeverRifle", "shell_insert", of<longRifle>([](const longRifle& c) { return c.reloadonceSound; })},
        {"PumpGun", "shell_insert", of<trenchgun>([](const trenchgun& c) { return c.reloadonceSound; })},
        {"Hatchet", "melee_swing", of<Hatchet>([](const Hatchet& b) { return b.fireSounds.empty() ? nullptr : b.fireSounds[0]; })},
        {"Shovel", "melee_hit", of<shovel>([](const shovel& c) { return c.hitSound; })},
        {"MeleeStrike", "melee_swing", of<meleeStrike>([](const meleeStrike& c) { return c.swingSound; })},
    };
    const ClipLibrary& bank = ClipLibrary::standard();
    for (const Wanted& w : wanted) {
        SCOPED_TRACE(std::string(w.weapon) + " " + w.sound);
        GameObject* o = weapon(w.weapon);
        ASSERT_TRUE(o);
        AudioClipPtr clip = w.clip(*o);
        // Checked before the name is read, since both a missing component and an unset field
        // arrive here as null.
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), bank.has(w.sound) ? std::string(w.sound) : std::string(RangeSounds::standIn(w.sound)));
    }
}

// The range's player hears from its eyes (with no listener every placed
// sound was heard from the world's origin) and walks on its own feet.
TEST_F(RangeSoundsTest, ThePlayerHearsFromItsEyesAndStepsWhenItWalks) {
    const auto listeners = t->findObjectsOfType<AudioListener>();
    // Exactly one, so a second listener elsewhere in the scene fails as surely as a missing one.
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0]->gameObject().path(), "playerController/MainCamera");
    auto* feet = t->find("playerController")->getComponent<Footsteps>();
    ASSERT_TRUE(feet);
    // The standing check comes first, while the step count is still expected to be zero; once the
    // player has walked, the counter could no longer show it.
    t.stepSeconds(0.5f);
    EXPECT_EQ(feet->steps(), 0) << "none while standing";
    // The axis stays at full forward until it is set back to zero below, so the whole 1.5 seconds
    // are spent walking. Three steps in that time means at least one every half second.
    input.setScriptedAxis("Vertical", 1.0f);
    t.stepSeconds(1.5f);
    input.setScriptedAxis("Vertical", 0.0f);
    EXPECT_GE(feet->steps(), 3) << "a second and a half of walking";
}

} // namespace
