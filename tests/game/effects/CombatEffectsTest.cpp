/*
 * Runs small scenes on a test engine and checks how the game's visual and sound effects change
 * from frame to frame. Each test builds its scene through the fixture, keeps raw pointers to the
 * components it made, steps the clock, then reads the components or what they drive, such as a
 * camera, light or material. Settings changed between steps show which values are read live. The
 * pointers hold only while their objects live, so tests where objects remove themselves look them
 * up by name instead.
 */
#include "game/effects/BloodScreen.h"
#include "game/effects/BounceCounter.h"
#include "game/effects/CallOnAnim.h"
#include "game/effects/DistanceDrawByLayer.h"
#include "game/effects/Lightflicker.h"
#include "game/effects/bloodUvscroller.h"
#include "game/effects/destroyAfter.h"
#include "game/effects/randompitch.h"
#include "game/frontend/RemoteDataConnector.h"
#include "harness/TestEngine.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class CombatEffectsTest : public ::testing::Test {
public:
    // A member, so it outlives the audio system and physics world that some tests create as locals
    // on top of it.
    rm::TestEngine t;
    // Loads a fresh scene and lets the given callable fill it. The callable is copied, but what it
    // captured by reference still points at the test's locals, which is how the tests get their
    // component pointers out.
    template <class F> void scene(F build) {
        t.loadScene("fx", [build](rm::SceneBuild& b) { build(b.scene()); });
    }
};

// The amount and the strength drawn are two values: the amount falls freely, while shownFade()
// clamps it. At a fade speed of 0.5, an amount of 1.4 is 1.15 after half a second, still drawn as
// 1, and 0.65 after another second.
TEST_F(CombatEffectsTest, TheBloodScreenIsAnImagePassClampedToItsRangeThatFadesByItself) {
    BloodScreen* blood = nullptr;
    rm::Camera* cam = nullptr;
    scene([&](rm::Scene& s) {
        rm::GameObject* o = s.createObject("Camera");
        cam = o->addComponent<rm::Camera>();
        blood = o->addComponent<BloodScreen>();
        blood->fadespeed = 0.5f;
    });
    t.step();
    ASSERT_EQ(cam->imageEffects().size(), 1u);
    EXPECT_EQ(cam->imageEffects()[0], blood);
    // Set after the first step, so the fade is measured from exactly 1.4.
    blood->blendamount = 1.4f;
    EXPECT_FLOAT_EQ(blood->shownFade(), 1.0f);  // full strength until it fades below 1
    t.stepSeconds(0.5f);
    EXPECT_NEAR(blood->blendamount, 1.15f, 1e-3f);
    EXPECT_FLOAT_EQ(blood->shownFade(), 1.0f);
    t.stepSeconds(1.0f);
    EXPECT_NEAR(blood->shownFade(), 0.65f, 1e-3f);
    blood->blendamount = 0.005f;
    t.step();
    EXPECT_LT(blood->blendamount, 0.0f);  // no lower clamp on the amount...
    EXPECT_FLOAT_EQ(blood->shownFade(), 0.0f);  // ...only on what is drawn
    // No step follows, so the clamp must use the minimum as it stands at the time of the call.
    blood->minfade = 0.2f;
    EXPECT_FLOAT_EQ(blood->shownFade(), 0.2f);

    // A fade speed of zero holds the amount where it was put, however long the scene runs.
    blood->fadespeed = 0.0f;
    blood->blendamount = 0.7f;
    t.stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(blood->blendamount, 0.7f);
    // Also checked without a step: switching the object off must itself take the pass off the
    // camera.
    blood->gameObject().setActive(false);
    EXPECT_TRUE(cam->imageEffects().empty());
}

