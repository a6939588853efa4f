/*
 * Works out a canvas's scale factor and layout area from the screen size, display scale and bottom
 * inset that the UiSystem reports. Without one it falls back to the default screen size, no inset
 * and a display scale of 1. Outside ConstantPixelSize mode the factor is measured against
 * layoutSize, so an inset can lower it.
 */
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace rm {

UiSystem* Canvas::ui() const {
    if (!attached()) return nullptr;
    UiSystem* ui = engine().service<UiSystem>();
    if (!ui) Log::once(LogLevel::Warning, "ui:nosystem", "a canvas is used without a UiSystem: default screen size");
    return ui;
}

Vec2 Canvas::screenSize() const {
    if (UiSystem* s = ui()) return s->screenSize();
    return Vec2(float(UiSystem::kDefaultWidth), float(UiSystem::kDefaultHeight));
}

float Canvas::insetPixels() const {
    UiSystem* s = fillsInset ? nullptr : ui();
    return s ? s->bottomInset() : 0.0f;
}

Vec2 Canvas::layoutOrigin() const { return Vec2(0.0f, insetPixels()); }

Vec2 Canvas::layoutSize() const {
    Vec2 screen = screenSize();
    // At least 1 high, so an inset as tall as the screen cannot hand log2 in scaleFactor a zero or
    // negative height.
    return Vec2(screen.x, std::max(1.0f, screen.y - insetPixels()));
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        UiSystem* s = ui();
        float f = constantScale * (s ? s->displayScale() : 1.0f);
        return f > 0.0f ? f : 1.0f;
    }
    Vec2 screen = layoutSize();
    Vec2 ref = referenceResolution;
    if (ref.x <= 0.0f || ref.y <= 0.0f) {
        Log::once(LogLevel::Warning, "ui:badref", "canvas reference resolution must be positive: factor 1");
        return 1.0f;
    }
    if (scaleMode == CanvasScaleMode::FitReference) return std::min(screen.x / ref.x, screen.y / ref.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(screen.x / ref.x);
    float logH = std::log2(screen.y / ref.y);
    // With ratios of 2 for the width and 0.5 for the height the logs are 1 and -1, so match 0.5
    // gives exp2(0) = 1, where a plain average would give 1.25.
    float f = std::exp2(logW + (logH - logW) * match);
    // Squeezed by an inset, the layout shrinks to fit rather than run under it.
    if (insetPixels() > 0.0f) f = std::min({f, screen.x / ref.x, screen.y / ref.y});
    return f;
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Overwrites the result on the way up, so the last canvas found, the top-most, wins; null when
    // there is none.
    for (const GameObject* o = &object; o; o = o->parent())
        if (Canvas* c = o->getComponent<Canvas>()) found = c;
    return found;
}

void Canvas::describe(Describer& d) const {
    d.field("scaleFactor", scaleFactor());
    d.field("sortOrder", sortOrder);
}

} // namespace rm
