/*
 * Keeps two places for each listed element and writes one set into the rects when the canvas
 * changes between wide and upright. Frames with the same shape change nothing.
 */
#include "game/missions/HudBarShape.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

void HudBarShape::add(rm::GameObject* element, const Place& upright) {
    auto* r = element ? element->getComponent<rm::RectTransform>() : nullptr;
    if (!r) return;
    auto* t = element->getComponent<rm::Text>();
    // Only anchorMin is kept, and layOut sets both anchors from it, so an element should be
    // anchored at a point.
    const Place wide{r->anchorMin, r->anchoredPosition, r->sizeDelta, t ? t->fontSize : 0.0f};
    m_elements.push_back({r, t, r->pivot, wide, upright});
    m_shape = -1;  // lay out again with the new one
}

void HudBarShape::start() { layOut(); }

void HudBarShape::update() { layOut(); }

void HudBarShape::layOut() {
    rm::Canvas* c = canvas.get();
    if (!c) return;
    const rm::Vec2 screen = c->layoutSize();
    // 1280 x 720 gives 0 and 720 x 1280 gives 1; a square counts as wide.
    const int shape = screen.y > screen.x ? 1 : 0;
    if (shape == m_shape) return;
    // Set before the loop, because upright() reads it there.
    m_shape = shape;
    for (Element& e : m_elements) {
        rm::RectTransform* r = e.rect.get();
        if (!r) continue;
        const Place& p = upright() ? e.upright : e.wide;
        r->setAnchors(p.anchor, p.anchor);
        r->pivot = upright() ? p.anchor : e.widePivot;
        r->anchoredPosition = p.position;
        r->sizeDelta = p.size;
        if (rm::Text* t = e.text.get(); t && p.fontSize > 0.0f) t->fontSize = p.fontSize;
    }
}
