#pragma once
// Glyphs of one TrueType font at one pixel size, drawn by stb_truetype onto
// a coverage page for the UI. Latin-1 (32..255) can be drawn; anything
// else draws as '?'. Line metrics come from the font.
//
// A glyph is drawn onto the page the first time it is asked for, not the
// whole set up front: a 110 px title needs its six letters, not 224 glyphs
// on a 2048-pixel page. The page is a fixed width and doubles in height
// when a row no longer fits; `revision` moves whenever its pixels change,
// and `grown` tells whether earlier texture coordinates went stale (they
// are fractions of the height). Measuring reads advances only.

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
    ~FontAtlas();

    float pixelHeight() const { return m_pixelHeight; }
    float ascent() const { return m_ascent; }
    float descent() const { return m_descent; }  // negative
    float lineHeight() const { return m_ascent - m_descent + m_lineGap; }
    // Draws the glyph onto the page if it is not there yet.
    const Glyph& glyph(uint32_t codepoint);
    float advance(uint32_t codepoint);
    // Width of one line in pixels.
    float measure(std::string_view utf8);

    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    // The page as the device takes it: one byte of coverage a pixel, rows
    // bottom to top (the atlas keeps them top to bottom).
    std::vector<uint8_t> coverage() const;
    uint64_t revision() const { return m_revision; }
    // True once after the page grew (taking the flag down).
    bool takeGrown();
    int drawnGlyphs() const { return m_drawn; }

    static uint32_t nextCodepoint(std::string_view s, size_t& i);

private:
    struct Face;
    struct Slot {
        Glyph glyph{};
        int px = 0, py = 0, pw = 0, ph = 0;  // box on the page, y from the top
        bool measured = false, drawn = false;
    };
    std::unique_ptr<Face> m_face;
    float m_pixelHeight = 0, m_ascent = 0, m_descent = 0, m_lineGap = 0, m_scale = 0;
    int m_width = 0, m_height = 0;
    // Where the next glyph goes: stb's own row packing, one pixel apart.
    int m_penX = 1, m_penY = 1, m_rowBottom = 1;
    int m_drawn = 0;
    uint64_t m_revision = 1;
    bool m_grown = false;
    std::vector<Slot> m_slots;     // 32..255
    std::vector<uint8_t> m_alpha;  // rows top to bottom
    Slot& slot(uint32_t codepoint);
    void measureSlot(Slot& s, uint32_t codepoint);
    void growTo(int height);
    void refreshUvs();
};

} // namespace rm
