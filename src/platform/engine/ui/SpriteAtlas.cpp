#include "platform/engine/ui/SpriteAtlas.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

constexpr float kPi = 3.14159265358979f;

float circle(float x, float y, float cx, float cy, float r) {
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r ? 1.0f : 0.0f;
}
float ring(float x, float y, float cx, float cy, float r0, float r1) {
    float dx = x - cx, dy = y - cy, d2 = dx * dx + dy * dy;
    return d2 >= r0 * r0 && d2 <= r1 * r1 ? 1.0f : 0.0f;
}
float box(float x, float y, float cx, float cy, float hw, float hh) {
    return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh ? 1.0f : 0.0f;
}
float capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
    float t = std::clamp((px * vx + py * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    float dx = px - vx * t, dy = py - vy * t;
    return dx * dx + dy * dy <= r * r ? 1.0f : 0.0f;
}
float cross(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    float d1 = cross(ax, ay, bx, by, x, y), d2 = cross(bx, by, cx, cy, x, y), d3 = cross(cx, cy, ax, ay, x, y);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return neg && pos ? 0.0f : 1.0f;
}
// Angle in degrees, 0 at +x, counter-clockwise, 0..360.
float angleOf(float x, float y) {
    float a = std::atan2(y, x) * 180.0f / kPi;
    return a < 0.0f ? a + 360.0f : a;
}
float unite(float a, float b) { return std::max(a, b); }
float cut(float a, float b) { return b > 0.0f ? 0.0f : a; }

float star(float x, float y) {
    // Five points, the first straight up; inside when within the polygon.
    float a = angleOf(x, y) - 90.0f;
    float seg = 72.0f;
    float local = std::fmod(a + 360.0f * 4.0f + seg / 2.0f, seg) - seg / 2.0f;  // -36..36 about a point
    float r = std::sqrt(x * x + y * y);
    // The edge from the point (outer 0.95 at 0 deg) to the notch (inner 0.4 at 36 deg).
    float t = std::abs(local) / 36.0f;
    float ox = 0.95f, ix = 0.4f * std::cos(36.0f * kPi / 180.0f), iy = 0.4f * std::sin(36.0f * kPi / 180.0f);
    float ang = t * 36.0f * kPi / 180.0f;
    float dx = std::cos(ang), dy = std::sin(ang);
    // Ray from the centre at `ang` meets the edge (ox,0)-(ix,iy).
    float ex = ix - ox, ey = iy;
    float denom = dx * ey - dy * ex;
    float edge = denom != 0.0f ? (ox * ey) / denom : 0.95f;
    return r <= edge ? 1.0f : 0.0f;
}
float lock(float x, float y) {
    float body = box(x, y, 0.0f, -0.3f, 0.62f, 0.5f);
    float hole = unite(circle(x, y, 0.0f, -0.2f, 0.13f), box(x, y, 0.0f, -0.42f, 0.05f, 0.18f));
    float shackle = y > 0.2f ? ring(x, y, 0.0f, 0.2f, 0.3f, 0.46f) : box(x, y, 0.38f, 0.2f, 0.08f, 0.2f) + box(x, y, -0.38f, 0.2f, 0.08f, 0.2f);
    return unite(cut(body, hole), std::min(shackle, 1.0f));
}
float heart(float x, float y) {
    float hx = x * 1.2f, hy = y * 1.2f + 0.1f;
    float a = hx * hx + hy * hy - 1.0f;
    return a * a * a - hx * hx * hy * hy * hy <= 0.0f ? 1.0f : 0.0f;
}
float crosshair(float x, float y) {
    float bars = unite(unite(box(x, y, 0.58f, 0.0f, 0.33f, 0.06f), box(x, y, -0.58f, 0.0f, 0.33f, 0.06f)),
                       unite(box(x, y, 0.0f, 0.58f, 0.06f, 0.33f), box(x, y, 0.0f, -0.58f, 0.06f, 0.33f)));
    return unite(bars, circle(x, y, 0.0f, 0.0f, 0.07f));
}
// Four short diagonal ticks round an empty middle: a shot that landed.
float hitMarker(float x, float y) {
    float r = std::sqrt(x * x + y * y);
    float diagonal = std::abs(std::abs(x) - std::abs(y)) < 0.12f ? 1.0f : 0.0f;
    return r > 0.35f && r < 0.95f ? diagonal : 0.0f;
}
// A coin: a rim, a face and a struck bar across it.
float coin(float x, float y) {
    float face = circle(x, y, 0.0f, 0.0f, 0.92f);
    float groove = ring(x, y, 0.0f, 0.0f, 0.66f, 0.74f);
    float bar = box(x, y, 0.0f, 0.0f, 0.1f, 0.42f);
    return cut(face, unite(groove, bar));
}
float dot(float x, float y) { return circle(x, y, 0.0f, 0.0f, 0.9f); }
float scope(float x, float y) {
    float r = ring(x, y, 0.0f, 0.0f, 0.86f, 0.97f);
    float thin = circle(x, y, 0, 0, 0.86f) * unite(box(x, y, 0, 0, 0.86f, 0.015f), box(x, y, 0, 0, 0.015f, 0.86f));
    float posts = unite(unite(box(x, y, 0.68f, 0, 0.18f, 0.05f), box(x, y, -0.68f, 0, 0.18f, 0.05f)), box(x, y, 0, -0.68f, 0.05f, 0.18f));
    return unite(unite(r, thin), posts);
}
// Sight pictures, drawn over the whole view while aiming: what is drawn is
// the dark of the gun, the clear part is the view.
float scopeIron(float x, float y) {
    // A buckhorn rear blade low in the view with a V notch; the front post
    // rises through it, its bead on the aim point.
    float blade = cut(box(x, y, 0.0f, -0.78f, 1.0f, 0.22f), triangle(x, y, -0.24f, -0.56f, 0.24f, -0.56f, 0.0f, -0.8f));
    float post = unite(box(x, y, 0.0f, -0.5f, 0.018f, 0.5f), circle(x, y, 0.0f, 0.0f, 0.03f));
    return unite(blade, post);
}
float scopeCarbine(float x, float y) {
    // A peep: a wide aperture and a post to its centre.
    float dark = 1.0f - circle(x, y, 0.0f, 0.0f, 0.74f);
    return unite(unite(dark, ring(x, y, 0.0f, 0.0f, 0.70f, 0.74f)), box(x, y, 0.0f, -0.4f, 0.035f, 0.4f));
}
float scopeLong(float x, float y) {
    float dark = 1.0f - circle(x, y, 0.0f, 0.0f, 0.92f);
    float hair = circle(x, y, 0, 0, 0.92f) * unite(box(x, y, 0, 0, 0.92f, 0.006f), box(x, y, 0, 0, 0.006f, 0.92f));
    float posts = unite(unite(box(x, y, 0.7f, 0, 0.22f, 0.025f), box(x, y, -0.7f, 0, 0.22f, 0.025f)), box(x, y, 0, -0.7f, 0.025f, 0.22f));
    return unite(unite(dark, hair), posts);
}
float scopeTube(float x, float y) {
    // A drop post from below and heavy bars from the sides.
    float dark = 1.0f - circle(x, y, 0.0f, 0.0f, 0.9f);
    float post = triangle(x, y, -0.05f, -0.9f, 0.05f, -0.9f, 0.0f, 0.0f);
    float bars = unite(box(x, y, 0.62f, 0, 0.3f, 0.035f), box(x, y, -0.62f, 0, 0.3f, 0.035f));
    return unite(unite(dark, post), bars);
}
// Stretched over the whole view: clear in the middle, fading in toward the
// edges and full on them. The distance is a rounded square's, so the
// corners are no stronger than the edges' middles.
float vignette(float x, float y) {
    const float x2 = x * x, y2 = y * y;
    const float d = std::sqrt(std::sqrt(x2 * x2 + y2 * y2));
    const float t = std::clamp((d - 0.55f) / 0.4f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float joystickBase(float x, float y) {
    if (ring(x, y, 0, 0, 0.88f, 0.98f) > 0.0f) return 1.0f;
    return circle(x, y, 0, 0, 0.88f) * 0.3f;
}
float joystickKnob(float x, float y) {
    if (circle(x, y, 0, 0, 0.75f) > 0.0f) return 1.0f;
    return circle(x, y, 0, 0, 0.95f) * 0.8f;
}
float fire(float x, float y) {  // a cartridge
    float casing = box(x, y, 0.0f, -0.32f, 0.26f, 0.45f);
    float rim = box(x, y, 0.0f, -0.8f, 0.32f, 0.06f);
    float tip = unite(circle(x, y, 0.0f, 0.2f, 0.26f), triangle(x, y, -0.26f, 0.2f, 0.26f, 0.2f, 0.0f, 0.9f));
    float groove = box(x, y, 0.0f, 0.12f, 0.3f, 0.025f);
    return cut(unite(unite(casing, rim), tip), groove);
}
float aim(float x, float y) {
    float r = ring(x, y, 0, 0, 0.52f, 0.64f);
    float ticks = unite(unite(box(x, y, 0.8f, 0, 0.16f, 0.05f), box(x, y, -0.8f, 0, 0.16f, 0.05f)),
                        unite(box(x, y, 0, 0.8f, 0.05f, 0.16f), box(x, y, 0, -0.8f, 0.05f, 0.16f)));
    return unite(unite(r, ticks), circle(x, y, 0, 0, 0.12f));
}
float reload(float x, float y) {
    float a = angleOf(x, y);
    float arc = (a > 40.0f && a < 340.0f) ? ring(x, y, 0, 0, 0.48f, 0.66f) : 0.0f;
    // Arrow head at the 40 degree end, pointing along the turn.
    float hx = 0.57f * std::cos(40.0f * kPi / 180.0f), hy = 0.57f * std::sin(40.0f * kPi / 180.0f);
    float head = triangle(x, y, hx - 0.3f, hy + 0.05f, hx + 0.3f, hy - 0.15f, hx + 0.12f, hy - 0.45f);
    return unite(arc, head);
}
float crouch(float x, float y) {
    float head = circle(x, y, 0.15f, 0.5f, 0.18f);
    float back = capsule(x, y, 0.1f, 0.25f, -0.25f, -0.15f, 0.13f);
    float thigh = capsule(x, y, -0.25f, -0.15f, 0.3f, -0.3f, 0.12f);
    float shin = capsule(x, y, 0.3f, -0.3f, 0.05f, -0.8f, 0.11f);
    float arm = capsule(x, y, 0.05f, 0.15f, 0.45f, 0.05f, 0.08f);
    return unite(unite(unite(head, back), unite(thigh, shin)), arm);
}
float jump(float x, float y) {
    float head = triangle(x, y, -0.6f, 0.1f, 0.6f, 0.1f, 0.0f, 0.85f);
    float stem = box(x, y, 0.0f, -0.3f, 0.18f, 0.42f);
    float ground = box(x, y, 0.0f, -0.86f, 0.7f, 0.06f);
    return unite(unite(head, stem), ground);
}
float grenade(float x, float y) {
    float body = circle(x, y, 0.0f, -0.18f, 0.6f);
    float neck = box(x, y, 0.0f, 0.5f, 0.2f, 0.12f);
    float lever = capsule(x, y, 0.12f, 0.62f, 0.58f, 0.25f, 0.07f);
    float pin = ring(x, y, -0.3f, 0.62f, 0.1f, 0.17f);
    float bands = unite(box(x, y, 0, -0.05f, 0.7f, 0.03f), box(x, y, 0.0f, -0.18f, 0.03f, 0.7f));
    return unite(unite(cut(body, bands), neck), unite(lever, pin));
}
float switchArrows(float x, float y) {
    float top = unite(box(x, y, -0.15f, 0.35f, 0.5f, 0.09f), triangle(x, y, 0.35f, 0.65f, 0.35f, 0.05f, 0.85f, 0.35f));
    float bottom = unite(box(x, y, 0.15f, -0.35f, 0.5f, 0.09f), triangle(x, y, -0.35f, -0.65f, -0.35f, -0.05f, -0.85f, -0.35f));
    return unite(top, bottom);
}
// A loudspeaker with two waves: sound on.
float speaker(float x, float y) {
    float body = unite(box(x, y, -0.62f, 0.0f, 0.16f, 0.24f),
                       unite(triangle(x, y, -0.5f, 0.24f, -0.08f, 0.62f, -0.08f, -0.62f),
                             triangle(x, y, -0.5f, 0.24f, -0.08f, -0.62f, -0.5f, -0.24f)));
    float a = angleOf(x, y);
    float facing = a < 42.0f || a > 318.0f ? 1.0f : 0.0f;
    float waves = facing * unite(ring(x, y, 0.0f, 0.0f, 0.3f, 0.42f), ring(x, y, 0.0f, 0.0f, 0.6f, 0.72f));
    return unite(body, x > 0.12f ? waves : 0.0f);
}
// Where a hit came from: a bar bowed along the HUD's ring, at the side of
// the sprite the shot came from; `k` turns it clockwise in eighths, 0 up.
template <int k>
float hitFrom(float x, float y) {
    const float a = float(k) * kPi / 4.0f, c = std::cos(a), sn = std::sin(a);
    const float u = x * c - y * sn, v = x * sn + y * c;  // turned back to k = 0
    return std::abs(u) < 0.72f ? ring(u, v, 0.0f, -1.4f, 1.95f, 2.25f) : 0.0f;
}
float pause(float x, float y) { return unite(box(x, y, -0.32f, 0, 0.16f, 0.7f), box(x, y, 0.32f, 0, 0.16f, 0.7f)); }
float chevron(float x, float y, float ox) {
    return unite(capsule(x, y, ox - 0.3f, 0.6f, ox + 0.2f, 0.0f, 0.12f), capsule(x, y, ox + 0.2f, 0.0f, ox - 0.3f, -0.6f, 0.12f));
}
float run(float x, float y) { return unite(chevron(x, y, -0.2f), chevron(x, y, 0.45f)); }
// One chevron where running has two.
float walk(float x, float y) { return chevron(x, y, 0.05f); }

struct Icon {
    const char* name;
    SpriteAtlas::Shape shape;
    int sizeFactor;
};
const Icon kIcons[] = {
    {"star", star, 1},          {"lock", lock, 1},         {"heart", heart, 1},
    {"crosshair", crosshair, 1}, {"scope", scope, 2},       {"joystick_base", joystickBase, 2},
    {"joystick_knob", joystickKnob, 2}, {"fire", fire, 1}, {"aim", aim, 1},
    {"reload", reload, 1},      {"crouch", crouch, 1},     {"jump", jump, 1},
    {"grenade", grenade, 1},    {"switch", switchArrows, 1}, {"pause", pause, 1},
    {"run", run, 1},            {"walk", walk, 1},           {"hitmarker", hitMarker, 1}, {"coin", coin, 1},
    {"hit_from_0", hitFrom<0>, 1}, {"hit_from_1", hitFrom<1>, 1}, {"hit_from_2", hitFrom<2>, 1},
    {"hit_from_3", hitFrom<3>, 1}, {"hit_from_4", hitFrom<4>, 1}, {"hit_from_5", hitFrom<5>, 1},
    {"hit_from_6", hitFrom<6>, 1}, {"hit_from_7", hitFrom<7>, 1},
    {"dot", dot, 1},           {"speaker", speaker, 1},
    {"scope_iron", scopeIron, 4}, {"scope_carbine", scopeCarbine, 4},
    {"scope_long", scopeLong, 4}, {"scope_tube", scopeTube, 4},
    {"vignette", vignette, 1},
};

} // namespace

const std::vector<std::string>& SpriteAtlas::iconNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Icon& i : kIcons) n.emplace_back(i.name);
        return n;
    }();
    return names;
}

