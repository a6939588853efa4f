/*
 * Sets up sound, window, renderer and input for an Application, then drives its frames until
 * something asks to stop. start() has to come first: it fills the members that run() dereferences,
 * and it hands the renderer callbacks that lead back into this object. Within the loop, SDL events
 * are handled before each frame, and the renderer's present callback swaps the window. Window,
 * renderer and input depend on one another, so the order in which they are built and torn down
 * matters.
 */
#include "platform/engine/app/GameRunner.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/Timedemo.h"
#include "platform/engine/app/Window.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StartClock.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/SdlInputSource.h"
#include "platform/engine/render/GlRenderDevice.h"
#include "platform/engine/render/NullRenderDevice.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/UiPainter.h"
#include "platform/engine/ui/UiSystem.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

namespace rm {
namespace {
// A signal handler may portably write little more than a volatile sig_atomic_t, so onSignal only
// raises this flag and the loop in run() notices it between frames.
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
} // namespace

GameRunner::GameRunner(Application& app) : m_app(app) {}

// The order is the rule here: the painter was built on the renderer's device, and the device needs
// the window's GL context, so the painter goes first and the window last.
GameRunner::~GameRunner() {
    m_uiPainter.reset();
    m_render.reset();  // frees GL objects while the context lives
    m_sdlInput.reset();
    m_audio.reset();
    m_window.reset();
}

// Makes the window and then the renderer on top of it. On failure m_window is left null, which is
// what start() tests to decide on a second attempt; error then holds the reason.
bool GameRunner::openWindow(bool minimal, std::string& error) {
    const AppOptions& o = m_app.options();
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    // A timedemo must not wait for the display's refresh, or the swap would hide the real cost of
    // a frame.
    wo.vsync = o.vsync && !o.timedemo;
    wo.offscreen = o.offscreen;
    wo.minimalContext = minimal;
    // The window as it was made before it lost its depth: the reference
    // the pictures of the depthless window are checked against.
    wo.depth = std::getenv("REDMESA_WINDOW_DEPTH") != nullptr;
    m_window = Window::open(wo, error);
    if (!m_window) return false;
    StartClock::step("window and context made");
    // Needs the context that opening the window has just made, so it can't move above that step.
    std::unique_ptr<GlRenderDevice> device = GlRenderDevice::create(error);
    if (!device) {
        // Drops the half-finished attempt so that the retry starts with no window.
        m_window.reset();
        return false;
    }
    StartClock::step("render device made");
    m_render = std::make_unique<RenderSystem>(m_app.engine(), std::move(device));
    return true;
}

int GameRunner::start() {
    const AppOptions& o = m_app.options();
    Engine& engine = m_app.engine();
    // An offscreen run still draws through GL but gets the null sound device, just like a headless
    // one.
    const bool silent = o.headless || o.offscreen;
    // An AudioSystem already registered with the engine is kept, and m_audio then stays null.
    if (!engine.service<AudioSystem>())
        m_audio = std::make_unique<AudioSystem>(
            engine, silent ? std::unique_ptr<AudioDevice>(std::make_unique<NullAudioDevice>()) : AudioDevice::open());

    bool retried = false;
    if (o.headless) {
        m_render = std::make_unique<RenderSystem>(engine, std::make_unique<NullRenderDevice>());
        m_render->setDrawing(false);  // nothing to show: no world matrices, no UI paint
    } else {
        std::string error;
        // Having no display is reported at once, because a plainer context would not help. Any
        // other failure falls through to the retry below.
        if (!openWindow(false, error) && error == Window::kNoDisplay) {
            std::cerr << "redmesa: " << Window::kNoDisplay << " (neither DISPLAY nor WAYLAND_DISPLAY leads to one).\n"
                      << "  Start the game from a desktop session, or add --offscreen to draw without a display\n"
                      << "  (screenshots, timedemo) or --headless to run with no window at all.\n";
            return 3;
        }
        if (!m_window) {
            Log::warningf("the game window could not be opened ({}); trying again on the Low preset", error);
            retried = true;
            std::string second;
            if (!openWindow(true, second)) {
                std::cerr << "redmesa: no OpenGL 3.3 window could be opened: " << second << "\n"
                          << "  Try: updating the graphics driver (the game needs OpenGL 3.3, e.g. Mesa 20 or newer);\n"
                          << "       LIBGL_ALWAYS_SOFTWARE=1 to draw in software"
                          << (o.offscreen ? "" : "; --offscreen to render without a display")
                          << "; or --headless to run with no window at all.\n";
                return 3;
            }
        }
        Log::infof("drawing with {} ({:.0f} ms after the process started)", m_render->device().name(),
                   StartClock::sinceProcessStart());
        // The callback captures this, so the renderer must not present after the runner is gone;
        // the destructor resets m_render while the window still exists.
        m_render->setPresent([this] { present(); });
        // Show the window at once, in parchment, while the first scene is built.
        int w = 0, h = 0;
        m_window->drawableSize(w, h);
        RenderDevice& device = m_render->device();
        device.beginFrame({w, h, 1.0f, 0, false});
        ViewData blank;
        blank.clear = ClearFlags::SolidColor;
        blank.clearColor = Rgba(0.93f, 0.86f, 0.69f, 1.0f);
        device.renderView(blank);
        device.endFrame();
        // This blank picture is the first one presented, so it is what sets m_firstFrameMs. The
        // first frame with an active scene is logged separately by present().
        present();
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        m_sdlInput = std::make_unique<SdlInputSource>(m_app.input());
        m_sdlInput->openControllers();
        // Comes after m_sdlInput is made, since resize() skips a missing input source and the
        // sizes would not reach it.
        resize();
    }
    m_uiPainter = std::make_unique<UiPainter>(m_render->device());
    m_render->setUiPainter([this](UiBatch& batch, RenderDevice&) { m_uiPainter->paint(m_app.engine(), batch); });
    // After a retry the lowest preset wins over a quality given in the options. A negative option
    // means none was chosen and leaves the renderer's setting alone.
    if (retried)
        m_render->setQuality(0);
    else if (o.quality >= 0)
        m_render->setQuality(o.quality);
    addCommands();
    return 0;
}

void GameRunner::addCommands() {
    using Args = ScriptCommands::Args;
    // Draws a whole frame inside the command, so the result is known before the script's next
    // command runs. A request still pending after that frame means nothing was drawn; otherwise
    // the renderer's last error is returned, empty on success.
    m_app.commands().add("screenshot", "screenshot FILE", [this](ScriptContext& c, const Args& a) -> std::string {
        if (a.size() != 1) return "screenshot expects one file name";
        if (!m_render || !m_render->device().drawsPixels())
            return "screenshot needs a render device: run with --offscreen or in a window";
        m_render->requestScreenshot(a[0]);
        c.app.frame();
        if (m_render->screenshotPending()) return "no frame was drawn";
        return m_render->lastScreenshotError();
    });
}

// Called by the renderer through the callback set in start(), and once directly for the blank
// picture. While timing, it also waits for the device to finish, so that the measured frame
// includes the drawing work and not just its submission.
void GameRunner::present() {
    m_window->swap();
    if (m_timing) m_render->device().finish();
    // Negative means nothing has been presented yet, so this branch runs once.
    if (m_firstFrameMs < 0) {
        m_firstFrameMs = StartClock::sinceProcessStart();
        Log::infof("first frame presented {:.0f} ms after the process started", m_firstFrameMs);
    } else if (!m_sceneFrameLogged) {
        if (Scene* s = m_app.engine().scenes().activeScene()) {
            m_sceneFrameLogged = true;
            Log::infof("first frame of scene {} presented {:.0f} ms after the process started", s->name(),
                       StartClock::sinceProcessStart());
        }
    }
}

// Passes the current size to everyone who keeps a copy. Drawable pixels and window units can
// differ: a 1280x720 window at scale 2 has 2560x1440 pixels. The input source therefore gets both
// pairs, while the renderer and UI get pixels.
void GameRunner::resize() {
    if (!m_window || !m_render) return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    m_window->drawableSize(pw, ph);
    m_window->windowSize(ww, wh);
    m_render->setScreenSize(pw, ph);
    if (m_sdlInput) m_sdlInput->setWindowSize(ww, wh, pw, ph);
    // The UI lays out in drawable pixels; the display scale keeps it the same size on HiDPI screens.
    m_app.ui().setScreenSize(pw, ph);
    m_app.ui().setDisplayScale(m_window->displayScale());
}

void GameRunner::hotkeyScreenshot() {
    std::error_code ec;
    std::string dir = m_app.paths().dataDir + "/screenshots";
    std::filesystem::create_directories(dir, ec);
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string path = dir + "/redmesa-" + stamp + ".png";
    // The stamp only resolves seconds, so a name already on disk gets -2, then -3 and so on
    // instead of being overwritten.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) path = dir + "/redmesa-" + stamp + "-" + std::to_string(n) + ".png";
    m_render->requestScreenshot(path);
}

// Reacts to the window keys and focus changes, then passes every event on to the input source,
// including those already acted on here.
void GameRunner::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: m_quit = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            m_focused = false;
            if (AudioSystem* a = AudioSystem::of(m_app.engine())) a->server().setPausedAll(true);
            // Gives the pointer back to the desktop. Regaining focus needs no counterpart, because
            // run() sets the relative mode again before each frame from the input's captured
            // state.
            if (m_window) m_window->setRelativeMouse(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_focused = true;
            if (AudioSystem* a = AudioSystem::of(m_app.engine())) a->server().setPausedAll(false);
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            resize();
        }
        break;
    case SDL_KEYDOWN:
        // A held F11 or F12 acts once. The break leaves only the switch, so repeats still reach
        // m_sdlInput below.
        if (e.key.repeat) break;
        if (e.key.keysym.sym == SDLK_F11) {
            m_window->setFullscreen(!m_window->fullscreen());
            resize();
        } else if (e.key.keysym.sym == SDLK_F12) {
            hotkeyScreenshot();
        } else if (e.key.keysym.sym == SDLK_ESCAPE) {
            m_app.input().setCursorCaptured(false);
        }
        break;
    default: break;
    }
    if (m_sdlInput) m_sdlInput->handle(e);
}

