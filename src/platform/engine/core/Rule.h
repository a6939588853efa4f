#pragma once
// One place where the game adds a rule of its own to a framework's handler.
//
// A rule belongs to a service the engine owns (Engine::owned<T>()), so a
// fresh engine starts with every rule empty and nothing needs clearing.
// Empty is the null version: calling it does nothing, returns the result's
// default and says so once in the log (per rule and engine), so a rule a
// scene forgot to install shows instead of failing silently. A rule marked
// `mayBeAbsent` is one whose absence the game expects (no ad manager): it
// says so at debug level and does not count as missed.

#include "platform/engine/core/Log.h"

#include <functional>
#include <type_traits>
#include <string>
#include <utility>

namespace rm {

class RuleBase {
public:
    enum class Absence { Missed, MayBeAbsent };

    RuleBase(const char* name, Absence absence) : m_name(name), m_absence(absence) {}
    RuleBase(const RuleBase&) = delete;
    RuleBase& operator=(const RuleBase&) = delete;
    virtual ~RuleBase() = default;

    const char* name() const { return m_name; }
    bool mayBeAbsent() const { return m_absence == Absence::MayBeAbsent; }
    virtual bool installed() const = 0;
    // Calls made while nothing was installed.
    int missedCalls() const { return m_missed; }

protected:
    void calledEmpty() {
        ++m_missed;
        if (m_missed > 1) return;
        if (mayBeAbsent())
            Log::debugf("rule {} is not installed here; nothing done", m_name);
        else
            Log::warningf("rule {} was called but nothing installed it; nothing done", m_name);
    }

private:
    const char* m_name;
    Absence m_absence;
    int m_missed = 0;
};

template <class Sig> class Rule;

template <class R, class... A> class Rule<R(A...)> : public RuleBase {
public:
    using Fn = std::function<R(A...)>;

    explicit Rule(const char* name, Absence absence = Absence::Missed) : RuleBase(name, absence) {}

    void install(Fn fn) { m_fn = std::move(fn); }
    void clear() { m_fn = nullptr; }
    bool installed() const override { return bool(m_fn); }

    R operator()(A... args) {
        if (m_fn) return m_fn(std::forward<A>(args)...);
        calledEmpty();
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    Fn m_fn;
};

} // namespace rm
