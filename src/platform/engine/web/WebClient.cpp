/*
 * Carries HTTP GETs from the caller's thread to one worker thread and back. get() checks an
 * address, records the request in m_live and submits a Job; the worker turns it into a Transfer,
 * lets libcurl drive it and queues an Outcome, which poll() matches to its request by id. The two
 * threads meet in the worker's mutex-guarded queues and stop flag, and in one atomic cancel flag
 * per request. The worker does not touch a WebRequest, so results change on the thread that calls
 * poll(). Refused addresses skip the worker but take the same way out through poll().
 */
#include "platform/engine/web/WebClient.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/web/CurlLibrary.h"
#include "platform/engine/web/WebUrl.h"

#include <stb_image.h>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

namespace rm {

// What became of one request. The id finds the entry in m_live, so every path that gives up on a
// job must still produce one. Several places fill it by position, so the field order matters.
struct WebClient::Outcome {
    uint64_t id = 0;
    std::string error;
    long status = 0;
    std::string text;
    std::shared_ptr<const WebImage> image;
};

namespace {

constexpr size_t kHeaderCap = 32 * 1024;
constexpr const char* kUserAgent = "RedMesa/0.1";

// Holds its own copies of everything the worker needs; only the cancel flag is shared with the
// request. That lets the caller drop the request at any time.
struct Job {
    uint64_t id = 0;
    std::string url;
    WebRequestKind kind = WebRequestKind::Text;
    WebOptions options;
    bool loopback = false;
    std::vector<std::string> secrets;
    std::shared_ptr<std::atomic<bool>> cancel;
};

// State of one running transfer. libcurl holds raw pointers to this object and its errorBuffer, so
// it must stay at one address and outlive the easy handle, which it does not clean up itself.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    size_t cap = 0;
    std::string body;
    bool overflow = false;
    size_t headerBytes = 0;
    bool headerOverflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The body never grows past cap, so the subtraction below cannot wrap. With a cap of 65536 and
    // 60000 bytes held, a chunk of 16384 adds 5536 bytes and ends the transfer.
    if (t->body.size() + n > t->cap) {
        // Keep what fits, then refuse the rest: libcurl stops with a write error.
        t->body.append(data, t->cap - t->body.size());
        t->overflow = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

size_t onHeader(char* /*data*/, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // The count is not reset between answers, so the headers of redirects share one cap with those
    // of the final answer.
    t->headerBytes += n;
    if (t->headerBytes > kHeaderCap) {
        t->headerOverflow = true;
        return 0;
    }
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // Any value but 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which end()
    // reports as "aborted".
    return t->job.cancel->load() ? 1 : 0;
}

std::shared_ptr<const WebImage> decodeImage(const std::string& bytes, const WebOptions& o, std::string& error) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int len = int(bytes.size());
    int w = 0, h = 0, comp = 0;
    // Read the size first: a small file can claim a huge picture.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        error = fmt::format("not a picture we can read ({})", stbi_failure_reason() ? stbi_failure_reason() : "unknown format");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > o.maxImageWidth || h > o.maxImageHeight) {
        error = fmt::format("picture of {}x{} is larger than {}x{}", w, h, o.maxImageWidth, o.maxImageHeight);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever the file holds, so the buffer is w * h * 4 bytes: 16 MiB
    // for 2048 x 2048. comp still receives the file's own channel count.
    stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
    if (!pixels) {
        error = fmt::format("picture could not be decoded ({})", stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    auto img = std::make_shared<WebImage>();
    img->width = w;
    img->height = h;
    // Widening before multiplying keeps the size out of int arithmetic. The pixels are copied
    // because stb's buffer has to go back through stbi_image_free.
    img->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return img;
}

} // namespace

class WebClient::Worker {
public:
    explicit Worker(const CurlLibrary& curl) : m_curl(curl) {
        m_multi = m_curl.multiInit();
        // Started in the body, not the initializer list: run() uses the mutex and queues, which
        // are declared after m_thread and must be built first.
        m_thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        // Without this the join could wait out a poll of up to ten seconds. Once the thread has
        // ended, m_active may be touched here, and the easy handles must leave the multi handle
        // before it is cleaned up.
        m_curl.multiWakeup(m_multi);
        m_thread.join();
        for (auto& t : m_active) {
            m_curl.multiRemoveHandle(m_multi, t->easy);
            m_curl.easyCleanup(t->easy);
        }
        m_curl.multiCleanup(m_multi);
    }

    void submit(Job job) {
        {
            std::lock_guard lock(m_mutex);
            m_incoming.push_back(std::move(job));
        }
        // libcurl remembers a wakeup that comes while no poll is running, so a job queued just
        // before the worker goes to sleep is still picked up at once.
        m_curl.multiWakeup(m_multi);
    }

    std::vector<Outcome> take() {
        std::lock_guard lock(m_mutex);
        // Empties the queue in one step, so poll() works through the outcomes without holding the
        // lock.
        return std::exchange(m_outgoing, {});
    }

private:
    const CurlLibrary& m_curl;
    CURLM* m_multi = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    bool m_stop = false;
    std::vector<Job> m_incoming;
    std::vector<Outcome> m_outgoing;
    std::vector<std::unique_ptr<Transfer>> m_active;  // worker thread only

    void run() {
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) return;
                // Jobs are taken out under the lock but begun after it is released: begin() may
                // call deliver(), which locks the same mutex and would deadlock.
                jobs.swap(m_incoming);
            }
            for (Job& j : jobs) begin(std::move(j));

            int running = 0;
            m_curl.multiPerform(m_multi, &running);
            int queued = 0;
            // Removing a handle invalidates its message, so the handle and result are passed by
            // value before end() removes anything.
            while (CURLMsg* msg = m_curl.multiInfoRead(m_multi, &queued))
                if (msg->msg == CURLMSG_DONE) end(msg->easy_handle, msg->data.result);

            // Wakes at once for new work or a stop; while transfers run, the
            // short timeout lets cancelled ones notice.
            m_curl.multiPoll(m_multi, nullptr, 0, m_active.empty() ? 10000 : 100, nullptr);
        }
    }

