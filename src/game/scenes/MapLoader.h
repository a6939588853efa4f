#pragma once
// Reads a map (data/maps/<name>.json). Every field is checked; the first
// fault is reported as "file: $.json.path: expected ..." and nothing is
// returned.

#include "game/scenes/MapData.h"

#include <cstddef>
#include <optional>
#include <string>

class MapLoader {
public:
    // Far above any map we ship; a file past them is not a map the game can build.
    static constexpr size_t kMaxPieces = 5000;
    static constexpr size_t kMaxMaterials = 256;
    // Metres a map may span on each side: the nav build tiles it in well
    // under its limit of tile columns.
    static constexpr float kMaxExtent = 1000.0f;

    static std::optional<MapData> parse(const std::string& text, const std::string& file, std::string& error);
    static std::optional<MapData> load(const std::string& path, std::string& error);
    // data/maps/<name>.json under $REDMESA_DATA_DIR (else ./data). Names are
    // plain words: anything else gives an empty path.
    static std::string pathFor(const std::string& name);
};
