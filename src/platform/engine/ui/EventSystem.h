#pragma once
// Turns pointer input into UI events.
//
// The input layer calls pointerDown / pointerMove / pointerUp with a
// pointer id (a finger id, or kMouse) and a position in screen pixels,
// origin bottom-left and y up (flip the window's y before calling). A
// pointer hits the topmost raycast target under it (UiDrawList order, from
// the front); the event then goes to the nearest object from the hit upward
// that takes it (see EventInterfaces.h).
//
//   down  -> IPointerDownHandler; the press belongs to the object that took
//            it (or, if none, the one that takes clicks)
//   move  -> after the pointer has moved dragThreshold pixels from the
//            press: IBeginDragHandler once, then IDragHandler each move
//            (a drag of something other than the pressed object cancels the
//            press: it gets its up and no click)
//   up    -> IPointerUpHandler on the pressed object, IPointerClickHandler
//            when the release is over the pressed object, IEndDragHandler
//            when dragging
//
// A released finger is forgotten at the end of the frame; the mouse stays,
// hovering. isPointerOverUi answers for the pointer's last position until
// then, so game code in the same frame still sees a release over a button.

#include "platform/engine/core/Math.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace rm {

class Engine;
class GameObject;
class PointerEventData;

enum class UiTouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One touch as the input layer holds it, for feedTouches.
struct UiTouch {
    int fingerId = 0;
    UiTouchPhase phase = UiTouchPhase::Began;
    Vec2 position{0.0f};  // screen pixels, origin bottom-left
};

class EventSystem {
public:
    static constexpr int kMouse = -1;
    // Pointer used by tap(): no finger or mouse can have it.
    static constexpr int kScriptPointer = -2;

    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void pointerDown(int pointerId, Vec2 screenPos);
    void pointerMove(int pointerId, Vec2 screenPos);
    void pointerUp(int pointerId, Vec2 screenPos);
    // A pointer taken away by the system: it lets go, but nothing is clicked.
    void pointerCancel(int pointerId);
    // Began -> down, Moved -> move, Ended -> up, Cancelled -> cancel.
    void feedTouches(std::span<const UiTouch> touches);

    bool isPointerOverUi(int pointerId) const;
    bool isPointerOverUi() const;  // any pointer
    // Topmost raycast target under a screen point, or null.
    GameObject* raycast(Vec2 screenPos) const;
    // Every raycast target under the point, topmost first.
    std::vector<GameObject*> raycastAll(Vec2 screenPos) const;

    // A press and release at the centre of `object`'s rectangle, as a
    // finger would. False when the object is missing, inactive, not on
    // screen, covered by another element, or did not react (no interactable
    // click handler).
    bool tap(GameObject* object);

    // Null when the pointer is not known.
    PointerEventData* pointer(int pointerId) const;
    // Every known pointer (pressed, hovering, or released this frame), by id.
    std::vector<PointerEventData*> pointers() const;

    // Minimum movement (screen pixels) before a press becomes a drag.
    float dragThreshold = 10.0f;

    // End of frame: deltas fall to zero, released fingers are forgotten.
    void endFrame();

private:
    Engine& m_engine;
    std::map<int, std::shared_ptr<PointerEventData>> m_pointers;

    PointerEventData& data(int pointerId);
    void move(PointerEventData& d, Vec2 pos);
    void release(PointerEventData& d, bool click);
    float unitScaleFor(const GameObject* object) const;
};

} // namespace rm
