// The configuration file on any bytes, with no environment over it.
#include "platform/engine/web/GameConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rm::GameConfig cfg;
    const std::string error = rm::GameConfig::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                    "config.json", cfg, {});
    if (!error.empty() && error.rfind("config.json: ", 0) != 0) __builtin_trap();
    return 0;
}
