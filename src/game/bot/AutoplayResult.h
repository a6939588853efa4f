#pragma once
// How one level ended for the bot, and the one line it prints:
//   autoplay: won cause=cleared campaign=sheriff level=1 time=42s stars=3 headshots=2 cash=+900 total=900

#include <string>

struct AutoplayResult {
    bool won = false;
    // cleared, died, time, civilian, hostage, fell, headshots, gaveup
    std::string cause;
    std::string campaign;
    int level = 0;       // 1-based
    int seconds = 0;     // used time
    int stars = 0;
    int headshots = 0;
    int cash = 0;        // earned by this level
    int totalCash = 0;

    std::string line() const;
    // The loss cause a game-over message names; "died" for anything else.
    static std::string causeOf(const std::string& message);
};
