/*
 * Owns the engine and the systems around it and takes a run from start-up to exit code. The
 * constructor builds the systems; run() then claims the user folder, loads the configuration,
 * opens the preference store, starts the renderer, calls the start-up hooks and loads the first
 * scene, in that order. From there either the windowed runner or the headless path drives the
 * frames. Scripts, frame counts and signals all meet in frame() and the shared quit flag, which
 * the loops here check between frames. The destructor takes the systems down before the engine
 * they refer to.
 */
#include "platform/engine/app/Application.h"
#include "platform/engine/app/DataDir.h"
#include "platform/engine/app/GameRunner.h"
#include "platform/engine/app/InputUiBridge.h"
#include "platform/engine/app/JsonDescriber.h"
#include "platform/engine/core/BoundedFile.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/StartClock.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/input/ScriptedInput.h"
#include "platform/engine/nav/NavSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LinkOpener.h"
#include "platform/engine/web/WebSystem.h"

#include <fmt/format.h>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

namespace rm {
namespace {
// A signal handler may portably do little more than set a flag of this type, so the handler just
// records the signal and frame() acts on it later.
volatile std::sig_atomic_t g_interrupted = 0;
void onInterrupt(int) { g_interrupted = 1; }
} // namespace

// Members are initialized in the order the class declares them: the paths need the options, the
// loop needs the engine and the scripted input needs the input system. The preference store is not
// made here but in run(), so prefs() must not be used before then.
Application::Application(AppOptions options)
    : m_options(std::move(options)), m_paths(UserPaths::resolve(m_options.userDir)), m_engine(m_options.seed),
      m_loop(m_engine), m_input(std::make_unique<InputSystem>()),
      m_scriptedInput(std::make_unique<ScriptedInput>(*m_input)) {
    Log::setConsoleLevel(m_options.verbose ? LogLevel::Debug : LogLevel::Info);
    m_engine.makeCurrent();
    m_engine.setService<Application>(this);
    LinkOpener::of(m_engine).launcher.install(&LinkOpener::spawn);
    m_input->attach(m_engine);
    // Headless and offscreen runs never touch a sound card; the engine keeps the playing state either way.
    std::unique_ptr<AudioDevice> device;
    if (m_options.headless || m_options.offscreen)
        device = std::make_unique<NullAudioDevice>();
    else
        device = AudioDevice::open();
    m_audio = std::make_unique<AudioSystem>(m_engine, std::move(device));
    m_physics = std::make_unique<PhysicsWorld>(m_engine);
    m_nav = std::make_unique<NavSystem>(m_engine);
    m_ui = std::make_unique<UiSystem>(m_engine);
    // Holds references to both the input and the UI system, so it is made after them and destroyed
    // before either.
    m_inputUi = std::make_unique<InputUiBridge>(*m_input, *m_ui);
    m_engine.addSystem(m_inputUi.get());
    m_web = std::make_unique<WebSystem>(m_engine);
    addBuiltinCommands();
}

Application::~Application() {
    m_engine.scenes().unloadAll();  // components release their sounds before the audio system goes
    m_web.reset();
    // Taken off the engine's list before it is freed, so the engine is not left with a pointer to
    // a dead system.
    m_engine.removeSystem(m_inputUi.get());
    m_inputUi.reset();
    m_ui.reset();
    m_nav.reset();
    m_physics.reset();
    m_audio.reset();
    m_input->detach(m_engine);
    // The engine is declared before the store and so outlives it; the service pointer has to be
    // cleared before the store is destroyed. The comparison leaves a store that someone else
    // registered in place.
    if (m_engine.service<PrefStore>() == m_prefs.get()) m_engine.setService<PrefStore>(nullptr);
}

void Application::frame(float realDelta) {
    // Turns a signal into an ordinary quit at a frame boundary. The exit code is left as it was.
    if (g_interrupted) {
        m_quit = true;
        return;
    }
    m_loop.frame(realDelta);
}

// The quit flag is tested before each frame, so a quit during frame 3 of 100 lets that frame
// finish and skips the other 97.
void Application::runFrames(long long n) {
    for (long long i = 0; i < n && !m_quit; ++i) frame();
}

void Application::runSeconds(float seconds) {
    // Part frames round up: 0.05 s at a step of 0.02 is 2.5, so 3 frames run. The small
    // subtraction keeps a quotient that rounding left just above 50 from becoming 51 frames, and
    // zero seconds still gives zero frames.
    runFrames((long long)std::ceil(seconds / m_options.dt - 1e-4f));
}

// Sets the flag and the code and returns at once; the current frame runs on, and the loops stop at
// their next check.
void Application::requestQuit(int exitCode) {
    m_quit = true;
    m_exitCode = exitCode;
}

int Application::run() {
    Log::setConsoleLevel(m_options.verbose ? LogLevel::Debug : LogLevel::Info);
    StartClock::step(fmt::format("running ({:.1f} ms loading the program)", StartClock::loadMs()));
    // Comes before the log and the store are opened, so a refused run touches neither.
    if (int refused = claimUserFolder()) return refused;
    // A read-only copy leaves the log to the copy that owns the folder.
    if (!m_readOnly && m_paths.ensure() && !Log::openFile(m_paths.logFile()))
        Log::warningf("cannot write the log file {}", m_paths.logFile());

    GameConfig config;
    // The loader reports through its returned text, where empty means success. A bad configuration
    // ends the run before the store is opened.
    if (std::string fault = GameConfig::load(DataDir::file("config.json"), config); !fault.empty()) {
        std::cerr << "redmesa: " << fault << "\n";
        return 2;
    }
    GameConfig::install(m_engine, std::move(config));

    m_prefs = std::make_unique<PrefStore>();
    // Read-only mode and the fault hook are set before open(), so they are in force from the
    // store's first access.
    m_prefs->setReadOnly(m_readOnly);
    // Reports a full disk at the write step and lets the other steps through with 0.
    if (m_options.failSaves) m_prefs->setFaultHook([](PrefStore::SaveStep s) { return s == PrefStore::SaveStep::Write ? ENOSPC : 0; });
    m_prefs->open(m_paths.prefsFile());
    m_engine.setService<PrefStore>(m_prefs.get());

    // Render and sound come up before the start-up hooks and the first
    // scene, so whatever they build signs in with the renderer.
    StartClock::step("configuration and store read");
    GameRunner runner(*this);
    if (int failed = runner.start()) {
        Log::closeFile();
        return failed;
    }
    // Hooks run in the order they were added. The store, configuration and renderer are ready by
    // now, but no scene has been loaded by this function yet.
    for (auto& fn : m_startup) fn(*this);
    StartClock::step("start-up hooks run");
    if (!m_options.scene.empty()) {
        // A scene named on the command line must exist, while a game with no scenes at all just
        // goes on without one.
        if (!m_engine.scenes().loadSceneNow(m_options.scene)) {
            std::cerr << "redmesa: no scene named '" << m_options.scene << "'\n";
            Log::closeFile();
            return 2;
        }
    } else if (m_engine.scenes().hasScene(0)) {
        m_engine.scenes().loadSceneNow(0);
    }

    StartClock::step("first scene built");
    // A script drives frames itself; with --offscreen they are drawn too.
    int code = (m_options.headless || !m_options.script.empty()) ? runHeadless() : runner.run();
    // Runs after the frame loop has ended for whatever reason, a signal in a headless run
    // included, so changes made during play are saved before exit.
    m_prefs->save();
    Log::closeFile();
    return code;
}

// Decides whether this run may use the folder and whether it may write to it. Read-only runs skip
// the lock, so they can work beside a copy that holds it; other runs must get the lock, unless the
// folder cannot be written or locking itself fails.
int Application::claimUserFolder() {
    const bool scripted = m_options.headless || !m_options.script.empty();
    // A windowed game has to save, so read-only is accepted just for headless and scripted runs.
    if (m_options.readOnly && !scripted) {
        std::cerr << "redmesa: --read-only goes with --headless or --script\n";
        return 2;
    }
    if (m_options.readOnly) {
        // Asked for: no lock, no writes, whoever else holds the folder.
        m_readOnly = true;
        Log::infof("user folder {} opened read-only", m_paths.dataDir);
        return 0;
    }
    // A folder nobody can write needs no lock: the game runs, its saves
    // fail, and the player is told so.
    if (!m_paths.ensure()) return 0;
    std::string error;
    switch (m_lock.acquire(m_paths.dataDir, error)) {
    case UserDirLock::Result::Locked: return 0;
    case UserDirLock::Result::Busy:
        std::cerr << "redmesa: the game is already running on this folder (" << m_paths.dataDir
                  << "); close the other copy first"
                  << (scripted ? ", or add --read-only to look without saving" : "") << ".\n";
        // Differs from the 2 used for bad options and configuration, so a calling script can tell
        // a busy folder apart.
        return 4;
    case UserDirLock::Result::Failed:
        // Failing to lock is not the same as finding the folder in use, so the game still starts,
        // with a warning.
        Log::warningf("the user folder cannot be locked ({}); a second copy of the game would not be stopped", error);
        return 0;
    }
    return 2;
}

// Drives frames without the windowed runner, from a script or by plain count. The signal handlers
// are replaced just for this stretch.
int Application::runHeadless() {
    // Cleared before the handlers go in, so a signal recorded in an earlier run does not end this
    // one at its first frame.
    g_interrupted = 0;
    auto previousInt = std::signal(SIGINT, onInterrupt);
    auto previousTerm = std::signal(SIGTERM, onInterrupt);
    // Wrapped in a lambda so that each of its early returns still passes through the handler
    // restore below.
    auto runOnce = [this]() -> int {
        if (!m_options.script.empty()) {
            // Standard input is read line by line as it arrives, so another program can feed
            // commands while the game runs. A named file is read whole first, up to 16 MiB.
            if (m_options.script == "-") return runScript(std::cin);
            // A folder, a device or a FIFO is no script; neither is one past the cap.
            std::string text;
            if (int r = BoundedFile::read(m_options.script, text, kMaxScriptBytes)) {
                std::cerr << "redmesa: cannot read the script " << m_options.script << ": "
                          << BoundedFile::describe(r, kMaxScriptBytes) << "\n";
                return 2;
            }
            std::istringstream in(text);
            return runScript(in);
        }
        // A negative count runs until something quits; a count of 0 steps no frame at all.
        for (long long n = 0; !m_quit && (m_options.frames < 0 || n < m_options.frames); ++n) frame();
        return m_exitCode;
    };
    const int code = runOnce();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    return code;
}

// Runs one command per line and stops at the first failure with code 1. Reaching the end of the
// input or a quit returns the stored exit code instead.
int Application::runScript(std::istream& in) {
    std::string line;
    int number = 0;
    while (!m_quit && std::getline(in, line)) {
        // Counts blank lines as well, so the number in a message matches the line in the script.
        ++number;
        std::string error;
        ScriptCommands::Args words = ScriptCommands::split(line, error);
        if (error.empty() && words.empty()) continue;
        if (error.empty()) {
            std::string name = words.front();
            // Commands receive just their arguments: "tap a/b" runs tap with the single word
            // "a/b".
            words.erase(words.begin());
            ScriptContext ctx{*this, std::cout, number};
            error = m_commands.run(ctx, name, words);
            // A script cut short by a signal did not do what it says: no success.
            if (g_interrupted) {
                // Flushed before writing to the error stream, so the script's earlier output shows
                // up ahead of the message that ended it.
                std::cout.flush();
                std::cerr << "redmesa: script line " << number << ": stopped by a signal\n";
                return 1;
            }
            // Usage is added when a known command complains about its arguments, recognised by the
            // word "expects". A bare "tap" reports "tap expects one object path" with the usage in
            // brackets, while "no object at ..." stays as it is.
            if (!error.empty() && m_commands.has(name) && error.rfind("usage", 0) != 0) {
                std::string u = m_commands.usage(name);
                if (error.find("expects") != std::string::npos) error += " (" + u + ")";
            }
        }
        if (!error.empty()) {
            std::cout.flush();
            std::cerr << "redmesa: script line " << number << ": " << error << "\n";
            return 1;
        }
    }
    std::cout.flush();
    return m_exitCode;
}

// Registers the commands scripts can use. Each handler returns an empty string on success or the
// error text, which runScript prints with the line number before it stops. Argument counts are
// tested first in each condition, so a missing word is never read.
void Application::addBuiltinCommands() {
    using Args = ScriptCommands::Args;
    for (const char* name : {"press", "release", "axis", "key", "touch"}) {
        // Copied into a string that the handler captures by value, because the handler is called
        // long after this loop has ended.
        std::string n = name;
        m_commands.add(n, n + " ...", [this, n](ScriptContext&, const Args& a) { return m_scriptedInput->run(n, a); });
    }
    m_commands.add("wait", "wait SECONDS", [](ScriptContext& c, const Args& a) -> std::string {
        float s = 0;
        if (a.size() != 1 || !parseFloat(a[0], s) || s < 0 || s > kMaxScriptSeconds)
            return fmt::format("wait expects one number of seconds from 0 to {}", kMaxScriptSeconds);
        c.app.runSeconds(s);
        return {};
    });
    m_commands.add("frames", "frames N", [](ScriptContext& c, const Args& a) -> std::string {
        int n = 0;
        if (a.size() != 1 || !parseInt(a[0], n) || n < 0 || n > kMaxScriptFrames)
            return fmt::format("frames expects one whole number from 0 to {}", kMaxScriptFrames);
        c.app.runFrames(n);
        return {};
    });
    // Runs frames until the object at PATH is shown, for at most SECONDS
    // (60 unless given) of frame time.
    m_commands.add("waitfor", "waitfor PATH [SECONDS]", [](ScriptContext& c, const Args& a) -> std::string {
        float limit = 60.0f;
        if (a.empty() || a.size() > 2 ||
            (a.size() == 2 && (!parseFloat(a[1], limit) || limit < 0 || limit > kMaxScriptSeconds)))
            return fmt::format("waitfor expects an object path and at most a number of seconds from 0 to {}",
                               kMaxScriptSeconds);
        // The floor keeps counted time moving: with a step of 0 the product below would stay at 0
        // and the limit would never be reached.
        const float dt = std::max(c.app.options().dt, 1e-4f);
        // Looks the object up afresh each time, since a frame may create, hide or destroy it and a
        // kept pointer could go stale.
        auto shown = [&] {
            GameObject* o = c.app.engine().find(a[0]);
            return o && o->activeInHierarchy();
        };
        // Tests before stepping, so an object already on show costs no frame. With a step of 0.02
        // the default limit allows about 3000 frames, and a limit of 0 still allows one.
        for (long long frames = 0; !shown(); ++frames) {
            if (c.app.quitRequested()) return "'" + a[0] + "' was not shown before the run ended";
            if (float(frames) * dt > limit) return fmt::format("'{}' was not shown within {} s", a[0], limit);
            c.app.frame();
        }
        return {};
    });
    m_commands.add("tap", "tap PATH", [](ScriptContext& c, const Args& a) -> std::string {
        if (a.size() != 1) return "tap expects one object path";
        GameObject* o = c.app.engine().find(a[0]);
        if (!o) return "no object at '" + a[0] + "'";
        if (!o->activeInHierarchy()) return "'" + a[0] + "' is not active";
        // The tap goes through the UI's event system and not straight to the object, so a script
        // cannot press what a player could not reach.
        if (!c.app.ui().events().tap(o)) return "'" + a[0] + "' is covered, off screen or not interactable";
        c.app.frame();  // let what the tap started run
        return {};
    });
    m_commands.add("selected", "selected", [](ScriptContext& c, const Args& a) -> std::string {
        if (!a.empty()) return "selected expects no arguments";
        const UiNavigator& nav = c.app.ui().navigator();
        GameObject* o = nav.selected();
        c.out << "selected " << (o ? o->path() : std::string("(none)")) << (nav.highlighted() ? " highlighted" : "")
              << "\n";
        return {};
    });
    m_commands.add("quit", "quit", [](ScriptContext& c, const Args& a) -> std::string {
        if (!a.empty()) return "quit expects no arguments";
        // Takes effect when runScript next tests the flag: the lines after this one are not run,
        // and the script ends with code 0.
        c.app.requestQuit(0);
        return {};
    });
    m_commands.add("scene", "scene NAME", [](ScriptContext& c, const Args& a) -> std::string {
        if (a.size() != 1) return "scene expects one scene name";
        // An unknown name is caught here, so the script stops on this line instead of going on in
        // the old scene.
        if (!c.app.engine().scenes().hasScene(a[0])) return "no scene named '" + a[0] + "'";
        c.app.engine().scenes().loadScene(a[0]);
        c.app.frame();  // the load lands at the end of this frame
        return {};
    });
    m_commands.add("dump", "dump [PATH]", [](ScriptContext& c, const Args& a) -> std::string {
        if (a.size() > 1) return "dump expects at most one object path";
        Engine& e = c.app.engine();
        // Without a path, all loaded scenes are printed as one JSON array, with commas between
        // entries; no scenes gives "[]".
        if (a.empty()) {
            std::string out = "[";
            bool first = true;
            for (Scene* s : e.loadedScenes()) {
                // Appended in two steps: GCC 12 at -O3 takes `"," + string` for an
                // overlapping copy and stops a -Werror build with a false -Wrestrict.
                if (!first) out += ',';
                out += JsonDescriber::dumpScene(*s);
                first = false;
            }
            c.out << out << "]\n";
            return {};
        }
        GameObject* o = e.find(a[0]);
        if (!o) return "no object at '" + a[0] + "'";
        c.out << JsonDescriber::dumpObject(*o) << "\n";
        return {};
    });
    m_commands.add("pref", "pref set KEY int|float|string VALUE | pref get KEY", [](ScriptContext& c, const Args& a) -> std::string {
        PrefStore& p = c.app.prefs();
        if (a.size() == 2 && a[0] == "get") {
            const std::string& key = a[1];
            // A missing key is a normal answer, printed as "(none)", so a script can look for it
            // without being stopped.
            if (!p.hasKey(key)) {
                c.out << key << " (none)\n";
                return {};
            }
            switch (p.typeOf(key)) {
            case PrefStore::Type::Int: c.out << key << " int " << p.getInt(key, 0) << "\n"; break;
            case PrefStore::Type::Float: c.out << key << " float " << fmt::format("{}", p.getFloat(key, 0.0f)) << "\n"; break;
            case PrefStore::Type::String: c.out << key << " string " << p.getString(key, "") << "\n"; break;
            default: c.out << key << " (none)\n"; break;
            }
            return {};
        }
        if (a.size() == 4 && a[0] == "set") {
            const std::string &key = a[1], &type = a[2], &value = a[3];
            if (type == "int") {
                // Parsed in full before the store is touched, so a value that is not a number
                // leaves the old one in place.
                int v = 0;
                if (!parseInt(value, v)) return "pref set: '" + value + "' is not a whole number";
                if (!p.setInt(key, v)) return "pref set: the store refused the key (it must be valid UTF-8)";
            } else if (type == "float") {
                float v = 0;
                if (!parseFloat(value, v)) return "pref set: '" + value + "' is not a number";
                if (!p.setFloat(key, v)) return "pref set: the store refused the key (it must be valid UTF-8)";
            } else if (type == "string") {
                if (!p.setString(key, value)) return "pref set: the store refused the value (keys and texts must be valid UTF-8)";
            } else {
                return "pref set: the type must be int, float or string, not '" + type + "'";
            }
            // Each set is saved at once, so a write that fails stops the script on the line that
            // caused it. This is also where --fail-saves shows up in a script.
            if (!p.save()) return "pref set: the store could not be saved";
            return {};
        }
        return "pref expects 'set KEY TYPE VALUE' or 'get KEY'";
    });
}

} // namespace rm
