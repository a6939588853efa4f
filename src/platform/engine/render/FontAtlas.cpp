/*
 * Turns a font file into a page of glyph pixels that fills on demand. bake() loads the face and
 * line metrics and leaves the page blank; slot() measures a glyph at its first use, and glyph()
 * also packs it into the current row and draws it. Growing the page rescales the v coordinates of
 * glyphs already drawn, so copies of them taken earlier go stale, which takeGrown() reports.
 */
#include "platform/engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace rm {
namespace {

constexpr uint32_t kFirst = 32, kCount = 224;
constexpr int kMaxPage = 4096;

// A font file read once a run and shared by every size baked from it.
std::shared_ptr<const std::vector<unsigned char>> fontFile(const std::string& path) {
    static std::mutex mutex;
    // Weak pointers let the bytes go once the last atlas using them is gone; a later request then
    // reads the file again. The lock is held through the read, so two threads cannot load the same
    // file twice.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> files;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto kept = files[path].lock()) return kept;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    auto data = std::make_shared<const std::vector<unsigned char>>((std::istreambuf_iterator<char>(in)),
                                                                    std::istreambuf_iterator<char>());
    files[path] = data;
    return data;
}

int nextPow2(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

} // namespace

struct FontAtlas::Face {
    // stb_truetype's info points into these bytes rather than copying them, so both must live
    // equally long.
    std::shared_ptr<const std::vector<unsigned char>> data;
    stbtt_fontinfo info{};
};

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::string& path, float pixelHeight) {
    auto face = std::make_unique<Face>();
    face->data = fontFile(path);
    if (!face->data || face->data->empty()) return nullptr;
    const unsigned char* bytes = face->data->data();
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) return nullptr;
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->m_face = std::move(face);
    atlas->m_pixelHeight = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&atlas->m_face->info, &ascent, &descent, &gap);
    atlas->m_scale = stbtt_ScaleForPixelHeight(&atlas->m_face->info, pixelHeight);
    atlas->m_ascent = float(ascent) * atlas->m_scale;
    atlas->m_descent = float(descent) * atlas->m_scale;
    atlas->m_lineGap = float(gap) * atlas->m_scale;
    atlas->m_slots.resize(kCount);
    // Room for a few rows of the widest glyphs across; the height grows.
    atlas->m_width = std::clamp(nextPow2(int(pixelHeight * 6.0f)), 64, kMaxPage);
    // At 110 pixels the width is 660 rounded up to 1024, and the height 167 rounded up to 256.
    atlas->m_height = std::clamp(nextPow2(int(pixelHeight * 1.5f) + 2), 16, kMaxPage);
    atlas->m_alpha.assign(size_t(atlas->m_width) * size_t(atlas->m_height), 0);
    return atlas;
}

FontAtlas::Slot& FontAtlas::slot(uint32_t cp) {
    // Codepoints outside the range all share the slot of '?', index 31.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    Slot& s = m_slots[cp - kFirst];
    if (!s.measured) measureSlot(s, cp);
    return s;
}

void FontAtlas::measureSlot(Slot& s, uint32_t cp) {
    const int g = stbtt_FindGlyphIndex(&m_face->info, int(cp));
    int advance = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&m_face->info, g, &advance, &lsb);
    stbtt_GetGlyphBitmapBox(&m_face->info, g, m_scale, m_scale, &x0, &y0, &x1, &y1);
    s.pw = x1 - x0;
    s.ph = y1 - y0;
    s.glyph.x0 = float(x0);
    s.glyph.y0 = float(y0);
    s.glyph.x1 = float(x0 + s.pw);
    s.glyph.y1 = float(y0 + s.ph);
    s.glyph.advance = m_scale * float(advance);
    s.measured = true;
}

float FontAtlas::advance(uint32_t cp) { return slot(cp).glyph.advance; }

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t cp) {
    Slot& s = slot(cp);
    if (s.drawn) return s.glyph;
    // Set before a place is found, so a glyph that does not fit is not tried again.
    s.drawn = true;
    // The row packing of stb_truetype's own baker, so glyphs sit one pixel apart.
    if (m_penX + s.pw + 1 >= m_width) {
        m_penY = m_rowBottom;
        m_penX = 1;
    }
    if (m_penY + s.ph + 1 >= m_height) {
        // With height 256, the pen at 200 and a glyph 80 tall, 281 does not fit and h becomes 512.
        int h = m_height;
        while (m_penY + s.ph + 1 >= h && h < kMaxPage) h *= 2;
        if (m_penY + s.ph + 1 >= h || s.pw + 2 >= m_width) return s.glyph;  // no room: it draws blank
        growTo(h);
    }
    s.px = m_penX;
    s.py = m_penY;
    if (s.pw > 0 && s.ph > 0) {
        const int g = stbtt_FindGlyphIndex(&m_face->info, int(cp < kFirst || cp >= kFirst + kCount ? '?' : cp));
        // The address is taken after any growth, since resizing can move m_alpha. The stride of
        // m_width lets stb draw straight into the page.
        stbtt_MakeGlyphBitmap(&m_face->info, &m_alpha[size_t(s.py) * size_t(m_width) + size_t(s.px)], s.pw, s.ph, m_width,
                              m_scale, m_scale, g);
    }
    m_penX += s.pw + 1;
    m_rowBottom = std::max(m_rowBottom, m_penY + s.ph + 1);
    ++m_drawn;
    ++m_revision;
    s.glyph.u0 = float(s.px) / float(m_width);
    s.glyph.u1 = float(s.px + s.pw) / float(m_width);
    s.glyph.v0 = float(s.py) / float(m_height);
    s.glyph.v1 = float(s.py + s.ph) / float(m_height);
    return s.glyph;
}

void FontAtlas::growTo(int height) {
    // The width is fixed, so existing pixels keep their row and column and only the v fractions
    // change.
    m_alpha.resize(size_t(m_width) * size_t(height), 0);  // rows are top to bottom: the new ones go below
    m_height = height;
    m_grown = true;
    ++m_revision;
    refreshUvs();
}

void FontAtlas::refreshUvs() {
    for (Slot& s : m_slots)
        if (s.drawn) {
            // A glyph at row 64 has v0 = 0.25 on a 256 page and 0.125 once it is 512 tall.
            s.glyph.v0 = float(s.py) / float(m_height);
            s.glyph.v1 = float(s.py + s.ph) / float(m_height);
        }
}

bool FontAtlas::takeGrown() {
    const bool g = m_grown;
    m_grown = false;
    return g;
}

std::vector<uint8_t> FontAtlas::coverage() const {
    std::vector<uint8_t> out(m_alpha.size());
    const size_t w = size_t(m_width);
    for (int y = 0; y < m_height; ++y)
        std::copy_n(&m_alpha[size_t(y) * w], w, &out[size_t(m_height - 1 - y) * w]);
    return out;
}

// Needs i < s.size() and moves it on by at least one byte, so loops over a string end. The lead
// byte gives the number of bytes to follow and the mask keeps its payload: C3 A9 gives 3, then (3
// << 6) | 0x29 = 233. A stray continuation byte reads as '?', and a sequence cut off by the end of
// the string returns the bits gathered so far.
uint32_t FontAtlas::nextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >= 0xf0) ? 3 : (c >= 0xe0) ? 2 : (c >= 0xc0) ? 1 : 0;
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    return extra == 0 ? '?' : cp;
}

float FontAtlas::measure(std::string_view s) {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += advance(nextCodepoint(s, i));
    return w;
}

} // namespace rm
