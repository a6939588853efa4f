#pragma once
// Scene 1, "Main": the main menu and everything reached from it — both
// campaigns' level lists, the gun shop with its primary and secondary
// pages, the loading panel, the free-cash, no-video, quit, more-games,
// privacy, rate and update dialogs, and the settings.
//
// Paths for scripts: MainCanvas/MainMenu/Sheriff, MainCanvas/SherifLevels/
// Levels/0, MainCanvas/GunSelection/PrimaryGuns/Guns/0/Play, ...

#include <string>

namespace rm {
class SceneBuild;
} // namespace rm

class MainMenuScene {
public:
    static constexpr int kIndex = 1;
    static constexpr const char* kName = "Main";
    // Where desktop settings are written; empty writes nothing (tests).
    static void build(rm::SceneBuild& build, const std::string& settingsPath);
};
