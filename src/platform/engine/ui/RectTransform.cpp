/*
 * Works out screen rectangles on demand by climbing the parents. frame() asks for the parent's
 * frame, frameOf() recurses until a root canvas or a parentless object ends the climb, and
 * layout() applies one element's anchors, offsets and scale on each step back down. Nothing is
 * cached, so a changed anchor shows in the next query, and each query costs the depth of the tree.
 */
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"

#include <climits>

namespace rm {

namespace {
UiFrame rootFrame(const Canvas& canvas) {
    UiFrame f;
    f.rect.min = canvas.layoutOrigin();
    f.rect.size = canvas.layoutSize();
    f.unitScale = canvas.scaleFactor();
    return f;
}
} // namespace

RectTransform* RectTransform::of(const GameObject& object) { return object.getComponent<RectTransform>(); }

void RectTransform::stretchToParent() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    sizeDelta = Vec2(0.0f);
    anchoredPosition = Vec2(0.0f);
}

Vec2 RectTransform::localScale() const {
    Vec3 s = transform().localScale();
    return Vec2(s.x, s.y);
}

void RectTransform::setLocalScale(Vec2 s) {
    Vec3 cur = transform().localScale();
    transform().setLocalScale(Vec3(s.x, s.y, cur.z));
}

UiFrame RectTransform::layout(const UiFrame& parent, const RectTransform& child) {
    const UiRect& p = parent.rect;
    Vec2 aMin = p.min + p.size * child.anchorMin;
    Vec2 aMax = p.min + p.size * child.anchorMax;
    // The anchored area is already in pixels, while sizeDelta is in canvas units and needs
    // unitScale. With a parent 200 pixels wide, anchors 0 and 1, sizeDelta -20 and unitScale 2,
    // the width is 200 - 40 = 160.
    Vec2 size = (aMax - aMin) + child.sizeDelta * parent.unitScale;
    Vec2 pivotPos = aMin + (aMax - aMin) * child.pivot + child.anchoredPosition * parent.unitScale;
    Vec2 scale = child.localScale();
    Vec2 scaled = size * scale;
    UiFrame f;
    // Placing the corner from the scaled size keeps the pivot still: width 100 at scale 2, pivot
    // 0.5 at x 300, spans 200 to 400.
    f.rect.min = pivotPos - scaled * child.pivot;
    f.rect.size = scaled;
    // Only x feeds the unit size: UI scales are uniform in practice and a
    // single factor keeps canvas units square.
    f.unitScale = parent.unitScale * scale.x;
    return f;
}

UiFrame RectTransform::frameOf(const GameObject& object) {
    if (Canvas* c = object.getComponent<Canvas>(); c && c->isRootCanvas()) return rootFrame(*c);
    if (RectTransform* rt = of(object)) return rt->frame();
    // An object without a RectTransform passes its parent's frame through, so plain grouping
    // objects do not disturb the layout.
    if (object.parent()) return frameOf(*object.parent());
    return UiFrame{};
}

UiFrame RectTransform::parentFrame() const {
    GameObject* p = gameObject().parent();
    return p ? frameOf(*p) : UiFrame{};
}

UiFrame RectTransform::frame() const {
    if (Canvas* c = gameObject().getComponent<Canvas>(); c && c->isRootCanvas()) return rootFrame(*c);
    return layout(parentFrame(), *this);
}

Vec2 RectTransform::screenPosition() const {
    UiFrame f = frame();
    return f.rect.min + f.rect.size * pivot;
}

void RectTransform::setScreenPosition(Vec2 pixels) {
    UiFrame pf = parentFrame();
    // With a zero unit scale no offset could move the pivot, and the division below would fail, so
    // the position is kept.
    if (pf.unitScale == 0.0f) return;
    Vec2 aMin = pf.rect.min + pf.rect.size * anchorMin;
    Vec2 aMax = pf.rect.min + pf.rect.size * anchorMax;
    Vec2 ref = aMin + (aMax - aMin) * pivot;
    anchoredPosition = (pixels - ref) / pf.unitScale;
}

Vec2 RectTransform::rectSize() const {
    UiFrame pf = parentFrame();
    if (pf.unitScale == 0.0f) return sizeDelta;
    return pf.rect.size * (anchorMax - anchorMin) / pf.unitScale + sizeDelta;
}

Canvas* RectTransform::canvas() const { return Canvas::rootOf(gameObject()); }

int RectTransform::siblingIndex() const { return gameObject().siblingIndex(); }
void RectTransform::setSiblingIndex(int index) { gameObject().setSiblingIndex(index); }
void RectTransform::setAsLastSibling() { gameObject().setSiblingIndex(INT_MAX); }
void RectTransform::setAsFirstSibling() { gameObject().setSiblingIndex(0); }

void RectTransform::describe(Describer& d) const {
    UiRect r = screenRect();
    d.beginObject("rect");
    d.field("x", r.min.x);
    d.field("y", r.min.y);
    d.field("w", r.size.x);
    d.field("h", r.size.y);
    d.endObject();
}

} // namespace rm
