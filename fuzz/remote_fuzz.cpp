// The remote configuration answer on any bytes, and the access word's
// scrubbing on what comes out of it.
#include "game/frontend/RemoteDataConnector.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    std::vector<RemoteDataConnector::Row> rows;
    RemoteDataConnector::parseAnswer(answer, rows);
    // Whatever the answer spells, no spelling of the word survives scrubbing.
    if (size > 0 && size < 64) {
        const std::string word(answer);
        RemoteDataConnector c;
        c.password = word;
        if (c.scrubbed("[" + word + "]") != "[***]") __builtin_trap();
    }
    return 0;
}
