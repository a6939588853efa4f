#pragma once
// Timed sequences: C++20 coroutines that run in steps on game time.
//
//   Sequence blink(Lamp& lamp) {
//       for (;;) { lamp.toggle(); co_await waitSeconds(0.5f); }
//   }
//   startSequence(blink(*this));
//
// A sequence runs at once up to its first wait, then is resumed by the
// SequenceRunner once a frame when its wait is over. A sequence may await
// another sequence, which then runs to its end first. Sequences belong to an
// owner and stop with it (deactivation, destroy, or a request).
//
// g++ 12 notes: do not put a capturing lambda temporary inside a co_await
// expression, and do not make a capturing lambda the coroutine: pass state
// as parameters.

#include <coroutine>
#include <functional>
#include <utility>

namespace rm {

class SequenceRunner;

class Sequence {
public:
    enum class Wait { None, GameSeconds, RealSeconds, Frame, Until };

    struct promise_type {
        SequenceRunner* runner = nullptr;
        Wait wait = Wait::None;
        double resumeAt = 0.0;
        long long frame = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;     // a sequence this one awaits
        std::coroutine_handle<> continuation;          // the sequence awaiting this one

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto cont = h.promise().continuation;
                return cont ? cont : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : m_h(h) {}
    Sequence(Sequence&& o) noexcept : m_h(std::exchange(o.m_h, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); m_h = std::exchange(o.m_h, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { reset(); }

    bool valid() const { return bool(m_h); }
    bool done() const { return !m_h || m_h.done(); }
    Handle release() { return std::exchange(m_h, {}); }

    // Awaiting a sequence runs it to its end before the awaiter goes on.
    struct Awaiter {
        Handle child;
        explicit Awaiter(Handle c) : child(c) {}
        Awaiter(Awaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() { if (child) child.destroy(); }  // parent stopped while the child ran
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept;
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    void reset() {
        if (m_h) m_h.destroy();
        m_h = {};
    }
    Handle m_h;
};

struct WaitGameSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Seconds of game time: held while the time scale is 0.
inline WaitGameSeconds waitSeconds(float s) { return {s}; }
// Seconds of real time, whatever the time scale.
inline WaitRealSeconds waitRealSeconds(float s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> c) { return {std::move(c)}; }

} // namespace rm
