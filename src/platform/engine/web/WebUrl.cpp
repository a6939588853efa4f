/*
 * Reads addresses as text, without any name lookup, to decide what may be fetched or opened and
 * what must be hidden in logs. The checks share one strict parser that yields a scheme and a host.
 * Redaction uses looser scanners instead, since it must also work on addresses the parser refuses:
 * the client redacts an address before it checks it. redact() and secretsOf() pick out the same
 * parts, the first to mask them in the address, the second so that scrub() can remove them from
 * other text.
 */
#include "platform/engine/web/WebUrl.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace rm {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which bytes from 0x80 up can be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool hasBadChars(std::string_view s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

// Both in lower case. The host is empty for an address without "//", and an IPv6 host keeps its
// brackets.
struct UrlParts {
    std::string scheme, host;
};

bool isSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }

// scheme ":" ["//" [user "@"] host [":" port]] ..., read strictly: anything
// unusual in the scheme, host or port makes it no address at all. The web
// client reads a fetched address with libcurl's parser too and refuses it
// unless both agree, so what we check is what it connects to.
bool parse(std::string_view url, UrlParts& out) {
    if (url.empty() || hasBadChars(url)) return false;
    const size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!isSchemeChar(url[i])) return false;
    out.scheme = lower(url.substr(0, colon));
    out.host.clear();
    std::string_view rest = url.substr(colon + 1);
    // An address such as "mailto:x" is accepted with an empty host, so callers that need a host
    // must test for it.
    if (rest.substr(0, 2) != "//") return true;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.size()));
    // Parsers disagree on these: some take a backslash for a slash, and some decode percent signs
    // in a host. Refusing them leaves one reading.
    if (authority.find('\\') != std::string_view::npos || authority.find('%') != std::string_view::npos) return false;
    if (const size_t at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return false;
        authority.remove_prefix(at + 1);
    }
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        // The colons inside brackets belong to the host, so the port is looked for after the
        // closing one: "[::1]:8080" splits into "[::1]" and "8080".
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return false;
        out.host = lower(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return false;
            port = after.substr(1);
        }
    } else {
        // Splits at the first colon; a second one lands in the port and fails the digit test
        // below.
        const size_t c = authority.find(':');
        out.host = lower(authority.substr(0, c));
        if (c != std::string_view::npos) port = authority.substr(c + 1);
        for (char ch : out.host)
            if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.' || ch == '_')) return false;
    }
    for (char ch : port)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Calls fn(nameBegin, nameEnd, valueBegin, valueEnd) for each query pair, offsets into url.
template <class Fn> void forEachQueryPair(std::string_view url, Fn fn) {
    const size_t q = url.find('?');
    if (q == std::string_view::npos) return;
    // A fragment is not part of the query. For "h?a=1&b=2" the calls are fn(2, 3, 4, 5) and fn(6,
    // 7, 8, 9); a piece without "=" is skipped.
    const size_t end = std::min(url.find('#', q), url.size());
    size_t i = q + 1;
    while (i <= end) {
        size_t amp = url.find('&', i);
        if (amp == std::string_view::npos || amp > end) amp = end;
        const size_t eq = url.find('=', i);
        if (eq != std::string_view::npos && eq < amp) fn(i, eq, eq + 1, amp);
        i = amp + 1;
    }
}

// The user part of the authority ("user:word@host"), as offsets, or npos.
std::pair<size_t, size_t> userInfo(std::string_view url) {
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos) return {std::string_view::npos, 0};
    const size_t start = sep + 3;
    const size_t authEnd = std::min({url.find('/', start), url.find('?', start), url.find('#', start), url.size()});
    // Takes the last "@" before the path, so for "a@b@host", which parse() refuses, all of "a@b"
    // is still hidden.
    const size_t at = url.rfind('@', authEnd == url.size() ? std::string_view::npos : authEnd);
    if (at == std::string_view::npos || at < start || at >= authEnd) return {std::string_view::npos, 0};
    return {start, at};
}

} // namespace

