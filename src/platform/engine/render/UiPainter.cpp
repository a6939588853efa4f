/*
 * Lays out UI items as indexed, textured quads and fans in a UiBatch, in list order. paint builds
 * the item list and hands each item to image or text; both append vertices and indices and then
 * call command, which extends the last draw command or opens a new one. Fonts are baked on demand
 * into a cache stamped with the paint counter, which decides when an idle one is dropped. Screen
 * coordinates are y up, so a rectangle's min is its lower left corner.
 */
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/render/RenderDevice.h"
#include "platform/engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace rm {
namespace {
Rgba toRgba(const Color& c) { return Rgba(c.r, c.g, c.b, c.a); }
} // namespace

UiPainter::UiPainter(RenderDevice& device) : m_device(device) {
    // A future from std::async waits for its task when destroyed, so a painter that goes before
    // any sprite drew still blocks until the atlas is finished.
    if (device.drawsPixels())
        m_iconsComing = std::async(std::launch::async, [] { return std::make_unique<SpriteAtlas>(SpriteAtlas::makeGameIcons()); });
}

UiPainter::~UiPainter() {
    if (m_iconTexture) m_device.destroyTexture(m_iconTexture);
    for (auto& [key, f] : m_fonts)
        if (f.texture) m_device.destroyTexture(f.texture);
}

std::string UiPainter::fontPath(std::string_view font) {
    const std::string dir = "/usr/share/fonts/truetype/dejavu/";
    if (font == "Serif") return dir + "DejaVuSerif-Bold.ttf";
    if (font == "SerifRegular") return dir + "DejaVuSerif.ttf";
    if (font == "SansBold") return dir + "DejaVuSans-Bold.ttf";
    return dir + "DejaVuSans.ttf";
}

UiPainter::Font* UiPainter::font(std::string_view name, float pixelSize) {
    // Sizes are baked in steps of 2 px so a tweened label does not bake a page per frame.
    const int size = std::clamp(int(std::lround(pixelSize * 0.5f)) * 2, 6, 200);
    auto key = std::make_pair(std::string(name), size);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        Font f;
        f.atlas = FontAtlas::bake(fontPath(name), float(size));
        if (!f.atlas)
            Log::once(LogLevel::Warning, "font." + std::string(name),
                      "the font " + fontPath(name) + " could not be read; its labels stay blank (install fonts-dejavu-core)");
        else {
            f.texture = m_device.createCoverageTexture(f.atlas->pageWidth(), f.atlas->pageHeight(), f.atlas->coverage().data());
            f.uploaded = f.atlas->revision();
        }
        // The entry is stored even when baking failed, so an unreadable file is not opened again
        // for every label.
        it = m_fonts.emplace(std::move(key), std::move(f)).first;
    }
    // Stamping each lookup, measure's included, keeps a font in use from being dropped. Map nodes
    // do not move, so the returned pointer holds until dropIdleFonts erases the entry.
    it->second.lastPaint = m_paints;
    return it->second.atlas ? &it->second : nullptr;
}

// Expects the indices to be in the batch already, since a new command starts at the index count
// minus its own. Only the last command is tried for merging: joining an earlier one would break
// both the painting order and the contiguous index range.
void UiPainter::command(UiBatch& out, DeviceTexture tex, bool alpha, uint32_t indices) {
    if (!out.commands.empty() && out.commands.back().texture == tex && out.commands.back().alphaTexture == alpha) {
        out.commands.back().indexCount += indices;
        return;
    }
    out.commands.push_back({tex, uint32_t(out.indices.size() - indices), indices, alpha});
}

void UiPainter::quad(UiBatch& out, DeviceTexture tex, bool alpha, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t color) {
    const uint32_t base = uint32_t(out.vertices.size());
    out.vertices.push_back({p0, uv0, color});
    out.vertices.push_back({Vec2(p1.x, p0.y), Vec2(uv1.x, uv0.y), color});
    out.vertices.push_back({p1, uv1, color});
    out.vertices.push_back({Vec2(p0.x, p1.y), Vec2(uv0.x, uv1.y), color});
    // Two triangles share the diagonal from p0 to p1.
    out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command(out, tex, alpha, 6);
}

void UiPainter::rect(UiBatch& out, const UiRect& r, const Rgba& color) {
    quad(out, 0, false, r.min, r.max(), Vec2(0.0f), Vec2(1.0f), packColor(color));
}