// The offset grows by its rate once per animation period, and only its x part decides when the
// decal goes. One decal moves along x and must vanish; the other moves along y for far longer and
// must stay.
TEST_F(CombatEffectsTest, ABloodDecalStepsEveryAnimtimeAndGoesAtAnOffsetOfOne) {
    rm::GameObject *runs = nullptr, *stays = nullptr;
    scene([&](rm::Scene& s) {
        // Looping over the addresses of the two pointers lets one body fill both, and comparing
        // the address picks the variant.
        for (rm::GameObject** o : {&runs, &stays}) {
            *o = s.createObject(o == &runs ? "Runs" : "Stays");
            (*o)->addComponent<rm::MeshRenderer>(nullptr, rm::Material::make(rm::Rgba(1.0f)));
            auto* sc = (*o)->addComponent<bloodUvscroller>();
            sc->UVoffsetrate = o == &runs ? rm::Vec2(0.1f, 0.0f) : rm::Vec2(0.0f, 0.1f);
        }
    });
    auto* runner = runs->getComponent<bloodUvscroller>();
    t.stepSeconds(0.2f);
    ASSERT_TRUE(t->find("Runs"));
    // At 0.1 a step, the window below means about five to eight steps in 0.2 s. The value is read
    // now because the runner is gone after the next wait.
    const float x = runner->UVoffset.x;
    EXPECT_GT(x, 0.4f);
    EXPECT_LT(x, 0.85f);
    EXPECT_FLOAT_EQ(runs->getComponent<rm::MeshRenderer>()->material()->textureOffset("_MainTex").x, x);
    t.stepSeconds(0.3f);
    EXPECT_EQ(t->find("Runs"), nullptr);
    t.stepSeconds(3.0f);
    EXPECT_NE(t->find("Stays"), nullptr);  // never across, never gone
}

TEST_F(CombatEffectsTest, DestroyAfterRemovesItsObjectWhenOldEnough) {
    scene([&](rm::Scene& s) {
        s.createObject("Now")->addComponent<destroyAfter>()->destroyTime = 0.0f;
        s.createObject("Later")->addComponent<destroyAfter>()->destroyTime = 0.5f;
    });
    t.step();
    EXPECT_EQ(t->find("Now"), nullptr);
    EXPECT_NE(t->find("Later"), nullptr);
    // With the single step above, the object is now one frame older than 0.5 s, so rounding in the
    // summed frame times does not decide the result.
    t.stepSeconds(0.5f);
    EXPECT_EQ(t->find("Later"), nullptr);
}

// Two lanterns with the same settings must still flicker apart, each staying between 0.5 and 2.5.
TEST_F(CombatEffectsTest, EachLanternFlickersInItsOwnRowWithinItsRange) {
    rm::Light *a = nullptr, *b = nullptr;
    scene([&](rm::Scene& s) {
        for (rm::Light** l : {&a, &b}) {
            rm::GameObject* o = s.createObject("Lantern");
            *l = o->addComponent<rm::Light>(rm::LightType::Point);
            o->addComponent<Lightflicker>();
        }
    });
    std::set<float> seenA;
    int apart = 0;
    for (int i = 0; i < 50; ++i) {
        t.step();
        EXPECT_GE(a->intensity, 0.5f);
        EXPECT_LE(a->intensity, 2.5f);
        seenA.insert(a->intensity);
        if (std::abs(a->intensity - b->intensity) > 0.01f) ++apart;
    }
    EXPECT_GT(seenA.size(), 10u);
    // Two independent curves cross now and then, so up to nine of the 50 frames may find the
    // lanterns nearly equal.
    EXPECT_GT(apart, 40);
    // Gradient noise is zero at whole-number points, which becomes 0.5 once the result is moved
    // into the 0 to 1 range.
    EXPECT_NEAR(Lightflicker::perlinNoise(2.0f, 3.0f), 0.5f, 1e-6f);
}

TEST_F(CombatEffectsTest, RandomPitchPlaysItsClipLowAndSlow) {
    // The null device lets sources play without sound hardware. The system is made before the
    // scene, so it is there when the sources are.
    auto audio = std::make_unique<rm::AudioSystem>(t.engine(), std::make_unique<rm::NullAudioDevice>());
    std::vector<rm::AudioSource*> sources;
    scene([&](rm::Scene& s) {
        for (int i = 0; i < 12; ++i) {
            rm::GameObject* o = s.createObject("Pitch");
            auto* src = o->addComponent<rm::AudioSource>();
            // With play on awake off, a source found playing below can only have been started by
            // the randompitch beside it.
            src->setPlayOnAwake(false);
            auto* rp = o->addComponent<randompitch>();
            rp->myaudio = src;
            rp->clip = rm::AudioClip::make("thud", std::vector<float>(4410, 0.0f));
            sources.push_back(src);
        }
    });
    t.step();
    std::set<float> pitches;
    for (rm::AudioSource* s : sources) {
        EXPECT_GE(s->pitch(), 0.2f);
        EXPECT_LE(s->pitch(), 0.8f);
        EXPECT_TRUE(s->isPlaying());
        pitches.insert(s->pitch());
    }
    // More than six different values among twelve sources shows that each draws its own pitch.
    EXPECT_GT(pitches.size(), 6u);
}

