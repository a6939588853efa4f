#pragma once
// Where a UI element sits: a rectangle laid out inside its parent's.
//
// Anchors (0..1 of the parent rectangle) give a reference point or, when
// min and max differ, a stretched area; sizeDelta is what the element adds
// to the anchored area and anchoredPosition moves its pivot away from the
// anchors' reference point, both in canvas units. The local scale (the x and
// y of the object's own Transform scale) scales the rectangle about its
// pivot and everything below it. The screen rectangle is in pixels, origin
// bottom-left, y up; a root canvas's rectangle is the whole screen.
//
// Draw order is sibling order: later siblings draw on top, so bringing an
// element to the front is setAsLastSibling.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/ui/UiRect.h"

namespace rm {

class Canvas;

// A laid-out rectangle and the size of one canvas unit in pixels inside it
// (the canvas scale factor times every local scale on the way down).
struct UiFrame {
    UiRect rect;
    float unitScale = 1.0f;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Fills the parent: anchors at the corners, no size of its own.
    void stretchToParent();
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    Vec2 localScale() const;
    void setLocalScale(Vec2 s);

    UiRect screenRect() const { return frame().rect; }
    // The pivot on screen, in pixels; setting it moves anchoredPosition.
    Vec2 screenPosition() const;
    void setScreenPosition(Vec2 pixels);
    bool containsScreenPoint(Vec2 pixels) const { return screenRect().contains(pixels); }
    // The rectangle's size in canvas units (before local scales).
    Vec2 rectSize() const;

    // This element's rectangle and the unit size its children lay out with.
    UiFrame frame() const;
    Canvas* canvas() const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();

    // The frame of `child` inside `parent`'s frame; the one layout rule.
    static UiFrame layout(const UiFrame& parent, const RectTransform& child);
    // The frame an object's children lay out in, whatever it carries.
    static UiFrame frameOf(const GameObject& object);
    static RectTransform* of(const GameObject& object);

    void describe(Describer& d) const override;

private:
    UiFrame parentFrame() const;
};

} // namespace rm
