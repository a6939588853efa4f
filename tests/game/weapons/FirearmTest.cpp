/*
 * Checks how a gun answers its inputs: firing, dry clicks, reloading, aiming, throwing dynamite,
 * striking and changing slots. A test builds the rig, steps past the ready clip, presses named
 * inputs and steps the clock to just before or just after the moment a clip should end. Results
 * are read from the gun, the weapon selector, the body and the ray firer, which have to agree. The
 * step lengths rest on the clip lengths set in the fixture, so a change there moves the expected
 * numbers here.
 */
#include "game/weapons/KitFixture.h"

namespace {

class FirearmTest : public KitTest {
public:
    // Valid once build() has run, since guns is empty until then. A reference kept across a second
    // build() would point into the replaced scene.
    Firearm& gun() { return *guns[0]; }
    // Past the ready clip, so the gun takes input.
    void ready() { t.stepSeconds(0.4f); }
    // The button is down for exactly one step. The release is set without stepping, so it takes
    // effect in whatever step the caller runs next.
    void tap(const char* name) {
        hold(name);
        t.step();
        hold(name, false);
    }
};

// One press of the reload button. Where starts is false, the two counts after must equal the two
// before.
struct ReloadCase {
    int clip, reserve;
    bool starts;
    int clipAfter, reserveAfter;
};

TEST_F(FirearmTest, TheReloadButtonFillsTheClipFromTheReserveAloneOrIsRefused) {
    const ReloadCase cases[] = {
        {3, 10, true, 10, 0},   // the 3 left in the clip are lost
        {5, 100, true, 20, 80},
        {20, 50, false, 20, 50},  // full clip
        {5, 0, false, 5, 0},      // empty reserve
    };
    build();
    ready();
    // The cases share one rig: each overwrites both counts and then waits out a whole reload, so
    // the next press finds the gun idle.
    for (const ReloadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " of 20, reserve " << c.reserve);
        gun().currentammo = c.clip;
        gun().ammo = c.reserve;
        tap("Reload");
        EXPECT_EQ(gun().isreloading, c.starts);
        if (c.starts) {
            EXPECT_FALSE(selector->canSwitch);
            EXPECT_FALSE(body->canclimb);
        }
        // Outlasts the 1 s reload clip. For the refused cases the same wait shows that no late
        // reload changes the counts.
        t.stepSeconds(1.1f);
        EXPECT_FALSE(gun().isreloading);
        EXPECT_EQ(gun().currentammo, c.clipAfter);
        EXPECT_EQ(gun().ammo, c.reserveAfter);
        if (c.starts) {
            EXPECT_EQ(selector->currentAmmo(), c.reserveAfter);
        }
        EXPECT_TRUE(selector->canSwitch);
        EXPECT_TRUE(body->canclimb);
    }
}

TEST_F(FirearmTest, TheLastCartridgeStartsTheReloadOnTheFirstFrameAfterTheShotClip) {
    build();
    ready();
    gun().currentammo = 1;
    gun().ammo = 5;
    tap("Fire1");
    ASSERT_EQ(gun().shotsFired(), 1);
    ASSERT_EQ(gun().currentammo, 0);
    // Frames are counted from the shot, and -1 means not seen yet. The reload flag is tested
    // first, so the frame that starts the reload is not also taken for the one that ended the shot
    // clip.
    int clipEnded = -1, reloadStarted = -1;
    for (int frame = 1; frame < 60 && reloadStarted < 0; ++frame) {
        t.step();
        if (gun().isreloading) reloadStarted = frame;
        else if (clipEnded < 0 && !gun().myanimation->isPlaying()) clipEnded = frame;
    }
    ASSERT_GT(clipEnded, 20);  // the 0.5 s shot clip held it back
    EXPECT_EQ(reloadStarted, clipEnded + 1);
    t.stepSeconds(1.1f);
    EXPECT_EQ(gun().currentammo, 5);
    EXPECT_EQ(gun().ammo, 0);
}

TEST_F(FirearmTest, FireHeldDryRepeatsTheEmptySoundOnlyAfterThePreviousOneEnded) {
    build();
    ready();
    // With nothing in the reserve either, no reload can step in and end the dry clicking.
    gun().currentammo = 0;
    gun().ammo = 0;
    hold("Fire1");
    t.stepSeconds(1.0f);
    // A 0.25 s click, each started once the last has ended: about four in a second, not one a frame.
    EXPECT_GE(gun().emptyClicks(), 3);
    // 1.0 s / 0.25 s gives four clicks at most. The lower bound of 3 leaves room for the frames
    // lost between one sound's end and the next one's start.
    EXPECT_LE(gun().emptyClicks(), 4);
    EXPECT_EQ(gun().shotsFired(), 0);
    EXPECT_FALSE(gun().isreloading);
    EXPECT_EQ(firer->shotsFired(), 0);
}

