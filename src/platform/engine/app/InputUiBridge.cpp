#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UiSystem.h"

#include <vector>

namespace rm {

namespace {
UiTouchPhase toUi(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return UiTouchPhase::Began;
    case TouchPhase::Moved: return UiTouchPhase::Moved;
    case TouchPhase::Stationary: return UiTouchPhase::Stationary;
    case TouchPhase::Ended: return UiTouchPhase::Ended;
    case TouchPhase::Canceled: return UiTouchPhase::Cancelled;
    }
    return UiTouchPhase::Cancelled;
}
} // namespace

void InputUiBridge::onFrameBegin(Engine&) {
    const auto& touches = m_input.touches();
    if (touches.empty()) return;
    std::vector<UiTouch> out;
    out.reserve(touches.size());
    for (const Touch& t : touches) out.push_back({t.fingerId, toUi(t.phase), m_ui.fromWindow(t.position)});
    m_ui.events().feedTouches(out);
}

} // namespace rm
