/*
 * Brings up SDL's video system, a window and its OpenGL context in that order, and takes them down
 * in reverse. The Window object exists before its SDL parts do, so when a later step fails,
 * returning null lets the destructor release whatever was already made. The fullscreen, vsync and
 * relative mouse flags record what SDL accepted, not what was asked for.
 */
#include "platform/engine/app/Window.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StartClock.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace rm {

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    if (o.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Relative mode must never warp the pointer (Wayland forbids it anyway).
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only the window that finds video not yet running starts it, and its destructor stops it
    // again. That window must therefore outlive any other opened meanwhile.
    const bool startVideo = !SDL_WasInit(SDL_INIT_VIDEO);
    if (startVideo && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("the video system did not start: ") + SDL_GetError();
        return nullptr;
    }
    if (!o.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
        // With no display SDL may settle on a driver that draws nowhere: a
        // game nobody can see is no game.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            // No Window object exists yet to undo the start, so it is undone by hand.
            if (startVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            error = kNoDisplay;
            return nullptr;
        }
    }
    StartClock::step("video system up");
    // GL attributes are global to SDL and read when the window and context are created. They are
    // reset and set before both, so nothing carries over from an earlier window, such as a
    // different depth size.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, o.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<Window> w(new Window());
    w->m_offscreen = o.offscreen;
    w->m_startedVideo = startVideo;
    w->m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->m_window) {
        error = std::string("no window could be opened: ") + SDL_GetError();
        return nullptr;
    }
    StartClock::step("window made");
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    w->m_fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    w->setVsync(o.vsync && !o.minimalContext && !o.offscreen);
    return w;
}

// Also runs on a half-built window, hence the null checks. The context goes before its window, and
// video stops last because both depend on it.
Window::~Window() {
    if (m_relative) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::swap() { SDL_GL_SwapWindow(m_window); }

void Window::makeCurrent() { SDL_GL_MakeCurrent(m_window, m_context); }

void Window::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
    // Falls back to the size in points when SDL reports no usable pixel size, which makes
    // displayScale() 1.
    if (width <= 0 || height <= 0) windowSize(width, height);
}

void Window::windowSize(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

float Window::displayScale() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    drawableSize(pw, ph);
    windowSize(ww, wh);
    // A drawable 2560 pixels wide in a window of 1280 points gives 2.
    return ww > 0 ? float(pw) / float(ww) : 1.0f;
}

void Window::setFullscreen(bool on) {
    if (m_offscreen || on == m_fullscreen) return;
    // Desktop fullscreen: borderless, at the desktop mode of the display the window is on.
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = on;
    else
        Log::warningf("fullscreen could not be switched: {}", SDL_GetError());
}

void Window::setVsync(bool on) {
    // Adaptive first, then plain; either may be refused.
    if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!on) SDL_GL_SetSwapInterval(0);
    // Read back because the driver may refuse both requests; adaptive sync reports -1 and so
    // counts as on.
    m_vsync = SDL_GL_GetSwapInterval() != 0;
}

void Window::setRelativeMouse(bool on) {
    if (on == m_relative || m_offscreen) return;
    // A refused switch leaves the flag as it was, so the next call tries again.
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) m_relative = on;
}

unsigned Window::id() const { return SDL_GetWindowID(m_window); }

} // namespace rm
