#pragma once
// The hand-off from the advert SDKs' threads to the game's main thread.
//
// Any thread posts a step; the main thread drains once a frame. A drain
// swaps the whole batch out under the lock and runs it outside the lock,
// so a step posted while a drain runs (by another thread, or by a step
// itself) waits for the next frame, and no producer ever waits on game code.
//
// A step may name an owner (an ExecutorOwner's token). Owners live and die
// on the main thread, where steps run, so the check before each step is
// enough: a step whose owner is gone is dropped, never run on freed memory.
//
// Shutdown: close() stops accepting (post returns false from then on),
// the SDKs join their threads, then discard() drops what is left.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rm {

// What an owner hands out: it expires when the owner goes.
using ExecutorToken = std::weak_ptr<const void>;

// Held by anything that posts steps about itself; destroy it (or reset())
// and its pending steps are dropped.
class ExecutorOwner {
public:
    ExecutorOwner() : m_life(std::make_shared<int>(0)) {}
    ExecutorToken token() const { return m_life; }
    void reset() { m_life.reset(); }

private:
    std::shared_ptr<const void> m_life;
};

class MainThreadExecutor {
public:
    using Step = std::function<void()>;

    struct Stats {
        uint64_t posted = 0;
        uint64_t run = 0;
        uint64_t dropped = 0;   // owner gone at drain time, or discarded at shutdown
        uint64_t refused = 0;   // posted after close()
    };

    // Any thread. False (and the step is not kept) once closed.
    bool post(Step step);
    bool post(ExecutorToken owner, Step step);

    // Main thread: runs the batch queued so far; returns how many ran.
    size_t drain();

    void close();
    bool closed() const { return m_closed.load(std::memory_order_acquire); }
    // Drops every queued step (shutdown, after the producers are joined).
    size_t discard();

    size_t pending() const;
    Stats stats() const;

private:
    struct Entry {
        Step step;
        ExecutorToken owner;
        bool owned = false;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_queue;
    std::vector<Entry> m_batch;  // the main thread's, reused between drains
    std::atomic<bool> m_closed{false};
    std::atomic<uint64_t> m_posted{0}, m_run{0}, m_dropped{0}, m_refused{0};

    bool push(Entry e);
};

} // namespace rm
