/*
 * Checks what sets the individual guns apart: the order of barrels, which reload clip plays, where
 * and when cases come out, the belt, and the rocket tube with its rocket. A test arms one gun with
 * a given clip, attaches the muzzles, sound sources or callbacks that the gun uses, and fires with
 * waits a little longer than the clips. Changes are seen through the active state of the parts,
 * the name of the playing clip and the callback counts. The rocket itself is flown without a gun,
 * from an object made in the running scene.
 */
#include "game/weapons/DualRevolvers.h"
#include "game/weapons/MG42Shooter.h"
#include "game/weapons/RosterFixture.h"
#include "game/weapons/Sawnoffs.h"
#include "game/weapons/akimboshooter.h"
#include "game/weapons/panzershreck.h"
#include "game/weapons/rocket.h"
#include "platform/engine/render/ParticleSystem.h"

namespace {

TEST_F(RosterTest, SawnoffsFireTheirFourBarrelsInOrderWhileTheGunsTakeTurns) {
    rm::GameObject *r1 = nullptr, *l1 = nullptr, *r2 = nullptr, *l2 = nullptr;
    rm::AudioSource *a1 = nullptr, *a2 = nullptr;
    Sawnoffs& g = arm<Sawnoffs>(4, [&](Sawnoffs& s, rm::SceneBuild& b) {
        s.muzzleRight1 = r1 = part(b, "R1");
        s.muzzleLeft1 = l1 = part(b, "L1");
        s.muzzleRight2 = r2 = part(b, "R2");
        s.muzzleLeft2 = l2 = part(b, "L2");
        // Switched off at the start, so a muzzle found active was lit by a shot.
        for (rm::GameObject* m : {r1, l1, r2, l2}) m->setActive(false);
        s.fireAudioSource1 = a1 = source(b, "Gun1");
        s.fireAudioSource2 = a2 = source(b, "Gun2");
    });
    ready();
    ASSERT_EQ(g.clipSize, 4);
    struct Shot {
        rm::GameObject* muzzle;
        rm::AudioSource* sound;
        const char* clip;
    };
    // The right barrels sound from the first gun's source with "fire1", the left ones from the
    // second's with "fire2". Both right and left come round again before the clip of four is
    // empty.
    const Shot order[] = {{r1, a1, "fire1"}, {l1, a2, "fire2"}, {r2, a1, "fire1"}, {l2, a2, "fire2"}};
    for (const Shot& s : order) {
        SCOPED_TRACE(s.clip);
        // Silences both sources, so the one heard after the tap belongs to this shot.
        a1->stop();
        a2->stop();
        tap("Fire1");
        // Comparing all four muzzles also shows that the flash of the shot before has gone out.
        for (rm::GameObject* m : {r1, l1, r2, l2}) EXPECT_EQ(m->activeSelf(), m == s.muzzle) << m->name();
        EXPECT_TRUE(s.sound->isPlaying());
        EXPECT_FALSE((s.sound == a1 ? a2 : a1)->isPlaying());
        EXPECT_EQ(clipNow(), s.clip);
        // Outlasts the 0.5 s fire clip. After the fourth shot it also leaves time for the reload
        // to begin.
        t.stepSeconds(0.55f);
    }
    EXPECT_EQ(g.shotsFired(), 4);
    EXPECT_TRUE(g.isreloading);  // empty: straight into the long reload
}

// The delay before the cases are thrown, and how many are expected. At 0.2 s the clip is still
// empty and six are missing; at 0.6 s it was refilled at about 0.5 s, none are missing and no case
// comes out.
struct RevolverCase {
    float caseDelay;
    int cases;
};

TEST_F(RosterTest, DualRevolversThrowOneCasePerShotAtTheReloadUnlessTheClipIsFullFirst) {
    // The cases are counted when the delay ends; past half the 1 s clip it is full again.
    DualRevolvers& g = arm<DualRevolvers>(6);
    ready();
    int reserve = 200;
    for (const RevolverCase c : {RevolverCase{0.2f, 6}, RevolverCase{0.6f, 0}}) {
        SCOPED_TRACE(c.caseDelay);
        casesMade = 0;
        // The gun is the same in both cases and its shot count keeps growing, so the difference is
        // compared.
        const int shots = g.shotsFired();
        g.shellejectdelay = c.caseDelay;
        hold("Fire1");
        ASSERT_TRUE(stepUntil([&] { return g.isreloading; }, 5.0f));
        hold("Fire1", false);
        EXPECT_EQ(g.shotsFired() - shots, 6);
        EXPECT_EQ(clipNow(), "reload1");  // the empty clip's pair
        t.stepSeconds(1.1f);
        EXPECT_EQ(casesMade, c.cases);
        EXPECT_EQ(g.currentammo, 6);
        // Lowers the expected reserve as it compares: 194 after the first case, 188 after the
        // second. The macro evaluates its argument once.
        EXPECT_EQ(g.ammo, reserve -= 6);
    }
}

TEST_F(RosterTest, DualRevolversWithCartridgesLeftTakeTheSecondReloadAndFireLeftRightInTurn) {
    rm::GameObject *left = nullptr, *right = nullptr;
    DualRevolvers& g = arm<DualRevolvers>(6, [&](DualRevolvers& d, rm::SceneBuild& b) {
        d.muzzleLeft = left = part(b, "Left");
        d.muzzleRight = right = part(b, "Right");
        left->setActive(false);
        right->setActive(false);
    });
    ready();
    tap("Fire1");
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    // Lets the 0.5 s fire clip end, since the second tap would otherwise not fire.
    t.stepSeconds(0.55f);
    tap("Fire1");
    EXPECT_TRUE(right->activeSelf());
    EXPECT_EQ(clipNow(), "fire2");
    t.stepSeconds(0.55f);
    tap("Reload");
    // Two shots of six leave four, so this is not the "reload1" that an empty clip gets.
    EXPECT_EQ(clipNow(), "reload2");
    t.stepSeconds(0.7f);
    EXPECT_EQ(g.currentammo, 6);
    // Two cases for the two cartridges fired, not six for the whole clip.
    EXPECT_EQ(casesMade, 2);
}

TEST_F(RosterTest, AkimboThrowsEachCaseFromTheGunThatFired) {
    rm::GameObject *p1 = nullptr, *p2 = nullptr;
    // Filled by the shell callback, which holds a reference to it, so it has to outlive the firing
    // below.
    std::vector<rm::Vec3> at;
    akimboshooter& g = arm<akimboshooter>(20, [&](akimboshooter& a, rm::SceneBuild& b) {
        a.shellPos1 = p1 = part(b, "Case1");
        a.shellPos2 = p2 = part(b, "Case2");
        // The two places are 0.6 m apart, so the 0.05 m tolerance below cannot take one for the
        // other.
        p1->transform().setLocalPosition({-0.3f, 0.0f, 0.0f});
        p2->transform().setLocalPosition({0.3f, 0.0f, 0.0f});
        // Replaces the fixture's callback in order to keep the positions; casesMade does not count
        // these cases.
        a.shell = [&at](rm::Engine& e, const rm::Vec3& p, const rm::Quat&) {
            at.push_back(p);
            return e.createObject("Case");
        };
    });
    ready();
    for (int i = 0; i < 3; ++i) {
        tap("Fire1");
        t.stepSeconds(0.55f);
    }
    ASSERT_EQ(at.size(), 3u);
    const rm::Vec3 w1 = p1->transform().position(), w2 = p2->transform().position();
    EXPECT_LT(glm::distance(at[0], w1), 0.05f);
    EXPECT_LT(glm::distance(at[1], w2), 0.05f);
    EXPECT_LT(glm::distance(at[2], w1), 0.05f);
    EXPECT_EQ(g.currentammo, 17);
}

// The cartridges in the clip and which of the five belt pieces should then be visible, bullet1
// first.
struct BeltCase {
    int clip;
    bool shown[5];
};

TEST_F(RosterTest, TheBeltShowsWhatIsLeftToFeed) {
    rm::GameObject* belt[5] = {};
    MG42Shooter& g = arm<MG42Shooter>(20, [&](MG42Shooter& m, rm::SceneBuild& b) {
        // Addresses of the five separate fields, so that a loop can fill them and keep the same
        // objects in belt.
        rm::Ref<rm::GameObject>* slots[] = {&m.bullet1, &m.bullet2, &m.bullet3, &m.bullet4, &m.bullet5};
        for (int i = 0; i < 5; ++i) *slots[i] = belt[i] = part(b, "Bullet" + std::to_string(i + 1));
    });
    ready();
    g.ammo = 0;  // so the empty belt stays empty
    // The rows run in sequence on one gun, so the row with 4 checks that nothing changes after the
    // full belt.
    const BeltCase cases[] = {
        {20, {true, true, true, true, true}},
        {4, {true, true, true, true, true}},   // no change from full
        {2, {true, true, true, false, false}},  // the third feeds next
        {0, {false, false, false, false, false}},
    };
    for (const BeltCase& c : cases) {
        SCOPED_TRACE(c.clip);
        g.currentammo = c.clip;
        t.step();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(belt[i]->activeSelf(), c.shown[i]) << "bullet" << i + 1;
    }
}

TEST_F(RosterTest, TheBeltGunKeepsItsSpreadWhenAimedAndBlinksTheFeedingCartridge) {
    rm::GameObject* belt[5] = {};
    MG42Shooter& g = arm<MG42Shooter>(20, [&](MG42Shooter& m, rm::SceneBuild& b) {
        rm::Ref<rm::GameObject>* slots[] = {&m.bullet1, &m.bullet2, &m.bullet3, &m.bullet4, &m.bullet5};
        for (int i = 0; i < 5; ++i) *slots[i] = belt[i] = part(b, "Bullet" + std::to_string(i + 1));
    });
    ready();
    // The spread before aiming. Aiming must leave it as it is, although the recoil still drops to
    // 1.
    const float readied = firer->inaccuracy;
    hold("Aim");
    t.stepSeconds(0.3f);
    EXPECT_TRUE(g.aiming());
    EXPECT_FLOAT_EQ(g.inaccuracy, readied);
    EXPECT_FLOAT_EQ(firer->inaccuracy, readied);
    EXPECT_FLOAT_EQ(g.recoil, 1.0f);
    hold("Aim", false);
    // Two cartridges show three pieces, so three show four: the fourth, belt[3], is the next to
    // feed.
    g.currentammo = 3;
    t.step();
    hold("Fire1");
    t.step();
    EXPECT_FALSE(belt[3]->activeSelf());  // fed: gone while the shot plays
    t.step();
    EXPECT_TRUE(belt[2]->activeSelf());
    hold("Fire1", false);
    // Lets the shot clip end before the reload is asked for. Two cartridges are left by then, so
    // the short clip is due.
    t.stepSeconds(0.6f);
    tap("Reload");
    EXPECT_EQ(clipNow(), "reload2");  // the short clip with 1-3 left
}

TEST_F(RosterTest, TheRocketTubeIgnoresTheReloadButtonUntilItIsEmpty) {
    int rockets = 0;
    panzershreck& g = arm<panzershreck>(2, [&](panzershreck& p, rm::SceneBuild& b) {
        p.projectilePos = part(b, "Mouth");
        p.projectile = [&rockets](rm::Engine& e, const rm::Vec3&, const rm::Quat&) {
            ++rockets;
            return e.createObject("Rocket");
        };
    });
    ready();
    // The tube lets go of the ray firer that the rig gave it, so a shot makes a rocket and casts
    // no rays.
    EXPECT_EQ(g.weaponfirer, nullptr);
    tap("Fire1");
    EXPECT_EQ(rockets, 1);
    EXPECT_EQ(firer->shotsFired(), 0);  // no rays
    t.stepSeconds(0.6f);
    // Held for half a second instead of tapped, so a refusal on the first frame alone would not
    // pass.
    hold("Reload");
    t.stepSeconds(0.5f);
    EXPECT_FALSE(g.isreloading);
    EXPECT_EQ(g.currentammo, 1);
    hold("Reload", false);
    // The second of two rockets. The empty tube then reloads with no button pressed.
    tap("Fire1");
    ASSERT_TRUE(stepUntil([&] { return g.isreloading; }, 1.0f));
    // Just past the 0.4 s at which the tube is filled, and well before the 1 s clip ends. The two
    // rockets come out of the reserve: 200 - 2 = 198.
    t.stepSeconds(0.45f);
    EXPECT_EQ(g.currentammo, 2);  // 0.4 of the 1 s clip
    EXPECT_EQ(g.ammo, 198);
    EXPECT_EQ(rockets, 2);
}

TEST_F(RosterTest, ARocketFliesTrailingSmokeAndBlowsUpAtTheWallItHits) {
    rm::GameObject* wall = nullptr;
    rm::GameObject* crate = nullptr;
    build({}, [&](rm::SceneBuild& b) {
        wall = b.scene().createObject("Wall");
        // The wall is 1 m thick, so its near face is at 20 - 0.5 = 19.5.
        wall->transform().setPosition({0.0f, 1.0f, 20.0f});
        wall->addComponent<rm::BoxCollider>()->setSize({10.0f, 4.0f, 1.0f});
        crate = b.scene().createObject("Crate");
        // The crate reaches from 0.5 to 1.5 m sideways, so the rocket flying along 0 passes it and
        // goes on to the wall.
        crate->transform().setPosition({1.0f, 1.0f, 18.0f});
        crate->addComponent<rm::BoxCollider>()->setSize({1.0f, 1.0f, 1.0f});
        crate->addComponent<rm::Rigidbody>()->setMass(1.0f);
    });
    explosionForce* blast = nullptr;
    // Made after build(), straight in the running engine, so the rocket does not depend on a gun
    // to launch it.
    rm::GameObject* shot = t.engine().createObject("Rocket");
    shot->transform().setPosition({0.0f, 1.5f, 1.0f});
    auto* smoke = shot->addComponent<rm::ParticleSystem>();
    auto* r = shot->addComponent<rocket>();
    r->ignoreRoot = playerObject;
    r->explosion = [&blast](rm::Engine& e, const rm::Vec3& p, const rm::Quat&) {
        rm::GameObject* o = e.createObject("Explosion");
        o->transform().setPosition(p);
        blast = o->addComponent<explosionForce>();
        return o;
    };
    // The smoke is checked after one step, once the rocket's component has had a frame to run.
    t.step();
    EXPECT_TRUE(smoke->isPlaying());
    ASSERT_TRUE(stepUntil([&] { return blast != nullptr; }, 2.0f));
    EXPECT_NEAR(blast->transform().position().z, 19.3f, 0.3f);  // just short of the wall's face
    // Gives the blast some frames to find the colliders around it and push the crate.
    t.stepSeconds(0.3f);
    // A lower bound, since other colliders such as the ground may be counted as well.
    EXPECT_GE(blast->collidersHit(), 2);  // the wall and the crate beside it
    EXPECT_GT(glm::length(crate->getComponent<rm::Rigidbody>()->velocity()), 0.1f);
}

} // namespace
