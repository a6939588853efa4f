/*
 * Turns raw pointer positions into press, release, click and drag calls on UI components.
 * pointerDown finds the object under the pointer and fixes the press and drag targets, move
 * updates the deltas and starts or continues a drag, and release ends both and decides on the
 * click. They share one PointerEventData per pointer id, which carries targets and flags from one
 * event to the next. endFrame belongs after a frame's events: it zeroes the deltas and drops
 * released pointers.
 */
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventInterfaces.h"
#include "platform/engine/ui/PointerEventData.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiDrawList.h"

#include <glm/geometric.hpp>

namespace rm {

namespace {

template <class I>
std::vector<I*> handlersOn(const GameObject& o) {
    // Gathered into a list before any handler runs, so a handler that adds components does not
    // disturb the loop in raise.
    std::vector<I*> out;
    if (!o.activeInHierarchy() || o.isDestroyed()) return out;
    for (auto& c : o.components())
        if (!c->isDestroyed() && c->enabled())
            if (I* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    return out;
}

// The nearest object from `start` upward with an enabled component taking I.
template <class I>
GameObject* handlerObject(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (!handlersOn<I>(*o).empty()) return o;
    return nullptr;
}

template <class I, class Call>
void raise(GameObject* target, Call call) {
    if (!target) return;
    for (I* h : handlersOn<I>(*target)) call(*h);
}

template <class I, class Call>
GameObject* raiseUpward(GameObject* start, Call call) {
    GameObject* target = handlerObject<I>(start);
    raise<I>(target, call);
    return target;
}

bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

} // namespace

EventSystem::EventSystem(Engine& engine) : m_engine(engine) {}
EventSystem::~EventSystem() = default;

PointerEventData& EventSystem::data(int pointerId) {
    auto& slot = m_pointers[pointerId];
    if (!slot) slot = std::make_shared<PointerEventData>(pointerId);
    return *slot;
}

std::vector<PointerEventData*> EventSystem::pointers() const {
    std::vector<PointerEventData*> out;
    for (auto& [id, d] : m_pointers) out.push_back(d.get());
    return out;
}

PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = m_pointers.find(pointerId);
    return it == m_pointers.end() ? nullptr : it->second.get();
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 screenPos) const {
    std::vector<GameObject*> hits;
    std::vector<UiDrawItem> items = UiDrawList::build(m_engine);
    // Walked from the end, so what is drawn last, on top, is hit first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->raycastTarget || !it->rect.contains(screenPos)) continue;
        if (hits.empty() || hits.back() != it->object) hits.push_back(it->object);
    }
    return hits;
}

GameObject* EventSystem::raycast(Vec2 screenPos) const {
    std::vector<GameObject*> hits = raycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front();
}

float EventSystem::unitScaleFor(const GameObject* object) const {
    if (!object) return 1.0f;
    Canvas* c = Canvas::rootOf(*object);
    float f = c ? c->scaleFactor() : 1.0f;
    return f > 0.0f ? f : 1.0f;
}

