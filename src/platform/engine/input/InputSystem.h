#pragma once
// Named axes and buttons, keys, mouse, gamepads and touches.
//
// Devices feed plain calls (keyDown, mouseMotion, gamepadAxis, touch...)
// whenever their events arrive: the SDL adapter in the app, the scripted
// run and tests all use the same calls. Nothing of that is visible to the
// game until the next snapshot at the start of a frame (onFrameBegin, or
// beginFrame directly), so every query reads the same all frame long. A key
// that goes down and up between two frames still reads held (and down) for
// one frame, then up on the next.
//
// Named inputs come from the BindingTable. getButton is held, getButtonDown
// and getButtonUp the frames it starts and stops. getAxis is smoothed
// (keys move toward their target at the binding's sensitivity and fall back
// at its gravity, snapping through zero on a reversal); sticks, triggers and
// mouse motion are never smoothed. getAxisRaw is the same without the key
// smoothing.
//
// The mouse has two lives. With the pointer captured (the app's relative
// mode during play) its motion is the look ("Mouse X/Y" = pixels x
// sensitivity, one to one, no smoothing) and its buttons feed bindings.
// With the pointer released it is a finger (id Touch::kMouseFingerId) for
// the touch controls and menus, and feeds no bindings. The button that
// captured the pointer stays out of the bindings until it is let go, so the
// click that starts play does not fire.
//
// Time: key smoothing and touch times run on unscaled time, so menus work
// while the game is paused.

#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/input/BindingTable.h"
#include "platform/engine/input/InputCodes.h"
#include "platform/engine/input/Touch.h"

#include <glm/vec2.hpp>

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class InputSystem : public EngineSystem {
public:
    InputSystem();
    explicit InputSystem(BindingTable bindings);

    // Adds itself to the engine's frame loop and service list; detach
    // before the system dies if the engine outlives it.
    void attach(Engine& engine);
    void detach(Engine& engine);

    // 1. The snapshot. The loop runs it before the clock has taken this
    // frame's time, so it smooths over the previous frame's unscaled delta
    // (the same thing at a fixed step).
    void onFrameBegin(Engine& engine) override;
    void beginFrame(float unscaledDelta);

    // --- Feeding (between frames) ---
    void keyDown(Key key);
    void keyUp(Key key);
    void mouseButtonDown(MouseButton button);
    void mouseButtonUp(MouseButton button);
    // Relative motion in window pixels, y down as the window reports it.
    void mouseMotion(float dx, float dy);
    // Absolute pointer position in window pixels, y down.
    void mousePosition(float x, float y);
    // Wheel ticks, y up (away from the player).
    void mouseWheel(float dx, float dy);
    void gamepadConnected(int pad);
    void gamepadDisconnected(int pad);
    void gamepadButton(int pad, GamepadButton button, bool down);
    // Sticks -1..1 (y down), triggers 0..1; values outside are clamped.
    void gamepadAxis(int pad, GamepadAxis axis, float value);
    // Window pixels, y down. Moved/Stationary/Ended/Canceled for a finger
    // that is not down are ignored; a second Began for a finger already
    // down is taken as a move.
    void touch(int fingerId, TouchPhase phase, float x, float y);
    // Lets go of every key, button and finger (the window lost focus).
    void releaseAll();
    // The window lost focus: seen as focusLost() through the next frame.
    void windowFocusLost() { m_pendingFocusLost = true; }

    // Scripted inputs: a named button held by script, or a named axis held
    // at a value (0 lets go). False when no input has that name.
    bool setScriptedButton(std::string_view name, bool down);
    bool setScriptedAxis(std::string_view name, float value);
    bool isFingerDown(int fingerId) const;

    // --- Queries (stable through the frame) ---
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    bool hasInput(std::string_view name) const { return m_bindings.indexOf(name) >= 0; }

    // The window lost focus since the last frame (a game pauses on it).
    bool focusLost() const { return m_focusLost; }
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    bool anyKey() const;

    bool getMouseButton(MouseButton button) const;
    bool getMouseButtonDown(MouseButton button) const;
    bool getMouseButtonUp(MouseButton button) const;
    glm::vec2 mousePosition() const { return m_mousePosition; }
    // This frame's raw relative motion (pixels, y down), whatever the capture.
    glm::vec2 mouseDelta() const { return m_mouseDelta; }
    glm::vec2 mouseScroll() const { return m_mouseWheel; }

    bool gamepadConnected() const { return !m_pads.empty(); }
    // Any pad, as the snapshot holds it; sticks with the dead zone applied
    // (y down). For menu navigation, which must not follow rebinding.
    bool getGamepadButton(GamepadButton button) const;
    bool getGamepadButtonDown(GamepadButton button) const;
    float getGamepadAxis(GamepadAxis axis) const;

    int touchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return m_touches; }

    // --- Pointer ---
    bool cursorCaptured() const { return m_captured; }
    void setCursorCaptured(bool captured);
    bool mouseFeedsTouches() const { return !m_captured; }

    // --- Bindings ---
    const BindingTable& bindings() const { return m_bindings; }
    // Edits apply from the next snapshot.
    BindingTable& bindings() { return m_bindings; }
    void setBindings(BindingTable table);