TEST_F(CombatEffectsTest, DrawDistancesByLayerReachTheCamera) {
    rm::Camera* cam = nullptr;
    DistanceDrawByLayer* d = nullptr;
    scene([&](rm::Scene& s) {
        rm::GameObject* o = s.createObject("Camera");
        cam = o->addComponent<rm::Camera>();
        d = o->addComponent<DistanceDrawByLayer>();
    });
    t.step();
    const rm::LayerDistances& l = cam->layerCullDistances();
    EXPECT_FLOAT_EQ(l[10], 50.0f);
    EXPECT_FLOAT_EQ(l[11], 150.0f);
    EXPECT_FLOAT_EQ(l[12], 250.0f);
    EXPECT_FLOAT_EQ(l[0], 0.0f);
    EXPECT_FLOAT_EQ(l[13], 0.0f);
    // Changing the distance on a running component must reach the camera by the next step, so
    // copying the distances once at the start would not do.
    d->roomWallDis = 90.0f;
    t.step();
    EXPECT_FLOAT_EQ(cam->layerCullDistances()[11], 90.0f);
}

TEST_F(CombatEffectsTest, AnimationEventsSetTheFireStateAndPlayTheSound) {
    rm::Animator* anim = nullptr;
    rm::GameObject* o = nullptr;
    scene([&](rm::Scene& s) {
        o = s.createObject("Figure");
        auto ctrl = std::make_shared<rm::AnimatorController>();
        // The component sets this parameter by name, so the controller has to declare it.
        ctrl->addInt("FireState");
        anim = o->addComponent<rm::Animator>(ctrl);
        o->addComponent<CallOnAnim>()->ourAnimator = anim;
    });
    t.step();
    // The message stands in for an animation event. It takes effect within the call, so no step is
    // needed before reading the state.
    o->sendMessage("fire1");
    EXPECT_EQ(anim->getInteger("FireState"), 1);
    o->sendMessage("fire2");
    EXPECT_EQ(anim->getInteger("FireState"), 0);
    o->sendMessage("playViedeo");  // no sound set: nothing breaks
}

// Two balls fall on the same ground with the same connector, and only the tracking flag differs,
// so a count on one alone comes from that flag.
TEST_F(CombatEffectsTest, BouncesAreHandedToTheConnectorWhileTracked) {
    auto physics = std::make_unique<rm::PhysicsWorld>(t.engine());
    BounceCounter *tracked = nullptr, *untracked = nullptr;
    scene([&](rm::Scene& s) {
        rm::GameObject* g = s.createObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0.
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<rm::BoxCollider>()->setSize({50, 1, 50});
        auto* conn = s.createObject("Connector")->addComponent<RemoteDataConnector>();
        for (BounceCounter** b : {&tracked, &untracked}) {
            rm::GameObject* ball = s.createObject("Ball");
            // The balls start 3 apart so they land without touching each other; a knock between
            // them could pass for a bounce.
            ball->transform().setPosition({b == &tracked ? 0.0f : 3.0f, 2.0f, 0.0f});
            ball->addComponent<rm::SphereCollider>();
            ball->addComponent<rm::Rigidbody>();
            *b = ball->addComponent<BounceCounter>();
            (*b)->conn = conn;
        }
        untracked->trackBounces = false;
    });
    // A fall of 2 m takes about 0.64 s at normal gravity, so 1.5 s leaves time for at least one
    // landing.
    t.stepSeconds(1.5f);
    EXPECT_GE(tracked->bouncesSent(), 1);
    EXPECT_GT(tracked->lastMagnitude(), 0.1f);
    EXPECT_EQ(untracked->bouncesSent(), 0);
}

} // namespace
