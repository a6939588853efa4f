// Red Mesa: parse the command line, bring the game up, run it.

#include "game/scenes/DataDir.h"
#include "game/scenes/FrontEndScenes.h"
#include "platform/engine/app/Application.h"

int main(int argc, char** argv) {
    rm::AppOptions options;
    if (auto code = rm::AppOptions::parse(argc, argv, options)) return *code;
    DataDir::use();
    rm::Application app(std::move(options));
    registerFrontEndScenes(app);
    return app.run();
}
