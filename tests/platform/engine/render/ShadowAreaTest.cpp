#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace rm {
namespace {

// The server with a low sun, a shadowed preset, a street of static boxes
// and one box that moves; the camera walks about.
struct ShadowWorld {
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    RenderServer::Handle camera = 0, mover = 0;
    CameraDesc cam;

    ShadowWorld() {
        server.setQuality(1);
        LightDesc sun;
        sun.type = LightType::Directional;
        sun.direction = glm::normalize(Vec3(0.4f, -0.6f, 0.3f));
        sun.shadows = true;
        server.createLight(sun);
        for (int i = 0; i < 12; ++i) box(Vec3(float(i) * 9.0f - 50.0f, 0.0f, 6.0f), true);
        mover = box(Vec3(3.0f, 0.0f, 3.0f), false);
        cam.position = Vec3(0.0f, 1.7f, 0.0f);
        camera = server.createCamera(cam);
    }
    RenderServer::Handle box(Vec3 at, bool still) {
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f));
        d.world = trs(at);
        d.isStatic = still;
        return server.createInstance(d);
    }
    void frame() { server.render(device, 640, 480); }
    void walkTo(Vec3 at, float yawDegrees = 0.0f) {
        cam.position = at;
        cam.rotation = glm::angleAxis(glm::radians(yawDegrees), kUp);
        server.updateCamera(camera, cam);
        frame();
    }
    // Where a world point lands in the map, in texels.
    Vec2 texelOf(Vec3 p) const {
        Vec4 c = device.views()[0].shadowMatrix * Vec4(p, 1.0f);
        return Vec2(c.x, c.y) / c.w * float(device.shadow().size);
    }
};

