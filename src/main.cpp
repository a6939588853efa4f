// Red Mesa: parse the command line, bring the game up, run it.

#include "game/frontend/UiCheckScene.h"
#include "game/missions/MissionCommands.h"
#include "platform/engine/app/Application.h"

int main(int argc, char** argv) {
    rm::AppOptions options;
    if (auto code = rm::AppOptions::parse(argc, argv, options)) return *code;
    rm::Application app(std::move(options));
    registerMissionCommands(app);
    if (app.options().dev) registerUiCheckScene(app.engine());
    return app.run();
}
