#pragma once
// An axis-aligned rectangle in screen pixels: origin at the bottom-left of
// the screen, y up, so anchors and positions read the same way as the
// layout maths.

#include "platform/engine/core/Math.h"

namespace rm {

struct UiRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges included, so a pointer on the border of a button still hits it.
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

} // namespace rm
