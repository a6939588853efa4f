#pragma once
// The game's own command-line options, taken out of argv before the rest
// goes to the app's options:
//   --campaign sheriff|gangster   start in the gameplay scene on this campaign
//   --level N                     its level N (1 = the first; default 1)
//   --range                       start in the shooting range
//   --autoplay                    the bot plays
//   --autoplay-exit next|replay|home|quit   what the bot does on the result screen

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

    // Removes the options it knows from `args` (argv[0] stays). On a fault
    // returns the message and leaves `out` partly filled.
    static std::optional<std::string> extract(std::vector<std::string>& args, GameplayArgs& out);
    static const char* help();
};
