#pragma once
// Turns SDL events into InputSystem calls; the only input file that knows
// SDL. The app polls events and hands each one here. Game controllers are
// opened as they appear and closed as they go (SDL's game controller
// subsystem must be initialised for that). Positions go out in drawable
// pixels, the units the UI lays out in: on a HiDPI screen SDL's mouse
// points are scaled up by the pixel ratio, and normalised finger positions
// are scaled to the drawable size (mouse motion for look stays in SDL's
// units, so look speed does not depend on the screen). SDL's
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

    // Window size in points and, when it differs (HiDPI), its drawable
    // size in pixels; 0 means the same as the window.
    void setWindowSize(int width, int height, int pixelWidth = 0, int pixelHeight = 0);
    // True when the event was an input event.
    bool handle(const SDL_Event& event);
    // Opens controllers already plugged in at start-up.
    void openControllers();

private:
    InputSystem& m_input;
    int m_width = 1;
    int m_height = 1;
    float m_scaleX = 1.0f;  // drawable pixels per window point
    float m_scaleY = 1.0f;
    std::map<int32_t, _SDL_GameController*> m_controllers;
    // SDL's 64-bit (touch device, finger) ids to our small finger ids.
    std::map<std::pair<int64_t, int64_t>, int> m_fingers;

    int fingerId(int64_t touchId, int64_t finger, bool create);
    void openController(int deviceIndex);
};

} // namespace rm
