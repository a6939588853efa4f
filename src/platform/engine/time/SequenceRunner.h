#pragma once
// Drives the sequences of every owner, once a frame, on one engine's clock.

#include "platform/engine/time/Sequence.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace rm {

class GameTime;

class SequenceRunner {
public:
    explicit SequenceRunner(const GameTime& time) : m_time(time) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    // Runs the sequence to its first wait. Returns 0 when it already ended.
    uint64_t start(const void* owner, Sequence seq);
    void stop(uint64_t id);
    void stopAll(const void* owner);
    bool isRunning(uint64_t id) const;
    int count(const void* owner) const;
    size_t size() const;

    // Resumes every sequence whose wait is over.
    void tick();
    void clear();

    double gameTime() const;
    double realTime() const;
    long long frame() const;

private:
    struct Entry {
        uint64_t id;
        const void* owner;
        Sequence::Handle root;
        bool stopped = false;
    };
    const GameTime& m_time;
    std::vector<Entry> m_entries;
    uint64_t m_nextId = 1;
    int m_depth = 0;  // > 0 while a sequence runs: destruction is deferred

    static Sequence::Handle leaf(Sequence::Handle h);
    bool ready(Sequence::Handle h) const;
    void reap();
};

} // namespace rm
