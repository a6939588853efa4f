/*
 * Queues steps from other threads and runs them on the draining thread. Both post() forms go
 * through push(), which accepts or refuses under the lock; drain() takes the queue as one batch
 * and checks each owner just before its step.
 */
#include "platform/ads/MainThreadExecutor.h"

namespace rm {

bool MainThreadExecutor::push(Entry e) {
    {
        std::lock_guard lock(m_mutex);
        // Checked under the lock, so nothing slips in after close() has returned.
        if (!m_closed.load(std::memory_order_relaxed)) {
            m_queue.push_back(std::move(e));
            m_posted.fetch_add(1, std::memory_order_relaxed);
            return true;
        }
    }
    m_refused.fetch_add(1, std::memory_order_relaxed);
    return false;
}

bool MainThreadExecutor::post(Step step) { return push(Entry{std::move(step), {}, false}); }

bool MainThreadExecutor::post(ExecutorToken owner, Step step) {
    return push(Entry{std::move(step), std::move(owner), true});
}

size_t MainThreadExecutor::drain() {
    {
        std::lock_guard lock(m_mutex);
        // m_batch is empty here because the last drain cleared it, so the queue gets back an empty
        // vector with its capacity kept. A step must not call drain() itself: that would swap the
        // batch under the loop.
        m_batch.swap(m_queue);
    }
    size_t ran = 0;
    for (Entry& e : m_batch) {
        // An earlier step of this batch may have destroyed the owner: look each time.
        std::shared_ptr<const void> alive = e.owned ? e.owner.lock() : nullptr;
        // If the first of two steps resets their shared owner, the second is dropped here and
        // drain() returns 1.
        if (e.owned && !alive) {
            m_dropped.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        if (e.step) e.step();
        ++ran;
        m_run.fetch_add(1, std::memory_order_relaxed);
    }
    m_batch.clear();
    return ran;
}

void MainThreadExecutor::close() {
    std::lock_guard lock(m_mutex);
    m_closed.store(true, std::memory_order_release);
}

size_t MainThreadExecutor::discard() {
    // Declared outside the locked block, so the steps and what they captured are destroyed after
    // the lock is released.
    std::vector<Entry> left;
    {
        std::lock_guard lock(m_mutex);
        left.swap(m_queue);
    }
    m_dropped.fetch_add(left.size(), std::memory_order_relaxed);
    return left.size();
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

MainThreadExecutor::Stats MainThreadExecutor::stats() const {
    return Stats{m_posted.load(), m_run.load(), m_dropped.load(), m_refused.load()};
}

} // namespace rm
