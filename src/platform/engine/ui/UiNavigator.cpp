/*
 * Works out what can be selected afresh on each call, by hit-testing the centres of controls
 * against a newly built draw list. Only the weak selection and the highlight flag last between
 * calls. move and submit both start in prepare, which repairs the selection and decides whether
 * the call may act or only reveal. Candidate pointers passed between the helpers point into the
 * caller's vector, which must stay alive and unchanged while they are used.
 */
#include "platform/engine/ui/UiNavigator.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

bool interactableOn(const GameObject& o) {
    for (Button* b : o.getComponents<Button>())
        if (b->isInteractable()) return true;
    for (Toggle* t : o.getComponents<Toggle>())
        if (t->isInteractable()) return true;
    for (Slider* s : o.getComponents<Slider>())
        if (s->isInteractable()) return true;
    return false;
}

// Like interactableOn but without sliders, so submit can tell what a tap would press.
bool pressable(const GameObject& o) {
    for (Button* b : o.getComponents<Button>())
        if (b->isInteractable()) return true;
    for (Toggle* t : o.getComponents<Toggle>())
        if (t->isInteractable()) return true;
    return false;
}

bool backButton(const GameObject& o) {
    for (Button* b : o.getComponents<Button>())
        if (b->cancels && b->isInteractable()) return true;
    return false;
}

Vec2 unit(UiDirection d) {
    switch (d) {
    case UiDirection::Up: return {0.0f, 1.0f};
    case UiDirection::Down: return {0.0f, -1.0f};
    case UiDirection::Left: return {-1.0f, 0.0f};
    case UiDirection::Right: return {1.0f, 0.0f};
    }
    return {0.0f, 0.0f};
}

} // namespace

UiNavigator::UiNavigator(Engine& engine, EventSystem& events) : m_engine(engine), m_events(events) {}

GameObject* UiNavigator::selected() const {
    GameObject* o = m_selected.get();
    // An object marked destroyed counts as no selection, even if the reference still yields it.
    return o && !o->isDestroyed() ? o : nullptr;
}

bool UiNavigator::candidate(GameObject& object, const std::vector<UiDrawItem>& items, Candidate& out) const {
    if (object.isDestroyed() || !object.activeInHierarchy()) return false;
    if (!interactableOn(object) || !CanvasGroup::allowsNavigation(object)) return false;
    Canvas* canvas = Canvas::rootOf(object);
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    UiRect rect = RectTransform::frameOf(object).rect;
    Vec2 c = rect.center(), screen = canvas->screenSize();
    // A centre exactly on the screen's edge still counts as on screen.
    if (c.x < 0.0f || c.y < 0.0f || c.x > screen.x || c.y > screen.y) return false;
    // What a tap at the centre would land on: the element itself or a part of it.
    for (size_t i = items.size(); i-- > 0;) {
        const UiDrawItem& it = items[i];
        // Items are read from the front, so the first one that catches pointers at the centre
        // decides. The highlight's own frame is in this list too, but its items are not raycast
        // targets and are passed over.
        if (!it.raycastTarget || !it.rect.contains(c)) continue;
        // A hit on a child, such as a button's icon, counts as the element; a hit on anything else
        // means it is covered.
        if (!isAncestorOrSelf(&object, it.object)) return false;
        out = {&object, rect, i};
        return true;
    }
    // Nothing at the centre catches a tap, so a control whose graphics all ignore raycasts cannot
    // be selected.
    return false;
}

std::vector<UiNavigator::Candidate> UiNavigator::candidates() const {
    std::vector<GameObject*> objects;
    for (Button* b : m_engine.findObjectsOfType<Button>()) objects.push_back(&b->gameObject());
    for (Toggle* t : m_engine.findObjectsOfType<Toggle>()) objects.push_back(&t->gameObject());
    for (Slider* s : m_engine.findObjectsOfType<Slider>()) objects.push_back(&s->gameObject());
    // Sorting by address brings duplicates together for unique, as when one object holds both a
    // Button and a Toggle. The sort by draw position below replaces this order.
    std::sort(objects.begin(), objects.end());
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());

    // Built once and shared by all the tests, since each build walks every root canvas.
    std::vector<UiDrawItem> items = UiDrawList::build(m_engine);
    std::vector<Candidate> out;
    for (GameObject* o : objects) {
        Candidate c;
        if (candidate(*o, items, c)) out.push_back(c);
    }
    std::sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    return out;
}

// Builds a whole draw list for one object; to test many, selectables() does it with a single
// build.
bool UiNavigator::isSelectable(const GameObject* object) const {
    if (!object) return false;
    Candidate c;
    return candidate(const_cast<GameObject&>(*object), UiDrawList::build(m_engine), c);
}

std::vector<GameObject*> UiNavigator::selectables() const {
    std::vector<GameObject*> out;
    for (const Candidate& c : candidates()) out.push_back(c.object);
    return out;
}

// Relies on `all` being sorted back to front, as candidates() leaves it. The result points into
// `all`.
const UiNavigator::Candidate* UiNavigator::pickDefault(const std::vector<Candidate>& all) const {
    if (all.empty()) return nullptr;
    // The frontmost canvas is the one the frontmost selectable sits on.
    const Canvas* front = Canvas::rootOf(*all.back().object);
    const Candidate* best = nullptr;
    for (const Candidate& c : all) {
        if (Canvas::rootOf(*c.object) != front) continue;
        if (!best) {
            best = &c;
            continue;
        }
        // With centres (300, 500) and (100, 500.4) the heights count as equal, so the second wins
        // by its smaller x.
        Vec2 p = c.rect.center(), q = best->rect.center();
        // Topmost first; on one row (half a pixel apart at most) the leftmost.
        if (p.y > q.y + 0.5f || (std::abs(p.y - q.y) <= 0.5f && p.x < q.x)) best = &c;
    }
    return best;
}

