/*
 * Separates the game's own command-line options from the rest, which stay in the list for the
 * application. extract() walks the arguments once and leaves the checks between options until the
 * end, so their order does not matter. It returns the error text, or nullopt on success. The list
 * is replaced only on success, but `out` may be partly filled after an error.
 */
#include "game/scenes/GameplayArgs.h"

#include <charconv>

std::optional<std::string> GameplayArgs::extract(std::vector<std::string>& args, GameplayArgs& out) {
    std::vector<std::string> rest;
    bool dev = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so "--level=3" gives the name "--level" and the value "3". Only
        // the copy is cut; args[i] stays whole for passing on.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // Gives the text after '=' or else consumes the next argument by advancing i. That
        // argument is taken whatever it looks like: in "--level --range" the value is "--range",
        // which number() then refuses.
        auto take = [&]() -> std::optional<std::string> {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Here nullopt means success, and `into` is written only then.
        auto number = [&](int& into, const char* fault) -> std::optional<std::string> {
            auto v = take();
            int n = 0;
            if (!v) return fault;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // Parsing stops at the first character that does not fit, so the end has to be
            // checked: "3x" reads as 3 but leaves p on the x. A number too large for int is
            // reported through ec.
            if (ec != std::errc() || p != v->data() + v->size() || n < 1) return fault;
            into = n;
            return std::nullopt;
        };
        // With a value attached, as in "--dev=1", this is not the flag, and the argument falls
        // through to the application.
        if (a == "--dev" && !inlineValue) {
            dev = true;
            rest.push_back(args[i]);  // the app's options take it too
        } else if (a == "--clear-progress" && !inlineValue) {
            out.clearProgress = true;
        } else if (a == "--test-level") {
            if (auto fault = number(out.testLevel, "--test-level expects a level number from 1")) return fault;
        } else if (a == "--campaign") {
            auto v = take();
            if (!v || (*v != "sheriff" && *v != "gangster")) return "--campaign expects sheriff or gangster";
            out.campaign = *v;
        } else if (a == "--level") {
            if (auto fault = number(out.level, "--level expects a level number from 1")) return fault;
            // Records that a level was asked for, which the number alone cannot show when it
            // equals the default.
            out.levelGiven = true;
        } else if (a == "--range" && !inlineValue) {
            out.range = true;
        } else if (a == "--autoplay" && !inlineValue) {
            out.autoplay = true;
        } else if (a == "--autoplay-exit") {
            auto v = take();
            if (!v || (*v != "next" && *v != "replay" && *v != "home" && *v != "quit"))
                return "--autoplay-exit expects next, replay, home or quit";
            out.autoplayExit = *v;
        } else {
            rest.push_back(args[i]);
        }
    }
    // These checks must come before a test level fills in the campaign below, or "--level needs
    // --campaign" could no longer be told.
    if (out.levelGiven && out.campaign.empty()) return "--level needs --campaign";
    if ((out.clearProgress || out.testLevel > 0) && !dev) return "--clear-progress and --test-level need --dev";
    if (out.testLevel > 0 && out.levelGiven) return "--test-level and --level ask for two levels: give one";
    // From here on a test level looks like an ordinary start: "--dev --test-level 4" alone gives
    // campaign sheriff, level 4.
    if (out.testLevel > 0) {
        if (out.campaign.empty()) out.campaign = "sheriff";
        out.level = out.testLevel;
    }
    // Relies on the block above having set the campaign, so one test also catches --range together
    // with --test-level.
    if (out.range && !out.campaign.empty()) return "--range and --campaign (or --test-level) cannot go together";
    args = std::move(rest);
    return std::nullopt;
}

const char* GameplayArgs::help() {
    return "Game options:\n"
           "  --campaign sheriff|gangster  Start in a level of this campaign\n"
           "  --level N                    Its level N, from 1 (default 1)\n"
           "  --range                      Start in the shooting range\n"
           "  --autoplay                   Let the bot play\n"
           "  --autoplay-exit next|replay|home|quit\n"
           "                               What the bot does when a level ends (default quit)\n"
           "  --dev --clear-progress       Start from a new player's progress\n"
           "  --dev --test-level N         Start straight in level N (of --campaign, else the sheriff's)\n";
}
