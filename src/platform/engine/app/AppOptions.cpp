#include "platform/engine/app/AppOptions.h"

#include <CLI/CLI.hpp>

namespace rm {

std::optional<int> AppOptions::parse(int argc, char** argv, AppOptions& out) {
    CLI::App cli{"Red Mesa - a western first-person shooter", "redmesa"};
    cli.add_flag("--headless", out.headless, "Run with no window, GPU or sound card, at a fixed time step");
    cli.add_flag("-v,--verbose", out.verbose, "Show the game's debug lines");
    cli.add_flag("--dev", out.dev, "Developer aids: test scenes and options");
    cli.add_option("--seed", out.seed, "Seed of the random generator (a run is repeatable with the same seed)");
    cli.add_option("--user-dir", out.userDir, "Keep progress, settings and the log in this folder");
    cli.add_option("--script", out.script, "Drive the game from a script file ('-' for standard input)");
    cli.add_option("--dt", out.dt, "Headless frame time in seconds")->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--frames", out.frames, "Headless: stop after this many frames");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    out.seedGiven = cli.count("--seed") > 0;
    return std::nullopt;
}

} // namespace rm