GameObject* UiNavigator::defaultSelection() const {
    std::vector<Candidate> all = candidates();
    const Candidate* c = pickDefault(all);
    return c ? c->object : nullptr;
}

bool UiNavigator::select(GameObject* object) {
    if (!isSelectable(object)) return false;
    // The highlight is left as it was, so selecting from code does not reveal it.
    m_selected = object;
    return true;
}

// The shared start of move and submit: the highlight comes on, a lost
// selection gives way to the default. Null when nothing can be selected.
const UiNavigator::Candidate* UiNavigator::prepare(const std::vector<Candidate>& all, bool& revealOnly) {
    GameObject* sel = selected();
    const Candidate* current = nullptr;
    for (const Candidate& c : all)
        if (c.object == sel) current = &c;
    // Must be read before the flag is set below. It is true when the highlight was off or the old
    // selection is no longer selectable; in the first case a selection that is still good is kept.
    revealOnly = !m_highlight || !current;
    m_highlight = true;
    if (!current) {
        current = pickDefault(all);
        m_selected = current ? current->object : nullptr;
    }
    if (!current) m_highlight = false;
    return current;
}

bool UiNavigator::stepSlider(GameObject& object, UiDirection d) {
    Slider* s = object.getComponent<Slider>();
    if (!s || !s->isInteractable()) return false;
    // `up` is the direction that raises the value, `down` the one that lowers it; the switch turns
    // them to suit the slider.
    UiDirection up = UiDirection::Right, down = UiDirection::Left;
    switch (s->direction) {
    case SliderDirection::LeftToRight: break;
    case SliderDirection::RightToLeft: std::swap(up, down); break;
    case SliderDirection::BottomToTop: up = UiDirection::Up, down = UiDirection::Down; break;
    case SliderDirection::TopToBottom: up = UiDirection::Down, down = UiDirection::Up; break;
    }
    // A push across the slider's axis is not taken, so move goes on to look for a neighbour.
    if (d != up && d != down) return false;
    float step = sliderStep * (s->maxValue() - s->minValue());
    // Whole-number sliders need a whole step: with sliderStep 0.1, a range of 5 gives 0.5, raised
    // to 1, and a range of 25 gives 2.5, rounded to 3.
    if (s->wholeNumbers()) step = std::abs(step) < 1.0f ? std::copysign(1.0f, step) : std::round(step);
    s->setValue(s->value() + (d == up ? step : -step));
    // True even if the value did not change, so pushing on at the end of the range does not jump
    // to another element.
    return true;
}

bool UiNavigator::move(UiDirection direction) {
    std::vector<Candidate> all = candidates();
    bool revealOnly = false;
    const Candidate* current = prepare(all, revealOnly);
    if (!current) return false;
    if (revealOnly) return true;
    if (stepSlider(*current->object, direction)) return true;

    Vec2 from = current->rect.center(), dir = unit(direction);
    const Candidate* best = nullptr;
    bool bestInCone = false;
    float bestScore = 0.0f;
    for (const Candidate& c : all) {
        if (&c == current) continue;
        Vec2 v = c.rect.center() - from;
        // `along` is the distance in the pushed direction, `side` the distance across it. Pushing
        // right from (100, 100), an element at (200, 180) has along 100, side 80 and score 260;
        // one at (140, 200) has 40, 100 and 240. The first wins despite its higher score, because
        // only it lies in the cone.
        float along = v.x * dir.x + v.y * dir.y;
        if (along < 1.0f) continue;  // beside or behind
        float side = std::abs(v.x * dir.y - v.y * dir.x);
        if (side > 3.0f * along) continue;  // far off to the side: not that way
        bool inCone = side <= along;
        float score = along + 2.0f * side;
        if (best && bestInCone && !inCone) continue;
        // The middle test lets an element in the cone replace one outside it whatever the scores,
        // so the result does not depend on which comes first. On equal scores within the same
        // class the earlier one stays.
        if (!best || (inCone && !bestInCone) || score < bestScore) {
            best = &c;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    if (!best) return false;
    m_selected = best->object;
    return true;
}

bool UiNavigator::submit() {
    std::vector<Candidate> all = candidates();
    bool revealOnly = false;
    const Candidate* current = prepare(all, revealOnly);
    // A call that only brought up the highlight or replaced the selection presses nothing and
    // reports false.
    if (!current || revealOnly) return false;
    if (!pressable(*current->object)) return false;  // a slider: nothing to press
    return m_events.tap(current->object);
}

bool UiNavigator::cancel() {
    // Needs neither a selection nor the highlight. The handlers are asked in the order found, and
    // the first to return true ends the search.
    for (Component* c : m_engine.findObjectsOfType<Component>())
        if (auto* h = dynamic_cast<ICancelHandler*>(c); h && !c->isDestroyed())
            if (h->onCancel()) return true;
    // Gathered only after the handlers have declined, so it reflects anything they changed.
    std::vector<Candidate> all = candidates();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (backButton(*it->object)) return m_events.tap(it->object);
    return false;
}

void UiNavigator::refresh() {
    // While the highlight is hidden a stale selection is left alone; prepare replaces it on the
    // next move or submit.
    if (!m_highlight) return;
    // A cleared or dead selection is null here, which isSelectable rejects, so it gives way to the
    // default too.
    if (isSelectable(selected())) return;
    std::vector<Candidate> all = candidates();
    const Candidate* c = pickDefault(all);
    m_selected = c ? c->object : nullptr;
    if (!c) m_highlight = false;
}

bool UiNavigator::drawsHighlightOn(const GameObject& object) const { return m_highlight && selected() == &object; }

} // namespace rm
