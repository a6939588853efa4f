#pragma once
// Plays a whole campaign from the main menu as a player would: picks the
// campaign, the first level not yet won, buys the dearest primary gun the
// cash allows in the gun shop, presses Play and lets the bot fight; back at
// the menu (the bot leaves every result by Main Menu) it goes again, until
// the campaign's last level is won. It only taps what is on screen.

#include "platform/engine/core/EngineSystem.h"

#include <memory>
#include <string>

namespace rm {
class Application;
class GameObject;
}  // namespace rm

class CampaignPilot : public rm::EngineSystem {
public:
    CampaignPilot(rm::Application& app, int campaign);
    ~CampaignPilot() override;
    // Sets the bot going for the campaign (0 sheriff, 1 gangster).
    static void install(rm::Application& app, int campaign);

    // The campaign level (from 0) the pilot goes for next; -1 once the last is won.
    int nextLevel() const;
    int levelsPlayed() const { return m_levelsPlayed; }
    int gunsBought() const { return m_bought; }

    void onUi(rm::Engine& engine) override;

private:
    bool tap(const std::string& path);
    bool visible(const std::string& path) const;
    int levelCount() const;
    void inShop();

    rm::Application& m_app;
    int m_campaign;
    int m_wait = 0;  // frames until the next tap
    int m_levelsPlayed = 0;
    int m_bought = 0;
};
