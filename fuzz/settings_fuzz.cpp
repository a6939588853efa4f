// settings.json on any bytes: read, written and read back the same.
#include "game/frontend/DesktopSettings.h"
#include "platform/engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each fault is logged once; printing them all would be most of the work.
    rm::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rm::Log::resetOnce();  // the once-set would grow with every new fault text
    DesktopSettings s;
    s.fromJson(std::string(reinterpret_cast<const char*>(data), size));
    DesktopSettings back;
    const std::string fault = back.fromJson(s.toJson());
    if (!fault.empty() || !(back == s)) __builtin_trap();
    return 0;
}
