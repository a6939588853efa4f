#pragma once
// The rules every address we touch goes through, in one place.
//
// - Fetching: https anywhere; plain http only to this machine (127.0.0.0/8,
//   ::1, localhost), which is what tests and local tools use. Nothing else.
// - Opening in the browser: http or https, nothing else.
// - Logging: an address is only ever logged in its redacted form, with the
//   user part and the values of query parameters that look like secrets
//   (pass, key, token, secret, auth, sig...) replaced by ***.

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class WebUrl {
public:
    // Empty when `url` may be fetched, otherwise why not (never quoting the
    // address). `loopback` tells whether the host is this machine.
    static std::string checkFetchable(std::string_view url, bool* loopback = nullptr);
    // An http or https address with a host and no spaces or control characters.
    static bool isBrowsable(std::string_view url);
    static bool isLoopbackHost(std::string_view host);
    // The scheme and host as these rules read them (lower case, an IPv6 host
    // in its brackets); false when `url` is no address to them.
    static bool schemeAndHost(std::string_view url, std::string& scheme, std::string& host);

    // Safe to log: secrets replaced, control characters shown as '?'.
    static std::string redact(std::string_view url);
    // The values `redact` hides, raw and percent-decoded, so an error text can
    // be scrubbed of them too.
    static std::vector<std::string> secretsOf(std::string_view url);
    // Replaces every occurrence of each secret in `text` with ***.
    static std::string scrub(std::string text, const std::vector<std::string>& secrets);
    static bool isSecretName(std::string_view name);

    // Percent-encodes everything but unreserved characters (for query values).
    static std::string encode(std::string_view text);
    static std::string decode(std::string_view text);
};

} // namespace rm
