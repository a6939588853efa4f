#pragma once
// Rectangle checks for layout tests, in screen pixels: half a pixel of
// slack, so a shared edge is neither an overlap nor a step outside.

#include "platform/engine/ui/UiRect.h"

#include <string>

namespace rm::test {

inline bool overlap(const UiRect& a, const UiRect& b) {
    const float eps = 0.5f;
    return a.min.x + eps < b.max().x && b.min.x + eps < a.max().x && a.min.y + eps < b.max().y && b.min.y + eps < a.max().y;
}

inline bool inside(const UiRect& inner, const UiRect& outer) {
    const float eps = 0.5f;
    return inner.min.x >= outer.min.x - eps && inner.min.y >= outer.min.y - eps && inner.max().x <= outer.max().x + eps &&
           inner.max().y <= outer.max().y + eps;
}

inline std::string text(const UiRect& r) {
    return "[" + std::to_string(int(r.min.x)) + "," + std::to_string(int(r.min.y)) + " " + std::to_string(int(r.width())) + "x" +
           std::to_string(int(r.height())) + "]";
}

} // namespace rm::test
