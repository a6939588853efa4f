/*
 * Runs WebClient against a real HTTP server on the loopback address and checks what a request
 * holds once it ends. A test starts a request, then polls the client until the request is done,
 * since outcomes are handed over by poll(). The fixture's server offers answers that are short,
 * oversized, endless, stalled, redirected or undecodable, and tests pick one by path. The last two
 * tests need no such server: they cover refused addresses and the hiding of secrets.
 */
#include "LoopbackServer.h"
#include "WebTestUtil.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/web/WebClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace rm {
namespace {

using test::LoopbackServer;
using test::pollUntilDone;

class WebClientTest : public ::testing::Test {
protected:
    // Handlers are all registered before start(), because the server's thread begins to serve from
    // there on.
    void SetUp() override {
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("howdy", "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("nope", "text/plain");
        });
        // Must stay larger than WebOptions::kTextCap, or the OversizedText case would no longer
        // reach the cap. The same holds for /big-image and kImageCap.
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) { r.set_content(std::string(70000, 'x'), "text/plain"); });
        s.Get("/big-image", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(1536 * 1024, 'x'), "image/png");
        });
        s.Get("/endless", [this](const httplib::Request&, httplib::Response& r) {
            // Chunked, so the client gets no length up front and has to count bytes as they
            // arrive. The lambda is mutable because it keeps its own running total for one
            // response; returning false ends the stream, as does a failed write once the client
            // hangs up.
            r.set_chunked_content_provider("text/plain", [this, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                const std::string chunk(4096, 'y');
                // Bounded even if nobody hangs up: 64 MiB.
                if (server.stopping() || sent > 64u * 1024 * 1024) return false;
                sent += chunk.size();
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/to-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
        s.Get("/to-http", [this](const httplib::Request&, httplib::Response& r) { r.set_redirect(server.url("/hello")); });
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // Longer than the waits that matter in these tests, yet cut short when the server
            // stops, so teardown doesn't sit through the 12 seconds.
            server.stall(12.0);
            r.set_content("late", "text/plain");
        });
        s.Get("/png", [](const httplib::Request&, httplib::Response& r) { r.set_content(test::makePng(3, 2), "image/png"); });
        s.Get("/wide-png", [](const httplib::Request&, httplib::Response& r) { r.set_content(test::makePng(4096, 1), "image/png"); });
        s.Get("/garbage", [](const httplib::Request&, httplib::Response& r) { r.set_content("not a picture at all", "image/png"); });
        ASSERT_TRUE(server.start());
    }

    // Declared before the client so that it is destroyed after it: a connection the client still
    // keeps open would hold up the server's shutdown.
    LoopbackServer server;
    WebClient client;
};

