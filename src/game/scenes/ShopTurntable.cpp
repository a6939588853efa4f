/*
 * Decides each frame whether the box is drawn and uncovered, by walking the UI draw list in order,
 * then fits the camera to the box's rectangle or switches it off. lateUpdate() does both steps,
 * and onDisable() makes sure the camera does not outlast the component.
 */
#include "game/scenes/ShopTurntable.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiDrawList.h"

#include <algorithm>

namespace {

bool within(const rm::GameObject* o, const rm::GameObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap.
bool overlap(const rm::UiRect& a, const rm::UiRect& b) {
    return std::min(a.max().x, b.max().x) > std::max(a.min.x, b.min.x) &&
           std::min(a.max().y, b.max().y) > std::max(a.min.y, b.min.y);
}

} // namespace

bool ShopTurntable::boxInView() const {
    const rm::RectTransform* b = box.get();
    if (!b || !b->gameObject().activeInHierarchy()) return false;
    const rm::GameObject* boxObject = &b->gameObject();
    const rm::UiRect rect = b->screenRect();
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return false;
    bool drawn = false;
    for (const rm::UiDrawItem& item : rm::UiDrawList::build(engine())) {
        // Anything under the box counts as the box, so its own labels never cover it.
        if (within(item.object, boxObject)) {
            drawn = true;
            continue;
        }
        // Items listed before the box lie behind it and are passed over, as are fully transparent
        // ones.
        if (drawn && item.color.a > 0.0f && overlap(item.rect, rect)) return false;
    }
    return drawn;
}

void ShopTurntable::lateUpdate() {
    rm::Camera* cam = camera.get();
    if (!cam) return;
    const bool show = boxInView();
    if (show) {
        const rm::UiRect rect = box->screenRect();
        rm::Vec2 screen(1280.0f, 720.0f);
        if (const rm::Canvas* c = box->canvas()) screen = c->screenSize();
        screen = glm::max(screen, rm::Vec2(1.0f));
        // The camera takes fractions of the screen: a 320 by 360 box at (640, 180) on 1280 by 720
        // becomes (0.5, 0.25, 0.25, 0.5).
        cam->rect = rm::Vec4(rect.min / screen, rect.size / screen);
    }
    if (cam->enabled() != show) cam->setEnabled(show);
}

// Shown again only once a frame has checked the box.
void ShopTurntable::onDisable() {
    if (rm::Camera* cam = camera.get()) cam->setEnabled(false);
}

void ShopTurntable::describe(rm::Describer& d) const {
    const rm::Camera* cam = camera.get();
    d.field("shown", cam && cam->enabled() && cam->gameObject().activeInHierarchy());
}
