#pragma once
// Draws the UI toolkit's tree: turns UiDrawList items into one batch of
// quads (plain rectangles, sprites of the game's icon atlas, filled images
// cut horizontally, vertically or radially, and text laid out with
// stb_truetype in DejaVu Serif for headings and DejaVu Sans for the rest).
// Consecutive items on the same texture share one draw call.
//
// Textures are made on the device the first time they are needed and
// freed with the painter, which must go before its device; a font size no
// paint has used for half a minute of frames gives its page back (the
// menus' titles do not stay through the levels) and is baked again when
// next asked for. A label's new
// glyphs are drawn onto its font's page before its quads are made, and the
// page goes to the device at once; a page that grew makes paint start the
// batch again, so every quad reads the page at its final size. The icon atlas
// is drawn on a worker from the painter's birth (on a device that draws),
// so the first frames need not wait for it.

#include "platform/engine/render/FontAtlas.h"
#include "platform/engine/render/RenderFrame.h"
#include "platform/engine/ui/UiDrawList.h"

#include <future>
#include <map>
#include <memory>
#include <string>

namespace rm {

class Engine;
class RenderDevice;
class SpriteAtlas;

class UiPainter {
public:
    explicit UiPainter(RenderDevice& device);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Every visible image and label of the engine's canvases.
    void paint(const Engine& engine, UiBatch& out);
    void paintItem(const UiDrawItem& item, UiBatch& out);

    void rect(UiBatch& out, const UiRect& r, const Rgba& color);
    void text(UiBatch& out, const UiRect& r, std::string_view text, std::string_view font, float pixelSize,
              const Rgba& color, TextAlignment alignment);
    // Width of one line at this font and size, in pixels (0 without fonts).
    float measure(std::string_view text, std::string_view font, float pixelSize);

    // Font sizes holding a page now.
    size_t fontPages() const;
    static constexpr uint64_t kIdlePaints = 1800;  // half a minute at 60 fps

    // The icon atlas once the first sprite drew (null before).
    const SpriteAtlas* icons() const { return m_icons.get(); }

    // The font file for a UI font name ("Serif" or "Sans").
    static std::string fontPath(std::string_view font);

private:
    struct Font {
        std::unique_ptr<FontAtlas> atlas;
        DeviceTexture texture = 0;
        uint64_t uploaded = 0;  // the page revision the texture holds
        uint64_t lastPaint = 0;
    };
    RenderDevice& m_device;
    std::future<std::unique_ptr<SpriteAtlas>> m_iconsComing;
    std::unique_ptr<SpriteAtlas> m_icons;
    DeviceTexture m_iconTexture = 0;
    std::map<std::pair<std::string, int>, Font> m_fonts;
    uint64_t m_paints = 0;
    bool m_pageGrew = false;  // a glyph page grew: this batch's earlier text points at stale places

    Font* font(std::string_view name, float pixelSize);
    void dropIdleFonts();
    void quad(UiBatch& out, DeviceTexture tex, bool alpha, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, uint32_t color);
    void command(UiBatch& out, DeviceTexture tex, bool alpha, uint32_t indices);
    void image(UiBatch& out, const UiDrawItem& item);
};

} // namespace rm
