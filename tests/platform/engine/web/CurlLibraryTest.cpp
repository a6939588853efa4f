#include "LoopbackServer.h"
#include "WebTestUtil.h"

#include "platform/engine/web/CurlLibrary.h"
#include "platform/engine/web/WebClient.h"
#include "platform/engine/web/WebUrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace rm {
namespace {

bool curlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

// Runs in a fresh copy of the test program (the threadsafe death-test style
// starts one), so no earlier test has opened the library yet.
void openOnlyWithARequest() {
    auto fail = [](int code, const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::_Exit(code);
    };
    if (CurlLibrary::isOpen() || curlMapped()) fail(2, "open before anything asked");
    WebClient client;
    // The address rules and refusals need no transfer library.
    if (!WebUrl::checkFetchable("https://example.invalid/x").empty()) fail(3, "https refused");
    auto refused = client.getText("http://example.invalid/x");
    client.poll();
    if (!refused->isDone() || refused->succeeded()) fail(4, "plain http not refused");
    if (CurlLibrary::isOpen() || curlMapped()) fail(5, "opened by the rules or a refusal");

    test::LoopbackServer server;
    server.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("howdy", "text/plain"); });
    if (!server.start()) fail(6, "no server");
    auto r = client.getText(server.url("/hello"));
    if (!CurlLibrary::isOpen() || !curlMapped()) fail(7, "not opened by a request");
    if (!test::pollUntilDone(client, *r) || !r->succeeded() || r->text() != "howdy") fail(8, "the request failed");
    // Straight out: the client's idle connection would hold the server's shutdown.
    std::_Exit(0);
}

TEST(CurlLibraryDeathTest, OpensWithTheFirstRequestThatPassesTheRules) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openOnlyWithARequest(), ::testing::ExitedWithCode(0), "");
}

// The rules read an address themselves; a request goes out only where
// libcurl reads the same scheme and host.
TEST(CurlLibrary, ReadsTheSameSchemeAndHostAsTheRules) {
    const CurlLibrary* curl = CurlLibrary::get();
    ASSERT_NE(curl, nullptr) << CurlLibrary::why();
    for (const char* url : {"https://example.invalid/config", "HTTPS://Example.Invalid:8443/a?b=c#d", "http://127.0.0.1:8080/x",
                            "http://user:pw@localhost/", "http://[::1]:8080/", "https://a.b-c_d.example.invalid./",
                            "http://127.0.0.1/?next=@example.invalid", "https://example.invalid#@127.0.0.1/",
                            "https://example.invalid?x=@127.0.0.1/"}) {
        SCOPED_TRACE(url);
        std::string scheme, host, curlScheme, curlHost;
        ASSERT_TRUE(WebUrl::schemeAndHost(url, scheme, host));
        ASSERT_TRUE(curl->parse(url, curlScheme, curlHost));
        EXPECT_EQ(scheme, curlScheme);
        EXPECT_EQ(host, curlHost);
    }
}

} // namespace
} // namespace rm
