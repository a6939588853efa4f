#pragma once
// The running game: options, user folders, the engine and its frame loop,
// the preference store and the script commands. Game modules add their
// scenes, systems and commands before run().

#include "platform/engine/app/AppOptions.h"
#include "platform/engine/app/FrameLoop.h"
#include "platform/engine/app/ScriptCommands.h"
#include "platform/engine/app/UserDirLock.h"
#include "platform/engine/app/UserPaths.h"
#include "platform/engine/core/Engine.h"

#include <functional>
#include <istream>
#include <memory>
#include <vector>

namespace rm {

class AudioSystem;
class InputSystem;
class InputUiBridge;
class NavSystem;
class PhysicsWorld;
class PrefStore;
class ScriptedInput;
class UiSystem;
class WebSystem;
struct GameConfig;

class Application {
public:
    // What a script may ask for: a day of game time, a day of frames at 120 a second.
    static constexpr float kMaxScriptSeconds = 86400.0f;
    static constexpr int kMaxScriptFrames = 86400 * 120;
    static constexpr size_t kMaxScriptBytes = size_t(16) << 20;

    explicit Application(AppOptions options);
    ~Application();

    // Starts up, runs until quit; returns the process exit code.
    int run();

    Engine& engine() { return m_engine; }
    const AppOptions& options() const { return m_options; }
    const UserPaths& paths() const { return m_paths; }
    ScriptCommands& commands() { return m_commands; }
    PrefStore& prefs() { return *m_prefs; }
    InputSystem& input() { return *m_input; }
    UiSystem& ui() { return *m_ui; }
    // Progress and settings are read but never written in this run.
    bool readOnly() const { return m_readOnly; }

    // Called at start-up, after the store is open and the renderer is up,
    // before the first scene.
    void addStartup(std::function<void(Application&)> fn) { m_startup.push_back(std::move(fn)); }

    void frame() { frame(m_options.dt); }
    // In a headless or scripted run, Ctrl+C or a kill ends the run here, between
    // frames, as a quit does: no frame is stepped, and the store closes as usual.
    void frame(float realDelta);
    void runFrames(long long n);
    void runSeconds(float seconds);
    void requestQuit(int exitCode = 0);
    bool quitRequested() const { return m_quit; }
    int exitCode() const { return m_exitCode; }

    // Runs a script to its end; 0 when every command succeeded.
    int runScript(std::istream& in);

private:
    AppOptions m_options;
    UserPaths m_paths;
    UserDirLock m_lock;
    bool m_readOnly = false;
    Engine m_engine;
    FrameLoop m_loop;
    ScriptCommands m_commands;
    std::unique_ptr<PrefStore> m_prefs;
    std::unique_ptr<InputSystem> m_input;
    std::unique_ptr<AudioSystem> m_audio;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<NavSystem> m_nav;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<InputUiBridge> m_inputUi;
    std::unique_ptr<WebSystem> m_web;
    std::unique_ptr<ScriptedInput> m_scriptedInput;
    std::vector<std::function<void(Application&)>> m_startup;
    bool m_quit = false;
    int m_exitCode = 0;

    void addBuiltinCommands();
    // 0 when this run may go on with the user folder, else the exit code.
    int claimUserFolder();
    int runHeadless();
};

} // namespace rm
