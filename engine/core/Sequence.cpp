/*
 * Implements the waiting side of coroutine sequences. The wait functions fill in a SequenceWait,
 * and suspending stores it in the coroutine's promise, where the runtime reads it to decide when
 * to resume. Parent and child promises point to each other, so control passes directly into a
 * child and back out when it ends.
 */
#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Set while the end-of-frame waits are being resumed, so a new end-of-frame wait begun there
// belongs to the next frame.
bool& InEndOfFramePhase() {
    static bool phase = false;
    return phase;
}
}  // namespace

namespace detail {
void SetEndOfFramePhase(bool on) { InEndOfFramePhase() = on; }

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
    // Stamped at suspension, since the runtime compares this frame number to tell whether a new
    // frame has begun.
    wait.frame = Time::frameCount;
    wait.beganAtEndOfFrame = InEndOfFramePhase();
    h.promise().wait = std::move(wait);
}
}  // namespace detail

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    Handle parent = h.promise().parent;
    if (parent) {
        // Unlinking the child makes the parent the innermost coroutine again. A root has no
        // parent, so control returns to whoever resumed it.
        parent.promise().child = {};
        parent.promise().wait = {};
        return parent;
    }
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    Log::Error("Sequence", "a sequence step threw an exception; stopping the game");
    std::terminate();
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    Handle c = child.handle_;
    c.promise().parent = parent;
    parent.promise().child = c;
    parent.promise().wait = {};
    // This kind is not ready in any pass; only the child's end resumes the parent.
    parent.promise().wait.kind = SequenceWait::Kind::Child;
    return c;  // run the child's first step now
}

detail::WaitAwaiter Seconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Seconds;
    w.until = Time::timeExact + static_cast<double>(seconds);
    return {std::move(w)};
}

detail::WaitAwaiter RealSeconds(float seconds) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::RealSeconds;
    w.until = Time::realtimeExact + static_cast<double>(seconds);
    return {std::move(w)};
}

detail::WaitAwaiter NextFrame() {
    SequenceWait w;
    w.kind = SequenceWait::Kind::NextFrame;
    return {std::move(w)};
}

detail::WaitAwaiter EndOfFrame() {
    SequenceWait w;
    w.kind = SequenceWait::Kind::EndOfFrame;
    return {std::move(w)};
}

detail::WaitAwaiter Until(std::function<bool()> predicate) {
    SequenceWait w;
    w.kind = SequenceWait::Kind::Until;
    w.predicate = std::move(predicate);
    return {std::move(w)};
}

}  // namespace engine
