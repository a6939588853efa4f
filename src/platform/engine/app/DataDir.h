#pragma once
// Where the game's data files (levels, maps, guns, configuration) are:
// $REDMESA_DATA_DIR when set, else share/redmesa/data beside an installed
// binary, else the source tree the binary was built from.

#include <string>

namespace rm {

class DataDir {
public:
    static std::string resolve();
    // A file inside it.
    static std::string file(const std::string& name) { return resolve() + "/" + name; }
};

} // namespace rm
