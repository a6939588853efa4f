/*
 * Drives the render components through whole engine steps and reads the result from the render
 * server's counts and from the views the device recorded. The usual path is to change an object or
 * component, step, then look the view up again by the camera's handle. The fixture's own camera is
 * part of each count of cameras. The particle preset test at the end needs no engine and compares
 * the settings directly.
 */
#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace rm {
namespace {

// Instances, cameras and lights are counted by the server, renderers by the render system.
// Comparing them together shows a renderer that was removed on one side only.
struct Counts {
    size_t instances, cameras, lights, renderers;
    bool operator==(const Counts&) const = default;
};

Counts counts(RenderSystem& rs) {
    return {rs.server().instanceCount(), rs.server().cameraCount(), rs.server().lightCount(), rs.rendererCount()};
}

class RenderComponents : public ::testing::Test, public RenderFixture {
protected:
    GameObject* eye = nullptr;
    Camera* camera = nullptr;
    // The camera keeps its default placement, so the tests put what it should see at positive z,
    // in front of it.
    void SetUp() override {
        eye = object("Eye");
        camera = eye->addComponent<Camera>();
    }
    GameObject* prop(const char* name, Vec3 at) {
        GameObject* o = object(name);
        o->transform().setPosition(at);
        o->addComponent<MeshRenderer>(MeshBuilder::unitBox(), Material::make(Rgba(1.0f)));
        return o;
    }
};

TEST_F(RenderComponents, SignInAndOutAsTheirObjectsActivateDeactivateAndDie) {
    GameObject* o = prop("Crate", Vec3(0, 0, 5));
    o->addComponent<Light>(LightType::Point);
    GameObject* child = object("Child", o);
    child->addComponent<Camera>();
    te.step();
    // The two cameras are the fixture's and the child's. The light belongs to the crate, so
    // switching the crate off must leave one camera and nothing else.
    EXPECT_EQ(counts(*render), (Counts{1, 2, 1, 1}));
    ASSERT_NE(view(camera->handle()), nullptr);
    EXPECT_EQ(drawnInstances(*view(camera->handle())), 1u);

    o->setActive(false);  // the child goes with it
    te.step();
    EXPECT_EQ(counts(*render), (Counts{0, 1, 0, 0}));
    EXPECT_EQ(drawnInstances(*view(camera->handle())), 0u);

    o->setActive(true);
    te.step();
    EXPECT_EQ(counts(*render), (Counts{1, 2, 1, 1}));

    o->getComponent<MeshRenderer>()->setEnabled(false);
    te.step();
    EXPECT_EQ(render->server().instanceCount(), 0u);
    // The renderer is turned on again so that destroying the object, and not the earlier
    // disabling, is what has to remove it.
    o->getComponent<MeshRenderer>()->setEnabled(true);

    te->destroy(o);
    te.step();
    EXPECT_EQ(counts(*render), (Counts{0, 1, 0, 0}));
    EXPECT_EQ(drawnInstances(*view(camera->handle())), 0u);
}

// The object is switched off before the component is added, so adding it must not sign it in; only
// the later activation may.
TEST_F(RenderComponents, ARendererAddedToAnInactiveObjectWaitsUntilItIsActive) {
    GameObject* o = object("Later");
    o->setActive(false);
    o->addComponent<MeshRenderer>(MeshBuilder::unitBox(), Material::make(Rgba(1.0f)));
    te.step();
    EXPECT_EQ(render->server().instanceCount(), 0u);
    o->setActive(true);
    te.step();
    EXPECT_EQ(render->server().instanceCount(), 1u);
}

TEST_F(RenderComponents, MovingRenderersFollowTheirObjectsAndParents) {
    GameObject* parent = object("Cart");
    GameObject* o = prop("Wheel", Vec3(0, 0, 5));
    // The cart is still at the origin here, so the wheel's offset is the same in local and world
    // space. Moving the cart by 3 in x must then put the wheel at (3, 0, 5).
    o->setParent(parent);
    te.step();
    parent->transform().setPosition(Vec3(3, 0, 0));
    te.step();
    auto* r = o->getComponent<MeshRenderer>();
    const InstanceDesc* d = render->server().instance(r->handle());
    ASSERT_NE(d, nullptr);
    // Column 3 of a glm matrix holds the translation.
    EXPECT_FLOAT_EQ(d->world[3].x, 3.0f);
    EXPECT_FLOAT_EQ(d->world[3].z, 5.0f);
    // The layer is read each frame too: a renderer moved to a masked layer disappears.
    camera->cullingMask = ~(1u << 9);
    o->setLayer(9);
    te.step();
    EXPECT_EQ(drawnInstances(*view(camera->handle())), 0u);
}

TEST_F(RenderComponents, WithDrawingOffNothingReachesTheDeviceAndTurningItOnDrawsTheWorldAsItIsNow) {
    GameObject* o = prop("Crate", Vec3(0, 0, 5));
    int presented = 0;
    render->setPresent([&presented] { ++presented; });
    int painted = 0;
    render->setUiPainter([&painted](UiBatch&, RenderDevice&) { ++painted; });
    // This step with drawing on sets the baseline of one paint and one present. The three steps
    // with drawing off add presents only: 1 + 3 = 4.
    te.step();
    const int framesDrawn = device->frames();
    render->setDrawing(false);
    o->transform().setPosition(Vec3(2, 0, 5));
    prop("Barrel", Vec3(-2, 0, 5));
    te.stepFrames(3);
    EXPECT_EQ(device->frames(), framesDrawn);  // no frame reached the device
    EXPECT_EQ(painted, 1);                     // nor the UI painter
    EXPECT_EQ(presented, 4);                   // the frame loop still presents
    render->setDrawing(true);
    te.step();
    // One frame more, not four: the steps taken with drawing off are not made up for. The moved
    // crate and the new barrel must both be right in this single frame.
    EXPECT_EQ(device->frames(), framesDrawn + 1);
    EXPECT_EQ(drawnInstances(*view(camera->handle())), 2u);  // the barrel signed in while it was off
    const InstanceDesc* d = render->server().instance(o->getComponent<MeshRenderer>()->handle());
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->world[3].x, 2.0f);
}

