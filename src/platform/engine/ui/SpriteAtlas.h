#pragma once
// Named sprites packed on one RGBA8 page, for the renderer to upload once.
//
// The game's icons are drawn here in code: white shapes on transparent
// pixels, anti-aliased, so an Image's colour tints them. Rows of the page run
// bottom to top (row 0 is the bottom), matching the UI's y-up screen and a
// GL texture upload without flipping.

#include "platform/engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

struct Sprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixels on the page
    Vec2 uvMin{0.0f}, uvMax{0.0f};
};

class SpriteAtlas {
public:
    // Draws every icon the game uses (see iconNames) at `size` pixels; the
    // joystick, the vignette and the sight pictures larger.
    static SpriteAtlas makeGameIcons(int size = 64);
    static const std::vector<std::string>& iconNames();

    // Coverage function over [-1, 1]^2 (y up): 0 outside, 1 inside.
    using Shape = float (*)(float x, float y);
    // Adds a square sprite painted by `shape`; the page is laid out by pack().
    void add(std::string name, int size, Shape shape);
    void pack();

    const Sprite* find(std::string_view name) const;
    const std::vector<Sprite>& sprites() const { return m_sprites; }
    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    const std::vector<uint8_t>& pixels() const { return m_page; }
    // Once the page is on the device only the sprites' places are needed:
    // frees the pixels (pixels() is empty after).
    void releasePixels();
    // RGBA of one page pixel (tests, debugging); zero outside the page.
    uint32_t pixel(int x, int y) const;
    // Alpha of a sprite's own pixel (0..255), relative to its corner.
    uint8_t alphaAt(const Sprite& s, int x, int y) const;

private:
    std::vector<Sprite> m_sprites;
    std::vector<Shape> m_shapes;
    int m_width = 0, m_height = 0;
    std::vector<uint8_t> m_page;
};

} // namespace rm
