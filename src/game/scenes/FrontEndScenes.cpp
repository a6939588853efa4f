#include "game/scenes/FrontEndScenes.h"
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/QualityAndSound.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/SplashScene.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Log.h"

void registerFrontEndScenes(rm::Application& app, bool withSplash) {
    std::string settingsPath = app.paths().settingsFile();
    rm::SceneManager& scenes = app.engine().scenes();
    if (withSplash)
        scenes.registerScene(SplashScene::kIndex, SplashScene::kName, [](rm::SceneBuild& b) { SplashScene::build(b); });
    scenes.registerScene(MainMenuScene::kIndex, MainMenuScene::kName,
                         [settingsPath](rm::SceneBuild& b) { MainMenuScene::build(b, settingsPath); });
    app.addStartup([settingsPath](rm::Application& a) {
        DesktopSettings& settings = DesktopSettings::current();
        settings.load(settingsPath);
        settings.apply(a.engine());
        QualityAndSound::applyStored();
    });
}
