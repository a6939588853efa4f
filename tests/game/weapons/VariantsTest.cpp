/*
 * Puts a gun with the opposite choices through the shared kit and checks what each choice changes
 * in play: the spread the firer holds, the crosshair, the smoke and case of a shot, and throwing
 * while unable to fire. Scenes are built through buildWith; the tests then hold inputs by name,
 * step the clock and read the result from the gun, the firer or the scene objects. The spread test
 * also takes sharpsShooter through the same steps as the live counterpart.
 */
#include "game/weapons/KitFixture.h"
#include "platform/engine/render/ParticleSystem.h"

namespace {

// A gun that takes the other side of each choice the two shipped guns make:
// fixed spread, crosshair always shown, a pushed case per shot, a smoke
// puff, unguarded hand-offs.
class OtherChoices : public Firearm {
public:
    OtherChoices() : Firearm(choices()) {}
    static Variants choices() {
        Variants v;
        v.liveSpread = false;
        v.guardedHandoffs = false;
        v.aimScaledRecoil = false;
        v.crosshairHiddenWhileAimed = false;
        v.cases = CaseStyle::PushedPerShot;
        v.flash = FlashStyle::SmokePuff;
        return v;
    }
};

class VariantsTest : public KitTest {
public:
    rm::GameObject* crosshair = nullptr;
    rm::ParticleSystem* smoke = nullptr;
    rm::GameObject* flashObject = nullptr;

    // The scene callback hangs the smoke and the flash under guns[0], so it relies on build having
    // made the gun by then. The flash starts inactive, so a test that finds it active knows the
    // shot turned it on.
    void buildWith(std::function<Firearm*(rm::GameObject&)> make) {
        build({make}, [&](rm::SceneBuild& b) {
            crosshair = b.scene().createObject("Crosshair");
            selector->crosshair = crosshair;
            rm::GameObject* puff = b.scene().createObject("Smoke", &guns[0]->gameObject());
            smoke = puff->addComponent<rm::ParticleSystem>(rm::ParticleKind::MuzzleSmoke);
            flashObject = b.scene().createObject("Flash", &guns[0]->gameObject());
            flashObject->setActive(false);
            guns[0]->muzzle = flashObject;
            guns[0]->muzzlesmoke = puff;
            guns[0]->particlesmuzzle = puff;
        });
        t.stepSeconds(0.4f);
    }
};

// The spread test needs a new scene for each gun within one test. The empty body makes the fixture
// concrete, so it can be created as a local variable in the loop.
struct FreshVariants : VariantsTest {
    void TestBody() override {}
};

TEST_F(VariantsTest, FixedSpreadKeepsTheReadyingValueWhileLiveSpreadFollowsTheAim) {
    struct Case {
        std::function<Firearm*(rm::GameObject&)> make;
        bool live;
    };
    const Case cases[] = {{[](rm::GameObject& o) { return o.addComponent<OtherChoices>(); }, false},
                          {[](rm::GameObject& o) { return o.addComponent<sharpsShooter>(); }, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.live ? "live" : "fixed");
        FreshVariants fresh;
        fresh.buildWith(c.make);
        Firearm& g = *fresh.guns[0];
        const float readied = fresh.firer->inaccuracy;
        EXPECT_FLOAT_EQ(readied, c.live ? g.spreadNormal : 0.02f);  // fixed: what readying copied
        fresh.hold("Aim");
        fresh.t.stepSeconds(0.2f);
        // The gun's own value becomes the aim spread in both cases; only what the firer holds
        // tells the two choices apart.
        EXPECT_FLOAT_EQ(g.inaccuracy, g.spreadAim);
        EXPECT_FLOAT_EQ(fresh.firer->inaccuracy, c.live ? g.spreadAim : readied);
        // Aimed, the crosshair stays up only for the gun that always shows it.
        EXPECT_EQ(fresh.crosshair->activeSelf(), !c.live);
        fresh.hold("Aim", false);
        fresh.t.stepSeconds(0.2f);
        EXPECT_TRUE(fresh.crosshair->activeSelf());
    }
}

TEST_F(VariantsTest, APushedCasePerShotAndAPuffOfSmokeWithTheFlash) {
    buildWith([](rm::GameObject& o) { return o.addComponent<OtherChoices>(); });
    hold("Fire1");
    t.step();
    hold("Fire1", false);
    EXPECT_TRUE(flashObject->activeSelf());
    EXPECT_EQ(smoke->aliveCount(), 1);  // one particle, not a burst
    t.stepSeconds(0.06f);
    EXPECT_FALSE(flashObject->activeSelf());
    t.stepSeconds(0.1f);  // past the eject delay
    EXPECT_EQ(casesMade, 1);
    EXPECT_EQ(guns[0]->casesThrown(), 1);
}

TEST_F(VariantsTest, UnguardedHandOffsNeedNoPermissionToFire) {
    buildWith([](rm::GameObject& o) { return o.addComponent<OtherChoices>(); });
    auto& g = *guns[0];
    axis("Vertical", 1.0f);
    hold("Fire2");
    ASSERT_TRUE(stepUntil([&] { return body->running; }, 3.0f));
    t.step();
    // Asserted, not just expected: if the gun could still fire here, the throw below would say
    // nothing about the unguarded hand-off.
    ASSERT_FALSE(g.canfire);  // running: no shot
    hold("ThrowGrenade");
    t.step();
    EXPECT_EQ(hand->thrown(), 1);  // the dynamite goes all the same
}

} // namespace
