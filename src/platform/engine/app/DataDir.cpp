/*
 * Picks the data directory by first match: a non-empty environment variable, an existing installed
 * directory, then the compiled-in path, which is returned without a check.
 */
#include "platform/engine/app/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace rm {

std::string DataDir::resolve() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("REDMESA_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // /opt/rm/bin/game leads to /opt/rm/share/redmesa/data.
        fs::path installed = exe.parent_path().parent_path() / "share" / "redmesa" / "data";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return REDMESA_SOURCE_DATA_DIR;
}

} // namespace rm