TEST_F(FirearmTest, HeldFireShootsOncePerShotClip) {
    build();
    ready();
    hold("Fire1");
    // Stops just short of 1.5 s, when a fourth shot would be due. Three shots leave 20 - 3 = 17 in
    // the clip and the reserve of 200 untouched.
    t.stepSeconds(1.49f);
    EXPECT_EQ(gun().shotsFired(), 3);  // 0, 0.5 and 1.0 s, each after its clip
    EXPECT_EQ(gun().currentammo, 17);
    EXPECT_EQ(selector->displayedClip, 17);
    EXPECT_EQ(selector->readoutText(), "17/200");
}

TEST_F(FirearmTest, NoShotAndNoAimWhileRunning) {
    build();
    ready();
    axis("Vertical", 1.0f);
    hold("Fire2");
    // The run has to be under way before the trigger goes down, or a shot could be let off on the
    // way to full speed.
    ASSERT_TRUE(stepUntil([&] { return body->running; }, 3.0f));
    hold("Fire1");
    hold("Aim");
    // Fire1 and Aim stay held from here to the end, so stopping the run is the one change that can
    // bring back the aim and the shot.
    t.stepSeconds(0.5f);
    EXPECT_TRUE(body->running);
    EXPECT_EQ(gun().shotsFired(), 0);
    EXPECT_FALSE(gun().aiming());
    EXPECT_EQ(gun().nextField, gun().normalFOV);
    EXPECT_FALSE(selector->crosshairShown());
    // Stopping gives the gun back: it aims and fires.
    hold("Fire2", false);
    axis("Vertical", 0.0f);
    t.stepSeconds(0.3f);
    EXPECT_TRUE(gun().aiming());
    EXPECT_EQ(gun().nextField, gun().aimFOV);
    EXPECT_GE(gun().shotsFired(), 1);
}

TEST_F(FirearmTest, AimingTightensTheSpreadAndScalesTheRecoil) {
    build();
    ready();
    // The unaimed values are read first as a baseline: recoil is 5 here and 1 once aimed.
    t.step();
    EXPECT_FLOAT_EQ(firer->inaccuracy, gun().spreadNormal);
    EXPECT_FLOAT_EQ(gun().recoil, 5.0f);
    hold("Aim");
    t.stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(firer->inaccuracy, gun().spreadAim);
    EXPECT_FLOAT_EQ(gun().recoil, 1.0f);
    auto* cam = camera->getComponent<rm::Camera>();
    EXPECT_LT(cam->fieldOfView, 60.0f);  // easing towards the aimed 45
}

TEST_F(FirearmTest, DynamiteGoesOnceWithinASecondAndNeverWithoutSticks) {
    // A short throw clip, so the one-second interval is what holds the second press back.
    throwClipLength = 0.5f;
    build();
    // Replaces the rig's 1 s delay, which would be longer than the 0.5 s throw clip used here.
    hand->ejectdelay = 0.3f;
    ready();
    selector->grenades = 2;
    tap("ThrowGrenade");
    EXPECT_TRUE(gun().retract);
    t.stepSeconds(0.7f);  // the hand-off is over
    EXPECT_FALSE(gun().retract);
    // About 0.7 s after the first throw: the hands are free again but the one-second interval is
    // still running, so the count stays at one.
    tap("ThrowGrenade");
    t.stepSeconds(0.1f);
    EXPECT_EQ(hand->thrown(), 1);
    EXPECT_EQ(selector->grenades, 1);
    EXPECT_EQ(projectilesMade, 1);
    t.stepSeconds(0.4f);  // past a second since the first
    tap("ThrowGrenade");
    t.stepSeconds(0.7f);
    EXPECT_EQ(hand->thrown(), 2);
    EXPECT_EQ(selector->grenades, 0);
    // Waits out the interval as well, so that the lack of sticks is the one reason left for the
    // refusal.
    t.stepSeconds(1.2f);
    tap("ThrowGrenade");
    t.step();
    EXPECT_FALSE(gun().retract);
    EXPECT_EQ(hand->thrown(), 2);
}

