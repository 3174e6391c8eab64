#pragma once
// Named timed sequences: C++20 coroutines owned by a component. A sequence is started with
// Component::StartSequence(name, seq); its first step runs at once, up to its first wait.
//
//   engine::Sequence Door::OpenSlowly(float t) {
//       co_await engine::Seconds(t);      // scaled game time; holds while timeScale is 0
//       open = true;
//   }
//
// Parameters are copied into the coroutine frame; never pass references that may dangle.
#include <coroutine>
#include <functional>
#include <utility>

namespace engine {

struct SequenceWait {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;        // target clock for Seconds and RealSeconds
    int frame = 0;             // frame on which the wait began
    bool beganAtEndOfFrame = false;
    std::function<bool()> predicate;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceWait wait;
        Handle child{};
        Handle parent{};
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a nested sequence runs its first step at once and resumes the caller when it ends.
    struct ChildAwaiter {
        Sequence& child;
        bool await_ready() const noexcept { return child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{*this}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{*this}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time (holds while the time scale is 0).
detail::WaitAwaiter Seconds(float seconds);
// Waits this many real seconds, whatever the time scale.
detail::WaitAwaiter RealSeconds(float seconds);
// Waits until the next frame's sequence step (after that frame's Update).
detail::WaitAwaiter NextFrame();
// Waits until the end of this frame (after LateUpdate and rendering).
detail::WaitAwaiter EndOfFrame();
// Checks the condition once a frame, from the next frame on, and resumes when it holds.
detail::WaitAwaiter Until(std::function<bool()> predicate);

}  // namespace engine
