// Draws the game's desktop icon at the sizes asked for, into
// <out>/hicolor/<n>x<n>/apps/<name>.png: the sheriff's star from the game's
// own icon atlas over a red mesa under a dusk sky, on a rounded tile.

#include "platform/engine/ui/SpriteAtlas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1 and become bytes only when a pixel is stored.
struct Rgb {
    float r, g, b;
};

// Linear blend: t 0 gives a, t 1 gives b. t isn't clamped, so callers keep it within 0..1.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Coverage of a rounded square over [0, 1]^2 for the pixel centre (x, y).
float tile(float x, float y, float px) {
    float r = 0.18f;
    // Measures how far the point lies outside the inner square of half width 0.32; inside it both
    // distances are 0.
    float dx = std::max(std::abs(x - 0.5f) - (0.5f - r), 0.0f);
    float dy = std::max(std::abs(y - 0.5f) - (0.5f - r), 0.0f);
    float d = std::sqrt(dx * dx + dy * dy) - r;
    // d is negative inside, so coverage falls from 1 to 0 across one pixel, with 0.5 right on the
    // edge.
    return std::clamp(0.5f - d / px, 0.0f, 1.0f);
}

// The mesa's outline: flat top, steep sides (y up, 0..1).
float mesaTop(float x) {
    float h = 0.18f;
    if (x > 0.18f && x < 0.82f) h = 0.42f;
    // The slope joins both levels without a step: x 0.15 is halfway, giving 0.18 + 0.12 = 0.30.
    if (x > 0.12f && x <= 0.18f) h = 0.18f + (x - 0.12f) / 0.06f * 0.24f;
    if (x >= 0.82f && x < 0.88f) h = 0.42f - (x - 0.82f) / 0.06f * 0.24f;
    return h;
}

bool writeIcon(int size, const std::string& path) {
    // The star fills half the tile, so a half-size atlas roughly matches its pixels, but never
    // below 8.
    rm::SpriteAtlas atlas = rm::SpriteAtlas::makeGameIcons(std::max(8, size / 2));
    const rm::Sprite* star = atlas.find("star");
    std::vector<unsigned char> px(size_t(size) * size_t(size) * 4);
    const Rgb skyTop{0.98f, 0.62f, 0.30f}, skyLow{0.93f, 0.80f, 0.55f}, mesa{0.62f, 0.20f, 0.12f}, gold{0.99f, 0.83f, 0.30f};
    float unit = 1.0f / float(size);
    for (int row = 0; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            float x = (float(col) + 0.5f) * unit, y = 1.0f - (float(row) + 0.5f) * unit;  // y up
            Rgb c = mix(skyLow, skyTop, y);
            // Painted before the star, whose box starts at 0.42, the height of the flat top.
            if (y < mesaTop(x)) c = mesa;
            if (star) {
                // The star sits in the sky, half the tile wide.
                float sx = (x - 0.25f) / 0.5f, sy = (y - 0.42f) / 0.5f;
                if (sx >= 0 && sx < 1 && sy >= 0 && sy < 1) {
                    int ax = std::min(star->width - 1, int(sx * float(star->width)));
                    int ay = std::min(star->height - 1, int(sy * float(star->height)));
                    float a = float(atlas.alphaAt(*star, ax, ay)) / 255.0f;
                    c = mix(c, gold, a);
                }
            }
            float alpha = tile(x, y, unit);
            unsigned char* p = &px[(size_t(row) * size_t(size) + size_t(col)) * 4];
            p[0] = (unsigned char)std::lround(c.r * 255.0f);
            p[1] = (unsigned char)std::lround(c.g * 255.0f);
            p[2] = (unsigned char)std::lround(c.b * 255.0f);
            p[3] = (unsigned char)std::lround(alpha * 255.0f);
        }
    }
    // The error is not checked here: if the folder can't be made, the write below fails and
    // reports it.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

} // namespace

// Exits with 2 for bad arguments and 1 for a failed write. It stops at the first failure, and
// icons already written stay.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUT_DIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    std::string out = argv[1], name = argv[2];
    for (int i = 3; i < argc; ++i) {
        // Text that isn't a number gives 0, which the range check turns away.
        int size = std::atoi(argv[i]);
        if (size < 8 || size > 1024) {
            std::fprintf(stderr, "icon size %s is not between 8 and 1024\n", argv[i]);
            return 2;
        }
        std::string dir = out + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/";
        if (!writeIcon(size, dir + name + ".png")) {
            std::fprintf(stderr, "cannot write %s%s.png\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    return 0;
}