private:
    // One physical control's state: live between frames, snapshot in frame.
    struct Control {
        bool live = false;
        bool pressedSinceSnapshot = false;
        bool held = false;
        bool prevHeld = false;
        void press() {
            live = true;
            pressedSinceSnapshot = true;
        }
        void snapshot() {
            prevHeld = held;
            held = live || pressedSinceSnapshot;
            pressedSinceSnapshot = false;
        }
        bool down() const { return held && !prevHeld; }
        bool up() const { return !held && prevHeld; }
    };
    struct Pad {
        std::array<Control, kGamepadButtonCount> buttons{};
        std::array<float, kGamepadAxisCount> axes{};
    };
    struct Named {
        float raw = 0.0f;
        float value = 0.0f;
        float smoothed = 0.0f;  // the key part, smoothed
        bool held = false;
        bool prevHeld = false;
    };
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        glm::vec2 position;
    };
    struct FingerClock {
        double lastChange = 0.0;
    };

    BindingTable m_bindings;
    double m_clock = 0.0;
    float m_frameDelta = 0.0f;

    std::array<Control, kKeyCount> m_keys{};
    std::array<bool, kKeyCount> m_keyHeld{}, m_keyPrevHeld{};  // with aliases
    std::array<Control, kMouseButtonCount> m_mouseButtons{};
    std::array<bool, kMouseButtonCount> m_mouseSwallowed{};
    glm::vec2 m_mousePosition{0.0f};
    glm::vec2 m_pendingMouseDelta{0.0f}, m_mouseDelta{0.0f};
    bool m_pendingFocusLost = false, m_focusLost = false;
    glm::vec2 m_pendingWheel{0.0f}, m_mouseWheel{0.0f};
    bool m_captured = false;
    bool m_mouseFingerDown = false;

    std::map<int, Pad> m_pads;
    std::array<Control, kGamepadButtonCount> m_padButtons{};  // any pad, snapshot
    std::array<float, kGamepadAxisCount> m_padAxes{};        // dead zone applied

    std::map<std::string, Control, std::less<>> m_scriptedButtons;
    std::map<std::string, float, std::less<>> m_scriptedAxes;

    std::vector<Named> m_named;

    std::deque<TouchEvent> m_touchEvents;
    std::vector<Touch> m_touches;
    std::map<int, FingerClock> m_fingerClocks;
    std::map<int, glm::vec2> m_liveFingers;  // fingers down, as fed
    double m_lastTapTime = -1.0e9;
    glm::vec2 m_lastTapPosition{0.0f};
    int m_lastTapCount = 0;

    void snapshotPads();
    void snapshotTouches();
    void snapshotNamed();
    bool sourceHeld(const InputSource& s) const;
    float analogValue(const InputSource& s, bool delta) const;
    const Named* named(std::string_view name) const;
    void pushTouch(int fingerId, TouchPhase phase, glm::vec2 position);
};

} // namespace rm
