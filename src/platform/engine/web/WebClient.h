#pragma once
// Background HTTP GETs through libcurl, on one worker thread of our own.
//
// The main thread asks (getText, getImage) and polls (once a frame); the
// worker runs every transfer at once through a curl multi handle and hands
// back outcomes, which poll() writes into the requests. Knows nothing of the
// engine; the WebSystem puts it into the frame.
//
// Rules every transfer keeps, whatever the caller asks:
// - the address must pass WebUrl::checkFetchable (https, or http to this
//   machine), else the request fails before any byte is sent;
// - at most 3 redirects, each only to https (file:, ftp:, plain http and the
//   rest are refused by libcurl's protocol lists);
// - the body is counted as it arrives and cut at the cap (64 KiB for text,
//   1 MiB for images), which fails the request; headers have a cap too;
// - a whole-transfer time limit;
// - images are decoded on the worker with stb_image, only after their
//   header says they fit the size limit (2048 x 2048 by default);
// - no error text quotes a secret of the address.
//
// The worker starts with the first request and stops with the client;
// requests still running then finish with an error. libcurl itself is
// opened (CurlLibrary) with the first request that passes the rules, and
// that request goes out only if libcurl reads the address's scheme and
// host as WebUrl does.

#include "platform/engine/web/WebRequest.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rm {

class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    std::shared_ptr<WebRequest> get(std::string url, WebRequestKind kind, WebOptions options = {});
    std::shared_ptr<WebRequest> getText(std::string url, WebOptions options = {}) {
        return get(std::move(url), WebRequestKind::Text, options);
    }
    std::shared_ptr<WebRequest> getImage(std::string url, WebOptions options = {}) {
        return get(std::move(url), WebRequestKind::Image, options);
    }

    // Main thread: hands finished transfers to their requests and abandons
    // the ones nobody holds any more. Returns how many requests finished.
    int poll();
    // Requests asked for and not yet handed their outcome.
    size_t pending() const { return m_live.size(); }

private:
    struct Outcome;
    class Worker;
    struct Live {
        std::weak_ptr<WebRequest> request;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    std::unique_ptr<Worker> m_worker;
    std::unordered_map<uint64_t, Live> m_live;
    std::vector<Outcome> m_refused;  // failed before reaching the worker; handed over at the next poll
    uint64_t m_nextId = 1;
};

} // namespace rm
