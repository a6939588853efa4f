/*
 * Collects input events between frames and turns them into a state that stays fixed for the frame.
 * The feeding calls change live flags, pending sums and a touch queue; beginFrame then takes the
 * snapshot in a set order: raw controls, merged gamepads, key aliases, touches and last the named
 * inputs, which build on the rest. Button, axis, key and touch queries read that snapshot, so an
 * event fed after beginFrame shows up in them one frame later. Named state sits in m_named,
 * parallel by index to the binding table.
 */
#include "platform/engine/input/InputSystem.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace rm {
namespace {

// Two taps count as a double tap when the second begins this soon and this
// close to the first.
constexpr double kMultiTapSeconds = 0.5;
// Pixels, measured between the start positions of the two taps.
constexpr float kMultiTapPixels = 50.0f;

// Moves current toward target by at most maxStep and lands exactly on it when it is within reach,
// so a smoothed axis neither overshoots nor trembles around its target. A step of 0 leaves the
// value where it is.
float approach(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + (target > current ? maxStep : -maxStep);
}

// Picks by magnitude and keeps the sign: -0.8 against 0.5 gives -0.8. On a tie the first argument
// wins.
float largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

template <class E> size_t index(E e) { return static_cast<size_t>(e); }

template <class E> bool valid(E e, int count) {
    int i = static_cast<int>(e);
    return i >= 0 && i < count;
}

// The name is part of the log key, so each unknown name gets its own warning.
void unknownName(std::string_view name) {
    std::string n(name);
    Log::once(LogLevel::Warning, "input.name." + n, "input: no input named '" + n + "'");
}

} // namespace

InputSystem::InputSystem() : InputSystem(BindingTable::defaults()) {}

InputSystem::InputSystem(BindingTable bindings) : m_bindings(std::move(bindings)) {
    // Gives every binding an entry right away, so queries made before the first beginFrame find
    // one.
    m_named.resize(m_bindings.bindings().size());
}

void InputSystem::attach(Engine& engine) {
    engine.addSystem(this);
    engine.setService<InputSystem>(this);
}

void InputSystem::detach(Engine& engine) {
    engine.removeSystem(this);
    // The service is cleared only while it still points here; otherwise detaching this system
    // would remove another one registered after it.
    if (engine.service<InputSystem>() == this) engine.setService<InputSystem>(nullptr);
}

void InputSystem::onFrameBegin(Engine& engine) { beginFrame(engine.time().unscaledDeltaTime()); }

// ---------------------------------------------------------------- feeding

void InputSystem::keyDown(Key key) {
    // Key::Unknown is kept out, so codes that could not be mapped do not all count as one held
    // key.
    if (valid(key, kKeyCount) && key != Key::Unknown) m_keys[index(key)].press();
}

void InputSystem::keyUp(Key key) {
    if (valid(key, kKeyCount)) m_keys[index(key)].live = false;
}

void InputSystem::mouseButtonDown(MouseButton button) {
    if (!valid(button, kMouseButtonCount)) return;
    m_mouseButtons[index(button)].press();
    // While the pointer is free, the left button doubles as a finger. The touch starts at the last
    // known pointer position, so mousePosition must be fed before the press that belongs to it.
    if (button == MouseButton::Left && !m_captured && !m_mouseFingerDown) {
        m_mouseFingerDown = true;
        pushTouch(Touch::kMouseFingerId, TouchPhase::Began, m_mousePosition);
    }
}

void InputSystem::mouseButtonUp(MouseButton button) {
    if (!valid(button, kMouseButtonCount)) return;
    m_mouseButtons[index(button)].live = false;
    // The release ends the swallowing that setCursorCaptured began, so the next press counts.
    m_mouseSwallowed[index(button)] = false;
    if (button == MouseButton::Left && m_mouseFingerDown) {
        m_mouseFingerDown = false;
        pushTouch(Touch::kMouseFingerId, TouchPhase::Ended, m_mousePosition);
    }
}

void InputSystem::mouseMotion(float dx, float dy) {
    // One NaN would spoil the whole sum that is being gathered for the frame.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    m_pendingMouseDelta += glm::vec2(dx, dy);
}

