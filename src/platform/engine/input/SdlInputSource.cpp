/*
 * Translates SDL events into the input system's plain feeding calls. handle switches on the event
 * type, maps SDL's codes through the helpers at the top, and returns true for device events, even
 * those it drops. Between events it remembers the open controllers by joystick instance id, and
 * the small number given to each finger that is down. Absolute positions are converted with the
 * size and scale last given to setWindowSize.
 */
#include "platform/engine/input/SdlInputSource.h"

#include "platform/engine/input/InputSystem.h"

#include <SDL.h>

#include <algorithm>

namespace rm {
namespace {

// Scancodes name the physical position of a key, so the result does not follow the keyboard
// layout. The range cases need Key to keep A to Z, Digit1 to Digit9, F1 to F12 and Keypad1 to
// Keypad9 in unbroken runs: SDL_SCANCODE_C is two past A and becomes Key::A + 2.
Key keyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    switch (sc) {
    case SDL_SCANCODE_0: return Key::Digit0;
    case SDL_SCANCODE_RETURN: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_MINUS: return Key::Minus;
    case SDL_SCANCODE_EQUALS: return Key::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return Key::LeftBracket;
    case SDL_SCANCODE_RIGHTBRACKET: return Key::RightBracket;
    case SDL_SCANCODE_BACKSLASH: return Key::Backslash;
    case SDL_SCANCODE_SEMICOLON: return Key::Semicolon;
    case SDL_SCANCODE_APOSTROPHE: return Key::Apostrophe;
    case SDL_SCANCODE_GRAVE: return Key::Grave;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_SLASH: return Key::Slash;
    case SDL_SCANCODE_CAPSLOCK: return Key::CapsLock;
    case SDL_SCANCODE_PRINTSCREEN: return Key::PrintScreen;
    case SDL_SCANCODE_SCROLLLOCK: return Key::ScrollLock;
    case SDL_SCANCODE_PAUSE: return Key::Pause;
    case SDL_SCANCODE_INSERT: return Key::Insert;
    case SDL_SCANCODE_HOME: return Key::Home;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_DELETE: return Key::Delete;
    case SDL_SCANCODE_END: return Key::End;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_NUMLOCKCLEAR: return Key::NumLock;
    case SDL_SCANCODE_KP_DIVIDE: return Key::KeypadDivide;
    case SDL_SCANCODE_KP_MULTIPLY: return Key::KeypadMultiply;
    case SDL_SCANCODE_KP_MINUS: return Key::KeypadMinus;
    case SDL_SCANCODE_KP_PLUS: return Key::KeypadPlus;
    case SDL_SCANCODE_KP_ENTER: return Key::KeypadEnter;
    // SDL places keypad 0 after keypad 9, outside the range handled above.
    case SDL_SCANCODE_KP_0: return Key::Keypad0;
    case SDL_SCANCODE_KP_PERIOD: return Key::KeypadPeriod;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_LGUI: return Key::LeftSuper;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    case SDL_SCANCODE_RGUI: return Key::RightSuper;
    // Keys with no counterpart, such as F13, end here, and handle still passes Key::Unknown on.
    default: return Key::Unknown;
    }
}

// Mapped case by case because SDL numbers the middle button 2 and the right one 3. For any other
// button out stays unset, so the caller must test the result.
bool mouseButtonFromSdl(Uint8 b, MouseButton& out) {
    switch (b) {
    case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
    case SDL_BUTTON_X1: out = MouseButton::X1; return true;
    case SDL_BUTTON_X2: out = MouseButton::X2; return true;
    default: return false;
    }
}

// SDL's controller enums run in the same order as ours for the part we use.
bool padButtonFromSdl(Uint8 b, GamepadButton& out) {
    // Refusing values at or past our count keeps the cast inside arrays sized by
    // kGamepadButtonCount.
    if (b >= static_cast<Uint8>(kGamepadButtonCount)) return false;
    out = static_cast<GamepadButton>(b);
    return true;
}

bool padAxisFromSdl(Uint8 a, GamepadAxis& out) {
    if (a >= static_cast<Uint8>(kGamepadAxisCount)) return false;
    out = static_cast<GamepadAxis>(a);
    return true;
}

} // namespace

// The handles belong to this object and are closed here, so it has to be destroyed before SDL is
// shut down.
SdlInputSource::~SdlInputSource() {
    for (auto& [id, c] : m_controllers) SDL_GameControllerClose(c);
}

// The scales are drawable pixels per window unit: a 1280 wide window with 2560 pixels gives 2.
// Sizes are held to at least 1 so that a zero size cannot divide by zero, and an unknown pixel
// size falls back to a scale of 1.
void SdlInputSource::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_scaleX = pixelWidth > 0 ? float(pixelWidth) / float(m_width) : 1.0f;
    m_scaleY = pixelHeight > 0 ? float(pixelHeight) / float(m_height) : 1.0f;
}

void SdlInputSource::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

