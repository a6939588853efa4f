/*
 * Once a frame, translates the input snapshot into UI touches and navigator calls. Pointers go
 * first, then navigation, which is timed by unscaled time. m_held and m_repeatIn carry a held
 * direction from one frame to the next, so key repeat depends on being called every frame.
 */
#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/UiSystem.h"

#include <cmath>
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

void InputUiBridge::onFrameBegin(Engine& engine) {
    feedPointers();
    navigate(engine.time().unscaledDeltaTime());
}

void InputUiBridge::feedPointers() {
    const auto& touches = m_input.touches();
    // Mouse movement counts only while the pointer is free; when captured, it belongs to the game.
    bool pointerUsed = !m_input.cursorCaptured() && m_input.mouseDelta() != glm::vec2(0.0f);
    if (!touches.empty()) {
        std::vector<UiTouch> out;
        out.reserve(touches.size());
        for (const Touch& t : touches) {
            out.push_back({t.fingerId, toUi(t.phase), m_ui.fromWindow(t.position)});
            pointerUsed |= t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved;
        }
        m_ui.events().feedTouches(out);
    }
    if (pointerUsed) m_ui.navigator().hideHighlight();
}

std::optional<UiDirection> InputUiBridge::heldDirection() const {
    using B = GamepadButton;
    auto on = [](bool b) { return b ? 1.0f : 0.0f; };
    // Key and D-pad for the same side count once, and opposite sides cancel: Left and Right
    // together give 0.
    float x = on(m_input.getGamepadButton(B::DPadRight) || m_input.getKey(Key::Right)) -
              on(m_input.getGamepadButton(B::DPadLeft) || m_input.getKey(Key::Left)) +
              m_input.getGamepadAxis(GamepadAxis::LeftX);
    // Screen y is up; the stick's is down.
    float y = on(m_input.getGamepadButton(B::DPadUp) || m_input.getKey(Key::Up)) -
              on(m_input.getGamepadButton(B::DPadDown) || m_input.getKey(Key::Down)) -
              m_input.getGamepadAxis(GamepadAxis::LeftY);
    if (std::max(std::abs(x), std::abs(y)) < stickThreshold) return std::nullopt;
    // The larger axis wins, and an exact diagonal goes to the vertical one.
    if (std::abs(x) > std::abs(y)) return x > 0 ? UiDirection::Right : UiDirection::Left;
    return y > 0 ? UiDirection::Up : UiDirection::Down;
}

void InputUiBridge::navigate(float realDelta) {
    UiNavigator& nav = m_ui.navigator();
    if (m_input.cursorCaptured()) {
        // The pad is the player's: what the menus had selected is forgotten,
        // so a dialog that comes up later waits for a first press.
        m_held.reset();
        nav.hideHighlight();
        nav.clearSelection();
        return;
    }
    nav.refresh();

    std::optional<UiDirection> d = heldDirection();
    // Any change counts, release included. Going straight from Right to Left moves at once and
    // starts the longer first delay again.
    if (d != m_held) {
        m_held = d;
        m_repeatIn = firstRepeat;
        if (d) nav.move(*d);
    } else if (d) {
        m_repeatIn -= std::isfinite(realDelta) ? realDelta : 0.0f;
        if (m_repeatIn <= 0.0f) {
            nav.move(*d);
            // Carries the overshoot so the rhythm holds: at -0.03 the next wait is 0.12 s. After a
            // long frame, -0.40 would become -0.25 and is raised to 0, so missed repeats aren't
            // made up beyond the next frame.
            m_repeatIn = std::max(m_repeatIn + repeatEvery, 0.0f);
        }
    }
    if (m_input.getButtonDown("Submit")) nav.submit();
    if (m_input.getButtonDown("Cancel") || m_input.getKeyDown(Key::Escape)) nav.cancel();
}

} // namespace rm
