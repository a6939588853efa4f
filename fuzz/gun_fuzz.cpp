// The gun catalog on any bytes; an accepted catalog always has its starters.
#include "platform/shooter/GunCatalog.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto g = rm::GunCatalog::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    if (!g) {
        if (error.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    if (!g->atSlot(0) || !g->atSlot(1) || !g->atSlot(rm::GunCatalog::slotOf(rm::GunCategory::Secondary, 0))) __builtin_trap();
    return 0;
}
