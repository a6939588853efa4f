// The real binary, headless, from a fresh store to the main menu: the
// transfer library is opened only when the game makes a request.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

// The dynamic loader's own account (LD_DEBUG=files) names every library the
// run maps, at start and later.
Outcome toTheMenu(const std::string& env) {
    std::string tmpl = (fs::temp_directory_path() / "redmesa-libraries-run-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    fs::path dir(tmpl);
    std::ofstream(dir / "script.txt") << "tap Splash/Consent/Accept\nwaitscene Main\nwait 2\n";
    std::string cmd = "env LD_DEBUG=files " + env + " " + std::string(REDMESA_BINARY) + " --headless -v --seed 1 --user-dir " +
                      (dir / "user").string() + " --script " + (dir / "script.txt").string() + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    std::stringstream s;
    s << std::ifstream(dir / "out.txt").rdbuf();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return Outcome{WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

TEST(StartLibrariesRun, NoRequestNoTransferLibrary) {
    Outcome r = toTheMenu("");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("file=libSDL2"), std::string::npos) << "the loader's account is missing";
    EXPECT_NE(r.out.find("No remote configuration address."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libcurl"), std::string::npos);
}

TEST(StartLibrariesRun, TheRemoteConfigurationFetchOpensItAndTries) {
    // A port on this machine that nothing listens on: the fetch is made and fails.
    Outcome r = toTheMenu("REDMESA_REMOTE_CONFIG_URL=http://127.0.0.1:9/exec");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("file=libcurl"), std::string::npos);
    EXPECT_NE(r.out.find("web: libcurl opened"), std::string::npos);
    EXPECT_NE(r.out.find("Couldn't connect"), std::string::npos) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
}

} // namespace
