// The map loader on any bytes; what it accepts stays inside the limits.
#include "game/scenes/MapLoader.h"
#include "platform/shooter/DataReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto m = MapLoader::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!m) {
        // A refusal must carry a message that begins with the file name passed in; an empty
        // message traps too.
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    // Written as a negated <= rather than >, so a NaN width, for which both comparisons are false,
    // trips the trap too.
    if (m->pieces.size() > MapLoader::kMaxPieces || !(m->groundWidth <= MapLoader::kMaxExtent)) __builtin_trap();
    for (const MapPieceData& p : m->pieces)
        if (!(std::fabs(p.position.x) <= rm::DataReader::kWorldLimit) || !(std::fabs(p.position.z) <= rm::DataReader::kWorldLimit))
            __builtin_trap();
    return 0;
}