TEST_F(FirearmTest, ASecondMeleeWhileTheStrikeIsOutIsIgnored) {
    build();
    ready();
    auto* counter = meleeObject->getComponent<MeleeCounter>();
    hold("Melee");
    // The button is held over many frames, yet the counter must show a single swing.
    t.stepSeconds(0.4f);  // the 0.6 s strike is still out
    hold("Melee", false);
    EXPECT_EQ(counter->swings, 1);
    EXPECT_TRUE(meleeObject->activeSelf());
    // 0.8 s in total, past the end of the 0.6 s strike, which must have switched its object off.
    t.stepSeconds(0.4f);
    EXPECT_FALSE(meleeObject->activeSelf());
    tap("Melee");
    EXPECT_EQ(counter->swings, 2);
}

TEST_F(FirearmTest, AWeaponChangeDuringAReloadIsRefused) {
    // The order of the makers is the order of the slots: the rifle is slot 0, the shotgun slot 1.
    build({[](rm::GameObject& o) { return o.addComponent<sharpsShooter>(); },
           [](rm::GameObject& o) { return o.addComponent<DBshotgun>(); }});
    ready();
    gun().currentammo = 10;
    tap("Reload");
    ASSERT_TRUE(gun().isreloading);
    // Both ways of changing are tried, the direct call and the button, as each could get past the
    // lock by itself.
    EXPECT_FALSE(selector->selectWeapon(1));
    tap("SwitchWeapon");
    t.stepSeconds(0.5f);
    EXPECT_EQ(selector->currentSlot(), 0);
    // 1.1 s since the reload began, so the 1 s clip is over and the same call is now accepted.
    t.stepSeconds(0.6f);
    ASSERT_TRUE(selector->selectWeapon(1));
    t.stepSeconds(0.5f);
    EXPECT_EQ(selector->currentSlot(), 1);
    EXPECT_FALSE(guns[0]->gameObject().activeSelf());
    EXPECT_TRUE(guns[1]->gameObject().activeSelf());
    // The reserve each gun brought is kept per slot.
    EXPECT_EQ(selector->ammo(0), 180);
    EXPECT_EQ(selector->ammo(1), 200);
}

TEST_F(FirearmTest, SharpsRifleHidesItsCartridgeUntilHalfwayThroughTheReloadAndReloadsOnAPickup) {
    rm::GameObject* cartridge = nullptr;
    // The extra step runs after the guns are made, so guns[0] can already be used as the parent.
    build({}, [&](rm::SceneBuild& b) {
        cartridge = b.scene().createObject("Cartridge", &guns[0]->gameObject());
        static_cast<sharpsShooter*>(guns[0])->bullet = cartridge;
    });
    ready();
    tap("Fire1");
    EXPECT_FALSE(cartridge->activeSelf());
    // This check and the next bracket the cartridge's return between 0.45 and 0.55 s after the
    // shot.
    t.stepSeconds(0.45f);
    EXPECT_FALSE(cartridge->activeSelf());
    t.stepSeconds(0.1f);
    EXPECT_TRUE(cartridge->activeSelf());
    EXPECT_EQ(casesMade, 1);  // one tumbling case per shot

    // Dry with nothing in reserve, then a box of cartridges.
    t.stepSeconds(0.5f);
    gun().currentammo = 0;
    gun().ammo = 0;
    // The selector keeps its own count of the reserve, so it is emptied along with the gun's. The
    // 12 picked up are then the whole reserve.
    selector->setAmmo(0);
    t.step();
    EXPECT_FALSE(gun().isreloading);
    selector->pickAmmo(12);
    EXPECT_EQ(gun().ammo, 12);
    t.step();
    EXPECT_TRUE(gun().isreloading);
}

TEST_F(FirearmTest, DoubleBarrelFiresRightThenLeftAndLoadsWhatTheReserveHolds) {
    build({[](rm::GameObject& o) { return o.addComponent<DBshotgun>(); }});
    auto& db = static_cast<DBshotgun&>(gun());
    ready();
    EXPECT_EQ(db.clipSize, 2);
    tap("Fire1");
    EXPECT_EQ(db.lastBarrel(), 'R');
    t.stepSeconds(0.6f);
    db.ammo = 1;  // one cartridge for two empty barrels
    tap("Fire1");
    EXPECT_EQ(db.lastBarrel(), 'L');
    ASSERT_TRUE(stepUntil([&] { return db.isreloading; }, 1.0f));
    // The long reload runs its full second even with one cartridge to load.
    t.stepSeconds(0.9f);
    EXPECT_TRUE(db.isreloading);
    t.stepSeconds(0.2f);
    EXPECT_FALSE(db.isreloading);
    EXPECT_EQ(db.currentammo, 1);
    EXPECT_EQ(db.ammo, 0);
    EXPECT_EQ(casesMade, 2);  // both spent shells come out at the reload
}

