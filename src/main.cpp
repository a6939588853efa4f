// Red Mesa: parse the command line, bring the game up, run it.

#include "game/frontend/UiCheckScene.h"
#include "platform/engine/app/Application.h"

int main(int argc, char** argv) {
    rm::AppOptions options;
    if (auto code = rm::AppOptions::parse(argc, argv, options)) return *code;
    rm::Application app(std::move(options));
    if (app.options().dev) registerUiCheckScene(app.engine());
    return app.run();
}
