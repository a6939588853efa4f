// Red Mesa: parse the command line, bring the game up, run it.

#include "game/frontend/UiCheckScene.h"
#include "game/missions/MissionCommands.h"
#include "game/scenes/ShowcaseScene.h"
#include "platform/engine/app/Application.h"

int main(int argc, char** argv) {
    rm::AppOptions options;
    if (auto code = rm::AppOptions::parse(argc, argv, options)) return *code;
    rm::Application app(std::move(options));
    registerMissionCommands(app);
    if (app.options().dev) registerUiCheckScene(app.engine());
    ShowcaseScene::registerWith(app.engine());
    // Until the game's own scenes exist, a window opens on the showcase town.
    if (!app.engine().scenes().hasScene(0)) app.engine().scenes().registerScene(0, "Start", &ShowcaseScene::build);
    return app.run();
}
