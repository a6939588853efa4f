#pragma once
// Delayed and repeating calls by name.
//
// A call belongs to an owner (a component) and has a name so it can be
// cancelled by name or all at once. Calls run on game time, so a time scale
// of 0 holds them. They fire once a frame, in due order; a call scheduled
// while calls are firing waits for the next frame even with a delay of 0.
// The owner's death must cancel its calls (the component does so).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

namespace rm {

class Invoker {
public:
    using Fn = std::function<void()>;
    static constexpr double kTolerance = 1e-6;

    // interval <= 0: once. Returns an id that is never reused.
    uint64_t schedule(const void* owner, std::string name, double dueTime, double interval, Fn fn);
    void cancel(const void* owner, const std::string& name);
    void cancelAll(const void* owner);
    bool isScheduled(const void* owner, const std::string& name) const;
    bool hasAny(const void* owner) const;

    // Runs every call due at `now`. Returns how many fired.
    int fire(double now);

    size_t size() const { return m_calls.size(); }
    void clear();

private:
    struct Call {
        const void* owner;
        std::string name;
        double interval;
        Fn fn;
    };
    using Key = std::pair<double, uint64_t>;
    std::map<Key, Call> m_calls;
    std::unordered_map<const void*, int> m_perOwner;
    uint64_t m_nextId = 1;

    void erase(std::map<Key, Call>::iterator it);
};

} // namespace rm
