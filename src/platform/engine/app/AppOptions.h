#pragma once
// What the command line asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rm {

struct AppOptions {
    bool headless = false;
    bool verbose = false;
    bool dev = false;        // developer aids: test scenes and options
    bool version = false;    // print the version and stop
    bool failSaves = false;  // developer aid: every save of the store fails, as on a full disk
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string userDir;
    bool readOnly = false;   // headless or scripted: share a folder another copy holds
    std::string script;      // a file, or "-" for standard input
    float dt = 0.02f;        // headless frame time
    long long frames = -1;   // headless: stop after this many frames (-1: until quit)

    // The window (or, with --offscreen, the offscreen driver's GL context).
    bool offscreen = false;
    bool timedemo = false;
    int timedemoFrames = 600;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int fpsCap = 0;          // 0: no cap beyond vsync
    int quality = -1;        // preset index; -1: the renderer's default
    std::string scene;       // start here instead of scene 0

    // Parses argv. Returns an exit code when the program should stop at once
    // (--help: 0, a bad option: 2), having printed what it has to say.
    static std::optional<int> parse(int argc, char** argv, AppOptions& out);
};

} // namespace rm
