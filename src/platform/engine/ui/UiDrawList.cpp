/*
 * Flattens the canvas trees into one list by recursion. build starts a Walker on each root canvas;
 * visit appends an object's own images and labels, then its children, then the highlight frame if
 * the object is selected. Frame and group state are handed down per call, so siblings cannot
 * affect each other, while the output list and the button tints are shared along the walk.
 */
#include "platform/engine/ui/UiDrawList.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiNavigator.h"

#include <algorithm>
#include <utility>

namespace rm {

namespace {

struct GroupState {
    float alpha = 1.0f;
    bool raycasts = true;
};

struct Walker {
    std::vector<UiDrawItem>& out;
    const Canvas* canvas;
    const UiNavigator* navigator;
    std::vector<std::pair<const Image*, Color>> tints;

    Color tintFor(const Image* img) const {
        // Searched from the back, so the button visited last wins when two target one image. An
        // image without a button is multiplied by white.
        for (auto it = tints.rbegin(); it != tints.rend(); ++it)
            if (it->first == img) return it->second;
        return Color::white();
    }

    void visit(const GameObject& o, const UiFrame& frame, GroupState g) {
        // g is this call's own copy, so changes reach the object and its children only. A 0.5
        // group inside another 0.5 group gives 0.25; with ignoreParentGroups it starts again from
        // 1 and gives 0.5. A disabled group changes nothing.
        for (CanvasGroup* cg : o.getComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (cg->ignoreParentGroups) g = GroupState{};
            g.alpha *= std::clamp(cg->alpha, 0.0f, 1.0f);
            g.raycasts = g.raycasts && cg->blocksRaycasts;
        }
        // Gathered before the images below are emitted, because an item's colour is fixed when it
        // is appended. This way a button can tint an image on its own object or on a descendant.
        for (Button* b : o.getComponents<Button>())
            if (b->enabled())
                if (Image* t = b->targetGraphic.get()) tints.emplace_back(t, b->tintColor());

        for (auto& c : o.components()) {
            if (c->isDestroyed() || !c->enabled()) continue;
            if (auto* img = dynamic_cast<const Image*>(c.get())) {
                UiDrawItem it = base(o, frame, g, UiDrawKind::Image);
                it.image = img;
                it.color = img->color * tintFor(img);
                it.color.a *= g.alpha;
                it.raycastTarget = img->raycastTarget && g.raycasts;
                it.sprite = img->sprite;
                it.imageType = img->type;
                it.fillMethod = img->fillMethod;
                it.fillOrigin = img->fillOrigin;
                it.fillClockwise = img->fillClockwise;
                // Other image types get 1, whatever fill amount the image holds.
                it.fillAmount = img->type == ImageType::Filled ? img->fillAmount() : 1.0f;
                out.push_back(it);
            } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
                UiDrawItem it = base(o, frame, g, UiDrawKind::Text);
                it.text = txt;
                it.color = txt->color;
                it.color.a *= g.alpha;
                it.raycastTarget = txt->raycastTarget && g.raycasts;
                it.string = txt->text;
                it.font = txt->font;
                it.fontSizePixels = txt->fontSize * frame.unitScale;
                it.alignment = txt->alignment;
                out.push_back(it);
            }
        }
        for (GameObject* child : o.children()) {
            // activeSelf is enough: an inactive parent has already stopped the recursion, and
            // rootCanvases checked the root.
            if (!child->activeSelf() || child->isDestroyed()) continue;
            RectTransform* rt = RectTransform::of(*child);
            // A child without a RectTransform passes its parent's frame on unchanged.
            UiFrame cf = rt ? RectTransform::layout(frame, *rt) : frame;
            visit(*child, cf, g);
        }
        if (navigator && navigator->drawsHighlightOn(o)) outline(o, frame, g);
    }

    // A frame round the selected element, over its own parts; it catches no pointer.
    void outline(const GameObject& o, const UiFrame& frame, const GroupState& g) {
        // At least one pixel, so the frame does not vanish at small scales: 5 units at scale 0.1
        // would be 0.5 pixels and become 1.
        float w = std::max(1.0f, navigator->highlightWidth * frame.unitScale);
        Vec2 lo = frame.rect.min - Vec2(w), hi = frame.rect.max() + Vec2(w);
        // Bottom and top run the full width; the sides are shortened by both bands so no corner is
        // painted twice, which would show when translucent. For an element from (100, 100) to
        // (200, 150) and w = 5, the bands are 110 by 5 and the sides 5 by 50, starting at y = 100.
        const UiRect sides[4] = {
            {lo, {hi.x - lo.x, w}},
            {{lo.x, hi.y - w}, {hi.x - lo.x, w}},
            {{lo.x, lo.y + w}, {w, hi.y - lo.y - 2.0f * w}},
            {{hi.x - w, lo.y + w}, {w, hi.y - lo.y - 2.0f * w}},
        };
        for (const UiRect& r : sides) {
            UiDrawItem it = base(o, frame, g, UiDrawKind::Image);
            it.rect = r;
            it.color = navigator->highlightColor;
            it.color.a *= g.alpha;
            out.push_back(it);
        }
    }

    UiDrawItem base(const GameObject& o, const UiFrame& frame, const GroupState& g, UiDrawKind kind) const {
        UiDrawItem it;
        it.kind = kind;
        it.object = const_cast<GameObject*>(&o);
        it.canvas = canvas;
        it.rect = frame.rect;
        it.alpha = g.alpha;
        it.unitScale = frame.unitScale;
        return it;
    }
};

} // namespace

std::vector<Canvas*> UiDrawList::rootCanvases(const Engine& engine) {
    std::vector<Canvas*> roots;
    // Nested canvases are left out because visit reaches their objects through the root's tree.
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

std::vector<UiDrawItem> UiDrawList::build(const Engine& engine) {
    std::vector<UiDrawItem> out;
    // May be null; visit tests it before asking about the highlight.
    const UiNavigator* navigator = engine.service<UiNavigator>();
    for (Canvas* c : rootCanvases(engine)) {
        // A new Walker for each canvas, so tints do not carry over to the next one.
        Walker w{out, c, navigator, {}};
        w.visit(c->gameObject(), RectTransform::frameOf(c->gameObject()), GroupState{});
    }
    return out;
}

} // namespace rm
