#include "platform/engine/web/WebUrl.h"

#include <gtest/gtest.h>

namespace rm {
namespace {

TEST(WebUrl, FetchRulesHttpsAnywherePlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
        bool loopback;
    };
    const Case cases[] = {
        {"https://example.invalid/config", true, false},
        {"HTTPS://example.invalid/", true, false},
        {"http://127.0.0.1:8080/x", true, true},
        {"http://127.45.6.7/", true, true},
        {"http://localhost/", true, true},
        {"http://LOCALHOST:99/", true, true},
        {"http://[::1]:8080/", true, true},
        {"https://127.0.0.1/", true, true},
        {"http://example.invalid/", false, false},
        {"http://128.0.0.1/", false, false},
        {"http://126.255.255.255/", false, false},
        {"http://127.0.0.1.example.invalid/", false, false},
        {"http://localhost.example.invalid/", false, false},
        {"http://[::2]/", false, false},
        {"http://[::ffff:10.0.0.1]/", false, false},
        {"file:///etc/passwd", false, false},
        {"file://localhost/etc/passwd", false, true},
        {"ftp://127.0.0.1/", false, true},
        {"javascript:alert(1)", false, false},
        {"https://exa mple.invalid/", false, false},
        {"https://example.invalid/\n", false, false},
        {"", false, false},
        {"example.invalid/x", false, false},
        // The host is what follows the '@' of the authority, which ends at '/', '?' or '#'.
        {"http://127.0.0.1@example.invalid/", false, false},
        {"http://user:pw@127.0.0.1:8080/", true, true},
        {"http://example.invalid#@127.0.0.1/", false, false},
        {"http://example.invalid?@127.0.0.1/", false, false},
        {"https://user:pw@example.invalid:8443/p", true, false},
        // What other parsers read otherwise is no address here.
        {"http://127.0.0.1\\@example.invalid/", false, false},
        {"http://%6cocalhost/", false, false},
        {"http://a@b@127.0.0.1/", false, false},
        {"http://127.0.0.1:80x/", false, false},
        {"http://[::1/", false, false},
        {"1http://127.0.0.1/", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        bool loopback = !c.loopback;
        const std::string why = WebUrl::checkFetchable(c.url, &loopback);
        EXPECT_EQ(why.empty(), c.allowed) << why;
        if (c.allowed) {
            EXPECT_EQ(loopback, c.loopback);
        }
        EXPECT_EQ(why.find(c.url[0] ? c.url : "\x01"), std::string::npos);  // never quotes the address
    }
}

TEST(WebUrl, BrowsableMeansHttpOrHttpsWithAHost) {
    EXPECT_TRUE(WebUrl::isBrowsable("https://example.invalid/page?id=1"));
    EXPECT_TRUE(WebUrl::isBrowsable("http://example.invalid/"));
    for (const char* bad : {"file:///etc/passwd", "mailto:a@example.invalid", "javascript:alert(1)", "xdg-open",
                            "--help", "https://a b/", ""})
        EXPECT_FALSE(WebUrl::isBrowsable(bad)) << bad;
}

TEST(WebUrl, RedactHidesSecretValuesAndUserParts) {
    struct Case {
        const char* url;
        const char* redacted;
    };
    const Case cases[] = {
        {"https://h.invalid/exec?ssid=abc&sheet=Apps&pass=S3cret&action=GetData",
         "https://h.invalid/exec?ssid=abc&sheet=Apps&pass=***&action=GetData"},
        {"https://h.invalid/x?api_key=K&password=P&token=T&q=plain#frag", "https://h.invalid/x?api_key=***&password=***&token=***&q=plain#frag"},
        {"https://user:word@h.invalid/path?x=1", "https://***@h.invalid/path?x=1"},
        {"https://h.invalid/x?pass=", "https://h.invalid/x?pass="},
        {"https://h.invalid/a?PASS=Up#pass=frag", "https://h.invalid/a?PASS=***#pass=frag"},
        {"https://h.invalid/a@b?x=1", "https://h.invalid/a@b?x=1"},
        {"https://h.invalid/\r\nInjected", "https://h.invalid/??Injected"},
    };
    for (const Case& c : cases) EXPECT_EQ(WebUrl::redact(c.url), c.redacted) << c.url;
}

TEST(WebUrl, SecretsAreFoundRawAndDecodedAndScrubbed) {
    const auto secrets = WebUrl::secretsOf("https://u:pw@h.invalid/x?pass=a%20b&sheet=s");
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "a%20b"), secrets.end());
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "a b"), secrets.end());
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "u:pw"), secrets.end());
    EXPECT_EQ(std::find(secrets.begin(), secrets.end(), "s"), secrets.end());
    EXPECT_EQ(WebUrl::scrub("failed for a b and a%20b, a ba b", secrets), "failed for *** and ***, ******");
}

TEST(WebUrl, EncodeRoundTripsEveryByte) {
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    const std::string enc = WebUrl::encode(all);
    EXPECT_EQ(enc.find_first_of("&=?# +%\n"), enc.find('%'));  // only escapes carry '%'
    EXPECT_EQ(enc.find('&'), std::string::npos);
    EXPECT_EQ(WebUrl::decode(enc), all);
    EXPECT_EQ(WebUrl::encode("a&pass=x y"), "a%26pass%3Dx%20y");
}

} // namespace
} // namespace rm
