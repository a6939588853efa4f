#pragma once
// libcurl, opened the first time a transfer or its address parser is needed
// rather than linked: a run that fetches nothing never maps it nor the two
// dozen libraries it brings (TLS, Kerberos, LDAP, SSH...), some 6 MB of
// resident pages and a share of the program's load time.
//
// get() opens it once and resolves every call the web client makes; after a
// failure (no libcurl on this machine, a call missing) it stays null and
// every transfer fails with that reason. Thread-safe.

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace rm {

class CurlLibrary {
public:
    // The opened library, or null (why() says what failed).
    static const CurlLibrary* get();
    // Whether get() has opened it, without opening it.
    static bool isOpen();
    // Why get() gave null; empty before it was asked or when it succeeded.
    static std::string why();

    // The scheme and host libcurl reads from an address (both lower case);
    // false when it does not read it as an address at all.
    bool parse(const std::string& url, std::string& scheme, std::string& host) const;

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_free) free = nullptr;

private:
    CurlLibrary() = default;
    static CurlLibrary& slot();
    bool open();
    void* m_handle = nullptr;
    std::string m_why;
};

} // namespace rm
