#pragma once
// The game's real binary started from a test, the way a player or a script
// starts it: the command line, a script given as a file (or anything fed on
// standard input), extra environment, a user folder (a fresh one, removed
// afterwards, unless one is given). It gives back the exit code and what
// the game wrote.
//
//   BinaryRun::Result r = BinaryRun{.args = "--headless", .script = "quit\n"}.run();

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rm {

class BinaryRun {
public:
    struct Result {
        int code = -1;  // the exit code; -1 when it could not start or died of a signal
        std::string out;
        std::string err;  // empty with `mergeErr`: it is in `out`, in the order written
        // `out` a line each, without the line ends.
        std::vector<std::string> lines() const;
    };

    std::string args;                   // after the binary's path
    std::optional<std::string> script;  // written to a file and given with --script
    std::optional<std::string> input;   // fed on standard input (with --script - in `args`)
    std::string env;                    // words for env(1) before the binary: VAR=value, -u VAR
    std::filesystem::path userDir;      // empty: a fresh folder of the run's own
    bool mergeErr = false;              // standard error into `out`
    int timeoutSeconds = 0;             // 0: no limit; else the run is sent SIGTERM after it
    int killAfterSeconds = 0;           // with a timeout: still running this long after the TERM, it is killed
    std::string binary;                 // empty: this build's game

    Result run() const;
};

} // namespace rm
