#pragma once

// Routines that wait and resume, written as C++20 coroutines:
//
//   engine::Routine exitGame() {
//       fader->FadeOut();
//       co_await engine::WaitForSeconds{2};   // game time
//       platform().quit();
//   }
//   ...
//   startRoutine(exitGame());
//
// A routine runs at once up to its first wait; the runtime resumes it after the frame's updates once
// the wait is over, and destroys it with the behaviour that started it.

#include <exception>
#include <utility>

// The browser's standard library still keeps coroutines under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

namespace engine {

enum class WaitClock { None, Game, Real, Frame };

class Routine {
public:
    struct promise_type {
        WaitClock clock = WaitClock::None;
        double seconds = 0;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    void resume() {
        if (!done())
            handle_.resume();
    }
    promise_type& promise() { return handle_.promise(); }
    void reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitClock clock;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().clock = clock;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of game (scaled) time.
struct WaitForSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {WaitClock::Game, seconds}; }
};
// Waits `seconds` of real time.
struct WaitForRealSeconds {
    double seconds;
    detail::WaitAwaiter operator co_await() const noexcept { return {WaitClock::Real, seconds}; }
};
// Waits until the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const noexcept { return {WaitClock::Frame, 0}; }
};

}  // namespace engine
