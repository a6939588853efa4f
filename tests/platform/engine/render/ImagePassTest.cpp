/*
 * Runs small image effects on a camera and checks which are called, in what order, and which
 * passes reach the device. Each te.step() renders once, and the effects append their names to a
 * shared log that the test clears between steps. The second test covers screenshots: a request on
 * a device without pixels must end in an error, and a written PNG must read back with its rows and
 * colours in place.
 */
#include "RenderFixture.h"

#include "platform/engine/render/Camera.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rm {
namespace {

// An image effect that draws through its own material and notes each call.
class Tint : public Component {
public:
    Tint(std::vector<std::string>& log, std::string name, bool draws) : m_log(log), m_name(std::move(name)), m_draws(draws) {
        material.shader = MaterialShader::BloodOverlay;
    }
    Material material;
    void onRenderImage(ImagePass& pass) override {
        m_log.push_back(m_name);
        material.setFloat("_fade", 0.5f);
        EXPECT_NE(pass.device, nullptr);
        // With m_draws off the effect is called and logged but issues no pass, which separates
        // being in the chain from drawing.
        if (m_draws) RenderSystem::blit(pass, &material);
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    bool m_draws;
};

class ImagePasses : public ::testing::Test, public RenderFixture {};

TEST_F(ImagePasses, ComponentsJoinTheCameraChainInOrderAndLeaveIt) {
    std::vector<std::string> log;
    GameObject* eye = object("Eye");
    Camera* cam = eye->addComponent<Camera>();
    Tint* blood = eye->addComponent<Tint>(log, "blood", true);
    Tint* watcher = eye->addComponent<Tint>(log, "watcher", false);
    cam->addImageEffect(blood);
    cam->addImageEffect(watcher);
    cam->addImageEffect(blood);  // once is enough
    te.step();
    EXPECT_EQ(log, (std::vector<std::string>{"blood", "watcher"}));
    ASSERT_EQ(device->passes().size(), 1u);  // the watcher drew nothing: the picture passes on
    EXPECT_EQ(device->passes()[0], &blood->material);
    EXPECT_FLOAT_EQ(device->passes()[0]->getFloat("_fade"), 0.5f);

    log.clear();
    // Disabling leaves the effect in the chain: it runs again below after setEnabled(true), with
    // no second addImageEffect.
    blood->setEnabled(false);
    te.step();
    EXPECT_EQ(log, (std::vector<std::string>{"watcher"}));

    log.clear();
    // Destroyed without removeImageEffect, so the chain itself has to drop the component.
    te->destroy(watcher);
    blood->setEnabled(true);
    te.step();
    EXPECT_EQ(log, (std::vector<std::string>{"blood"}));
    cam->removeImageEffect(blood);
    log.clear();
    te.step();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(device->passes().empty());
}

TEST_F(ImagePasses, ScreenshotsNeedPixelsAndPngsRoundTrip) {
    object("Eye")->addComponent<Camera>();
    const std::string dir = te.userDir();
    render->requestScreenshot(dir + "/null.png");
    te.step();
    EXPECT_FALSE(render->screenshotPending());
    EXPECT_NE(render->lastScreenshotError().find("draws no pixels"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir + "/null.png"));

    // Rows arrive top first; the file must read back the same way up.
    std::vector<uint8_t> rgba(4 * 3 * 2, 0);
    rgba[0] = 255;               // top-left red
    // The index is (row * width + column) * 4 + channel: row 1, column 2, blue gives byte 22.
    rgba[(1 * 3 + 2) * 4 + 2] = 255;  // bottom-right blue
    EXPECT_EQ(RenderSystem::writePng(dir + "/shot.png", 3, 2, rgba), "");
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so the same index formula works
    // on the result.
    unsigned char* px = stbi_load((dir + "/shot.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px[0], 255);
    // The source alpha bytes were all 0 apart from none set by hand, so 255 here can only come
    // from the writer.
    EXPECT_EQ(px[3], 255);  // alpha forced opaque
    EXPECT_EQ(px[(1 * 3 + 2) * 4 + 2], 255);
    stbi_image_free(px);
    EXPECT_NE(RenderSystem::writePng(dir + "/no/such/dir/x.png", 3, 2, rgba), "");
    EXPECT_NE(RenderSystem::writePng(dir + "/empty.png", 0, 0, {}), "");
}

} // namespace
} // namespace rm
