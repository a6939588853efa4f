#pragma once
// Reads a campaign's level records (data/levels/<campaign>.json). Every
// field is checked; the first fault is reported as
// "file: $.json.path: expected ..." and nothing is returned.

#include "game/missions/LevelData.h"

#include <optional>
#include <string>

class LevelLoader {
public:
    // What a level can hold and still be played; far above what we ship.
    static constexpr int kMaxLevels = 100;
    static constexpr int kMaxWaves = 50;
    static constexpr int kMaxActors = 500;   // in one list (a wave's, or the level's own)
    static constexpr int kMaxEnemies = 200;  // in a whole level
    static constexpr float kMaxHitPoints = 100000.0f;
    static constexpr float kMaxDamage = 10000.0f;
    static constexpr int kMaxReward = 1000000;

    static std::optional<CampaignData> parse(const std::string& text, const std::string& file, std::string& error);
    static std::optional<CampaignData> load(const std::string& path, std::string& error);
    // data/levels/<campaign>.json under $REDMESA_DATA_DIR (else ./data).
    static std::string pathFor(const std::string& campaign);
};
