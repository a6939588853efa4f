/*
 * Keeps the process-wide autoplay switch in step with the bot in the scene. The script command
 * stores the exit choice, then sets the switch; switching on attaches a bot at once, and a later
 * scene load attaches one while the switch is still on. Attaching does nothing without a player,
 * and it re-enables a bot it finds instead of adding a second.
 */
#include "game/bot/AutoplaySystem.h"

#include "game/bot/AutoplayBot.h"
#include "game/bot/AutoplaySettings.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/shooter/FpsPlayer.h"

#include <memory>

namespace {
const bool kReset = rm::registerStaticReset([] { AutoplaySettings::reset(); });
}

AutoplaySystem::AutoplaySystem(rm::Engine& engine) : m_engine(engine) {
    m_engine.addSystem(this);
    m_engine.setService<AutoplaySystem>(this);
}

AutoplaySystem::~AutoplaySystem() {
    m_engine.removeSystem(this);
    // Clears the slot only while it still points here, so another system registered since keeps
    // its place.
    if (m_engine.service<AutoplaySystem>() == this) m_engine.setService<AutoplaySystem>(nullptr);
}

AutoplayBot* AutoplaySystem::bot() const { return m_engine.findObjectOfType<AutoplayBot>(true); }

void AutoplaySystem::attach() {
    if (!m_engine.findObjectOfType<rm::FpsPlayer>(true)) return;
    if (AutoplayBot* b = bot()) {
        b->setEnabled(true);
        return;
    }
    m_engine.createObject("Autoplay")->addComponent<AutoplayBot>();
}

void AutoplaySystem::setEnabled(bool on) {
    AutoplaySettings::enabled = on;
    if (on) attach();
    else if (AutoplayBot* b = bot()) b->setEnabled(false);
}

void AutoplaySystem::onSceneLoaded(rm::Engine&, rm::Scene&) {
    if (AutoplaySettings::enabled) attach();
}

void AutoplaySystem::install(rm::Application& app) {
    // The command's closure shares ownership, which keeps the system alive after this function
    // returns.
    auto system = std::make_shared<AutoplaySystem>(app.engine());
    app.commands().add("autoplay", "autoplay on|off [next|replay|home|quit]",
                       [system](rm::ScriptContext&, const rm::ScriptCommands::Args& a) -> std::string {
                           if (a.empty() || a.size() > 2 || (a[0] != "on" && a[0] != "off"))
                               return "usage: autoplay on|off [next|replay|home|quit]";
                           // A bad word leaves both the exit and the switch as they were, while
                           // "off home" still stores Home.
                           if (a.size() == 2 && !AutoplaySettings::parseExit(a[1], AutoplaySettings::exit))
                               return "autoplay: the exit is next, replay, home or quit, not " + a[1];
                           system->setEnabled(a[0] == "on");
                           return {};
                       });
}