TEST_F(RenderComponents, ComponentsOutliveTheRenderSystemSafely) {
    GameObject* o = prop("Crate", Vec3(0, 0, 5));
    o->addComponent<ParticleSystem>(ParticleKind::Dust)->emit();
    MeshRenderer* kept = prop("Barrel", Vec3(2, 0, 5))->getComponent<MeshRenderer>();
    te.step();
    ASSERT_NE(kept->handle(), 0u);
    // The system goes first while both objects live on. What follows tries the ways a component
    // could still reach for it: being destroyed, switched off and switched on again, the last of
    // which must not give it a new handle.
    render.reset();
    EXPECT_EQ(kept->handle(), 0u);  // told the system went: holds no handle into it
    te->destroy(o);
    te.step();  // nothing to sign out of; must not touch the dead system
    EXPECT_EQ(te->find("Crate"), nullptr);
    kept->gameObject().setActive(false);  // signing out without a system is harmless too
    kept->gameObject().setActive(true);
    te.step();
    EXPECT_EQ(kept->handle(), 0u);
    SUCCEED();
}

TEST_F(RenderComponents, CamerasDrawInDepthOrderAndTheMainOneIsFound) {
    GameObject* overlay = object("Overlay");
    Camera* top = overlay->addComponent<Camera>();
    top->depth = 5;
    top->clearFlags = ClearFlags::DepthOnly;
    GameObject* under = object("Under");
    Camera* low = under->addComponent<Camera>();
    low->depth = -1;
    te.step();
    // The third view is the fixture's camera, whose default depth lies between -1 and 5.
    ASSERT_EQ(device->views().size(), 3u);
    EXPECT_EQ(device->views()[0].camera, low->handle());
    EXPECT_EQ(device->views()[2].camera, top->handle());
    // With no tag set, the camera of lowest depth is the main one here. The tag then outranks
    // depth, and it counts at once, since no step comes between setting it and asking.
    EXPECT_EQ(Camera::main(te.engine()), low);
    overlay->setTag("MainCamera");
    EXPECT_EQ(Camera::main(te.engine()), top);
}

TEST_F(RenderComponents, ParticlesLiveOnGameTimeAndFreezeWithIt) {
    GameObject* o = object("Smoke");
    o->transform().setPosition(Vec3(0, 0, 5));
    auto* p = o->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
    te.step();
    p->emit(10);
    // Exactly 10 also shows that the step before emitted nothing by itself.
    EXPECT_EQ(p->aliveCount(), 10);
    te.step();
    const ViewData* v = view(camera->handle());
    ASSERT_NE(v, nullptr);
    ASSERT_FALSE(v->draws.empty());
    EXPECT_EQ(v->draws.back().triangles, 10u * 6u);  // one soft hexagon each
    // The two waits tell game time from real time: five seconds at scale 0 age nothing, while
    // three seconds at scale 1 are enough to end all ten particles.
    te->time().setTimeScale(0.0f);
    te.stepSeconds(5.0f);
    EXPECT_EQ(p->aliveCount(), 10);
    te->time().setTimeScale(1.0f);
    te.stepSeconds(3.0f);
    EXPECT_EQ(p->aliveCount(), 0);
}

