#include "game/scenes/FrontEndScenes.h"
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/QualityAndSound.h"
#include "game/frontend/QualityLink.h"
#include "game/frontend/QualitySettings.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>

void registerFrontEndScenes(rm::Application& app, bool withSplash) {
    std::string settingsPath = app.paths().settingsFile();
    rm::SceneManager& scenes = app.engine().scenes();
    if (withSplash)
        scenes.registerScene(SplashScene::kIndex, SplashScene::kName, [](rm::SceneBuild& b) { SplashScene::build(b); });
    scenes.registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                         [settingsPath](rm::SceneBuild& b) { MainMenuScene::build(b, settingsPath); });
    // Background loads finish on the wall clock (the nav mesh builds on a
    // thread), so a script waits for the scene itself, up to SECONDS of real
    // time (60 unless given), running frames meanwhile.
    app.commands().add("waitscene", "waitscene NAME [SECONDS]",
                       [](rm::ScriptContext& c, const rm::ScriptCommands::Args& a) -> std::string {
                           float limit = 60.0f;
                           if (a.empty() || a.size() > 2 || (a.size() == 2 && (!rm::parseFloat(a[1], limit) || limit < 0)))
                               return "waitscene expects a scene name and at most a number of seconds";
                           rm::SceneManager& sm = c.app.engine().scenes();
                           if (!sm.hasScene(a[0])) return "no scene named '" + a[0] + "'";
                           auto arrived = [&] {
                               return sm.activeScene() && sm.activeScene()->name() == a[0] && !sm.loading();
                           };
                           auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(limit);
                           while (!arrived() && !c.app.quitRequested()) {
                               if (std::chrono::steady_clock::now() > until)
                                   return fmt::format("scene '{}' did not load within {} s", a[0], limit);
                               c.app.frame();
                           }
                           return {};
                       });
    auto quality = std::make_shared<QualityLink>(app.engine());
    app.addStartup([settingsPath, quality](rm::Application& a) {
        DesktopSettings& settings = DesktopSettings::current();
        settings.load(settingsPath);
        DesktopSettings::filePath() = settingsPath;
        settings.apply(a.engine());
        // A preset on the command line wins over the stored one for this run.
        if (a.options().quality >= 0) QualitySettings::setQualityLevel(a.options().quality);
        else QualityAndSound::applyStored();
        quality->apply(a.engine());
    });
}
