#pragma once
// The display SDK's own thread: where its simulated network answers and
// where it calls the game's callbacks, as the real SDK does.
//
// Events are due at a time on the network clock, which the main thread
// moves on once a frame (advanceTo, with the frame's real time). The call
// returns when the thread has run every event due by then, so a callback
// lands in the same frame on every run of a seeded headless game, while
// still running on this thread: whatever a callback changes in the game
// must go through the executor.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace rm {

class AdNetworkThread {
public:
    using Event = std::function<void()>;

    AdNetworkThread();
    ~AdNetworkThread();
    AdNetworkThread(const AdNetworkThread&) = delete;
    AdNetworkThread& operator=(const AdNetworkThread&) = delete;

    // Any thread (callbacks included): runs `event` on this thread once the
    // clock reaches `due`. Dropped after stop().
    void schedule(double due, Event event);
    // Main thread: moves the clock to `now` and waits until every event due
    // by then (and any they schedule for then) has run.
    void advanceTo(double now);
    double now() const;
    // Ends the thread and joins it; pending events are dropped.
    void stop();
    bool onThisThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    size_t pending() const;

private:
    struct Timed {
        double due;
        uint64_t seq;
        Event event;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> m_events;
    double m_now = 0.0;
    uint64_t m_seq = 0;
    uint64_t m_generation = 0, m_done = 0;
    bool m_stop = false;
    std::thread m_thread;

    void run();
};

} // namespace rm