// A camera keeping its width upright sees a tall screen as wide as a square
// one and more above and below; landscape screens keep its height of view.
// The renderer draws with the projection the camera reports.
TEST_F(RenderComponents, AnUprightScreenKeepsASquareOnesWidthOfView) {
    camera->fieldOfView = 40.0f;
    camera->keepWidthUpright = true;
    // Half of the 40 degree angle: tan 20 is about 0.364, the half extent of the view at distance
    // 1. At distance 10 the edge is therefore at 3.64, which is where the points below are placed.
    const float halfWidth = std::tan(glm::radians(20.0f));  // a square screen's, and a landscape one's height
    const struct {
        int w, h;
        bool upright;
    } screens[] = {{1280, 720, false}, {1000, 1000, false}, {720, 1280, true}, {1080, 2340, true}};
    for (const auto& s : screens) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        render->setScreenSize(s.w, s.h);
        te.step();
        const ViewData* v = view(camera->handle());
        ASSERT_NE(v, nullptr);
        const float aspect = float(s.w) / float(s.h);
        // One matrix is what reached the device, the other what the component reports for the same
        // aspect. The edge checks below use only the reported one, and this comparison makes them
        // hold for the drawn one too.
        const Mat4 drawn = v->projection * v->view;
        const Mat4 told = camera->viewProjection(aspect);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(drawn[c][r], told[c][r], 1e-4f);
        // After the division by w, 1 is the right or top edge of the view.
        auto ndc = [&](Vec3 p) {
            const glm::vec4 q = told * glm::vec4(p, 1.0f);
            return Vec2(q.x, q.y) / q.w;
        };
        if (s.upright) {
            EXPECT_NEAR(ndc(Vec3(halfWidth * 10.0f, 0.0f, 10.0f)).x, 1.0f, 1e-3f) << "a square's width";
            // On 720 x 1280 the aspect is 0.5625, so the point that touches a square screen's top
            // edge lands at 0.5625, leaving room above it.
            EXPECT_NEAR(ndc(Vec3(0.0f, halfWidth * 10.0f, 10.0f)).y, aspect, 1e-3f) << "and more height";
        } else {
            EXPECT_NEAR(ndc(Vec3(0.0f, halfWidth * 10.0f, 10.0f)).y, 1.0f, 1e-3f) << "its own height of view";
        }
    }
    camera->keepWidthUpright = false;  // upright, then, the height of view holds
    // The same point and the same 0.5625 aspect now give 1. No step is needed, because the
    // projection is worked out from the fields and the aspect passed in.
    const glm::vec4 q = camera->viewProjection(720.0f / 1280.0f) * glm::vec4(0.0f, halfWidth * 10.0f, 10.0f, 1.0f);
    EXPECT_NEAR(q.y / q.w, 1.0f, 1e-3f);
}

} // namespace
} // namespace rm

namespace rm {
namespace {

// Every kind reads its own row of the preset table: none falls back to the
// plain defaults, no two look alike, and a few rows read as written.
TEST(ParticlePresets, EveryKindHasItsOwnLook) {
    // The list is kept by hand: a new kind is covered only once it is added here.
    const ParticleKind kinds[] = {ParticleKind::MuzzleSmoke, ParticleKind::Sparks, ParticleKind::Dust, ParticleKind::Blood,
                                  ParticleKind::Explosion, ParticleKind::CaseGlint, ParticleKind::Fire};
    const ParticleSettings plain;
    // Only these six fields decide whether two kinds look alike, and they are compared exactly.
    // Presets that differ only in, say, drag or blend would count as the same.
    auto key = [](const ParticleSettings& s) {
        return std::make_tuple(s.lifetime, s.startSize, s.endSize, s.startColor.x, s.startColor.y, s.burst);
    };
    std::vector<decltype(key(plain))> seen;
    for (ParticleKind k : kinds) {
        const ParticleSettings s = ParticleSettings::preset(k);
        EXPECT_NE(key(s), key(plain)) << int(k);
        // Counted before the key is stored, so a kind is compared with the earlier ones and not
        // with itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), key(s)), 0) << int(k);
        seen.push_back(key(s));
    }
    const ParticleSettings fire = ParticleSettings::preset(ParticleKind::Fire);
    EXPECT_FLOAT_EQ(fire.rate, 40.0f);  // the only one that burns on
    EXPECT_EQ(fire.blend, BlendMode::Additive);
    // Positive y, so fire is drawn upwards instead of falling.
    EXPECT_EQ(fire.gravity, Vec3(0.0f, 1.5f, 0.0f));
    const ParticleSettings glint = ParticleSettings::preset(ParticleKind::CaseGlint);
    EXPECT_FLOAT_EQ(glint.lifetimeJitter, 0.1f);
    EXPECT_EQ(glint.burst, 1);
    const ParticleSettings dust = ParticleSettings::preset(ParticleKind::Dust);
    EXPECT_FLOAT_EQ(dust.drag, 1.8f);
    EXPECT_EQ(dust.blend, BlendMode::Alpha);
    // Compared with a default-built object instead of a number, so the check still holds when the
    // default itself is changed.
    EXPECT_FLOAT_EQ(dust.speedJitter, plain.speedJitter);  // what no row sets stays default
    EXPECT_EQ(dust.maxParticles, plain.maxParticles);
}

} // namespace
} // namespace rm
