// settings.json on any bytes: read, written and read back the same.
#include "game/frontend/DesktopSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DesktopSettings s;
    s.fromJson(std::string(reinterpret_cast<const char*>(data), size));
    DesktopSettings back;
    const std::string fault = back.fromJson(s.toJson());
    if (!fault.empty() || !(back == s)) __builtin_trap();
    return 0;
}
