#pragma once
// One background HTTP GET, seen from the main thread.
//
// The transfer runs on the web worker; its outcome lands in this handle when
// the web client is polled (once a frame, by the WebSystem), so everything a
// game reads here changes only between frames, on the main thread. A request
// is done once it has an outcome: `error()` empty means a 2xx answer whose
// body (or decoded image) is here; otherwise it says what went wrong, and
// never quotes a secret of the address. Dropping every handle to a request
// that is still running abandons it.

#include "platform/engine/web/WebImage.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace rm {

enum class WebRequestKind { Text, Image };

struct WebOptions {
    static constexpr size_t kTextCap = 64 * 1024;
    static constexpr size_t kImageCap = 1024 * 1024;
    // Largest answer accepted; 0 takes the cap of the kind above.
    size_t maxBytes = 0;
    // The whole transfer, connecting included.
    double timeoutSeconds = 20.0;
    double connectTimeoutSeconds = 10.0;
    int maxImageWidth = 2048;
    int maxImageHeight = 2048;
};

class WebRequest {
public:
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool isDone() const { return m_done; }
    bool succeeded() const { return m_done && m_error.empty(); }
    const std::string& error() const { return m_error; }
    // The final HTTP status; 0 when no answer came.
    long status() const { return m_status; }
    // The answer (of a text request; for an image, the raw bytes are dropped).
    const std::string& text() const { return m_text; }
    // The decoded picture of a successful image request.
    std::shared_ptr<const WebImage> image() const { return m_image; }
    WebRequestKind kind() const { return m_kind; }
    // The address with its secrets hidden: the only form fit for a log line.
    const std::string& address() const { return m_address; }

    // Gives the request up: done at once with the error "aborted"; the
    // transfer stops on the worker soon after.
    void abort();

private:
    friend class WebClient;
    WebRequest(uint64_t id, WebRequestKind kind, std::string redactedAddress);
    void finish(std::string error, long status, std::string text, std::shared_ptr<const WebImage> image);

    uint64_t m_id;
    WebRequestKind m_kind;
    std::string m_address;
    bool m_done = false;
    std::string m_error;
    long m_status = 0;
    std::string m_text;
    std::shared_ptr<const WebImage> m_image;
    // Shared with the worker's transfer, which stops when it turns true.
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
};

} // namespace rm