void InputSystem::mousePosition(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    glm::vec2 p(x, y);
    // An unchanged position queues nothing, so a resting pointer does not fill the touch queue
    // with moves.
    if (p == m_mousePosition) return;
    m_mousePosition = p;
    if (m_mouseFingerDown) pushTouch(Touch::kMouseFingerId, TouchPhase::Moved, p);
}

void InputSystem::mouseWheel(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    m_pendingWheel += glm::vec2(dx, dy);
}

void InputSystem::gamepadConnected(int pad) { m_pads.try_emplace(pad); }

// Buttons still held on the pad go with it: snapshotPads rebuilds the merged state from the pads
// that remain, so they read as released.
void InputSystem::gamepadDisconnected(int pad) { m_pads.erase(pad); }

void InputSystem::gamepadButton(int pad, GamepadButton button, bool down) {
    if (!valid(button, kGamepadButtonCount)) return;
    // The index operator adds a pad that was not announced through gamepadConnected.
    Control& c = m_pads[pad].buttons[index(button)];
    if (down) c.press();
    else c.live = false;
}

void InputSystem::gamepadAxis(int pad, GamepadAxis axis, float value) {
    if (!valid(axis, kGamepadAxisCount) || !std::isfinite(value)) return;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    m_pads[pad].axes[index(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

// Keeps each finger's events in a sensible order: a second Began while the finger is down becomes
// a move, and anything but a Began for a finger that is up is dropped.
void InputSystem::touch(int fingerId, TouchPhase phase, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    bool down = m_liveFingers.count(fingerId) != 0;
    if (phase == TouchPhase::Began && down) phase = TouchPhase::Moved;
    if (phase != TouchPhase::Began && !down) return;
    pushTouch(fingerId, phase, {x, y});
}

// m_liveFingers follows the events at once, while the touch list changes only at the next
// snapshot. isFingerDown can therefore already be false for a finger that getTouch still reports.
void InputSystem::pushTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    if (phase == TouchPhase::Began) m_liveFingers[fingerId] = position;
    else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) m_liveFingers.erase(fingerId);
    else m_liveFingers[fingerId] = position;
    m_touchEvents.push_back({fingerId, phase, position});
}

bool InputSystem::isFingerDown(int fingerId) const { return m_liveFingers.count(fingerId) != 0; }

// Lets go of every physical control, for times when the matching release events may not arrive.
// Scripted buttons and axes keep their values.
void InputSystem::releaseAll() {
    for (auto& k : m_keys) k.live = false;
    for (auto& b : m_mouseButtons) b.live = false;
    m_mouseSwallowed = {};
    for (auto& [id, pad] : m_pads) {
        for (auto& b : pad.buttons) b.live = false;
        pad.axes = {};
    }
    m_mouseFingerDown = false;
    // The copy is needed because pushTouch erases from m_liveFingers, which would break a loop
    // running over it.
    std::vector<std::pair<int, glm::vec2>> fingers(m_liveFingers.begin(), m_liveFingers.end());
    for (auto& [id, pos] : fingers) pushTouch(id, TouchPhase::Canceled, pos);
}

bool InputSystem::setScriptedButton(std::string_view name, bool down) {
    if (!hasInput(name)) return false;
    auto it = m_scriptedButtons.find(name);
    if (it == m_scriptedButtons.end()) it = m_scriptedButtons.emplace(std::string(name), Control{}).first;
    if (down) it->second.press();
    else it->second.live = false;
    return true;
}

// The value stays in force frame after frame until it is set again; 0 removes the entry. On a
// delta input it is added every frame, so a value left at 2 keeps turning by 2 a frame.
bool InputSystem::setScriptedAxis(std::string_view name, float value) {
    if (!hasInput(name) || !std::isfinite(value)) return false;
    if (value == 0.0f) {
        if (auto it = m_scriptedAxes.find(name); it != m_scriptedAxes.end()) m_scriptedAxes.erase(it);
    } else {
        m_scriptedAxes.insert_or_assign(std::string(name), value);
    }
    return true;
}

void InputSystem::setCursorCaptured(bool captured) {
    if (captured == m_captured) return;
    m_captured = captured;
    if (captured) {
        // The click that captured the pointer is not a shot.
        for (size_t i = 0; i < m_mouseButtons.size(); ++i) m_mouseSwallowed[i] = m_mouseButtons[i].live;
        if (m_mouseFingerDown) {
            // Cleared here so that the later button release does not queue a second end for a
            // touch already canceled.
            m_mouseFingerDown = false;
            pushTouch(Touch::kMouseFingerId, TouchPhase::Canceled, m_mousePosition);
        }
    }
}

void InputSystem::setBindings(BindingTable table) {
    m_bindings = std::move(table);
    // Indices may mean other inputs in the new table, so smoothing and held state are dropped
    // instead of being carried over to the wrong name.
    m_named.assign(m_bindings.bindings().size(), Named{});
}

// --------------------------------------------------------------- snapshot

void InputSystem::beginFrame(float unscaledDelta) {
    // A negative or non-finite step counts as 0: nothing is smoothed in that frame and the clock
    // never runs backward.
    m_frameDelta = std::isfinite(unscaledDelta) && unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
    m_clock += m_frameDelta;

    for (auto& k : m_keys) k.snapshot();
    for (auto& b : m_mouseButtons) b.snapshot();
    m_mouseDelta = m_pendingMouseDelta;
    m_mouseWheel = m_pendingWheel;
    // Motion is an amount per frame, so the sums restart at zero; otherwise one movement would be
    // counted again in later frames.
    m_pendingMouseDelta = m_pendingWheel = glm::vec2(0.0f);
    m_focusLost = m_pendingFocusLost;
    m_pendingFocusLost = false;
    snapshotPads();
    for (auto& [name, c] : m_scriptedButtons) c.snapshot();

    // The previous state is saved with aliases included, so an aliased key gets the same down and
    // up edges as a real one.
    m_keyPrevHeld = m_keyHeld;
    for (size_t i = 0; i < m_keys.size(); ++i) m_keyHeld[i] = m_keys[i].held;
    // Aliases change only m_keyHeld, while sourceHeld reads m_keys. So Start as Escape answers
    // getKey(Key::Escape), but does not trigger a binding whose source is the Escape key. Pads
    // must be snapshotted before this point.
    for (const auto& a : m_bindings.keyAliases())
        if (valid(a.key, kKeyCount) && sourceHeld(a.source)) m_keyHeld[index(a.key)] = true;

    snapshotTouches();
    snapshotNamed();
}

// Merges all pads into one virtual pad, so any connected pad can play.
void InputSystem::snapshotPads() {
    for (size_t b = 0; b < m_padButtons.size(); ++b) {
        Control& any = m_padButtons[b];
        any.live = false;
        for (auto& [id, pad] : m_pads) {
            any.live |= pad.buttons[b].live;
            // Carries over a press that was released again before this frame, then clears it on
            // the pad so that it is merged only once.
            any.pressedSinceSnapshot |= pad.buttons[b].pressedSinceSnapshot;
            pad.buttons[b].pressedSinceSnapshot = false;
        }
        any.snapshot();
    }

    // A radial dead zone per stick, rescaled so the live range starts at 0.
    const float dz = m_bindings.stickDeadZone();
    // With a dead zone of 0.2, a stick at (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5. A corner reading
    // of (1, 1) has length 1.41 and is cut to length 1, about (0.71, 0.71). Triggers skip this
    // step.
    auto stick = [dz](float x, float y) {
        float m = std::sqrt(x * x + y * y);
        if (m <= dz || m == 0.0f) return glm::vec2(0.0f);
        float scaled = std::min(1.0f, (m - dz) / (1.0f - dz));
        return glm::vec2(x, y) * (scaled / m);
    };
    m_padAxes = {};
    for (const auto& [id, pad] : m_pads) {
        const auto& a = pad.axes;
        glm::vec2 l = stick(a[index(GamepadAxis::LeftX)], a[index(GamepadAxis::LeftY)]);
        glm::vec2 r = stick(a[index(GamepadAxis::RightX)], a[index(GamepadAxis::RightY)]);
        const float values[kGamepadAxisCount] = {l.x, l.y, r.x, r.y, a[index(GamepadAxis::LeftTrigger)],
                                                 a[index(GamepadAxis::RightTrigger)]};
        for (size_t i = 0; i < m_padAxes.size(); ++i) m_padAxes[i] = largest(m_padAxes[i], values[i]);
    }
}

// Applies the queued events to m_touches, then works out movement and phase for each finger
// against the last frame. A tap that begins and ends between two frames shows Began in the first
// frame and Ended in the second, and is gone in the third.
void InputSystem::snapshotTouches() {
    // Ended and Canceled last one frame.
    for (const auto& t : m_touches)
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) m_fingerClocks.erase(t.fingerId);
    // Finished touches must leave before new events are applied. A Began that reuses the finger id
    // would otherwise find the old entry and only move it.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });

    std::map<int, glm::vec2> previous;
    for (const auto& t : m_touches) previous[t.fingerId] = t.position;
    auto find = [this](int id) -> Touch* {
        for (auto& t : m_touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };

    // A finger changes phase at most once a frame: what comes after its
    // Began or its end waits for the next frame.
    std::set<int> committed, began;
    // Deferred events keep their order and become the start of the queue, ahead of whatever is fed
    // next.
    std::deque<TouchEvent> later;
    for (const auto& ev : m_touchEvents) {
        if (committed.count(ev.fingerId)) {
            later.push_back(ev);
            continue;
        }
        Touch* t = find(ev.fingerId);
        switch (ev.phase) {
        case TouchPhase::Began: {
            if (t) {
                t->position = ev.position;
                break;
            }
            Touch n;
            n.fingerId = ev.fingerId;
            n.phase = TouchPhase::Began;
            n.position = ev.position;
            // Each start is compared with the one before it, whichever finger made it. Starts at
            // 0.0, 0.3 and 0.7 seconds in one place count 1, 2, 3; another at 1.5 comes 0.8
            // seconds later and counts 1 again.
            bool again = m_clock - m_lastTapTime <= kMultiTapSeconds &&
                         glm::distance(ev.position, m_lastTapPosition) <= kMultiTapPixels;
            n.tapCount = again ? m_lastTapCount + 1 : 1;
            m_lastTapTime = m_clock;
            m_lastTapPosition = ev.position;
            m_lastTapCount = n.tapCount;
            m_touches.push_back(n);
            m_fingerClocks[ev.fingerId].lastChange = m_clock;
            committed.insert(ev.fingerId);
            began.insert(ev.fingerId);
            break;
        }
        case TouchPhase::Moved:
            if (t) t->position = ev.position;
            break;
        case TouchPhase::Stationary:
            // Held at a place without counting it as movement.
            if (t) {
                t->position = ev.position;
                // Moving the reference point along makes the delta zero, so the phase below comes
                // out as Stationary.
                previous[ev.fingerId] = ev.position;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (t) {
                t->position = ev.position;
                t->phase = ev.phase;
                committed.insert(ev.fingerId);
            }
            break;
        }
    }
    m_touchEvents = std::move(later);

    for (auto& t : m_touches) {
        if (began.count(t.fingerId)) continue;
        double& lastChange = m_fingerClocks[t.fingerId].lastChange;
        glm::vec2 before = previous.count(t.fingerId) ? previous[t.fingerId] : t.position;
        t.deltaPosition = t.position - before;
        // Time since the finger last began or moved, not the frame time: a finger that moved at
        // 1.00 and moves again at 1.05 reports 0.05.
        t.deltaTime = static_cast<float>(m_clock - lastChange);
        bool ending = committed.count(t.fingerId) != 0;
        // An ending touch gets its last delta but keeps Ended or Canceled, which the code below
        // would overwrite.
        if (ending) continue;
        if (t.deltaPosition != glm::vec2(0.0f)) {
            t.phase = TouchPhase::Moved;
            lastChange = m_clock;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }
    for (auto& t : m_touches)
        if (began.count(t.fingerId)) {
            t.deltaPosition = glm::vec2(0.0f);
            t.deltaTime = 0.0f;
        }
}

// Mouse buttons feed bindings only while the pointer is captured, and not during the click that
// captured it. An analog source is tested after its scale, so LeftX with scale -1 and a threshold
// of 0.5 holds when the stick is at -0.5 or further left.
bool InputSystem::sourceHeld(const InputSource& s) const {
    switch (s.kind) {
    case InputSource::Kind::Key:
        return s.code > 0 && s.code < kKeyCount && m_keys[static_cast<size_t>(s.code)].held;
    case InputSource::Kind::MouseButton:
        return m_captured && s.code >= 0 && s.code < kMouseButtonCount &&
               m_mouseButtons[static_cast<size_t>(s.code)].held && !m_mouseSwallowed[static_cast<size_t>(s.code)];
    case InputSource::Kind::GamepadButton:
        return s.code >= 0 && s.code < kGamepadButtonCount && m_padButtons[static_cast<size_t>(s.code)].held;
    case InputSource::Kind::MouseAxis:
    case InputSource::Kind::GamepadAxis:
        return analogValue(s, false) >= m_bindings.pressThreshold();
    }
    return false;
}

float InputSystem::analogValue(const InputSource& s, bool delta) const {
    switch (s.kind) {
    case InputSource::Kind::MouseAxis: {
        if (!m_captured) return 0.0f;
        const float sens = m_bindings.mouseSensitivity();
        switch (static_cast<MouseAxis>(s.code)) {
        case MouseAxis::X: return m_mouseDelta.x * sens * s.scale;
        // Window motion grows downward, so the sign is flipped to make up positive.
        case MouseAxis::Y: return -m_mouseDelta.y * sens * s.scale;
        case MouseAxis::Wheel: return m_mouseWheel.y * s.scale;
        default: return 0.0f;
        }
    }
    case InputSource::Kind::GamepadAxis: {
        if (s.code < 0 || s.code >= kGamepadAxisCount) return 0.0f;
        float v = m_padAxes[static_cast<size_t>(s.code)] * s.scale;
        // A stick gives a rate, so delta inputs need the frame time: full stick at 30 units a
        // second and a frame of 0.02 seconds gives 0.6. Mouse motion is already an amount for the
        // frame and is not scaled by time.
        return delta ? v * m_bindings.gamepadLookSpeed() * m_frameDelta : v;
    }
    default: return 0.0f;
    }
}

// Combines each binding's sources into a held flag, a raw value and a smoothed value. Digital
// sources add up, so opposite keys cancel; of the analog sources, the strongest wins.
void InputSystem::snapshotNamed() {
    const auto& table = m_bindings.bindings();
    m_named.resize(table.size());
    const float threshold = m_bindings.pressThreshold();
    const float dt = m_frameDelta;

    for (size_t i = 0; i < table.size(); ++i) {
        const InputBinding& b = table[i];
        Named& n = m_named[i];
        float digital = 0.0f;
        float analog = 0.0f;
        float mouse = 0.0f;  // delta inputs add mouse motion on top
        bool held = false;

        for (const auto& s : b.sources) {
            if (s.digital()) {
                if (!sourceHeld(s)) continue;
                digital += s.scale;
                // Only the positive direction holds the button; a key with scale -1 moves the axis
                // without pressing it.
                held |= s.scale > 0.0f;
                continue;
            }
            float v = analogValue(s, b.delta);
            held |= v >= threshold;
            if (b.delta && s.kind == InputSource::Kind::MouseAxis) mouse += v;
            else analog = largest(analog, v);
        }
        if (auto it = m_scriptedButtons.find(b.name); it != m_scriptedButtons.end() && it->second.held) {
            digital += 1.0f;
            held = true;
        }
        float scripted = 0.0f;
        if (auto it = m_scriptedAxes.find(b.name); it != m_scriptedAxes.end()) {
            scripted = it->second;
            held |= scripted >= threshold;
        }
        // Two keys for the same direction, such as D and the right arrow, add up to 2 and must not
        // move faster than one.
        digital = std::clamp(digital, -1.0f, 1.0f);

        if (b.delta) {
            // Keys and sticks turn at a rate; mouse and script give amounts.
            float rate = largest(analog, digital * m_bindings.gamepadLookSpeed() * dt);
            n.raw = n.value = mouse + rate + scripted;
            n.smoothed = 0.0f;
        } else {
            analog = largest(analog, scripted);
            if (digital != 0.0f) {
                // With sensitivity 3 and a frame of 0.1 seconds, a reversal from 0.6 toward -1
                // drops to 0 and reaches -0.3 in the same frame. Without snap it would only fall
                // to 0.3.
                if (b.snap && n.smoothed * digital < 0.0f) n.smoothed = 0.0f;
                n.smoothed = approach(n.smoothed, digital, b.sensitivity * dt);
            } else {
                n.smoothed = approach(n.smoothed, 0.0f, b.gravity * dt);
            }
            n.raw = largest(analog, digital);
            n.value = largest(analog, n.smoothed);
        }
        // Flipped after all sources are combined. n.smoothed keeps its own sign, because the next
        // frame continues from it.
        if (m_bindings.invertY() && b.name == "Mouse Y") {
            n.raw = -n.raw;
            n.value = -n.value;
        }
        n.prevHeld = n.held;
        n.held = held;
    }
}

// ---------------------------------------------------------------- queries

const InputSystem::Named* InputSystem::named(std::string_view name) const {
    int i = m_bindings.indexOf(name);
    if (i < 0 || static_cast<size_t>(i) >= m_named.size()) {
        if (i < 0) unknownName(name);
        return nullptr;
    }
    return &m_named[static_cast<size_t>(i)];
}

bool InputSystem::getButton(std::string_view name) const {
    const Named* n = named(name);
    return n && n->held;
}

bool InputSystem::getButtonDown(std::string_view name) const {
    const Named* n = named(name);
    return n && n->held && !n->prevHeld;
}

bool InputSystem::getButtonUp(std::string_view name) const {
    const Named* n = named(name);
    return n && !n->held && n->prevHeld;
}

float InputSystem::getAxis(std::string_view name) const {
    const Named* n = named(name);
    return n ? n->value : 0.0f;
}

float InputSystem::getAxisRaw(std::string_view name) const {
    const Named* n = named(name);
    return n ? n->raw : 0.0f;
}

// Key queries include aliases.
bool InputSystem::getKey(Key key) const { return valid(key, kKeyCount) && m_keyHeld[index(key)]; }

bool InputSystem::getKeyDown(Key key) const {
    return valid(key, kKeyCount) && m_keyHeld[index(key)] && !m_keyPrevHeld[index(key)];
}

bool InputSystem::getKeyUp(Key key) const {
    return valid(key, kKeyCount) && !m_keyHeld[index(key)] && m_keyPrevHeld[index(key)];
}

bool InputSystem::anyKey() const {
    return std::any_of(m_keyHeld.begin(), m_keyHeld.end(), [](bool b) { return b; });
}

// Reads the button itself, whether or not the pointer is captured, unlike a named input bound to
// the same button.
bool InputSystem::getMouseButton(MouseButton b) const {
    return valid(b, kMouseButtonCount) && m_mouseButtons[index(b)].held;
}

bool InputSystem::getMouseButtonDown(MouseButton b) const {
    return valid(b, kMouseButtonCount) && m_mouseButtons[index(b)].down();
}

bool InputSystem::getMouseButtonUp(MouseButton b) const {
    return valid(b, kMouseButtonCount) && m_mouseButtons[index(b)].up();
}

bool InputSystem::getGamepadButton(GamepadButton b) const {
    return valid(b, kGamepadButtonCount) && m_padButtons[index(b)].held;
}

bool InputSystem::getGamepadButtonDown(GamepadButton b) const {
    return valid(b, kGamepadButtonCount) && m_padButtons[index(b)].down();
}

// The strongest value over all pads, with the dead zone already applied to the sticks.
float InputSystem::getGamepadAxis(GamepadAxis a) const {
    return valid(a, kGamepadAxisCount) ? m_padAxes[index(a)] : 0.0f;
}

// The reference points into the touch list, which the next beginFrame changes, so copy the touch
// to keep it longer. A bad index yields a shared default touch.
const Touch& InputSystem::getTouch(int index) const {
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        Log::once(LogLevel::Warning, "input.touch.index", "input: getTouch with an index past touchCount");
        return none;
    }
    return m_touches[static_cast<size_t>(index)];
}

} // namespace rm
