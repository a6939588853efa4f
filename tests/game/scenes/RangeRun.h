/*
 * Runs the binary through the shell in a new temporary directory, with its output and errors sent
 * to files that are read back before the directory is removed.
 */
#pragma once
// The real binary run headless with a script in a fresh user folder: its
// exit code, its output lines and its error text.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct RangeRunResult {
    int code = -1;
    std::vector<std::string> lines;
    std::string err;
};

inline RangeRunResult runHeadless(const std::string& args, const std::string& script) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "redmesa-range-run-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place; on failure the caller gets code -1 and
    // no lines.
    if (!mkdtemp(tmpl.data())) return {};
    fs::path dir(tmpl);
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the binary starts.
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = std::string(REDMESA_BINARY) + " --headless --seed 1 " + args + " --user-dir " +
                            (dir / "user").string() + " --script " + (dir / "script.txt").string() + " > " +
                            (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    const int status = std::system(cmd.c_str());
    RangeRunResult r;
    // system() returns a wait status, not an exit code.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(dir / "out.txt");
    for (std::string l; std::getline(out, l);) r.lines.push_back(l);
    std::stringstream e;
    e << std::ifstream(dir / "err.txt").rdbuf();
    r.err = e.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}
