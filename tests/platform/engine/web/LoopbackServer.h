#pragma once
// An HTTP server on 127.0.0.1 for tests: add handlers to server(), then
// start(); a free port picked by the system, its own thread, ready when
// start() returns true, stopped by the destructor. Handlers that stall
// (slow or endless answers) watch `stopping()`, so it always stops promptly.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace rm::test {

class LoopbackServer {
public:
    LoopbackServer() = default;
    bool start() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port > 0) m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // No wait_until_ready in this httplib: poll, bounded.
        for (int i = 0; i < 500 && m_port > 0 && !m_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return ready();
    }
    ~LoopbackServer() {
        m_stopping = true;
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& server() { return m_server; }
    bool ready() const { return m_port > 0 && m_server.is_running(); }
    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    bool stopping() const { return m_stopping; }

    // Sleeps up to `seconds` in short slices, giving up when the server stops.
    void stall(double seconds) const {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!m_stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
};

} // namespace rm::test
