#pragma once
// The game's own command-line options, taken out of argv before the rest
// goes to the app's options:
//   --campaign sheriff|gangster   start in the gameplay scene on this campaign
//   --level N                     its level N (1 = the first; default 1)
//   --range                       start in the shooting range
//   --autoplay                    the bot plays
//   --autoplay-exit next|replay|home|quit   what the bot does on the result screen
// and the developer aids, taken only beside --dev:
//   --clear-progress              start from a new player's progress
//   --test-level N                start straight in level N (of --campaign, else the sheriff's)

#include <optional>
#include <string>
#include <vector>

struct GameplayArgs {
    std::string campaign;   // empty: not asked for
    int level = 1;
    bool levelGiven = false;
    bool range = false;
    bool autoplay = false;
    std::string autoplayExit = "quit";
    bool clearProgress = false;
    int testLevel = 0;      // 0: not asked for

    // Removes the options it knows from `args` (argv[0] stays). On a fault
    // returns the message and leaves `out` partly filled.
    static std::optional<std::string> extract(std::vector<std::string>& args, GameplayArgs& out);
    static const char* help();
};
