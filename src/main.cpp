// Red Mesa: parse the command line, bring the game up, run it.

#include "game/ads/Adverts.h"
#include "game/bot/CampaignPilot.h"
#include "game/bot/AutoplaySettings.h"
#include "game/bot/AutoplaySystem.h"
#include "game/bot/TimedemoPilot.h"
#include "game/frontend/UiCheckScene.h"
#include "game/missions/MissionCommands.h"
#include "game/scenes/FrontEndScenes.h"
#include "game/scenes/GameplayArgs.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/RangeFlythrough.h"
#include "game/scenes/RangeScene.h"
#include "game/scenes/ShowcaseScene.h"
#include "platform/ads/AdsSystem.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/DataDir.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/StartClock.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/GameConfig.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The game's own options first; the rest is the app's.
    std::vector<std::string> args(argv, argv + argc);
    GameplayArgs game;
    if (auto err = GameplayArgs::extract(args, game)) {
        std::cerr << "redmesa: " << *err << "\n";
        return 2;
    }
    std::vector<char*> rest;
    for (auto& a : args) rest.push_back(a.data());
    rm::AppOptions options;
    bool help = false;
    for (auto& a : args) help = help || a == "--help" || a == "-h";
    if (auto code = rm::AppOptions::parse(int(rest.size()), rest.data(), options)) {
        if (help) std::cout << "\n" << GameplayArgs::help();
        return *code;
    }
    // The loaders all read $REDMESA_DATA_DIR: settle it once for all of them.
    ::setenv("REDMESA_DATA_DIR", rm::DataDir::resolve().c_str(), 1);
    if (options.version) {
        rm::GameConfig config;
        const std::string fault = rm::GameConfig::load(rm::GameConfig::defaultPath(), config);
        std::cout << "Red Mesa " << (fault.empty() ? config.version : std::string("(version unknown: ") + fault + ")") << "\n";
        return fault.empty() ? 0 : 1;
    }
    rm::Application app(std::move(options));
    rm::StartClock::step("application made");
    // The advert networks go before the application does (its scenes find them gone and let them be).
    std::unique_ptr<rm::AdsSystem> adverts;
    Adverts::install(app, adverts);
    registerMissionCommands(app);
    if (app.options().dev) registerUiCheckScene(app.engine());
    AutoplaySystem::install(app);
    // The art scenes (showcase town, overlook, gun table) for screenshots and the timedemo.
    ShowcaseScene::registerWith(app.engine());
    if (!registerGameplayScene(app)) return 2;
    RangeScene::registerWith(app.engine());

    AutoplaySettings::enabled = game.autoplay;
    AutoplaySettings::parseExit(game.autoplayExit, AutoplaySettings::exit);
    // A campaign on the command line skips the menus and starts that level.
    bool start = !game.campaign.empty();
    if (!game.autoplayCampaign.empty()) CampaignPilot::install(app, GameplayScene::campaignIndex(game.autoplayCampaign));
    else if (!start && game.autoplay) {
        game.campaign = "sheriff";
        start = true;
    }
    registerFrontEndScenes(app, !start && !game.range);
    // Before any scene reads the store: a new player's progress.
    if (game.clearProgress)
        app.addStartup([](rm::Application& a) {
            a.prefs().deleteAll();
            a.prefs().save();
            rm::Log::info("progress cleared (--dev --clear-progress)");
        });
    if (game.range)
        app.addStartup([](rm::Application& a) {
            a.engine().scenes().loadSceneNow(RangeScene::kName);
            // The timedemo's path has the view; the kit player stands aside.
            if (a.options().timedemo) a.engine().createObject("Flythrough")->addComponent<RangeFlythrough>();
        });
    if (start)
        app.addStartup([game](rm::Application& a) {
            std::string err;
            if (!GameplayScene::launch(a, GameplayScene::campaignIndex(game.campaign), game.level - 1, err)) {
                std::cerr << "redmesa: " << err << "\n";
                a.requestQuit(2);
            }
        });
    // The timedemo of a level flies through it while its enemies fight.
    if (start && app.options().timedemo) app.addStartup([](rm::Application& a) { TimedemoPilot::install(a); });
    rm::StartClock::step("scenes registered");
    return app.run();
}
