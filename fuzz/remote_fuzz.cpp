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
    // Taken as an access word, whatever it spells: no spelling of it is left
    // after scrubbing, wherever it stands (the mask itself aside).
    if (size > 0 && size < 64 && answer.find_first_not_of('*') != std::string_view::npos) {
        const std::string word(answer);
        RemoteDataConnector c;
        c.password = word;
        // Around it, a character the word lacks, so no match can span the edge.
        char edge = 1;
        while (word.find(edge) != std::string::npos) ++edge;
        const std::string side(1, edge);
        for (const std::string& spelled : RemoteDataConnector::spellings(word))
            if (c.scrubbed(side + spelled + side).find(word) != std::string::npos) __builtin_trap();
    }
    return 0;
}
