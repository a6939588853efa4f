#pragma once
// Brings up what the game draws and sounds with, and runs the windowed
// loop. Headless: the null render device and null sound. Otherwise: the
// SDL window (or SDL's offscreen driver with --offscreen), the OpenGL
// device, OpenAL sound and SDL input; when no GL 3.3 context can be had it
// retries once on the Low preset with the plainest context, then gives up
// with one message naming what to try.
//
// Window keys: F11 borderless fullscreen, F12 a screenshot, Esc lets the
// pointer go. Losing focus pauses the game and its sound. It also adds the
// scripted `screenshot FILE` command.

#include <chrono>
#include <memory>
#include <string>

union SDL_Event;

namespace rm {

class Application;
class AudioSystem;
class RenderSystem;
class SdlInputSource;
class UiPainter;
class Window;

class GameRunner {
public:
    explicit GameRunner(Application& app);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Before the first scene loads; 0, or the exit code when nothing can be drawn.
    int start();
    // The windowed (or offscreen) loop, or the timedemo; the exit code.
    int run();

    RenderSystem* render() const { return m_render.get(); }
    Window* window() const { return m_window.get(); }
    // Milliseconds from the process's start to the first presented frame (-1 before it).
    double firstFrameMs() const { return m_firstFrameMs; }

private:
    Application& m_app;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<RenderSystem> m_render;
    std::unique_ptr<AudioSystem> m_audio;
    std::unique_ptr<SdlInputSource> m_sdlInput;
    std::unique_ptr<UiPainter> m_uiPainter;
    bool m_quit = false;
    bool m_focused = true;
    bool m_timing = false;
    double m_firstFrameMs = -1.0;
    bool m_sceneFrameLogged = false;

    bool openWindow(bool minimal, std::string& error);
    void addCommands();
    void handleEvent(const SDL_Event& e);
    void resize();
    void present();
    void hotkeyScreenshot();
};

} // namespace rm
