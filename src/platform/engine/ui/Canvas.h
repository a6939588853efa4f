#pragma once
// The root of a UI tree: it covers the whole screen and sets the scale
// factor from canvas units to screen pixels.
//
// ScaleWithScreenSize keeps a layout authored at `referenceResolution` the
// same on any screen: the factor is the screen/reference ratio of the width
// (match 0) or the height (match 1), or a blend of the two taken in log
// space so that halving one side and doubling the other cancels out. The
// screen is in device pixels, so HiDPI needs nothing more in this mode.
// ConstantPixelSize keeps element sizes in logical pixels: the factor is
// `constantScale` times the display scale. FitReference takes the smaller of
// the two ratios, so the whole reference area is always on screen (the
// canvas only grows past it, on the wider or taller side): a layout made
// for 1280x720 fits from 4:3 to 21:9 and edge-anchored parts move outwards.
//
// A root canvas lays out above the UiSystem's bottom inset (an advert
// banner's strip) unless `fillsInset`; in ScaleWithScreenSize mode its
// factor then also keeps the whole reference layout inside what is left.
//
// Root canvases draw in `sortOrder`; a canvas below another canvas is part
// of its parent's tree and uses its scale.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"

namespace rm {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, FitReference };

class UiSystem;

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height
    float constantScale = 1.0f;
    int sortOrder = 0;
    bool fillsInset = false;  // the banner's own canvas draws in the strip

    // Canvas units to screen pixels.
    float scaleFactor() const;
    // In device pixels; the UiSystem's, or its default when there is none.
    Vec2 screenSize() const;
    // The part of the screen a root canvas lays out in: above the inset.
    Vec2 layoutOrigin() const;
    Vec2 layoutSize() const;
    bool isRootCanvas() const;
    // The canvas whose tree holds `object` (the top-most one above it).
    static Canvas* rootOf(const GameObject& object);

    void describe(Describer& d) const override;

private:
    UiSystem* ui() const;
    float insetPixels() const;
};

} // namespace rm