// Requires a successful start() with a window, so it is not for headless runs. Both the timedemo
// and the loop dereference m_window.
int GameRunner::run() {
    const AppOptions& o = m_app.options();
    if (o.timedemo) {
        m_timing = true;
        Timedemo demo(m_app, *m_render, *m_window);
        return demo.run(o.timedemoFrames);
    }
    auto previous = std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    // A negative frame limit means no limit. Iterations spent paused don't count towards it.
    while (!m_quit && !m_app.quitRequested() && !g_stop && (o.frames < 0 || frames < o.frames)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        // An offscreen window is exempt, so losing focus can't stall a run without a display.
        if (!m_focused && !m_window->offscreen()) {
            // Paused: no game time passes and nothing is drawn until focus returns.
            SDL_WaitEventTimeout(nullptr, 100);
            // Without this the time spent paused would show up in the first delta after focus
            // returns. The 100 ms timeout above lets the loop look at its stop conditions even
            // when no event arrives.
            last = Clock::now();
            continue;
        }
        m_window->setRelativeMouse(m_app.input().cursorCaptured());
        auto begin = Clock::now();
        float dt = std::chrono::duration<float>(begin - last).count();
        last = begin;
        // Keeps the step above zero and bounds it after a stall: a 2 s hitch advances the game by
        // 0.25 s.
        dt = std::clamp(dt, 1e-4f, 0.25f);
        m_app.frame(dt);
        ++frames;
        // Measured from the start of the frame, so work counts against the wait: with a cap of 50,
        // a frame that took 12 ms sleeps about 8 ms, and one that took 25 ms doesn't sleep.
        if (o.fpsCap > 0) std::this_thread::sleep_until(begin + std::chrono::duration<double>(1.0 / o.fpsCap));
    }
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, previous);
    // A quit asked for with a code (a level that could not start) keeps it.
    return m_app.quitRequested() ? m_app.exitCode() : 0;
}

} // namespace rm
