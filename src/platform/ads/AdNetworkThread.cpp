/*
 * Runs timed events on one worker in lockstep with the caller's clock. advanceTo() raises
 * m_generation and blocks until run() brings m_done level with it. m_mutex guards the queue, the
 * clock and both counters.
 */
#include "platform/ads/AdNetworkThread.h"

namespace rm {

AdNetworkThread::AdNetworkThread() : m_thread([this] { run(); }) {}

AdNetworkThread::~AdNetworkThread() { stop(); }

void AdNetworkThread::schedule(double due, Event event) {
    std::lock_guard lock(m_mutex);
    if (m_stop) return;
    // The sequence number keeps events with equal due times in the order they were scheduled.
    m_events.push(Timed{due, m_seq++, std::move(event)});
}

void AdNetworkThread::advanceTo(double now) {
    std::unique_lock lock(m_mutex);
    if (m_stop) return;
    if (now > m_now) m_now = now;
    // Raised even when the clock stands still, so events already due still get a pass.
    const uint64_t gen = ++m_generation;
    m_wake.notify_one();
    m_idle.wait(lock, [&] { return m_done >= gen || m_stop; });
}

double AdNetworkThread::now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

size_t AdNetworkThread::pending() const {
    std::lock_guard lock(m_mutex);
    return m_events.size();
}

void AdNetworkThread::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_idle.notify_all();
    // A thread cannot join itself, so a stop() from a callback skips the join.
    if (m_thread.joinable() && !onThisThread()) m_thread.join();
    std::lock_guard lock(m_mutex);
    m_events = {};
}

void AdNetworkThread::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || m_generation != m_done; });
        if (m_stop) return;
        // Everything due by now, in time order; an event may schedule more.
        while (!m_stop && !m_events.empty() && m_events.top().due <= m_now) {
            // top() is const, hence the cast; due and seq stay intact for pop() to reorder the
            // heap.
            Event e = std::move(const_cast<Timed&>(m_events.top()).event);
            m_events.pop();
            // Unlocked so the event can call schedule() or now() without deadlock.
            lock.unlock();
            e();
            lock.lock();
        }
        m_done = m_generation;
        m_idle.notify_all();
    }
}

} // namespace rm
