#pragma once
// Reads a campaign's level records (data/levels/<campaign>.json). Every
// field is checked; the first fault is reported as
// "file: $.json.path: expected ..." and nothing is returned.

#include "game/missions/LevelData.h"

#include <optional>
#include <string>

class LevelLoader {
public:
    static std::optional<CampaignData> parse(const std::string& text, const std::string& file, std::string& error);
    static std::optional<CampaignData> load(const std::string& path, std::string& error);
    // data/levels/<campaign>.json under $REDMESA_DATA_DIR (else ./data).
    static std::string pathFor(const std::string& campaign);
};
