#include "platform/engine/time/Sequence.h"
#include "platform/engine/time/SequenceRunner.h"

#include <cstdio>
#include <exception>

namespace rm {

void Sequence::promise_type::unhandled_exception() {
    // The game has no exceptions across a frame; one escaping a sequence is a bug.
    std::fputs("redmesa: exception escaped a timed sequence\n", stderr);
    std::terminate();
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(Handle parent) noexcept {
    child.promise().runner = parent.promise().runner;
    child.promise().continuation = parent;
    parent.promise().child = child;
    parent.promise().wait = Wait::None;
    return child;  // run the child now, up to its first wait
}

void Sequence::Awaiter::await_resume() noexcept {
    if (child) {
        if (auto p = child.promise().continuation) {
            // Clear the parent's link before the frame goes away.
            Handle::from_address(p.address()).promise().child = {};
        }
        child.destroy();
        child = {};
    }
}

void WaitGameSeconds::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::GameSeconds;
    p.resumeAt = (p.runner ? p.runner->gameTime() : 0.0) + seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::RealSeconds;
    p.resumeAt = (p.runner ? p.runner->realTime() : 0.0) + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::Frame;
    p.frame = p.runner ? p.runner->frame() : 0;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = Sequence::Wait::Until;
    p.until = std::move(condition);
}

} // namespace rm
