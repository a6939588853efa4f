/*
 * Turns the command line into an AppOptions. Each option is bound to a field before parsing, the
 * library then fills the fields and checks the ranges, and rules that involve two options are
 * tested afterwards.
 */
#include "platform/engine/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace rm {

// An option that is not given leaves its field alone, so the defaults are whatever the caller's
// out already holds. An empty result means the program may go on.
std::optional<int> AppOptions::parse(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Red Mesa - a western first-person shooter", "redmesa"};
    cli.add_flag("--headless", out.headless, "Run with no window, GPU or sound card, at a fixed time step");
    cli.add_flag("-v,--verbose", out.verbose, "Show the game's debug lines");
    cli.add_flag("--dev", out.dev, "Developer aids: test scenes and options");
    cli.add_flag("--version", out.version, "Print the game's version and stop");
    cli.add_flag("--fail-saves", out.failSaves, "With --dev: every save of the progress store fails, as on a full disk");
    cli.add_option("--seed", out.seed, "Seed of the random generator (a run is repeatable with the same seed)");
    cli.add_option("--user-dir", out.userDir, "Keep progress, settings and the log in this folder");
    cli.add_flag("--read-only", out.readOnly,
                 "With --headless or --script: read progress and settings but never write them, even while another "
                 "copy runs on the same folder");
    cli.add_option("--script", out.script, "Drive the game from a script file ('-' for standard input)");
    cli.add_option("--dt", out.dt, "Headless frame time in seconds")->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--frames", out.frames, "Headless: stop after this many frames");
    cli.add_flag("--offscreen", out.offscreen, "Render with no display (SDL's offscreen driver), for screenshots and benchmarks");
    cli.add_flag("--timedemo", out.timedemo, "Fly a fixed path through the busiest scene and print frame times");
    cli.add_option("--timedemo-frames", out.timedemoFrames, "Frames the timedemo measures")->check(CLI::Range(10, 100000));
    cli.add_option("--width", out.width, "Window width in points")->check(CLI::Range(64, 16384));
    cli.add_option("--height", out.height, "Window height in points")->check(CLI::Range(64, 16384));
    cli.add_flag("--fullscreen", out.fullscreen, "Start in borderless fullscreen (F11 toggles)");
    // The leading "!" makes the flag store false when given, so vsync keeps its default of true
    // otherwise.
    cli.add_flag("!--no-vsync", out.vsync, "Do not wait for the display's refresh");
    cli.add_option("--fps-cap", out.fpsCap, "Most frames a second (0: no cap)")->check(CLI::Range(0, 1000));
    cli.add_option("--quality", out.quality, "Graphics preset: 0 Low, 1 Medium, 2 High, 3 Ultra")->check(CLI::Range(0, 3));
    cli.add_option("--scene", out.scene, "Start in this scene instead of the first");
    // Range checks run inside parse, so --dt 1 or --width 10 throws here like an unknown option
    // does.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help is thrown as a ParseError too. exit prints the help or the error and
        // returns the matching code.
        return cli.exit(e);
    }
    // The seed has a default of its own, so its value cannot tell "--seed 1" from no seed at all.
    out.seedGiven = cli.count("--seed") > 0;
    // Tested once parsing is over, so --dev may come before or after --fail-saves.
    if (out.failSaves && !out.dev) {
        std::cerr << "redmesa: --fail-saves is a developer aid: add --dev\n";
        return 2;
    }
    return std::nullopt;
}

} // namespace rm