TEST(ShadowArea, WalkingAndTurningInsideTheRegionKeepsTheMapAndCrossingItDrawsItOnce) {
    ShadowWorld w;
    w.frame();
    ASSERT_GT(w.device.shadow().size, 0);
    ASSERT_FALSE(w.device.shadow().draws.empty());
    EXPECT_EQ(w.device.shadowRedraws(), 1);
    const Vec3 anchor = w.server.shadowCenter();

    // A few metres each way, looking all around: the same map.
    const struct {
        Vec3 at;
        float yaw;
    } strolls[] = {{{1, 1.7f, 0}, 0}, {{3, 1.7f, 1}, 90}, {{4, 1.7f, -3}, 180}, {{-5, 1.7f, 2}, 270}, {{0, 1.7f, 6}, 45}};
    for (const auto& s : strolls) {
        w.walkTo(s.at, s.yaw);
        EXPECT_EQ(w.device.shadowRedraws(), 1) << s.at.x << "," << s.at.z;
        EXPECT_EQ(w.server.shadowCenter(), anchor);
    }

    // Out of the region: drawn again once, around the new place.
    const Vec3 far{RenderServer::kShadowSlack + 6.0f, 1.7f, 0.0f};
    w.walkTo(far);
    EXPECT_EQ(w.device.shadowRedraws(), 2);
    EXPECT_LT(glm::distance(w.server.shadowCenter(), far), 1.0f);
    w.walkTo(far + Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(w.device.shadowRedraws(), 2);
}

// Something moving draws the map again over the kept static layer; only a
// change to the static batches (or a new area) draws that layer again.
TEST(ShadowArea, SomethingMovingInsideTheMapDrawsItAgainOverTheStillLayer) {
    ShadowWorld w;
    w.frame();
    w.frame();
    EXPECT_EQ(w.device.shadowRedraws(), 1);
    EXPECT_EQ(w.device.stillShadowRedraws(), 1);
    const struct {
        const char* what;
        std::function<void()> change;
        int redraws, still;
    } steps[] = {
        {"the box steps aside", [&] { w.server.setInstanceTransform(w.mover, trs(Vec3(3.5f, 0.0f, 3.0f))); }, 2, 1},
        {"nothing moves", [] {}, 2, 1},
        {"the box leaves the map", [&] { w.server.setInstanceTransform(w.mover, trs(Vec3(400.0f, 0.0f, 400.0f))); }, 3, 1},
        {"it moves out there", [&] { w.server.setInstanceTransform(w.mover, trs(Vec3(420.0f, 0.0f, 400.0f))); }, 3, 1},
        {"a static box joins a batch", [&] { w.box(Vec3(-2.0f, 0.0f, 8.0f), true); }, 4, 2},
        {"the eye leaves the region", [&] { w.walkTo(Vec3(40.0f, 1.7f, 0.0f)); }, 5, 3},
    };
    for (const auto& step : steps) {
        step.change();
        w.frame();
        EXPECT_EQ(w.device.shadowRedraws(), step.redraws) << step.what;
        EXPECT_EQ(w.device.stillShadowRedraws(), step.still) << step.what;
    }
    // The static batches come first in the list, the moving casters after.
    const auto& draws = w.device.shadow().draws;
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(std::is_partitioned(draws.begin(), draws.end(), [](const DrawCommand& c) { return c.batched; }));
}

// A caster no world camera shows (the first-person gun, on its own layer
// and camera at the eye) is left out of the sun's map: moving it draws
// nothing again. On a layer the world camera shows, the same move does.
TEST(ShadowArea, OnlyCastersAWorldCameraShowsAreInTheMap) {
    constexpr int kGunLayer = 9;
    size_t casters[2] = {0, 0};
    for (bool shownByTheWorld : {false, true}) {
        SCOPED_TRACE(shownByTheWorld ? "shown by the world camera" : "on the gun's layer");
        ShadowWorld w;
        if (!shownByTheWorld) {
            w.cam.cullingMask = ~(1u << kGunLayer);
            w.server.updateCamera(w.camera, w.cam);
        }
        CameraDesc gunCam;
        gunCam.depth = 1;
        gunCam.world = false;
        gunCam.cullingMask = 1u << kGunLayer;
        gunCam.position = w.cam.position;
        w.server.createCamera(gunCam);
        InstanceDesc gun;
        gun.mesh = MeshBuilder::unitBox();
        gun.material = Material::make(Rgba(1.0f));
        gun.layer = kGunLayer;
        gun.world = trs(Vec3(0.3f, 1.4f, 0.5f));
        const RenderServer::Handle h = w.server.createInstance(gun);
        w.frame();
        const int before = w.device.shadowRedraws();
        casters[shownByTheWorld] = w.device.shadow().instances.size();
        for (int step = 1; step <= 3; ++step) {
            w.server.setInstanceTransform(h, trs(Vec3(0.3f, 1.4f, 0.5f + 0.1f * float(step))));
            w.frame();
        }
        EXPECT_EQ(w.device.shadowRedraws() - before, shownByTheWorld ? 3 : 0);
        // ...and the gun's own camera still draws it.
        ASSERT_EQ(w.device.views().size(), 2u);
        EXPECT_FALSE(w.device.views()[1].draws.empty());
    }
    // Left out, the map holds one caster less: the street and the box alone.
    EXPECT_EQ(casters[1], casters[0] + 1);
}

// Wherever the eye stands inside the region, the map reaches kShadowReach
// around it; and a recentred map sits on the same texel grid as the last.
TEST(ShadowArea, CoversTheReachFromAnywhereInTheRegionOnWholeTexels) {
    ShadowWorld w;
    w.frame();
    const float slack = RenderServer::kShadowSlack, reach = RenderServer::kShadowReach;
    const Vec3 anchor = w.server.shadowCenter();
    const Vec2 before = w.texelOf(Vec3(0.0f));
    for (Vec3 eye : {anchor + Vec3(slack * 0.99f, 0, 0), anchor + Vec3(0, 0, -slack * 0.99f),
                     anchor + Vec3(slack * 0.7f, 0, slack * 0.7f)}) {
        w.walkTo(eye);
        ASSERT_EQ(w.server.shadowCenter(), anchor);
        for (Vec3 dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            Vec4 c = w.device.views()[0].shadowMatrix * Vec4(eye + dir * reach, 1.0f);
            EXPECT_GT(c.x / c.w, 0.0f);
            EXPECT_LT(c.x / c.w, 1.0f);
            EXPECT_GT(c.y / c.w, 0.0f);
            EXPECT_LT(c.y / c.w, 1.0f);
        }
    }
    w.walkTo(anchor + Vec3(slack * 2.3f, 0.0f, slack * 1.1f));
    ASSERT_NE(w.server.shadowCenter(), anchor);
    const Vec2 after = w.texelOf(Vec3(0.0f));
    const Vec2 shift = after - before;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.02f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.02f);
    EXPECT_GT(glm::length(shift), 10.0f);
}

} // namespace
} // namespace rm

namespace rm {
namespace {

// The draws the map covers read it; ones wholly outside it (a shed and a
// barn down the street, past where the slanted map reaches the ground) are
// in the open sun and read no shadow at all.
TEST(ShadowArea, OnlyDrawsTheMapCoversReadTheShadow) {
    ShadowWorld w;
    const float beyond = 2.0f * (RenderServer::kShadowReach + RenderServer::kShadowSlack);
    w.box(Vec3(0.0f, 0.0f, beyond), false);        // the shed, drawn on its own
    w.box(Vec3(0.0f, 0.0f, beyond + 60.0f), true);  // the barn, a static batch
    w.frame();
    const ViewData& v = w.device.views()[0];
    ASSERT_TRUE(v.shadows);
    int near = 0, far = 0;
    for (const DrawCommand& c : v.draws) {
        ASSERT_TRUE(c.bounds.valid());
        const bool outside = c.bounds.min.z > beyond - 1.0f;
        (outside ? far : near)++;
        EXPECT_EQ(c.shadowed, !outside) << c.bounds.min.z;
    }
    EXPECT_GT(near, 0);
    EXPECT_EQ(far, 2);
}

} // namespace
} // namespace rm