    void begin(Job job) {
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        const WebOptions& o = t->job.options;
        // A caller's maxBytes wins, even above the default. With 0, an image gets 1048576 bytes
        // and a text 65536.
        t->cap = o.maxBytes ? o.maxBytes : (t->job.kind == WebRequestKind::Image ? WebOptions::kImageCap : WebOptions::kTextCap);
        CURL* e = m_curl.easyInit();
        if (!e) {
            deliver(Outcome{t->job.id, "could not start a transfer", 0, {}, nullptr});
            return;
        }
        t->easy = e;
        m_curl.easySetopt(e, CURLOPT_URL, t->job.url.c_str());
        m_curl.easySetopt(e, CURLOPT_PRIVATE, t.get());
        m_curl.easySetopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        // Keeps libcurl from using signals for its timeouts, which is not sound in a program with
        // several threads.
        m_curl.easySetopt(e, CURLOPT_NOSIGNAL, 1L);
        m_curl.easySetopt(e, CURLOPT_WRITEFUNCTION, onBody);
        m_curl.easySetopt(e, CURLOPT_WRITEDATA, t.get());
        m_curl.easySetopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        m_curl.easySetopt(e, CURLOPT_HEADERDATA, t.get());
        m_curl.easySetopt(e, CURLOPT_NOPROGRESS, 0L);
        m_curl.easySetopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
        m_curl.easySetopt(e, CURLOPT_XFERINFODATA, t.get());
        m_curl.easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        m_curl.easySetopt(e, CURLOPT_MAXREDIRS, 3L);
#if LIBCURL_VERSION_NUM >= 0x075500
        m_curl.easySetopt(e, CURLOPT_PROTOCOLS_STR, t->job.loopback ? "http,https" : "https");
        // Stricter than the first hop: even a request that began as http to this machine fails if
        // it is redirected to http.
        m_curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
#else
        m_curl.easySetopt(e, CURLOPT_PROTOCOLS, long(t->job.loopback ? (CURLPROTO_HTTP | CURLPROTO_HTTPS) : CURLPROTO_HTTPS));
        m_curl.easySetopt(e, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTPS));
#endif
        // libcurl takes 0 as "no limit" here and as its own default for connecting, so zero or
        // negative values become 1 ms. 2.5 seconds becomes 2500.
        m_curl.easySetopt(e, CURLOPT_TIMEOUT_MS, long(std::max(0.001, o.timeoutSeconds) * 1000.0));
        m_curl.easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0.001, o.connectTimeoutSeconds) * 1000.0));
        m_curl.easySetopt(e, CURLOPT_USERAGENT, kUserAgent);
        // This machine is reached directly, never through a proxy from the environment.
        if (t->job.loopback) m_curl.easySetopt(e, CURLOPT_PROXY, "");
        if (m_curl.multiAddHandle(m_multi, e) != CURLM_OK) {
            // The handle is not in m_active yet, so neither end() nor the destructor would free
            // it.
            m_curl.easyCleanup(e);
            deliver(Outcome{t->job.id, "could not start a transfer", 0, {}, nullptr});
            return;
        }
        // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to libcurl
        // stay good, also when the vector grows.
        m_active.push_back(std::move(t));
    }

    void end(CURL* e, CURLcode code) {
        auto it = std::find_if(m_active.begin(), m_active.end(), [e](const auto& t) { return t->easy == e; });
        if (it == m_active.end()) return;
        std::unique_ptr<Transfer> t = std::move(*it);
        m_active.erase(it);
        m_curl.multiRemoveHandle(m_multi, e);

        Outcome out;
        out.id = t->job.id;
        m_curl.easyGetinfo(e, CURLINFO_RESPONSE_CODE, &out.status);
        // The two overflow flags come before the code, because a refusal by our callbacks reaches
        // us as a plain write error that would hide the real reason.
        if (t->overflow) {
            out.error = fmt::format("the answer is larger than {} bytes; cut there", t->cap);
        } else if (t->headerOverflow) {
            out.error = fmt::format("the answer's headers are larger than {} bytes", kHeaderCap);
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            out.error = "aborted";
        } else if (code != CURLE_OK) {
            out.error = m_curl.easyStrerror(code);
            if (t->errorBuffer[0]) out.error += fmt::format(" ({})", t->errorBuffer);
        } else if (out.status < 200 || out.status > 299) {
            out.error = fmt::format("HTTP status {}", out.status);
        }
        // Text is kept even on failure: a 404 delivers its page along with the error, and an
        // oversized answer its first cap bytes. An image is decoded only if nothing has failed so
        // far.
        if (t->job.kind == WebRequestKind::Image) {
            if (out.error.empty()) out.image = decodeImage(t->body, t->job.options, out.error);
        } else {
            out.text = std::move(t->body);
        }
        // libcurl's messages can quote parts of the address, so the secrets are taken out before
        // the text leaves the worker.
        out.error = WebUrl::scrub(std::move(out.error), t->job.secrets);
        m_curl.easyCleanup(e);
        deliver(std::move(out));
    }

    void deliver(Outcome out) {
        std::lock_guard lock(m_mutex);
        m_outgoing.push_back(std::move(out));
    }
};

