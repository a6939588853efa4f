/*
 * Picks the data folder by trying candidates in order, stopping at the first that holds guns.json,
 * and publishes it through the environment. A non-empty override is returned as given, without
 * that test. Call use() before anything reads the variable.
 */
#include "game/scenes/DataDir.h"
#include "platform/engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

#ifndef REDMESA_SOURCE_DATA_DIR
#define REDMESA_SOURCE_DATA_DIR "data"
#endif

namespace fs = std::filesystem;

bool DataDir::looksLikeData(const std::string& dir) {
    // With an error_code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return !dir.empty() && fs::is_regular_file(fs::path(dir) / "guns.json", ec);
}

std::string DataDir::find(const std::string& executable) {
    if (const char* env = std::getenv("REDMESA_DATA_DIR"); env && *env) return env;
    std::error_code ec;
    // If the link cannot be read the path is empty, and the installed candidate is skipped.
    fs::path exe = executable.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::path(executable);
    if (!exe.empty()) {
        // <prefix>/bin/redmesa -> <prefix>/share/redmesa/data
        fs::path installed = exe.parent_path().parent_path() / "share" / "redmesa" / "data";
        if (looksLikeData(installed.string())) return installed.string();
    }
    if (looksLikeData(REDMESA_SOURCE_DATA_DIR)) return REDMESA_SOURCE_DATA_DIR;
    if (looksLikeData("data")) return "data";
    return {};
}

bool DataDir::use(const std::string& executable) {
    std::string dir = find(executable);
    if (dir.empty()) {
        rm::Log::error("cannot find the game's data folder: set REDMESA_DATA_DIR to the folder that holds guns.json");
        return false;
    }
    ::setenv("REDMESA_DATA_DIR", dir.c_str(), 1);
    return true;
}
