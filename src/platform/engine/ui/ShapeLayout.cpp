/*
 * Swaps listed elements between two stored placements as the canvas turns wide or tall. layOut()
 * runs at start and on every update, but returns early while the shape is unchanged. add() resets
 * the shape, so the next run places every element again.
 */
#include "platform/engine/ui/ShapeLayout.h"

#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace rm {

void ShapeLayout::add(GameObject* element, const Place& tall) {
    auto* r = element ? element->getComponent<RectTransform>() : nullptr;
    if (!r) return;
    auto* t = element->getComponent<Text>();
    const Place wide{r->anchorMin, r->anchoredPosition, r->sizeDelta, t ? t->fontSize : 0.0f};
    m_elements.push_back({r, t, r->pivot, wide, tall});
    m_shape = -1;  // lay out again with the new one
}

void ShapeLayout::start() { layOut(); }

void ShapeLayout::update() { layOut(); }

void ShapeLayout::layOut() {
    Canvas* c = canvas.get();
    if (!c) return;
    // Taken before the canvas's reference can be overwritten below; the zero test stops a later
    // add() from recording the tall reference as the wide one.
    if (m_shape < 0 && m_wideReference == Vec2(0.0f)) m_wideReference = c->referenceResolution;
    const Vec2 screen = c->layoutSize();
    // A square screen counts as wide.
    const int shape = screen.y > screen.x ? 1 : 0;
    if (shape == m_shape) return;
    m_shape = shape;
    if (tallReference != Vec2(0.0f)) c->referenceResolution = tall() ? tallReference : m_wideReference;
    for (Element& e : m_elements) {
        RectTransform* r = e.rect.get();
        if (!r) continue;
        const Place& p = tall() ? e.tall : e.wide;
        r->setAnchors(p.anchor, p.anchor);
        r->pivot = tall() && p.pivotAtAnchor ? p.anchor : e.widePivot;
        r->anchoredPosition = p.position;
        r->sizeDelta = p.size;
        if (Text* t = e.text.get(); t && p.fontSize > 0.0f) t->fontSize = p.fontSize;
    }
}

} // namespace rm
