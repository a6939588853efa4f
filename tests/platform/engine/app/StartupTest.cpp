// Start-up hooks build scenes and set presets, so the renderer and sound
// must be up when they run: what a hook creates signs in with them.

#include "platform/engine/app/Application.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

TEST(Startup, HooksRunWithTheRendererAndSoundUpBeforeTheFirstFrame) {
    rm::resetStatics();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("redmesa-startup-" + std::to_string(::getpid()));
    rm::AppOptions o;
    o.headless = true;
    o.userDir = dir.string();
    o.frames = 3;
    rm::Application app(o);
    bool sawRender = false, sawAudio = false;
    long long framesBefore = -1;
    app.addStartup([&](rm::Application& a) {
        sawRender = rm::RenderSystem::of(a.engine()) != nullptr;
        sawAudio = a.engine().service<rm::AudioSystem>() != nullptr;
        framesBefore = a.engine().time().frameCount();
    });
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(sawRender);
    EXPECT_TRUE(sawAudio);
    EXPECT_EQ(framesBefore, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
