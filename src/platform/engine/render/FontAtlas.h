#pragma once
// Glyphs of one TrueType font at one pixel size, baked by stb_truetype onto
// an RGBA page (coverage in red) for the UI. Latin-1 (32..255) is baked;
// anything else draws as '?'. Line metrics come from the font.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class FontAtlas {
public:
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline, y down
        float u0, v0, u1, v1;  // page coordinates, v from the top row
        float advance;
    };

    // Null when the file cannot be read or is not a font.
    static std::unique_ptr<FontAtlas> bake(const std::string& path, float pixelHeight);

    float pixelHeight() const { return m_pixelHeight; }
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }  // negative
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    const Glyph& glyph(uint32_t codepoint) const;
    // Width of one line in pixels.
    float measure(std::string_view utf8) const;

    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    // RGBA rows bottom to top (as the device takes them).
    const std::vector<uint8_t>& page() const { return m_rgba; }

    static uint32_t nextCodepoint(std::string_view s, size_t& i);

private:
    float m_pixelHeight = 0, m_ascent = 0, m_descent = 0, m_lineGap = 0;
    int m_width = 0, m_height = 0;
    std::vector<Glyph> m_glyphs;  // 32..255
    std::vector<uint8_t> m_rgba;
};

} // namespace rm
