#pragma once
// The game's SDL2 window with its OpenGL 3.3 core context: resizable,
// HiDPI-aware (the drawable is in pixels, the window in points), borderless
// fullscreen on the display it is on, vsync, and relative mouse mode for
// look that never warps the pointer. With `offscreen` it uses SDL's
// offscreen driver: a full GL context and no display, for screenshots and
// benchmarks.

#include <memory>
#include <string>

struct SDL_Window;

namespace rm {

struct WindowOptions {
    std::string title = "Red Mesa";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool offscreen = false;
    bool minimalContext = false;  // the retry: no vsync
    // The game's window has no depth of its own: the world is drawn with the
    // depth of a target and only copied and painted over here, and a window
    // without depth is one the software rasteriser copies and paints onto
    // through its scanline paths. The timedemo's bare loop asks for one.
    bool depth = false;
};

class Window {
public:
    // Null with the reason when no window or GL 3.3 context can be had.
    // The error of open() when SDL found no display and fell back to a
    // driver that shows nothing (nobody asked for it).
    static constexpr const char* kNoDisplay = "there is no display to show a window on";
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void swap();
    // Makes this window's context the current one (a second window has its own).
    void makeCurrent();
    // Pixels to draw (HiDPI aware) and the window's size in points.
    void drawableSize(int& width, int& height) const;
    void windowSize(int& width, int& height) const;
    // Drawable pixels per window point (2 on a typical HiDPI screen).
    float displayScale() const;

    bool fullscreen() const { return m_fullscreen; }
    void setFullscreen(bool on);
    void setVsync(bool on);
    bool vsync() const { return m_vsync; }
    // Relative mode for mouse look; SDL keeps the pointer inside without warping it.
    void setRelativeMouse(bool on);
    bool relativeMouse() const { return m_relative; }
    bool offscreen() const { return m_offscreen; }
    unsigned id() const;
    SDL_Window* sdl() const { return m_window; }

private:
    Window() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_fullscreen = false;
    bool m_vsync = true;
    bool m_relative = false;
    bool m_offscreen = false;
    bool m_startedVideo = false;  // the first window starts SDL's video and stops it
};

} // namespace rm