void SdlInputSource::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // A device index shifts as pads come and go, while the instance id lasts for the whole
    // connection and is what later button, axis and removal events carry.
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts the opens of a controller, so the close here undoes only this second open and the
    // handle in the map stays valid.
    if (m_controllers.count(id)) {
        // Already open (the added event for a pad seen at start-up).
        SDL_GameControllerClose(c);
        return;
    }
    m_controllers[id] = c;
    m_input.gamepadConnected(id);
}

// SDL names a finger by a device and a 64-bit number; the game gets the lowest free id from 0 up.
// If 0 and 1 are down and 0 lifts, the next finger is 0 again. Without create, an unknown finger
// gives -2, which no finger is ever assigned.
int SdlInputSource::fingerId(int64_t touchId, int64_t finger, bool create) {
    auto key = std::make_pair(touchId, finger);
    if (auto it = m_fingers.find(key); it != m_fingers.end()) return it->second;
    if (!create) return -2;
    int id = 0;
    // The map is ordered by SDL's key and not by our id, so the scan starts over after each step.
    // With ids 1 and 0 stored in that order, 0 is found taken, then 1 on the second pass, and the
    // third pass settles on 2.
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [k, v] : m_fingers)
            if (v == id) {
                taken = true;
                ++id;
                break;
            }
    }
    m_fingers[key] = id;
    return id;
}

bool SdlInputSource::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        // Auto-repeat is dropped, so holding a key feeds one press.
        if (!e.key.repeat) m_input.keyDown(keyFromScancode(e.key.keysym.scancode));
        return true;
    case SDL_KEYUP:
        m_input.keyUp(keyFromScancode(e.key.keysym.scancode));
        return true;
    case SDL_MOUSEMOTION:
        // SDL also makes up mouse events from touches. Those fingers already arrive as SDL_FINGER
        // events, and feeding both would count one touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        // Only the position is scaled to drawable pixels; the relative motion below goes on as SDL
        // reports it.
        m_input.mousePosition(static_cast<float>(e.motion.x) * m_scaleX, static_cast<float>(e.motion.y) * m_scaleY);
        m_input.mouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        MouseButton b;
        if (!mouseButtonFromSdl(e.button.button, b)) return true;
        // The position goes first, so the button is handled with the pointer already at the place
        // of the click, even if no motion event came before it.
        m_input.mousePosition(static_cast<float>(e.button.x) * m_scaleX, static_cast<float>(e.button.y) * m_scaleY);
        if (e.type == SDL_MOUSEBUTTONDOWN) m_input.mouseButtonDown(b);
        else m_input.mouseButtonUp(b);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
        // With flipped (natural) scrolling SDL reports the opposite sign; negating restores the
        // usual sense, so a y of -1 is fed as 1.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            dx = -dx;
            dy = -dy;
        }
        m_input.mouseWheel(dx, dy);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const auto& f = e.tfinger;
        // SDL gives finger positions as fractions of the window. At 1280 wide with a scale of 2,
        // an x of 0.5 becomes pixel 1280.
        float x = f.x * static_cast<float>(m_width) * m_scaleX, y = f.y * static_cast<float>(m_height) * m_scaleY;
        if (e.type == SDL_FINGERDOWN) {
            m_input.touch(fingerId(f.touchId, f.fingerId, true), TouchPhase::Began, x, y);
            return true;
        }
        int id = fingerId(f.touchId, f.fingerId, false);
        if (id < 0) return true;
        if (e.type == SDL_FINGERMOTION) {
            m_input.touch(id, TouchPhase::Moved, x, y);
        } else {
            m_input.touch(id, TouchPhase::Ended, x, y);
            // Frees the id for the next finger, once Ended has been fed under it.
            m_fingers.erase({f.touchId, f.fingerId});
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For the added event, which is a device index; for the removed event and the button and
        // axis events it is the instance id.
        openController(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = m_controllers.find(e.cdevice.which); it != m_controllers.end()) {
            SDL_GameControllerClose(it->second);
            m_controllers.erase(it);
        }
        m_input.gamepadDisconnected(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        if (padButtonFromSdl(e.cbutton.button, b))
            m_input.gamepadButton(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        GamepadAxis a;
        // SDL's axis values run from -32768 to 32767, so the lowest divides to slightly below -1
        // and the clamp brings it back.
        if (padAxisFromSdl(e.caxis.axis, a))
            m_input.gamepadAxis(e.caxis.which, a, std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
        return true;
    }
    case SDL_WINDOWEVENT:
        // Releases may never reach a window without focus, so everything is let go at once.
        // Clearing m_fingers matches that: a finger still on the glass has no id any more, and its
        // moves are dropped until it touches down anew.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_input.releaseAll();
            m_input.windowFocusLost();
            m_fingers.clear();
            return true;
        }
        // The event carries only the window size, so the pixel size is worked out from the current
        // scale and rounded: 1000 wide at 1.5 gives 1500. It then falls through to return false,
        // leaving the resize for the caller to handle too.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            setWindowSize(e.window.data1, e.window.data2, int(float(e.window.data1) * m_scaleX + 0.5f),
                          int(float(e.window.data2) * m_scaleY + 0.5f));
        return false;
    default:
        return false;
    }
}

} // namespace rm
