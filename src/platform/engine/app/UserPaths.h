#pragma once
// Where the game keeps its files: the preference store under the XDG data
// folder, desktop settings under the config folder, the log under the state
// folder — or all three in one folder given with --user-dir.

#include <string>

namespace rm {

struct UserPaths {
    std::string dataDir;    // prefs.json
    std::string configDir;  // settings.json
    std::string stateDir;   // log.txt

    // From the environment (XDG_*_HOME, HOME); `userDir` overrides all three.
    static UserPaths resolve(const std::string& userDir = {});
    // Creates the folders; false (and a log line) when one cannot be made.
    bool ensure() const;

    std::string prefsFile() const { return dataDir + "/prefs.json"; }
    std::string settingsFile() const { return configDir + "/settings.json"; }
    std::string logFile() const { return stateDir + "/log.txt"; }
};

} // namespace rm
