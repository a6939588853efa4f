/*
 * Steps coroutine sequences on the engine's clock: start runs one up to its first wait and keeps
 * its root handle, and tick resumes those whose wait is over. Stopping only marks an entry. reap
 * destroys the marked frames, but holds off while m_depth shows that a sequence is running,
 * because its frame may be on the call stack.
 */
#include "platform/engine/time/SequenceRunner.h"
#include "platform/engine/time/GameTime.h"
#include "platform/engine/time/Invoker.h"

#include <algorithm>

namespace rm {

SequenceRunner::~SequenceRunner() { clear(); }

double SequenceRunner::gameTime() const { return m_time.time(); }
double SequenceRunner::realTime() const { return m_time.unscaledTime(); }
long long SequenceRunner::frame() const { return m_time.frameCount(); }

uint64_t SequenceRunner::start(const void* owner, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return 0;
    h.promise().runner = this;
    uint64_t id = m_nextId++;
    // Stored before the first resume, so the sequence can already be counted or stopped by its own
    // code.
    m_entries.push_back(Entry{id, owner, h});
    ++m_depth;
    h.resume();
    --m_depth;
    if (h.done()) {
        stop(id);
        reap();
        return 0;
    }
    return id;
}

void SequenceRunner::stop(uint64_t id) {
    for (auto& e : m_entries)
        if (e.id == id) e.stopped = true;
    reap();
}

void SequenceRunner::stopAll(const void* owner) {
    for (auto& e : m_entries)
        if (e.owner == owner) e.stopped = true;
    reap();
}

bool SequenceRunner::isRunning(uint64_t id) const {
    return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

int SequenceRunner::count(const void* owner) const {
    return int(std::count_if(m_entries.begin(), m_entries.end(),
                             [owner](const Entry& e) { return e.owner == owner && !e.stopped; }));
}

size_t SequenceRunner::size() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.stopped; }));
}

// When a root awaits a child, the innermost unfinished child holds the current wait and is the one
// to resume; once a child is done, its parent is the leaf again.
Sequence::Handle SequenceRunner::leaf(Sequence::Handle h) {
    while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
    return h;
}

bool SequenceRunner::ready(Sequence::Handle h) const {
    auto& p = h.promise();
    switch (p.wait) {
    case Sequence::Wait::None: return true;
    case Sequence::Wait::GameSeconds: return m_time.time() + Invoker::kTolerance >= p.resumeAt;
    case Sequence::Wait::RealSeconds: return m_time.unscaledTime() + Invoker::kTolerance >= p.resumeAt;
    // Strictly later: a wait recorded with frame 10 is over at count 11, not within frame 10.
    case Sequence::Wait::Frame: return m_time.frameCount() > p.frame;
    case Sequence::Wait::Until: return !p.until || p.until();
    }
    return true;
}

void SequenceRunner::tick() {
    // Ids from here on belong to sequences started during this tick; start has already run them to
    // their first wait, so they are left for the next one.
    const uint64_t firstNew = m_nextId;
    // Index loop: sequences may start others while they run.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].stopped || m_entries[i].id >= firstNew) continue;
        Sequence::Handle h = leaf(m_entries[i].root);
        if (!ready(h)) continue;
        // Cleared before resuming, because the coroutine records its next wait during resume and
        // clearing afterwards would erase it.
        h.promise().wait = Sequence::Wait::None;
        h.promise().until = nullptr;
        uint64_t id = m_entries[i].id;
        ++m_depth;
        h.resume();
        --m_depth;
        // m_entries may have grown; find ours again by position (never moved before i).
        if (m_entries[i].id == id && m_entries[i].root.done()) m_entries[i].stopped = true;
    }
    reap();
}

void SequenceRunner::reap() {
    if (m_depth > 0) return;
    // Destroying a frame may run destructors that stop other sequences: take them out first.
    std::vector<Sequence::Handle> dead;
    auto it = std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) {
        if (e.stopped) dead.push_back(e.root);
        return e.stopped;
    });
    m_entries.erase(it, m_entries.end());
    // Raised while frames are destroyed, so a stop from a destructor only marks its entry, which
    // goes at the next reap.
    ++m_depth;
    for (auto h : dead) h.destroy();
    --m_depth;
}

void SequenceRunner::clear() {
    for (auto& e : m_entries) e.stopped = true;
    reap();
}

} // namespace rm
