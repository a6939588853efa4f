#include "platform/engine/time/Invoker.h"

namespace rm {

uint64_t Invoker::schedule(const void* owner, std::string name, double dueTime, double interval, Fn fn) {
    uint64_t id = m_nextId++;
    m_calls.emplace(Key{dueTime, id}, Call{owner, std::move(name), interval, std::move(fn)});
    ++m_perOwner[owner];
    return id;
}

void Invoker::erase(std::map<Key, Call>::iterator it) {
    auto o = m_perOwner.find(it->second.owner);
    if (o != m_perOwner.end() && --o->second <= 0) m_perOwner.erase(o);
    m_calls.erase(it);
}

void Invoker::cancel(const void* owner, const std::string& name) {
    if (!hasAny(owner)) return;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        auto next = std::next(it);
        if (it->second.owner == owner && it->second.name == name) erase(it);
        it = next;
    }
}

void Invoker::cancelAll(const void* owner) {
    if (!hasAny(owner)) return;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        auto next = std::next(it);
        if (it->second.owner == owner) erase(it);
        it = next;
    }
}

bool Invoker::isScheduled(const void* owner, const std::string& name) const {
    if (!hasAny(owner)) return false;
    for (const auto& [key, call] : m_calls)
        if (call.owner == owner && call.name == name) return true;
    return false;
}

bool Invoker::hasAny(const void* owner) const { return m_perOwner.count(owner) != 0; }

int Invoker::fire(double now) {
    // Frame times are float sums: a call due at 0.3 s must fire on the 15th
    // frame of 0.02 s even though that sum reads 0.29999.
    now += kTolerance;
    const uint64_t firstNew = m_nextId;
    int fired = 0;
    // Walk in due order; entries added while firing have ids >= firstNew and wait.
    auto it = m_calls.begin();
    while (it != m_calls.end() && it->first.first <= now) {
        if (it->first.second >= firstNew) {
            ++it;
            continue;
        }
        Key key = it->first;
        Call call = std::move(it->second);
        erase(it);
        if (call.interval > 0.0) {
            // Re-armed before running so the callee may cancel its own repeat.
            schedule(call.owner, call.name, key.first + call.interval, call.interval, call.fn);
        }
        ++fired;
        call.fn();
        // The callee may have changed the map; resume from the next due entry.
        it = m_calls.upper_bound(key);
    }
    return fired;
}

void Invoker::clear() {
    m_calls.clear();
    m_perOwner.clear();
}

} // namespace rm