bool WebUrl::isLoopbackHost(std::string_view host) {
    std::string h = lower(host);
    // A trailing dot marks a fully qualified name, so "localhost." counts as well.
    if (!h.empty() && h.back() == '.') h.pop_back();
    if (h == "localhost") return true;
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0;
    return false;
}

std::string WebUrl::checkFetchable(std::string_view url, bool* loopback) {
    // Cleared first, so a refused address does not leave an old value behind.
    if (loopback) *loopback = false;
    UrlParts p;
    if (!parse(url, p)) return "not a valid address";
    if (p.scheme != "https" && p.scheme != "http") return "only https addresses are fetched";
    if (p.host.empty()) return "the address names no host";
    const bool local = isLoopbackHost(p.host);
    // Set for https too, since the client also uses it to bypass proxies.
    if (loopback) *loopback = local;
    if (p.scheme == "https") return {};
    if (p.scheme == "http") return local ? std::string() : "plain http is only allowed to this machine; use https";
    return "only https addresses are fetched";
}

bool WebUrl::schemeAndHost(std::string_view url, std::string& scheme, std::string& host) {
    UrlParts p;
    if (!parse(url, p)) return false;
    scheme = std::move(p.scheme);
    host = std::move(p.host);
    return true;
}

bool WebUrl::isBrowsable(std::string_view url) {
    UrlParts p;
    if (!parse(url, p)) return false;
    return (p.scheme == "http" || p.scheme == "https") && !p.host.empty();
}

bool WebUrl::isSecretName(std::string_view name) {
    // Decoding first catches a disguised name such as "%74oken". The match is by substring, so
    // "keyboard" counts as secret too; hiding too much costs little.
    const std::string n = lower(decode(name));
    for (const char* word : {"pass", "pwd", "key", "token", "secret", "auth", "sig", "word"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string WebUrl::redact(std::string_view url) {
    std::string out(url);
    // Right to left, so earlier offsets stay good.
    std::vector<std::pair<size_t, size_t>> hide;
    forEachQueryPair(url, [&](size_t nb, size_t ne, size_t vb, size_t ve) {
        if (ve > vb && isSecretName(url.substr(nb, ne - nb))) hide.emplace_back(vb, ve);
    });
    if (auto [b, e] = userInfo(url); b != std::string_view::npos) hide.emplace(hide.begin(), b, e);
    for (auto it = hide.rbegin(); it != hide.rend(); ++it) out.replace(it->first, it->second - it->first, "***");
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::vector<std::string> WebUrl::secretsOf(std::string_view url) {
    std::vector<std::string> out;
    auto add = [&](std::string_view raw) {
        if (raw.empty()) return;
        out.emplace_back(raw);
        // A message may show the value in either form: "a%20b" adds both itself and "a b".
        std::string plain = decode(raw);
        if (plain != raw && !plain.empty()) out.push_back(std::move(plain));
    };
    forEachQueryPair(url, [&](size_t nb, size_t ne, size_t vb, size_t ve) {
        if (isSecretName(url.substr(nb, ne - nb))) add(url.substr(vb, ve - vb));
    });
    if (auto [b, e] = userInfo(url); b != std::string_view::npos) add(url.substr(b, e - b));
    return out;
}

std::string WebUrl::scrub(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& s : secrets) {
        // An empty string is found at every position, so the loop below would never end.
        if (s.empty()) continue;
        // The search resumes after the three stars, so a secret that is itself "*" does not match
        // its own replacement for ever.
        for (size_t at = text.find(s); at != std::string::npos; at = text.find(s, at + 3)) text.replace(at, s.size(), "***");
    }
    return text;
}

std::string WebUrl::encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // The high four bits, then the low four: a slash is 0x2F and becomes "%2F". Multi-byte
            // characters are handled byte by byte.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string WebUrl::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bound makes sure both digits exist. A broken escape is copied as it stands, so
        // "100%" and "%zz" come out unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        // Form style: a plus stands for a space. encode() writes a real plus as "%2B", so its
        // output decodes back to the same text.
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

} // namespace rm
