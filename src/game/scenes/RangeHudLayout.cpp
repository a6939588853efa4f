/*
 * Swaps each registered element between two stored placements when the canvas turns from wide to
 * tall or back. The wide one is read off the element inside add, so an element must be in its
 * final place by then, and added before the first layout pass.
 */
#include "game/scenes/RangeHudLayout.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

void RangeHudLayout::add(rm::RectTransform* element, const Place& tall) {
    if (!element) return;
    const Place wide{element->anchorMin, element->anchoredPosition, element->sizeDelta};
    m_elements.push_back({element, wide, tall});
}

void RangeHudLayout::start() { layOut(); }

void RangeHudLayout::update() { layOut(); }

void RangeHudLayout::layOut() {
    rm::Canvas* c = canvas.get();
    if (!c) return;
    const rm::Vec2 screen = c->layoutSize();
    // A square screen counts as wide.
    const int shape = screen.y > screen.x ? 1 : 0;
    if (shape == m_shape) return;
    m_shape = shape;
    c->referenceResolution = tall() ? kTallReference : kWideReference;
    for (Element& e : m_elements) {
        rm::RectTransform* r = e.rect.get();
        if (!r) continue;
        const Place& p = tall() ? e.tall : e.wide;
        r->setAnchors(p.anchor, p.anchor);
        r->anchoredPosition = p.position;
        r->sizeDelta = p.size;
    }
}
