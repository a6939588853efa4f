#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rm {
namespace {

using Call = NullRenderDevice::Call;

// The server alone: a world camera, a weapon camera over it, and two
// cameras drawn over the UI, one of them of the lowest depth; a box on the
// default layer and one on a layer of their own.
TEST(OverUiCameras, DrawAfterTheUiInTheirOwnDepthOrderInsideTheirViewport) {
    NullRenderDevice device;  // outlives the server, which frees its meshes there
    RenderServer server;
    constexpr int kOwnLayer = 20;
    CameraDesc world;
    world.cullingMask = ~(1u << kOwnLayer);
    CameraDesc weapon = world;
    weapon.depth = 1;
    weapon.clear = ClearFlags::DepthOnly;
    weapon.world = false;
    CameraDesc box;
    box.depth = -3;
    box.clear = ClearFlags::DepthOnly;
    box.world = false;
    box.overUi = true;
    box.cullingMask = 1u << kOwnLayer;
    box.viewport = Vec4(0.3f, 0.5f, 0.4f, 0.25f);
    CameraDesc later = box;
    later.depth = 2;
    later.viewport = Vec4(0.0f, 0.0f, 0.1f, 0.1f);
    const RenderServer::Handle w = server.createCamera(world), g = server.createCamera(weapon),
                               b = server.createCamera(box), l = server.createCamera(later);
    for (int layer : {0, kOwnLayer}) {
        InstanceDesc d;
        d.mesh = MeshBuilder::unitBox();
        d.material = Material::make(Rgba(1.0f));
        d.world = trs(Vec3(0, 0, 10));
        d.layer = layer;
        server.createInstance(d);
    }
    UiBatch ui;
    auto passes = [](RenderDevice& d) { d.endImagePass(d.beginImagePass()); };
    server.render(device, 1280, 720, passes, &ui);

    EXPECT_EQ(device.calls(), (std::vector<Call>{Call::View, Call::View, Call::ImagePass, Call::Ui, Call::View, Call::View}));
    const auto& views = device.views();
    ASSERT_EQ(views.size(), 4u);
    EXPECT_EQ(views[0].camera, w);
    EXPECT_EQ(views[1].camera, g);
    EXPECT_EQ(views[2].camera, b);
    EXPECT_EQ(views[3].camera, l);
    for (size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i].overUi, i >= 2) << i;

    const ViewData& v = views[2];
    EXPECT_EQ(v.viewport, box.viewport);
    ASSERT_EQ(v.draws.size(), 1u);
    EXPECT_EQ(v.draws[0].layer, kOwnLayer);
    ASSERT_EQ(views[0].draws.size(), 1u);
    EXPECT_EQ(views[0].draws[0].layer, 0) << "the world camera leaves the box's layer alone";
    // The projection fits the box: 512 x 180 pixels, not the window's 16:9.
    EXPECT_NEAR(v.projection[1][1] / v.projection[0][0], 512.0f / 180.0f, 1e-3f);
    EXPECT_EQ(server.lastWorldCamera(), w);
}

// A frame with nothing but the UI and an over-UI camera still draws it last.
TEST(OverUiCameras, AloneTheyStillComeAfterTheUi) {
    NullRenderDevice device;
    RenderServer server;
    CameraDesc box;
    box.overUi = true;
    box.world = false;
    server.createCamera(box);
    UiBatch ui;
    server.render(device, 640, 480, {}, &ui);
    EXPECT_EQ(device.calls(), (std::vector<Call>{Call::Ui, Call::View}));
    EXPECT_EQ(server.lastWorldCamera(), 0u);
}

// An image effect that notes each call.
class Watcher : public Component {
public:
    explicit Watcher(int& calls) : m_calls(calls) {}
    void onRenderImage(ImagePass&) override { ++m_calls; }

private:
    int& m_calls;
};

class OverUiCamera : public ::testing::Test, public RenderFixture {};

TEST_F(OverUiCamera, TheComponentsFlagMovesItsViewAfterTheUiFrameByFrame) {
    GameObject* eye = object("Eye");
    Camera* main = eye->addComponent<Camera>();
    GameObject* boxEye = object("BoxEye");
    Camera* box = boxEye->addComponent<Camera>();
    box->depth = -5;
    box->clearFlags = ClearFlags::DepthOnly;
    box->worldView = false;
    box->drawOverUi = true;
    box->rect = Vec4(0.25f, 0.25f, 0.5f, 0.5f);
    int effects = 0;
    box->addImageEffect(boxEye->addComponent<Watcher>(effects));
    te.step();
    EXPECT_EQ(device->calls(), (std::vector<Call>{Call::View, Call::Ui, Call::View}));
    ASSERT_EQ(device->views().size(), 2u);
    EXPECT_EQ(device->views()[0].camera, main->handle());
    EXPECT_EQ(device->views()[1].camera, box->handle());
    EXPECT_TRUE(device->views()[1].overUi);
    EXPECT_EQ(device->views()[1].viewport, box->rect);
    EXPECT_EQ(effects, 0) << "the image chain works on the world's picture, which this camera is not part of";
    EXPECT_EQ(Camera::main(te.engine()), main) << "a box in a menu is never the main view, whatever its depth";

    // The rect and the flag are read every frame.
    box->rect = Vec4(0.1f, 0.2f, 0.3f, 0.4f);
    te.step();
    EXPECT_EQ(device->views()[1].viewport, box->rect);
    box->drawOverUi = false;
    te.step();
    EXPECT_EQ(device->calls(), (std::vector<Call>{Call::View, Call::View, Call::ImagePass, Call::Ui}));
    EXPECT_FALSE(device->views()[1].overUi);
    EXPECT_EQ(effects, 1);

    box->drawOverUi = true;
    box->setEnabled(false);
    te.step();
    EXPECT_EQ(device->calls(), (std::vector<Call>{Call::View, Call::Ui}));
}

} // namespace
} // namespace rm
