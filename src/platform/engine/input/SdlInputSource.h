#pragma once
// Turns SDL events into InputSystem calls; the only input file that knows
// SDL. The app polls events and hands each one here. Game controllers are
// opened as they appear and closed as they go (SDL's game controller
// subsystem must be initialised for that). Finger positions come normalised
// and are scaled to the window's size in the same units as the mouse; SDL's
// mouse events made up from touches are dropped so a finger is not counted
// twice. Losing focus lets go of everything, so no key sticks.

#include <cstdint>
#include <map>
#include <utility>

union SDL_Event;
struct _SDL_GameController;

namespace rm {

class InputSystem;

class SdlInputSource {
public:
    explicit SdlInputSource(InputSystem& input) : m_input(input) {}
    ~SdlInputSource();
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Window size for finger positions (window coordinates, as the mouse).
    void setWindowSize(int width, int height);
    // True when the event was an input event.
    bool handle(const SDL_Event& event);
    // Opens controllers already plugged in at start-up.
    void openControllers();

private:
    InputSystem& m_input;
    int m_width = 1;
    int m_height = 1;
    std::map<int32_t, _SDL_GameController*> m_controllers;
    // SDL's 64-bit (touch device, finger) ids to our small finger ids.
    std::map<std::pair<int64_t, int64_t>, int> m_fingers;

    int fingerId(int64_t touchId, int64_t finger, bool create);
    void openController(int deviceIndex);
};

} // namespace rm
