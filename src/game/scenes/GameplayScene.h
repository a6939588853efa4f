#pragma once
// Scene 2, "Gameplay": the level about to be played on its map with its
// actors and nav mesh (the other levels of both campaigns as bare records),
// the two level controllers with their manager, the HUD with its dialogs,
// and the player and its weapon set from the gun data. It is built in
// steps, one a frame of an asynchronous load: the missions, then the map,
// then the art, then the wait for the nav mesh (built on a worker from the
// start), so a loading bar follows the real work.
//
// The data (both campaigns, the guns, every map a level names) is read
// once, when the scene is registered; a map that is missing or faulty
// leaves its level on a flat ground and is logged once.

#include "game/missions/LevelData.h"
#include "game/scenes/MapData.h"
#include "platform/shooter/GunCatalog.h"

#include <map>
#include <optional>
#include <string>

namespace rm {
class Application;
class SceneBuild;
}

class GameplayScene {
public:
    static constexpr int kBuildIndex = 2;
    static constexpr const char* kName = "Gameplay";
    // General level index ("CurrentLevel", under which stars and best times
    // are kept) of a campaign's level: sheriff N is N, gangster N is 50 + N.
    static constexpr int kGangsterLevelBase = 50;

    struct Content {
        CampaignData sheriff;
        CampaignData gangster;
        rm::GunCatalog guns;
        std::map<std::string, MapData> maps;
    };

    // Reads every data file the scene needs; nothing on the first hard fault
    // (campaigns, guns). Map faults are logged and only cost the map.
    static std::optional<Content> load(std::string& error);
    // The scene builder.
    static void build(rm::SceneBuild& b, const Content& content);
    // Registers the scene; false (with the reason) when the data is unusable.
    static bool registerIn(rm::Application& app, std::string& error);

    static int generalLevelIndex(int campaign, int level);
    // Chooses what the next load of the scene plays: the campaign selector,
    // the campaign's stored level and the general level index. False when
    // the campaign is not 0 or 1, or the level is not one of its levels.
    static bool choose(const Content& content, int campaign, int level);
    static int campaignIndex(const std::string& name);  // -1 when unknown

    // Start-up straight into a level (until the main menu exists): writes
    // the first-run record as the menu would on its first start, chooses
    // the level and loads the scene. False, with the reason, when the
    // scene is not registered or the level does not exist.
    static bool launch(rm::Application& app, int campaign, int level, std::string& error);
};

// For main.cpp: registers "Gameplay" as scene 2 (logs and returns false when
// the game data cannot be read).
bool registerGameplayScene(rm::Application& app);
