// Two copies of the real binary on one user folder: the second is refused
// with a plain message and the first's progress survives it; asked for, a
// scripted copy may look at the folder read-only and cannot write to it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output;
};

std::string env() { return "env SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 "; }

Outcome runScript(const fs::path& user, const std::string& args, const std::string& script, const fs::path& scriptFile) {
    std::ofstream(scriptFile) << script;
    std::string cmd = env() + REDMESA_BINARY + " " + args + " --user-dir " + user.string() + " --script " +
                      scriptFile.string() + " 2>&1";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class UserFolderE2e : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("redmesa-folder-e2e-" + std::to_string(::getpid()));
    fs::path user = dir / "user";
    void SetUp() override { fs::create_directories(user); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(UserFolderE2e, ASecondCopyIsRefusedAndTheFirstKeepsItsProgress) {
    // The first copy reads its script from a pipe, so it holds the folder
    // for as long as we keep the pipe open.
    const fs::path out = dir / "first.out";
    std::string cmd = env() + REDMESA_BINARY + " --headless --user-dir " + user.string() + " --script - > " +
                      out.string() + " 2>&1";
    FILE* first = popen(cmd.c_str(), "w");
    ASSERT_NE(first, nullptr);
    fputs("pref set Cash int 1700\n", first);
    fflush(first);
    // Wait (bounded) until the first copy has saved its win.
    const fs::path prefs = user / "prefs.json";
    for (int i = 0; i < 300 && readFile(prefs).find("\"Cash\": 1700") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(readFile(prefs).find("\"Cash\": 1700"), std::string::npos) << readFile(out);

    // A second copy, the way a player starts one, and a scripted one.
    for (const std::string& args : {std::string("--headless --frames 5"), std::string("--headless")}) {
        Outcome second = runScript(user, args, "pref set Cash int 500\nquit\n", dir / "second.txt");
        EXPECT_EQ(second.exitCode, 4) << second.output;
        EXPECT_NE(second.output.find("already running on this folder"), std::string::npos) << second.output;
    }
    EXPECT_NE(readFile(prefs).find("\"Cash\": 1700"), std::string::npos);

    // Read-only: it sees the first copy's progress, and a write it is asked for fails the run.
    Outcome look = runScript(user, "--headless --read-only", "pref get Cash\nquit\n", dir / "look.txt");
    EXPECT_EQ(look.exitCode, 0) << look.output;
    EXPECT_NE(look.output.find("Cash int 1700"), std::string::npos) << look.output;
    Outcome write = runScript(user, "--headless --read-only", "pref set Cash int 500\nquit\n", dir / "write.txt");
    EXPECT_NE(write.exitCode, 0) << write.output;
    EXPECT_NE(write.output.find("could not be saved"), std::string::npos) << write.output;

    fputs("pref set Stars int 3\nquit\n", first);
    const int status = pclose(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(out);
    const std::string saved = readFile(prefs);
    EXPECT_NE(saved.find("\"Cash\": 1700"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"Stars\": 3"), std::string::npos) << saved;
    // No temp file is left beside it.
    for (const auto& e : fs::directory_iterator(user))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Once the first copy is gone the folder is free again.
    Outcome after = runScript(user, "--headless", "pref get Cash\nquit\n", dir / "after.txt");
    EXPECT_EQ(after.exitCode, 0) << after.output;
}

} // namespace