WebClient::WebClient() = default;

WebClient::~WebClient() {
    // Joining the worker first means no transfer is still running while the leftovers are
    // finished. Outcomes not yet polled are lost, and their requests get this error instead.
    m_worker.reset();
    for (auto& [id, live] : m_live)
        if (auto r = live.request.lock(); r && !r->isDone()) r->finish("the web client shut down", 0, {}, nullptr);
}

std::shared_ptr<WebRequest> WebClient::get(std::string url, WebRequestKind kind, WebOptions options) {
    const uint64_t id = m_nextId++;
    std::shared_ptr<WebRequest> request(new WebRequest(id, kind, WebUrl::redact(url)));
    // Recorded before the checks, so that a refusal also finds its entry in poll(). The reference
    // held here is weak: the caller's handle alone keeps the request alive.
    m_live[id] = Live{request, request->m_cancel};

    bool loopback = false;
    if (std::string why = WebUrl::checkFetchable(url, &loopback); !why.empty()) {
        Log::warningf("web: refused {}: {}", request->address(), why);
        // Queued rather than finished on the spot, so a refused request turns done in poll() like
        // the others.
        m_refused.push_back(Outcome{id, "refused: " + why, 0, {}, nullptr});
        return request;
    }
    // libcurl opens with the first request that passes the rules, and its
    // own reading of the address must match ours.
    const CurlLibrary* curl = CurlLibrary::get();
    std::string scheme, host, curlScheme, curlHost;
    const char* refusal = nullptr;
    if (!curl)
        refusal = "the transfer library could not be opened";
    else if (!WebUrl::schemeAndHost(url, scheme, host) || !curl->parse(url, curlScheme, curlHost) ||
             scheme != curlScheme || host != curlHost)
        refusal = "the address reads differently to the transfer library";
    if (refusal) {
        Log::warningf("web: refused {}: {}", request->address(), refusal);
        m_refused.push_back(Outcome{id, std::string("refused: ") + refusal, 0, {}, nullptr});
        return request;
    }
    if (!m_worker) m_worker = std::make_unique<Worker>(*curl);
    Job job;
    job.id = id;
    // Must come before url is moved into the job on the next line.
    job.secrets = WebUrl::secretsOf(url);
    job.url = std::move(url);
    job.kind = kind;
    job.options = options;
    job.loopback = loopback;
    job.cancel = request->m_cancel;
    m_worker->submit(std::move(job));
    return request;
}

int WebClient::poll() {
    std::vector<Outcome> outcomes = std::exchange(m_refused, {});
    if (m_worker) {
        std::vector<Outcome> more = m_worker->take();
        std::move(more.begin(), more.end(), std::back_inserter(outcomes));
    }
    int finished = 0;
    for (Outcome& o : outcomes) {
        auto it = m_live.find(o.id);
        // The entry is already gone if an earlier poll saw the request dropped or aborted; its
        // late outcome is discarded.
        if (it == m_live.end()) continue;
        if (auto r = it->second.request.lock(); r && !r->isDone()) {
            r->finish(std::move(o.error), o.status, std::move(o.text), std::move(o.image));
            ++finished;
        }
        m_live.erase(it);
    }
    // Nobody waits for these any more, or they were aborted: let the worker drop them.
    for (auto it = m_live.begin(); it != m_live.end();) {
        auto r = it->second.request.lock();
        if (!r || r->isDone()) {
            // The worker holds the same flag, so erasing the entry is fine. A job that has not
            // begun yet still starts, then stops at its first progress callback.
            it->second.cancel->store(true);
            it = m_live.erase(it);
        } else {
            ++it;
        }
    }
    return finished;
}

} // namespace rm