SpriteAtlas SpriteAtlas::makeGameIcons(int size) {
    size = std::clamp(size, 8, 512);
    SpriteAtlas atlas;
    for (const Icon& i : kIcons) atlas.add(i.name, size * i.sizeFactor, i.shape);
    atlas.pack();
    return atlas;
}

void SpriteAtlas::add(std::string name, int size, Shape shape) {
    Sprite s;
    s.name = std::move(name);
    s.width = s.height = std::max(1, size);
    m_sprites.push_back(std::move(s));
    m_shapes.push_back(shape);
}

void SpriteAtlas::pack() {
    // Shelves, tallest first, with a pixel of air so filtering never bleeds.
    // The page is two of the widest sprites wide and as tall as its shelves
    // (no power of two: the device takes any size), so the sight pictures
    // pair up and the page is little more than its sprites.
    const int pad = 1;
    std::vector<size_t> order(m_sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return m_sprites[a].height > m_sprites[b].height; });
    int widest = 0;
    for (auto& s : m_sprites) widest = std::max(widest, s.width + 2 * pad);
    m_width = std::max(1, 2 * widest - pad);
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        Sprite& s = m_sprites[i];
        if (x + s.width + pad > m_width) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        s.x = x;
        s.y = y;
        x += s.width + pad;
        shelf = std::max(shelf, s.height);
    }
    m_height = y + shelf + pad;
    m_page.assign(size_t(m_width) * size_t(m_height) * 4, 0);

    constexpr int kSamples = 4;
    for (size_t i = 0; i < m_sprites.size(); ++i) {
        Sprite& s = m_sprites[i];
        Shape shape = m_shapes[i];
        for (int py = 0; py < s.height; ++py) {
            for (int px = 0; px < s.width; ++px) {
                float sum = 0.0f;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        float fx = (px + (sx + 0.5f) / kSamples) / s.width * 2.0f - 1.0f;
                        float fy = (py + (sy + 0.5f) / kSamples) / s.height * 2.0f - 1.0f;
                        sum += std::clamp(shape(fx, fy), 0.0f, 1.0f);
                    }
                float a = sum / float(kSamples * kSamples);
                size_t at = (size_t(s.y + py) * size_t(m_width) + size_t(s.x + px)) * 4;
                m_page[at + 0] = m_page[at + 1] = m_page[at + 2] = 255;
                m_page[at + 3] = uint8_t(std::lround(a * 255.0f));
            }
        }
        s.uvMin = Vec2(float(s.x) / m_width, float(s.y) / m_height);
        s.uvMax = Vec2(float(s.x + s.width) / m_width, float(s.y + s.height) / m_height);
    }
}

const Sprite* SpriteAtlas::find(std::string_view name) const {
    for (const Sprite& s : m_sprites)
        if (s.name == name) return &s;
    return nullptr;
}

void SpriteAtlas::releasePixels() {
    std::vector<uint8_t>().swap(m_page);
    std::vector<Shape>().swap(m_shapes);
}

uint32_t SpriteAtlas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_page.empty()) return 0;
    size_t at = (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    return uint32_t(m_page[at]) << 24 | uint32_t(m_page[at + 1]) << 16 | uint32_t(m_page[at + 2]) << 8 | m_page[at + 3];
}

uint8_t SpriteAtlas::alphaAt(const Sprite& s, int x, int y) const {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
    return uint8_t(pixel(s.x + x, s.y + y) & 0xff);
}

} // namespace rm
