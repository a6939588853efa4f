/*
 * Checks blades and the gun's own melee strike by the damage that posts ahead of the player
 * receive. One set of tests runs for both blade types on a rig whose slot 1 holds the blade; each
 * blow is timed from the press and is due 0.3 s into a 0.6 s swing. The last test covers the
 * strike that uses the gun's ray firer for its blow and must leave the firer's settings as they
 * were.
 */
#include "game/weapons/Hatchet.h"
#include "game/weapons/KitFixture.h"
#include "game/weapons/meleeStrike.h"
#include "game/weapons/shovel.h"

namespace {

// Adds up the damage instead of keeping the last value, so a blow that landed twice would read 100
// and not 50.
class DamageTaken : public rm::Component {
public:
    float taken = 0.0f;
    void awake() override { onMessage("Damage", [this](const rm::MessageArg& a) { taken += a.asFloat(); }); }
};

template <class M>
class MeleeTest : public KitTest {
public:
    M* blade = nullptr;
    rm::GameObject* target = nullptr;
    DamageTaken* post = nullptr;

    // The blade in slot 1 (the gun of slot 0 is put away), a post a metre ahead.
    void arm() {
        // The empty maker list gives the default gun for slot 0. The blade is pushed after it and
        // so lands in slot 1.
        build({}, [this](rm::SceneBuild& b) {
            rm::Scene& s = b.scene();
            target = s.createObject("Post");
            // At the camera's height, on its axis. The post is 0.5 m deep, so its near face is at
            // 1.2 - 0.25 = 0.95 m.
            target->transform().setPosition({0.0f, 1.75f, 1.2f});
            target->addComponent<rm::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            post = target->addComponent<DamageTaken>();
            rm::GameObject* m = s.createObject("Blade", camera);
            auto* anim = m->addComponent<rm::LegacyAnimation>();
            anim->playAutomatically = false;
            for (auto [n, l] : {std::pair{"swing", 0.6f}, {"chop", 0.6f}, {"ready", 0.3f}, {"hide", 0.2f}})
                anim->addClip(clipOf(n, l));
            blade = m->addComponent<M>();
            // Both clips last 0.6 s, so the timing is the same whichever one a swing plays.
            blade->fireAnims = {"swing", "chop"};
            blade->fireSounds = {silentClip("swing", 0.3f)};
            blade->fireAudioSource = m->addComponent<rm::AudioSource>();
            // The blade strikes through the same ray firer that the gun uses.
            blade->rayfirer = &firer->gameObject();
            blade->player = playerObject;
            blade->grenadethrower = throwerObject;
            blade->meleeweapon = meleeObject;
            selector->weapons.push_back(m);
            // Set while the scene is still being built, so the rig starts with the blade in hand
            // and not the gun.
            selector->startWeapon = 1;
        });
        t.stepSeconds(0.4f);  // past the ready clip
    }
};

using Blades = ::testing::Types<Hatchet, shovel>;
// Runs each of the typed tests below once for Hatchet and once for shovel.
TYPED_TEST_SUITE(MeleeTest, Blades);

TYPED_TEST(MeleeTest, HeldFireSwingsOncePerSwingAndEachBlowLandsThreeTenthsIn) {
    this->arm();
    // The base class depends on the template parameter, so inherited members need this-> or a
    // local reference such as this one.
    auto& t = this->t;
    this->hold("Fire1");
    t.step();
    EXPECT_EQ(this->blade->swings(), 1);
    // This wait and the next bracket the blow: none after 0.25 s, one after 0.35 s.
    t.stepSeconds(0.25f);
    EXPECT_EQ(this->blade->strikes(), 0);
    t.stepSeconds(0.1f);
    EXPECT_EQ(this->blade->strikes(), 1);
    EXPECT_FLOAT_EQ(this->post->taken, 50.0f);  // the post is within the 2 m reach
    t.stepSeconds(0.9f);                  // 1.25 s held: swings at 0, 0.6 and 1.2
    EXPECT_EQ(this->blade->swings(), 3);
    this->hold("Fire1", false);
}

TYPED_TEST(MeleeTest, ABladePutAwayBeforeTheBlowStrikesNothing) {
    this->arm();
    auto& t = this->t;
    this->hold("Fire1");
    t.step();
    this->hold("Fire1", false);
    t.stepSeconds(0.1f);
    // About 0.2 s before the blow is due. The wait that follows runs well past that moment, so a
    // blow that was still pending would show.
    this->blade->gameObject().setActive(false);
    t.stepSeconds(0.5f);
    EXPECT_EQ(this->blade->swings(), 1);
    EXPECT_EQ(this->blade->strikes(), 0);
    EXPECT_FLOAT_EQ(this->post->taken, 0.0f);
}

TYPED_TEST(MeleeTest, OnlyABlowThatMeetsSomethingCountsAsAHit) {
    this->arm();
    auto& t = this->t;
    this->blade->hitSound = silentClip("hit", 0.2f);
    this->hold("Fire1");
    // Past the blow at 0.3 s but within the 0.6 s swing, so letting go now leaves exactly one
    // swing.
    t.stepSeconds(0.35f);
    this->hold("Fire1", false);
    EXPECT_EQ(this->blade->strikes(), 1);
    EXPECT_EQ(this->blade->hits(), 1);
    this->target->transform().setPosition({0.0f, 1.75f, 6.0f});  // out of reach
    // 0.75 s since the first press, so that swing is over and the next press starts a new one.
    t.stepSeconds(0.4f);
    this->hold("Fire1");
    t.stepSeconds(0.35f);
    this->hold("Fire1", false);
    EXPECT_EQ(this->blade->strikes(), 2);
    // The second blow was struck but met nothing, so strikes and hits now differ.
    EXPECT_EQ(this->blade->hits(), 1);
}

// The slot's entry reads one short, but a blade has no rounds: the readout
// counts none, and the gun taken up after it counts its own again.
TYPED_TEST(MeleeTest, TheReadoutCountsNothingForABladeAndTheEntryIsOneShort) {
    this->arm();
    EXPECT_EQ(this->selector->currentSlot(), 1);
    EXPECT_EQ(this->selector->displayedClip, 0);
    EXPECT_EQ(this->selector->ammo(1), -1);
    EXPECT_EQ(this->selector->readoutText(), "");
    ASSERT_TRUE(this->selector->selectWeapon(0));
    // Waits for the change to finish with a little to spare, since the readout is that of the
    // weapon in hand.
    this->t.stepSeconds(this->selector->switchTime + 0.1f);
    EXPECT_GT(this->selector->displayedClip, 0);
    EXPECT_EQ(this->selector->readoutText(),
              std::to_string(this->selector->displayedClip) + "/" + std::to_string(this->selector->ammo(0)));
}

TYPED_TEST(MeleeTest, NoSwingWhileTheHandsAreBusyButSwingsWhileRunning) {
    this->arm();
    auto& t = this->t;
    this->selector->grenades = 1;
    this->hold("ThrowGrenade");
    t.step();
    this->hold("ThrowGrenade", false);
    EXPECT_TRUE(this->blade->retract);
    this->hold("Fire1");
    t.stepSeconds(0.5f);
    EXPECT_EQ(this->blade->swings(), 0);
    // Released before the hands are free, or a swing would start as soon as the throw ended and
    // spoil the count of one below.
    this->hold("Fire1", false);
    // 1.5 s since the throw began, past its 1.3 s clip.
    t.stepSeconds(1.0f);
    EXPECT_FALSE(this->blade->retract);
    this->axis("Vertical", 1.0f);
    this->hold("Fire2");
    // A gun refuses to fire in this state; a blade must not.
    ASSERT_TRUE(this->stepUntil([&] { return this->body->running; }, 3.0f));
    this->hold("Fire1");
    t.step();
    EXPECT_EQ(this->blade->swings(), 1);
}

} // namespace