void EventSystem::pointerDown(int pointerId, Vec2 pos) {
    PointerEventData& d = data(pointerId);
    if (d.m_pressed) release(d, false);  // a lost up: let go first
    // The release above sets this for a non-mouse pointer; left set, endFrame would erase a
    // pointer that is down again.
    d.m_released = false;
    d.m_position = pos;
    d.m_pressPosition = pos;
    d.m_delta = d.m_deltaPixels = Vec2(0.0f);
    d.m_pressed = true;
    d.m_dragging = false;
    d.m_eligibleForClick = true;

    GameObject* hit = raycast(pos);
    d.m_current = hit;
    GameObject* press = raiseUpward<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
    // With no down handler, the nearest click handler becomes the press target, so release can
    // still click it.
    if (!press) press = handlerObject<IPointerClickHandler>(hit);
    d.m_press = press;
    d.m_useDragThreshold = true;
    d.m_drag = handlerObject<IDragHandler>(hit);
    raise<IInitializePotentialDragHandler>(d.m_drag.get(), [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void EventSystem::pointerMove(int pointerId, Vec2 pos) {
    PointerEventData& d = data(pointerId);
    d.m_released = false;
    move(d, pos);
}

void EventSystem::move(PointerEventData& d, Vec2 pos) {
    Vec2 px = pos - d.m_position;
    d.m_position = pos;
    GameObject* hit = raycast(pos);
    d.m_current = hit;
    // The drag target sets the scale, then the press target, then what is under the pointer, so a
    // drag keeps its units when it leaves its canvas. With a factor of 1.5, 30 pixels become 20
    // units.
    GameObject* ref = d.m_drag.get() ? d.m_drag.get() : (d.m_press.get() ? d.m_press.get() : hit);
    d.m_deltaPixels = px;
    d.m_delta = px / unitScaleFor(ref);

    GameObject* drag = d.m_drag.get();
    if (!d.m_pressed || !drag) return;
    float threshold = d.m_useDragThreshold ? dragThreshold : 0.0f;
    // Measured from the press position, not the last one, so slow movement adds up. With a
    // threshold of 0 even a move of no distance starts the drag.
    if (!d.m_dragging && glm::length(pos - d.m_pressPosition) >= threshold) {
        raise<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
        d.m_dragging = true;
        // When another object takes the drag, the pressed one gets its up now and loses the click,
        // and the null m_press keeps release from raising a second up. When both are the same
        // object, the click stays possible.
        if (GameObject* press = d.m_press.get(); press != drag) {
            if (press) raise<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
            d.m_eligibleForClick = false;
            d.m_press = nullptr;
        }
    }
    if (d.m_dragging && d.m_drag.get()) raise<IDragHandler>(d.m_drag.get(), [&](IDragHandler& h) { h.onDrag(d); });
}

void EventSystem::pointerUp(int pointerId, Vec2 pos) {
    PointerEventData& d = data(pointerId);
    if (!d.m_pressed) return;
    // A last move brings a drag to the final position before it ends.
    if (pos != d.m_position) move(d, pos);
    release(d, true);
}

void EventSystem::pointerCancel(int pointerId) {
    if (PointerEventData* d = pointer(pointerId); d && d->m_pressed) release(*d, false);
}

void EventSystem::release(PointerEventData& d, bool click) {
    GameObject* press = d.m_press.get();
    if (press) raise<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    if (click && press && d.m_eligibleForClick) {
        // Cast again, because the up handlers may have changed the UI.
        GameObject* hit = raycast(d.m_position);
        d.m_current = hit;
        // A click needs the nearest click handler under the release point to be the press target,
        // so letting go outside a button does not click it.
        if (handlerObject<IPointerClickHandler>(hit) == press)
            raise<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.onPointerClick(d); });
    }
    if (d.m_dragging)
        if (GameObject* drag = d.m_drag.get()) raise<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.onEndDrag(d); });
    d.m_press = nullptr;
    d.m_drag = nullptr;
    d.m_pressed = false;
    d.m_dragging = false;
    d.m_eligibleForClick = false;
    // The mouse goes on hovering after its button is up, so only other pointers are marked for
    // endFrame to drop.
    d.m_released = d.pointerId() != kMouse;
}

void EventSystem::feedTouches(std::span<const UiTouch> touches) {
    for (const UiTouch& t : touches) {
        switch (t.phase) {
        case UiTouchPhase::Began: pointerDown(t.fingerId, t.position); break;
        case UiTouchPhase::Moved: pointerMove(t.fingerId, t.position); break;
        case UiTouchPhase::Stationary: break;
        case UiTouchPhase::Ended: pointerUp(t.fingerId, t.position); break;
        case UiTouchPhase::Cancelled: pointerCancel(t.fingerId); break;
        }
    }
}

bool EventSystem::isPointerOverUi(int pointerId) const {
    PointerEventData* d = pointer(pointerId);
    // Casts at the stored position rather than reading m_current, so the answer follows a UI that
    // changed under a still pointer.
    return d && raycast(d->m_position) != nullptr;
}

bool EventSystem::isPointerOverUi() const {
    for (auto& [id, d] : m_pointers)
        if (raycast(d->m_position)) return true;
    return false;
}

bool EventSystem::tap(GameObject* object) {
    if (!object || object->isDestroyed() || !object->activeInHierarchy()) return false;
    Vec2 at = RectTransform::frameOf(*object).rect.center();
    GameObject* hit = raycast(at);
    GameObject* clicker = handlerObject<IPointerClickHandler>(hit);
    if (!hit || !clicker) return false;
    // Covered by something else: the tap lands there, not on `object`. A
    // label inside a button lets the tap through to the button.
    if (!isAncestorOrSelf(object, hit) && !isAncestorOrSelf(hit, object)) return false;
    // Worked out before the tap is sent, since the click may change whether the control can react.
    // The down and up are sent even when the result is false.
    bool reacts = false;
    for (auto* h : handlersOn<IPointerClickHandler>(*clicker)) {
        auto* c = dynamic_cast<Component*>(h);
        if (auto* b = dynamic_cast<Button*>(c)) reacts |= b->isInteractable();
        else if (auto* t = dynamic_cast<Toggle*>(c)) reacts |= t->isInteractable();
        else reacts = true;
    }
    pointerDown(kScriptPointer, at);
    pointerUp(kScriptPointer, at);
    return reacts;
}

void EventSystem::endFrame() {
    for (auto it = m_pointers.begin(); it != m_pointers.end();) {
        PointerEventData& d = *it->second;
        if (d.m_released) {
            d.m_delta = d.m_deltaPixels = Vec2(0.0f);
            d.m_current = nullptr;
            // Erased only here, so a lifted touch can still be found for the rest of its frame.
            it = m_pointers.erase(it);
            continue;
        }
        // Without this, a pointer that gets no event in the next frame would repeat its old
        // movement.
        d.m_delta = d.m_deltaPixels = Vec2(0.0f);
        ++it;
    }
}

} // namespace rm
