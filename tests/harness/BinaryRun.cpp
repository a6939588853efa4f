/*
 * Turns the settings of a BinaryRun into one shell command, runs it and collects the exit code and
 * the output. The script, the input and the captured output pass through files in a temporary
 * folder made for the run, which are read back before the folder is deleted.
 */
#include "harness/BinaryRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

// Set by the build to the game it made.
#ifndef REDMESA_BINARY
#define REDMESA_BINARY "redmesa"
#endif

namespace rm {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p).rdbuf();
    return s.str();
}

} // namespace

std::vector<std::string> BinaryRun::Result::lines() const {
    std::vector<std::string> out;
    std::istringstream in(this->out);
    // A last line without a line end still counts and blank lines are kept, while empty output
    // gives no lines at all.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

BinaryRun::Result BinaryRun::run() const {
    std::string tmpl = (fs::temp_directory_path() / "redmesa-binary-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    const fs::path dir(tmpl);
    std::string cmd;
    if (!env.empty()) cmd += "env " + env + " ";
    if (timeoutSeconds > 0) {
        // With timeoutSeconds 10 and killAfterSeconds 2 the prefix becomes "timeout -k 2 10 ".
        cmd += "timeout ";
        if (killAfterSeconds > 0) cmd += "-k " + std::to_string(killAfterSeconds) + " ";
        cmd += std::to_string(timeoutSeconds) + " ";
    }
    cmd += (binary.empty() ? std::string(REDMESA_BINARY) : binary) + " " + args;
    cmd += " --user-dir " + (userDir.empty() ? dir / "user" : userDir).string();
    if (script) {
        std::ofstream(dir / "script.txt") << *script;
        cmd += " --script " + (dir / "script.txt").string();
    }
    if (input) {
        std::ofstream(dir / "input.txt") << *input;
        cmd += " < " + (dir / "input.txt").string();
    }
    cmd += " > " + (dir / "out.txt").string() + (mergeErr ? " 2>&1" : " 2> " + (dir / "err.txt").string());
    const int status = std::system(cmd.c_str());
    Result r;
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 comes back as
    // 768, and WEXITSTATUS turns that into 3.
    r.code = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir / "out.txt");
    if (!mergeErr) r.err = slurp(dir / "err.txt");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

} // namespace rm
