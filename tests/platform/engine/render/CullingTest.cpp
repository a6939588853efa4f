#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace rm {
namespace {

// The server alone: one camera at the origin looking down +Z, one box placed per case.
struct Case {
    const char* what;
    Vec3 at;
    int layer;
    float layerDistance;  // cull distance given to that layer (0 = far plane)
    uint32_t mask;
    bool drawn;
};

class Culling : public ::testing::TestWithParam<Case> {};

TEST_P(Culling, DecidesWhatIsDrawn) {
    const Case& c = GetParam();
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    CameraDesc cam;
    cam.farPlane = 300.0f;
    cam.cullingMask = c.mask;
    cam.layerCullDistances[size_t(c.layer)] = c.layerDistance;
    RenderServer::Handle camera = server.createCamera(cam);
    InstanceDesc d;
    d.mesh = MeshBuilder::unitBox();
    d.material = Material::make(Rgba(1.0f));
    d.world = trs(c.at);
    d.layer = c.layer;
    server.createInstance(d);
    server.render(device, 1280, 720);
    ASSERT_EQ(device.views().size(), 1u);
    EXPECT_EQ(device.views()[0].camera, camera);
    EXPECT_EQ(device.views()[0].draws.size(), c.drawn ? 1u : 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Culling,
    ::testing::Values(Case{"ahead", {0, 0, 20}, 0, 0, ~0u, true}, Case{"behind", {0, 0, -20}, 0, 0, ~0u, false},
                      Case{"off to the side", {80, 0, 20}, 0, 0, ~0u, false},
                      Case{"beyond the far plane", {0, 0, 310}, 0, 0, ~0u, false},
                      Case{"just inside the far plane", {0, 0, 290}, 0, 0, ~0u, true},
                      Case{"prop within its layer's distance", {0, 0, 45}, 10, 50, ~0u, true},
                      Case{"prop past its layer's distance", {0, 0, 60}, 10, 50, ~0u, false},
                      Case{"layer distance beyond the far plane changes nothing", {0, 0, 310}, 10, 500, ~0u, false},
                      Case{"layer masked out", {0, 0, 20}, 4, 0, ~(1u << 4), false},
                      Case{"other layers still drawn", {0, 0, 20}, 3, 0, ~(1u << 4), true}));

// Every preset sees to the same horizon under the same fog; a cheaper one
// drops the small things past its draw distance but keeps the scenery.
TEST(CullingDrawDistance, EveryPresetSeesTheSameHorizonAndDropsOnlySmallThingsPastItsDistance) {
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    CameraDesc world;
    world.farPlane = 2000.0f;
    CameraDesc overlay = world;
    overlay.world = false;
    overlay.depth = 1;
    RenderServer::Handle w = server.createCamera(world), o = server.createCamera(overlay);
    auto place = [&](Vec3 at, Vec3 scale) {
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f));
        d.world = trs(at, Vec3(0.0f), scale);
        return server.createInstance(d);
    };
    place(Vec3(0, 0, 250), Vec3(1.0f));             // a crate far down the street
    place(Vec3(-40, 20, 400), Vec3(90, 40, 80));    // a mesa on the horizon
    const float horizon = QualityPreset::at(QualityPreset::count() - 1).drawDistance;
    for (int q = 0; q < QualityPreset::count(); ++q) {
        SCOPED_TRACE(QualityPreset::at(q).name);
        server.setQuality(q);
        server.render(device, 640, 480);
        const ViewData& wv = device.views()[0];
        const ViewData& ov = device.views()[1];
        ASSERT_EQ(wv.camera, w);
        ASSERT_EQ(ov.camera, o);
        EXPECT_FLOAT_EQ(wv.farPlane, horizon);
        EXPECT_FLOAT_EQ(wv.fogEnd, horizon);
        EXPECT_TRUE(wv.fog);
        const bool crate = QualityPreset::at(q).drawDistance > 250.0f;
        EXPECT_EQ(wv.draws.size(), crate ? 2u : 1u);  // the mesa at every preset
        EXPECT_FLOAT_EQ(ov.farPlane, 2000.0f);
        EXPECT_FALSE(ov.fog);
        EXPECT_EQ(ov.draws.size(), 2u);
    }
}

// Opaque draws go near to far (the depth test then spares hidden pixels
// their shading), blended ones after them far to near.
TEST(CullingDrawOrder, OpaqueNearToFarThenBlendedFarToNear) {
    NullRenderDevice device;
    RenderServer server;
    server.createCamera();
    std::map<const Material*, std::string> names;
    auto place = [&](const char* name, float z, bool glass) {
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f, 1.0f, 1.0f, glass ? 0.5f : 1.0f));
        if (glass) d.material->blend = BlendMode::Alpha;
        d.world = trs(Vec3(0, 0, z));
        names[d.material.get()] = name;
        server.createInstance(d);
    };
    place("far", 40, false);
    place("glass near", 8, true);
    place("near", 10, false);
    place("glass far", 30, true);
    place("middle", 20, false);
    server.render(device, 640, 480);
    std::vector<std::string> order;
    for (const DrawCommand& c : device.views()[0].draws) order.push_back(names[c.material]);
    EXPECT_EQ(order, (std::vector<std::string>{"near", "middle", "far", "glass far", "glass near"}));
}

TEST(CullingMaths, FrustumAndBoundsAgreeWithTheProjection) {
    const Mat4 vp = perspective(60.0f, 1.0f, 0.1f, 100.0f) * viewMatrix(Vec3(0.0f), Quat(1, 0, 0, 0));
    const Frustum f = Frustum::fromMatrix(vp);
    auto box = [](Vec3 c) { return Bounds{c - Vec3(0.5f), c + Vec3(0.5f)}; };
    EXPECT_TRUE(f.intersects(box({0, 0, 10})));
    EXPECT_FALSE(f.intersects(box({0, 0, -10})));
    EXPECT_TRUE(f.intersects(box({5.9f, 0, 10})));   // straddles the 30-degree edge at x = 5.77
    EXPECT_FALSE(f.intersects(box({7.0f, 0, 10})));
    EXPECT_FALSE(f.intersects(Bounds{}));
    // +Z is forward and +X is right on screen.
    Vec4 clip = vp * Vec4(1, 0, 10, 1);
    EXPECT_GT(clip.x / clip.w, 0.0f);
    EXPECT_LT(clip.z / clip.w, 1.0f);
    Bounds b = box({0, 0, 0}).transformed(trs(Vec3(10, 0, 0), Vec3(0, 45, 0), Vec3(2, 1, 1)));
    EXPECT_NEAR(b.max.x - b.min.x, 3.0f * 0.70710677f, 1e-4f);
    EXPECT_FLOAT_EQ(box({0, 0, 0}).distanceTo(Vec3(0, 3.5f, 0)), 3.0f);
}

} // namespace
} // namespace rm