TEST_F(WebClientTest, TextAnswerArrivesAtAPollNotBefore) {
    auto r = client.getText(server.url("/hello"));
    // Holds however fast the server answers, as no poll() has run yet.
    EXPECT_FALSE(r->isDone());  // only poll() hands outcomes over
    ASSERT_TRUE(pollUntilDone(client, *r));
    EXPECT_TRUE(r->succeeded()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "howdy");
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(WebClientTest, HttpErrorStatusIsAnErrorThatKeepsTheBody) {
    auto r = client.getText(server.url("/missing"));
    ASSERT_TRUE(pollUntilDone(client, *r));
    EXPECT_FALSE(r->succeeded());
    EXPECT_EQ(r->status(), 404);
    EXPECT_NE(r->error().find("404"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "nope");
}

TEST_F(WebClientTest, TransfersRunSideBySide) {
    // Started first on purpose: if requests ran one after another, the quick one would be stuck
    // behind this stalled answer.
    auto slow = client.getText(server.url("/slow"));
    auto quick = client.getText(server.url("/hello"));
    ASSERT_TRUE(pollUntilDone(client, *quick));
    EXPECT_TRUE(quick->succeeded());
    EXPECT_FALSE(slow->isDone());
}

// One row of the cap tests. The name becomes part of the test's name, where googletest accepts
// just letters, digits and underscores.
struct CapCase {
    const char* name;
    const char* path;
    WebRequestKind kind;
    size_t cap;
};

class WebClientCapTest : public WebClientTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(WebClientCapTest, BodyIsCutAtTheCapAndReportedAsAnError) {
    const CapCase& c = GetParam();
    auto r = client.get(server.url(c.path), c.kind);
    ASSERT_TRUE(pollUntilDone(client, *r));
    EXPECT_FALSE(r->succeeded());
    // The message states the cap in bytes, so it also shows which limit applied to this kind of
    // request.
    EXPECT_NE(r->error().find("larger than " + std::to_string(c.cap)), std::string::npos) << r->error();
    // Text keeps what arrived up to exactly the cap. For images the test asks just that no picture
    // comes out, since a cut body can't be decoded whole.
    if (c.kind == WebRequestKind::Text) {
        EXPECT_EQ(r->text().size(), c.cap);
    }
    EXPECT_EQ(r->image(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Caps, WebClientCapTest,
                         ::testing::Values(CapCase{"OversizedText", "/big", WebRequestKind::Text, WebOptions::kTextCap},
                                           CapCase{"EndlessText", "/endless", WebRequestKind::Text, WebOptions::kTextCap},
                                           CapCase{"OversizedImage", "/big-image", WebRequestKind::Image, WebOptions::kImageCap},
                                           CapCase{"EndlessImage", "/endless", WebRequestKind::Image, WebOptions::kImageCap}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebClientTest, SmallerCapCanBeAsked) {
    WebOptions o;
    o.maxBytes = 3;
    auto r = client.getText(server.url("/hello"), o);
    ASSERT_TRUE(pollUntilDone(client, *r));
    EXPECT_FALSE(r->succeeded());
    // The five-byte answer is cut after three bytes, and the request fails even though part of the
    // text is kept.
    EXPECT_EQ(r->text(), "how");
}

TEST_F(WebClientTest, RedirectsGoOnlyToHttps) {
    // /to-http leads to a loopback address that getText() accepts when asked directly, so its
    // failure shows that redirect targets follow a stricter rule than first addresses.
    for (const char* path : {"/to-file", "/to-http"}) {
        SCOPED_TRACE(path);
        auto r = client.getText(server.url(path));
        ASSERT_TRUE(pollUntilDone(client, *r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_FALSE(r->error().empty());
        // This text would appear in the body if the file redirect had been followed.
        EXPECT_EQ(r->text().find("root:"), std::string::npos);
        EXPECT_NE(r->text(), "howdy");
    }
}

TEST_F(WebClientTest, TimeLimitEndsAStalledTransfer) {
    WebOptions o;
    o.timeoutSeconds = 0.3;
    auto r = client.getText(server.url("/slow"), o);
    // The three times are ordered on purpose: the limit of 0.3 s is well under the 8 s spent
    // polling, which is under the handler's 12 s. The request can therefore finish in time through
    // its own limit, not through the late answer.
    ASSERT_TRUE(pollUntilDone(client, *r, 8.0));
    EXPECT_FALSE(r->succeeded());
    EXPECT_NE(r->error().find("Timeout"), std::string::npos) << r->error();
}

TEST_F(WebClientTest, AbortEndsTheRequestAtOnce) {
    auto r = client.getText(server.url("/slow"));
    client.poll();
    r->abort();
    // Unlike an ordinary outcome, an abort shows on the request without another poll(). The
    // client's count of pending requests is checked after the next one.
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "aborted");
    client.poll();
    EXPECT_EQ(client.pending(), 0u);
    // A later request still works: the worker is not stuck on the aborted one.
    auto next = client.getText(server.url("/hello"));
    ASSERT_TRUE(pollUntilDone(client, *next));
    EXPECT_TRUE(next->succeeded());
}

TEST_F(WebClientTest, DroppedRequestIsAbandoned) {
    auto r = client.getText(server.url("/slow"));
    // Drops the test's handle while the answer is still stalled. One poll() must then be enough
    // for the client to forget the request.
    r.reset();
    client.poll();
    EXPECT_EQ(client.pending(), 0u);
}

TEST_F(WebClientTest, ShuttingDownFinishesRunningRequests) {
    // Declared outside the block so that the handle outlives the client. Destroying the client
    // must leave the request done and failed, or code still waiting on it would wait forever.
    std::shared_ptr<WebRequest> r;
    {
        WebClient local;
        r = local.getText(server.url("/slow"));
        local.poll();
    }
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
}

TEST_F(WebClientTest, ImageIsDecodedToRgba) {
    auto r = client.getImage(server.url("/png"));
    ASSERT_TRUE(pollUntilDone(client, *r));
    ASSERT_TRUE(r->succeeded()) << r->error();
    ASSERT_NE(r->image(), nullptr);
    EXPECT_EQ(r->image()->width, 3);
    EXPECT_EQ(r->image()->height, 2);
    // Four bytes a pixel: 3 * 2 * 4 = 24. The pixel read below starts at (1 * 3 + 2) * 4 = 20, so
    // it is the last one in the buffer, and a mix-up of rows and columns would show.
    ASSERT_EQ(r->image()->rgba.size(), 3u * 2u * 4u);
    // Pixel (2, 1): red = x, green = y.
    const uint8_t* p = &r->image()->rgba[(1 * 3 + 2) * 4];
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 7);
    EXPECT_EQ(p[3], 255);
    EXPECT_TRUE(r->text().empty());
}

TEST_F(WebClientTest, ImagesOverTheSizeLimitOrUnreadableFail) {
    struct Case {
        const char* path;
        int maxWidth;
        const char* error;
    };
    // The first two exceed the width limit: 4096 against 2048, and 3 against 2. In the second the
    // message still says 2048 for the height, as just the width was changed. The third is served
    // as image/png, so its failure has to come from the bytes and not from the content type.
    for (const Case& c : {Case{"/wide-png", 2048, "larger than 2048x2048"}, Case{"/png", 2, "larger than 2x2048"},
                          Case{"/garbage", 2048, "not a picture"}}) {
        SCOPED_TRACE(c.path);
        WebOptions o;
        o.maxImageWidth = c.maxWidth;
        auto r = client.getImage(server.url(c.path), o);
        ASSERT_TRUE(pollUntilDone(client, *r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_EQ(r->image(), nullptr);
        EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
}

TEST(WebClientRules, RefusedAddressesFailAtTheNextPollWithoutTraffic) {
    WebClient client;
    for (const char* url : {"http://example.invalid/x", "http://128.0.0.1/", "http://127.0.0.1.example.invalid/",
                            "http://localhost.example.invalid/", "file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/",
                            "javascript:alert(1)", "", "https://a b.example.invalid/", "/etc/passwd"}) {
        SCOPED_TRACE(url);
        auto r = client.getText(url);
        // A refusal is known early but still waits for poll(), so callers see one order of events
        // for good and bad addresses.
        EXPECT_FALSE(r->isDone());
        client.poll();
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->error().rfind("refused", 0), 0u) << r->error();
    }
}

TEST(WebClientRules, SecretsOfTheAddressReachNoLogLineNorErrorText) {
    const std::string canary = "CanaryWord-93f1";
    LogCapture log;
    WebClient client;
    const std::string port = std::to_string(test::closedPort());
    // The secret sits in a query value, in the user part and in front of a percent escape. One
    // address is refused by the rules and the others point at a closed port, so refusals and
    // failed transfers both have to mask it.
    std::vector<std::shared_ptr<WebRequest>> requests{
        client.getText("http://127.0.0.1:" + port + "/x?ssid=1&pass=" + canary + "&action=GetData"),
        client.getText("https://user:" + canary + "@127.0.0.1:" + port + "/x"),
        client.getText("http://example.invalid/x?key=" + canary),
        client.getText("http://127.0.0.1:" + port + "/x?token=" + canary + "%21"),
    };
    for (auto& r : requests) {
        ASSERT_TRUE(pollUntilDone(client, *r));
        EXPECT_FALSE(r->succeeded());
        EXPECT_EQ(r->error().find(canary), std::string::npos) << r->error();
        EXPECT_EQ(r->address().find(canary), std::string::npos) << r->address();
        // Logs the two texts as a caller would, so that the capture has something to search even
        // if the client logs nothing itself.
        Log::warning("request " + r->address() + " failed: " + r->error());
    }
    EXPECT_FALSE(log.contains(canary)) << log.text();
    // Shows that the key stays readable and its value is masked; without this, an empty log would
    // pass the check above.
    EXPECT_TRUE(log.contains("pass=***"));
}

} // namespace
} // namespace rm
