#pragma once
// A downloaded picture, decoded to 8-bit RGBA rows, top row first.

#include <cstdint>
#include <vector>

namespace rm {

struct WebImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

} // namespace rm