TEST_F(FirearmTest, DoubleBarrelWithOneBarrelLeftTakesTheShortReload) {
    build({[](rm::GameObject& o) { return o.addComponent<DBshotgun>(); }});
    ready();
    tap("Fire1");
    t.stepSeconds(0.6f);
    tap("Reload");
    ASSERT_TRUE(gun().isreloading);
    EXPECT_EQ(gun().myanimation->currentClip(), "reload2");
    t.stepSeconds(0.7f);
    EXPECT_EQ(gun().currentammo, 2);
    // One cartridge is taken, 200 - 1 = 199: the one still in its barrel is kept, unlike the
    // rifle's leftovers, which are lost.
    EXPECT_EQ(gun().ammo, 199);
    EXPECT_EQ(casesMade, 1);
}

} // namespace

namespace {

TEST_F(FirearmTest, AStoppedClockHoldsTheGunAndTheBody) {
    build();
    ready();
    t->time().setTimeScale(0.0f);
    hold("Fire1");
    hold("Crouch");
    t.stepFrames(5);
    EXPECT_EQ(gun().shotsFired(), 0);
    EXPECT_FALSE(body->crouching);
    // Crouch is let go before the clock restarts while Fire1 stays down, so the trigger alone
    // carries over.
    hold("Crouch", false);
    t->time().setTimeScale(1.0f);
    t.step();
    EXPECT_EQ(gun().shotsFired(), 1);  // the held trigger fires once the clock runs
}

} // namespace

namespace {

// Two shots empty the gun and bring the long reload by themselves; one shot leaves a cartridge and
// needs the button. closesAt counts from the start of the reload: 0.85 * 0.6 = 0.51.
struct CloseCase {
    int shotsBefore;
    const char* clip;
    float closesAt;  // 85 % of the 1.0 s or 0.6 s clip
};

TEST_F(FirearmTest, DoubleBarrelShutsItsBarrelsOnceLateInEitherReload) {
    for (const CloseCase c : {CloseCase{2, "reload", 0.85f}, CloseCase{1, "reload2", 0.51f}}) {
        SCOPED_TRACE(c.clip);
        build({[](rm::GameObject& o) { return o.addComponent<DBshotgun>(); }});
        auto& db = static_cast<DBshotgun&>(gun());
        ready();
        for (int i = 0; i < c.shotsBefore; ++i) {
            // The wait comes before the second shot only, as the 0.5 s fire clip would otherwise
            // swallow the press.
            if (i > 0) t.stepSeconds(0.6f);
            tap("Fire1");
        }
        if (c.shotsBefore == 1) {
            t.stepSeconds(0.6f);
            tap("Reload");
        }
        ASSERT_TRUE(stepUntil([&] { return db.isreloading; }, 1.0f));
        EXPECT_EQ(db.myanimation->currentClip(), c.clip);
        // The shutting is caught between 0.05 s before and 0.05 s after its time, for the long
        // clip between 0.80 and 0.90 s.
        t.stepSeconds(c.closesAt - 0.05f);
        EXPECT_EQ(db.barrelsClosed(), 0);
        t.stepSeconds(0.1f);
        EXPECT_EQ(db.barrelsClosed(), 1);
        EXPECT_TRUE(db.isreloading);  // the clip still runs its full length
        ASSERT_TRUE(stepUntil([&] { return !db.isreloading; }, 1.0f));
        // Read again after the reload has ended, to show that the barrels did not shut a second
        // time.
        EXPECT_EQ(db.barrelsClosed(), 1);
    }
}

TEST_F(FirearmTest, TheRigBuiltTwiceInOneTestIsTheSecondOneAlone) {
    // What the first scene left queued for destruction must not outlive it.
    build({[](rm::GameObject& o) { return o.addComponent<DBshotgun>(); }});
    ready();
    tap("Fire1");
    build();
    ready();
    ASSERT_EQ(guns.size(), 1u);
    // The first rig held a shotgun, so the type tells which scene this gun came from.
    EXPECT_NE(dynamic_cast<sharpsShooter*>(&gun()), nullptr);
    tap("Fire1");
    t.stepSeconds(0.2f);
    EXPECT_EQ(gun().shotsFired(), 1);
    EXPECT_EQ(selector->weapons.size(), 1u);
}

} // namespace
