// The preset chosen in the settings reaches the renderer at the next frame,
// and a headless run (no render system) takes the change without harm.

#include "game/frontend/QualityLink.h"
#include "game/frontend/QualitySettings.h"
#include "harness/TestEngine.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderSystem.h"

#include <gtest/gtest.h>

namespace {

TEST(QualityLink, TheChosenPresetReachesTheRendererAtTheNextFrame) {
    rm::TestEngine te;
    rm::RenderSystem render(te.engine(), std::make_unique<rm::NullRenderDevice>());
    QualityLink link(te.engine());
    for (int preset : {2, 3, 0, 1}) {
        QualitySettings::setQualityLevel(preset);
        te.step();
        EXPECT_EQ(render.quality(), preset);
        EXPECT_EQ(render.server().preset().name, QualitySettings::names()[size_t(preset)]);
    }
    // Only a new choice is handed on: a frame without one leaves the
    // renderer's own setting alone.
    render.setQuality(0);
    te.stepFrames(3);
    EXPECT_EQ(render.quality(), 0);
    QualitySettings::setQualityLevel(2);
    te.step();
    EXPECT_EQ(render.quality(), 2);
}

TEST(QualityLink, WithoutARendererNothingHappens) {
    rm::TestEngine te;
    QualityLink link(te.engine());
    QualitySettings::setQualityLevel(3);
    te.step();
    EXPECT_EQ(QualitySettings::current(), 3);
    // A renderer that comes later takes the next choice at its first frame.
    rm::RenderSystem render(te.engine(), std::make_unique<rm::NullRenderDevice>());
    const int other = render.quality() == 2 ? 0 : 2;
    QualitySettings::setQualityLevel(other);
    EXPECT_NE(render.quality(), other);
    te.step();
    EXPECT_EQ(render.quality(), other);
}

} // namespace
