#include "platform/engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace rm {

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return nullptr;
    auto atlas = std::make_unique<FontAtlas>();
    atlas->m_pixelHeight = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    atlas->m_ascent = float(ascent) * scale;
    atlas->m_descent = float(descent) * scale;
    atlas->m_lineGap = float(gap) * scale;

    constexpr int kFirst = 32, kCount = 224;
    std::vector<stbtt_bakedchar> chars(kCount);
    std::vector<unsigned char> alpha;
    for (int size = 256; size <= 4096; size *= 2) {
        alpha.assign(size_t(size) * size_t(size), 0);
        int rows = stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, alpha.data(), size, size, kFirst, kCount, chars.data());
        if (rows > 0) {
            atlas->m_width = atlas->m_height = size;
            break;
        }
    }
    if (atlas->m_width == 0) return nullptr;
    const int w = atlas->m_width, h = atlas->m_height;
    atlas->m_rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) atlas->m_rgba[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4] = alpha[size_t(y) * size_t(w) + size_t(x)];
    atlas->m_glyphs.resize(kCount);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& c = chars[size_t(i)];
        Glyph& g = atlas->m_glyphs[size_t(i)];
        g.x0 = c.xoff;
        g.y0 = c.yoff;
        g.x1 = c.xoff + float(c.x1 - c.x0);
        g.y1 = c.yoff + float(c.y1 - c.y0);
        g.u0 = float(c.x0) / float(w);
        g.v0 = float(c.y0) / float(h);
        g.u1 = float(c.x1) / float(w);
        g.v1 = float(c.y1) / float(h);
        g.advance = c.xadvance;
    }
    return atlas;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t cp) const {
    if (cp < 32 || cp > 255) cp = '?';
    return m_glyphs[cp - 32];
}

uint32_t FontAtlas::nextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >= 0xf0) ? 3 : (c >= 0xe0) ? 2 : (c >= 0xc0) ? 1 : 0;
    uint32_t cp = c & (0x3f >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
    return extra == 0 ? '?' : cp;
}

float FontAtlas::measure(std::string_view s) const {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += glyph(nextCodepoint(s, i)).advance;
    return w;
}

} // namespace rm
