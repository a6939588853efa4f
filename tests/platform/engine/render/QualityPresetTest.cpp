#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderServer.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

TEST(QualityPresets, FourPresetsByIndexEachAStepUp) {
    ASSERT_EQ(QualityPreset::count(), 4);
    const char* names[] = {"Low", "Medium", "High", "Ultra"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(QualityPreset::at(i).name, names[i]);
    for (int i = 1; i < 4; ++i) {
        const QualityPreset &a = QualityPreset::at(i - 1), &b = QualityPreset::at(i);
        EXPECT_LE(a.renderScale, b.renderScale);
        EXPECT_LE(a.shadowMapSize, b.shadowMapSize);
        EXPECT_LE(a.msaa, b.msaa);
        EXPECT_LT(a.drawDistance, b.drawDistance);
        EXPECT_LT(a.particleBudget, b.particleBudget);
        EXPECT_LE(a.shadowTaps, b.shadowTaps);
    }
    EXPECT_EQ(QualityPreset::at(0).shadowMapSize, 0);  // Low has no shadows
    EXPECT_GT(QualityPreset::at(3).msaa, 1);           // Ultra is anti-aliased
    // A stored index out of range (an old or hand-edited preference) clamps.
    EXPECT_EQ(QualityPreset::at(-3).name, "Low");
    EXPECT_EQ(QualityPreset::at(42).name, "Ultra");
}

TEST(QualityPresets, SwitchingChangesWhatTheDeviceIsAskedFor) {
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    server.createCamera();
    LightDesc sun;
    sun.type = LightType::Directional;
    sun.direction = glm::normalize(Vec3(0.3f, -1, 0.4f));
    sun.shadows = true;
    server.createLight(sun);
    InstanceDesc d;
    d.mesh = MeshBuilder::unitBox();
    d.material = Material::make(Rgba(1.0f));
    d.world = trs(Vec3(0, 0, 10));
    server.createInstance(d);
    ParticleDesc smoke;
    smoke.particles.resize(5000, Particle{Vec3(0, 0, 8), 0.2f, Rgba(1.0f)});
    server.createParticles(smoke);

    for (int q = 0; q < QualityPreset::count(); ++q) {
        server.setQuality(q);
        EXPECT_EQ(server.quality(), q);
        server.render(device, 1280, 720);
        const QualityPreset& p = QualityPreset::at(q);
        EXPECT_FLOAT_EQ(device.setup().renderScale, p.renderScale);
        EXPECT_EQ(device.setup().msaa, p.msaa);
        EXPECT_EQ(device.shadow().size, p.shadowMapSize);
        EXPECT_EQ(device.views()[0].shadows, p.shadowMapSize > 0);
        if (p.shadowMapSize > 0) {
            EXPECT_FALSE(device.shadow().draws.empty());
            EXPECT_EQ(device.views()[0].shadowTaps, p.shadowTaps);
        }
        // The particle budget caps what is drawn: six triangles a particle.
        const DrawCommand& particles = device.views()[0].draws.back();
        EXPECT_EQ(particles.triangles, uint32_t(p.particleBudget) * 6u);
    }
    server.setQuality(9);
    EXPECT_EQ(server.quality(), 3);
}

// Before any camera draws (the splash) a frame has no use for the
// preset's scaled or multisampled target: only the UI reaches the window,
// straight. Once a camera has drawn, the preset's target stays, even over
// frames with no camera (a loading screen), so it is not made again.
TEST(QualityPreset, TheFirstFramesWithNoCameraGoStraightToTheWindow) {
    for (int q = 0; q < QualityPreset::count(); ++q) {
        for (bool overUi : {true, false}) {
            SCOPED_TRACE(std::to_string(q) + (overUi ? " over the UI" : " world"));
            NullRenderDevice device;
            RenderServer server;
            const UiBatch ui;
            server.setQuality(q);
            server.render(device, 1280, 720, {}, &ui);
            server.render(device, 1280, 720, {}, &ui);
            EXPECT_FLOAT_EQ(device.setup().renderScale, 1.0f);
            EXPECT_EQ(device.setup().msaa, 0);
            EXPECT_FALSE(device.setup().world);  // ...needing no depth for it on the window
            CameraDesc cam;
            cam.overUi = overUi;
            const RenderServer::Handle h = server.createCamera(cam);
            server.render(device, 1280, 720, {}, &ui);
            EXPECT_FLOAT_EQ(device.setup().renderScale, QualityPreset::at(q).renderScale);
            EXPECT_EQ(device.setup().msaa, QualityPreset::at(q).msaa);
            EXPECT_TRUE(device.setup().world);
            server.destroyCamera(h);
            server.render(device, 1280, 720, {}, &ui);
            EXPECT_FLOAT_EQ(device.setup().renderScale, QualityPreset::at(q).renderScale);
            EXPECT_TRUE(device.setup().world);
        }
    }
}

} // namespace
} // namespace rm
