#pragma once
// Where the game's data files are. In order: $REDMESA_DATA_DIR; the
// installed copy beside the binary (<prefix>/bin/redmesa ->
// <prefix>/share/redmesa/data); the source tree the binary was built from.
// use() puts the answer into $REDMESA_DATA_DIR so every loader agrees.

#include <string>

class DataDir {
public:
    // A folder counts when it holds guns.json.
    static bool looksLikeData(const std::string& dir);
    // `executable` is the running binary's path ("" asks /proc/self/exe).
    static std::string find(const std::string& executable = {});
    // Finds the folder and exports it; false (and a log line) when none was found.
    static bool use(const std::string& executable = {});
};
