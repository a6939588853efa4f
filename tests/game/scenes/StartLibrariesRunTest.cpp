// The real binary, headless, from a fresh store to the main menu: the
// transfer library is opened only when the game makes a request.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Outcome = rm::BinaryRun::Result;

// The dynamic loader's own account (LD_DEBUG=files) names every library the
// run maps, at start and later.
Outcome toTheMenu(const std::string& env) {
    return rm::BinaryRun{.args = "--headless -v --seed 1",
                         .script = "tap Splash/Consent/Accept\nwaitscene Main\nwait 2\n",
                         .env = "LD_DEBUG=files " + env,
                         .mergeErr = true}
        .run();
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
