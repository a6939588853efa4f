#include "FakeLauncher.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/web/LinkOpener.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

TEST(LinkOpener, HttpAndHttpsGoToXdgOpenAsOneArgument) {
    test::FakeLauncher launcher;
    const std::string tricky = "https://example.invalid/p?q=$(reboot)&r=`id`;x|y'z\"";
    for (const std::string& url : {std::string("https://example.invalid/page"), std::string("http://example.invalid/"), tricky}) {
        launcher.calls.clear();
        EXPECT_TRUE(launcher.opener.openLink(url)) << url;
        ASSERT_EQ(launcher.calls.size(), 1u);
        EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(LinkOpener, AnythingElseIsRefusedWithALogLine) {
    test::FakeLauncher launcher;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "mailto:a@example.invalid", "--help", "/usr/bin/xterm",
                            "https://example.invalid/a b", "https://example.invalid/\nrm -rf ~", "ftp://example.invalid/", ""}) {
        LogCapture log;
        EXPECT_FALSE(launcher.opener.openLink(url)) << url;
        EXPECT_TRUE(log.contains("link refused")) << url;
    }
    EXPECT_TRUE(launcher.calls.empty());
}

TEST(LinkOpener, LoggedAddressHidesSecretsAndAFailedLaunchIsReported) {
    test::FakeLauncher launcher;
    launcher.succeed = false;
    LogCapture log;
    EXPECT_FALSE(launcher.opener.openLink("https://example.invalid/x?token=CanaryWord-5"));
    EXPECT_FALSE(log.contains("CanaryWord-5"));
    EXPECT_TRUE(log.contains("could not open"));
    // The launcher itself still gets the whole address.
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0][1], "https://example.invalid/x?token=CanaryWord-5");
}

// A fresh engine's opener has no launcher until the app installs one, so
// nothing a test does can start a browser.
TEST(LinkOpener, WithoutALauncherNothingOpensAndItSaysSoOnce) {
    Engine engine;
    LinkOpener& opener = LinkOpener::of(engine);
    LogCapture log;
    EXPECT_FALSE(opener.openLink("https://example.invalid/a"));
    EXPECT_FALSE(opener.openLink("https://example.invalid/b"));
    EXPECT_EQ(log.count("rule web.linkLauncher was called but nothing installed it"), 1);
    EXPECT_EQ(opener.launcher.missedCalls(), 2);
}

TEST(LinkOpener, RealSpawnStartsWithoutAShell) {
    // `true` exists on every system; a command line with a space is no program at all.
    EXPECT_TRUE(LinkOpener::spawn({"true", "ignored; false"}));
    EXPECT_FALSE(LinkOpener::spawn({"true; false"}));
    EXPECT_FALSE(LinkOpener::spawn({}));
}

} // namespace
} // namespace rm