namespace {

class StrikeTest : public KitTest {};

TEST_F(StrikeTest, TheGunsHatchetBlowBorrowsTheFirerForOneShortRayAndGivesItBack) {
    meleeStrike* strike = nullptr;
    DamageTaken* near = nullptr;
    DamageTaken* far = nullptr;
    build({}, [&](rm::SceneBuild& b) {
        strike = meleeObject->addComponent<meleeStrike>();
        strike->rayfirer = &firer->gameObject();
        strike->damage = 60.0f;
        // Each pair holds a distance and the address of the local pointer to fill, so one loop
        // makes both posts.
        for (auto [z, slot] : {std::pair{1.2f, &near}, {4.0f, &far}}) {
            rm::GameObject* post = b.scene().createObject("Post", nullptr);
            post->transform().setPosition({0.0f, 1.75f, z});
            post->addComponent<rm::BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
            *slot = post->addComponent<DamageTaken>();
        }
    });
    t.stepSeconds(0.4f);
    // Taken after the gun is ready and before the strike, so these are the gun's own settings to
    // compare with afterwards.
    const float gunDamage = firer->damage, gunRange = firer->range, gunSpread = firer->inaccuracy;
    const int gunRays = firer->projectilecount;
    guns[0]->canfire = true;
    hold("Melee");
    t.step();
    hold("Melee", false);
    // The blow is due at 0.3 s, between this check and the next.
    t.stepSeconds(0.25f);
    EXPECT_EQ(strike->strikes(), 0);
    t.stepSeconds(0.1f);
    EXPECT_EQ(strike->strikes(), 1);
    EXPECT_FLOAT_EQ(near->taken, 60.0f);
    // The firer is the gun's again.
    EXPECT_FLOAT_EQ(firer->damage, gunDamage);
    EXPECT_FLOAT_EQ(firer->range, gunRange);
    EXPECT_FLOAT_EQ(firer->inaccuracy, gunSpread);
    EXPECT_EQ(firer->projectilecount, gunRays);
    // With the near post gone, the blow's 2 m do not reach the one at 4 m.
    near->gameObject().setActive(false);
    // 0.85 s since the first press, so the 0.6 s strike has ended and a second one is accepted.
    t.stepSeconds(0.5f);
    hold("Melee");
    t.step();
    hold("Melee", false);
    t.stepSeconds(0.4f);
    EXPECT_EQ(strike->strikes(), 2);
    EXPECT_FLOAT_EQ(far->taken, 0.0f);
}

} // namespace