void UiPainter::image(UiBatch& out, const UiDrawItem& item) {
    DeviceTexture tex = 0;
    Vec2 uv0(0.0f), uv1(1.0f);
    if (!item.sprite.empty()) {
        if (!m_icons) {
            // get() waits for the worker if it is still drawing. Without a worker, on a device
            // that draws no pixels, the atlas is made here instead.
            m_icons = m_iconsComing.valid() ? m_iconsComing.get() : std::make_unique<SpriteAtlas>(SpriteAtlas::makeGameIcons());
            m_iconTexture = m_device.createTexture(m_icons->pageWidth(), m_icons->pageHeight(), m_icons->pixels().data(), true);
            m_icons->releasePixels();  // the device has its own copy
        }
        if (const Sprite* s = m_icons->find(item.sprite)) {
            tex = m_iconTexture;
            uv0 = s->uvMin;
            uv1 = s->uvMax;
        } else {
            // A missing picture draws nothing: a full-screen overlay would otherwise paint the view white.
            Log::once(LogLevel::Warning, "sprite." + std::string(item.sprite), "no sprite named " + std::string(item.sprite));
            return;
        }
    }
    const uint32_t color = packColor(toRgba(item.color));
    Vec2 p0 = item.rect.min, p1 = item.rect.max();
    const float amount = item.imageType == ImageType::Filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0.0f) return;
    // A radial fill at full amount covers the whole rectangle, so it takes the plain quad rather
    // than a fan.
    if (item.imageType != ImageType::Filled || amount >= 1.0f || item.fillMethod != FillMethod::Radial360) {
        if (item.imageType == ImageType::Filled && amount < 1.0f) {
            const bool horizontal = item.fillMethod == FillMethod::Horizontal;
            const int axis = horizontal ? 0 : 1;
            const bool fromEnd = item.fillOrigin == 1;
            // Position and texture coordinate are cut at the same fraction, so the picture is
            // cropped, not squeezed. With x from 100 to 300 and amount 0.25, the default origin
            // keeps 100 to 150 and origin 1 keeps 250 to 300; vertically the default keeps the
            // bottom.
            float cut = glm::mix(p0[axis], p1[axis], fromEnd ? 1.0f - amount : amount);
            float uvCut = glm::mix(uv0[axis], uv1[axis], fromEnd ? 1.0f - amount : amount);
            if (fromEnd) {
                p0[axis] = cut;
                uv0[axis] = uvCut;
            } else {
                p1[axis] = cut;
                uv1[axis] = uvCut;
            }
        }
        quad(out, tex, false, p0, p1, uv0, uv1, color);
        return;
    }
    // Radial: a fan from the centre, starting at the origin's side, sweeping by amount.
    const float startAngles[] = {-1.5707963f, 0.0f, 1.5707963f, 3.1415926f};  // bottom, right, top, left
    const float start = startAngles[std::clamp(item.fillOrigin, 0, 3)];
    // Angles grow anticlockwise with y up, so a clockwise fill sweeps negative.
    const float sweep = amount * 6.2831853f * (item.fillClockwise ? -1.0f : 1.0f);
    const Vec2 c = item.rect.center(), half = item.rect.size * 0.5f;
    const Vec2 uvc = (uv0 + uv1) * 0.5f, uvHalf = (uv1 - uv0) * 0.5f;
    auto edge = [&](float a) {
        // The point where the ray at angle a leaves the square.
        Vec2 d(std::cos(a), std::sin(a));
        // Scaling the larger component to 1 puts the point on the square from -1 to 1: at 45
        // degrees (0.707, 0.707) becomes the corner (1, 1). Sine and cosine are never both zero,
        // so the divisor is not either.
        float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
        return d * k;
    };
    // A quarter fill gets 12 segments of 7.5 degrees; tiny fills still get 4.
    const int segments = std::max(4, int(std::ceil(amount * 48.0f)));
    const uint32_t centre = uint32_t(out.vertices.size());
    out.vertices.push_back({c, uvc, color});
    // One more rim point than segments, because an open fan does not wrap round to its first
    // point.
    for (int i = 0; i <= segments; ++i) {
        Vec2 e = edge(start + sweep * float(i) / float(segments));
        out.vertices.push_back({c + e * half, uvc + e * uvHalf, color});
    }
    for (int i = 0; i < segments; ++i)
        out.indices.insert(out.indices.end(), {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
    command(out, tex, false, uint32_t(segments) * 3);
}

float UiPainter::measure(std::string_view s, std::string_view name, float pixelSize) {
    Font* f = font(name, pixelSize);
    if (!f) return 0.0f;
    return f->atlas->measure(s) * (pixelSize / f->atlas->pixelHeight());
}

void UiPainter::text(UiBatch& out, const UiRect& r, std::string_view s, std::string_view name, float pixelSize,
                     const Rgba& color, TextAlignment alignment) {
    if (s.empty() || pixelSize < 1.0f) return;
    Font* f = font(name, pixelSize);
    if (!f) return;
    FontAtlas& a = *f->atlas;
    // Requests every glyph before any layout, so the page's size and revision are settled when
    // texture coordinates are read below. nextCodepoint moves i forward.
    for (size_t i = 0; i < s.size();) a.glyph(FontAtlas::nextCodepoint(s, i));
    // Texture coordinates are fractions of the page, so growth spoils those already in the batch.
    // Only paint acts on this flag, by running its second pass.
    if (a.takeGrown()) m_pageGrew = true;
    if (f->uploaded != a.revision()) {
        m_device.updateCoverageTexture(f->texture, a.pageWidth(), a.pageHeight(), a.coverage().data());
        f->uploaded = a.revision();
    }
    const float k = pixelSize / a.pixelHeight();
    // Lines: explicit breaks, then words wrapped to the rectangle's width.
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a trailing break add an empty line: "a\n" makes two lines and so shifts middle
    // and lower alignment.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        std::string_view para = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            std::string_view word = para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // Half a pixel of slack keeps rounding from wrapping a line that just fits. A single
            // word wider than the rectangle is never split; it stands on its own line and runs
            // over.
            if (!line.empty() && a.measure(candidate) * k > r.width() + 0.5f) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            if (sp == std::string_view::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    const float lineH = a.lineHeight() * k;
    const float block = lineH * float(lines.size());
    // The value counts row by row, three to a row: 5 gives column 2 and row 1, right and middle.
    const int col = int(alignment) % 3, row = int(alignment) / 3;  // 0 upper, 1 middle, 2 lower
    // Lines run down from top. In a rectangle from y 0 to 100, two 20 px lines in the middle start
    // at 50 + 20 = 70, then 50. A block taller than the rectangle spills out, as nothing clips it
    // here.
    float top = row == 0 ? r.max().y : row == 1 ? r.center().y + block * 0.5f : r.min.y + block;
    const uint32_t c = packColor(color);
    for (const std::string& line : lines) {
        const float w = a.measure(line) * k;
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w * 0.5f : r.max().x - w;
        const float baseline = top - a.ascent() * k;
        // The line's start and its baseline snap to whole pixels, while the advances between
        // glyphs stay fractional.
        x = std::round(x);
        for (size_t i = 0; i < line.size();) {
            const FontAtlas::Glyph& g = a.glyph(FontAtlas::nextCodepoint(line, i));
            // A glyph without a box, such as a space, only moves the pen.
            if (g.x1 > g.x0) {
                // Glyph boxes are y down from the baseline; the screen is y up.
                Vec2 p0(x + g.x0 * k, std::round(baseline) - g.y1 * k), p1(x + g.x1 * k, std::round(baseline) - g.y0 * k);
                // p0 is the glyph's lower edge, which pairs with v1; v is flipped to match the
                // y-up quad.
                quad(out, f->texture, true, p0, p1, Vec2(g.u0, 1.0f - g.v1), Vec2(g.u1, 1.0f - g.v0), c);
            }
            x += g.advance * k;
        }
        top -= lineH;
    }
}

void UiPainter::paintItem(const UiDrawItem& item, UiBatch& out) {
    // A see-through item (the touch controls while the mouse plays) would
    // blend every pixel of its rectangle into the same colour: a software
    // rasteriser still pays for each, so it is left out.
    if ((packColor(toRgba(item.color)) >> 24) == 0) return;
    if (item.kind == UiDrawKind::Image)
        image(out, item);
    else
        text(out, item.rect, item.string, item.font, item.fontSizePixels, toRgba(item.color), item.alignment);
}

size_t UiPainter::fontPages() const {
    size_t n = 0;
    // Entries whose font could not be read stay in the map but hold no page.
    for (const auto& [key, f] : m_fonts) n += f.atlas ? 1 : 0;
    return n;
}

// Before a paint, so no quad of this frame reads a page that goes.
void UiPainter::dropIdleFonts() {
    for (auto it = m_fonts.begin(); it != m_fonts.end();) {
        // Entries without an atlas are kept on purpose: erasing one would make the next label try
        // the unreadable file again.
        if (it->second.atlas && m_paints - it->second.lastPaint >= kIdlePaints) {
            // Font holds only a handle, so erasing the entry would not free the texture by itself.
            if (it->second.texture) m_device.destroyTexture(it->second.texture);
            it = m_fonts.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPainter::paint(const Engine& engine, UiBatch& out) {
    // The sweep runs once in 256 paints, so a page goes 1800 to 2055 paints after its last use.
    if (++m_paints % 256 == 0) dropIdleFonts();
    // Built once, so both passes lay out the same items.
    const std::vector<UiDrawItem> items = UiDrawList::build(engine);
    // Twice at most: the second pass finds every glyph on its page.
    const size_t vertices = out.vertices.size(), indices = out.indices.size(), commands = out.commands.size();
    for (int pass = 0; pass < 2; ++pass) {
        out.vertices.resize(vertices);
        out.indices.resize(indices);
        out.commands.resize(commands);
        m_pageGrew = false;
        for (const UiDrawItem& item : items) paintItem(item, out);
        // Most frames meet no page growth and stop after one pass.
        if (!m_pageGrew) break;
    }
}

} // namespace rm
