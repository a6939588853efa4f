#pragma once
// Puts the bot into every scene that has a player while autoplay is on,
// and takes it out when autoplay is switched off. Registers the script
// command `autoplay on|off`.

#include "platform/engine/core/EngineSystem.h"

namespace rm {
class Application;
class Engine;
class Scene;
}
class AutoplayBot;

class AutoplaySystem : public rm::EngineSystem {
public:
    explicit AutoplaySystem(rm::Engine& engine);
    ~AutoplaySystem() override;
    AutoplaySystem(const AutoplaySystem&) = delete;
    AutoplaySystem& operator=(const AutoplaySystem&) = delete;

    // On or off, now and for scenes loaded later.
    void setEnabled(bool on);
    // The bot of the active scene, if there is one.
    AutoplayBot* bot() const;

    void onSceneLoaded(rm::Engine& engine, rm::Scene& scene) override;

    // The app's start-up: the system and the script command.
    static void install(rm::Application& app);

private:
    rm::Engine& m_engine;
    void attach();
};
