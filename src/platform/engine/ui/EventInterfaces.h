#pragma once
// The pointer events a component can take: it implements the interface
// beside Component and the event system calls it. An event goes to the
// nearest object, from the element under the pointer up through its
// parents, that has an enabled component taking it, so a button's label
// passes its press on to the button.

namespace rm {

class PointerEventData;

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

// Press and release on the same element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

// Called at the press on the object that would be dragged; it may turn the
// drag threshold off (event.setUseDragThreshold(false)) to follow the
// pointer from the first pixel, as a joystick does.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};

// event.delta() is the movement since the last event in canvas units.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};

// The back action (B, Escape) from the UiNavigator, offered to every active
// handler before any back button is pressed: true keeps it, for a panel
// that is in the middle of something of its own.
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual bool onCancel() = 0;
};

} // namespace rm
