// The campaign loader on any bytes: a fault or a campaign, never a crash.
#include "game/missions/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto c = LevelLoader::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    // A refusal always says what and where.
    if (!c && error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
    return 0;
}
