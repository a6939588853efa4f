/*
 * Opens libcurl at run time and offers its functions through a table of pointers. The first get()
 * runs open(), which loads the library and looks up each function by name, then initialises
 * libcurl; later calls repeat that first result, good or bad. The single instance lives in slot(),
 * so why() can read the reason without causing an open. parse() calls through the table, so it
 * needs an instance that get() returned.
 */
#include "platform/engine/web/CurlLibrary.h"

#include "platform/engine/core/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <memory>
#include <type_traits>

namespace rm {
namespace {

// Stored after the table is filled and libcurl initialised; the release here pairs with the
// acquire in isOpen().
std::atomic<bool> g_open{false};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// The library stays open for the rest of the run: its threads and global
// state would not survive an unload.
CurlLibrary& CurlLibrary::slot() {
    static CurlLibrary lib;
    return lib;
}

const CurlLibrary* CurlLibrary::get() {
    static CurlLibrary& lib = slot();
    // A static initialiser runs once even when several threads arrive together, so the others wait
    // and curl_global_init is called a single time.
    static const bool ok = [] {
        const bool opened = lib.open();
        if (opened) {
            lib.globalInit(CURL_GLOBAL_DEFAULT);
            g_open.store(true, std::memory_order_release);
            Log::debug("web: libcurl opened");
        } else {
            Log::warningf("web: no transfers: {}", lib.m_why);
        }
        return opened;
    }();
    return ok ? &lib : nullptr;
}

bool CurlLibrary::isOpen() { return g_open.load(std::memory_order_acquire); }

std::string CurlLibrary::why() { return slot().m_why; }

bool CurlLibrary::open() {
    for (const char* name : {"libcurl.so.4", "libcurl.so"}) {
        m_handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (m_handle) break;
    }
    if (!m_handle) {
        const char* err = ::dlerror();
        m_why = std::string("libcurl could not be opened (") + (err ? err : "not found") + ")";
        return false;
    }
    bool all = true;
    auto bind = [&](auto& fn, const char* symbol) {
        // The cast takes its type from the field being filled. A missing symbol does not stop the
        // binding, so m_why ends up naming the last one missing.
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(m_handle, symbol));
        if (!fn) {
            all = false;
            m_why = std::string("libcurl lacks ") + symbol;
        }
    };
    bind(globalInit, "curl_global_init");
    bind(multiInit, "curl_multi_init");
    bind(multiCleanup, "curl_multi_cleanup");
    bind(multiAddHandle, "curl_multi_add_handle");
    bind(multiRemoveHandle, "curl_multi_remove_handle");
    bind(multiPerform, "curl_multi_perform");
    bind(multiPoll, "curl_multi_poll");
    bind(multiWakeup, "curl_multi_wakeup");
    bind(multiInfoRead, "curl_multi_info_read");
    bind(easyInit, "curl_easy_init");
    bind(easyCleanup, "curl_easy_cleanup");
    bind(easySetopt, "curl_easy_setopt");
    bind(easyGetinfo, "curl_easy_getinfo");
    bind(easyStrerror, "curl_easy_strerror");
    bind(url, "curl_url");
    bind(urlCleanup, "curl_url_cleanup");
    bind(urlSet, "curl_url_set");
    bind(urlGet, "curl_url_get");
    bind(free, "curl_free");
    return all;
}

bool CurlLibrary::parse(const std::string& address, std::string& scheme, std::string& host) const {
    auto cleanup = [this](CURLU* u) { urlCleanup(u); };
    std::unique_ptr<CURLU, decltype(cleanup)> u(url(), cleanup);
    if (!u) return false;
    // The flag lets libcurl accept schemes it cannot transfer itself, leaving that judgement to
    // the caller.
    if (urlSet(u.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return false;
    auto part = [&](CURLUPart which) {
        char* p = nullptr;
        if (urlGet(u.get(), which, &p, 0) != CURLUE_OK || !p) return std::string();
        std::string s(p);
        // This is the member bound to curl_free, which must release strings from curl_url_get; the
        // text is copied first.
        free(p);
        return lower(std::move(s));
    };
    scheme = part(CURLUPART_SCHEME);
    host = part(CURLUPART_HOST);
    return !scheme.empty();
}

} // namespace rm
