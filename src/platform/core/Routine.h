#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning
// Routine that co_awaits one of the wait objects below:
//
//   Routine blink(Sprite& s) {
//       for (;;) { s.visible = !s.visible; co_await WaitForSeconds{0.2f}; }
//   }
//   startRoutine(blink(sprite));
//
// Started with Component::startRoutine; the routine runs synchronously up to its
// first wait. Routines are resumed by the frame loop after the delayed calls
// (game or real time) or at the end of the frame (WaitForEndOfFrame). A wait is
// never over in the pass that began it: WaitForSeconds{0} resumes next frame,
// and a WaitForEndOfFrame begun at the end of a frame waits for the next one.
// Waits on seconds are checked once per frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

struct WaitForSeconds { float seconds; };          ///< game time (scaled)
struct WaitForSecondsRealtime { float seconds; };  ///< unscaled time
struct WaitForFrame {};                            ///< resume in the next frame's routine pass
struct WaitForEndOfFrame {};                       ///< resume at the end of this frame

class Routine {
public:
    enum class WaitKind { None, GameSeconds, RealSeconds, Frame, EndOfFrame };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w) { wait = WaitKind::GameSeconds; seconds = w.seconds; return {}; }
        std::suspend_always await_transform(WaitForSecondsRealtime w) { wait = WaitKind::RealSeconds; seconds = w.seconds; return {}; }
        std::suspend_always await_transform(WaitForFrame) { wait = WaitKind::Frame; seconds = 0; return {}; }
        std::suspend_always await_transform(WaitForEndOfFrame) { wait = WaitKind::EndOfFrame; seconds = 0; return {}; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { destroy(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    /// Runs to the next wait; returns false when the routine has finished.
    bool resume() {
        if (done()) return false;
        handle_.promise().wait = WaitKind::None;
        handle_.resume();
        return !handle_.done();
    }
    WaitKind waitKind() const { return handle_ ? handle_.promise().wait : WaitKind::None; }
    float waitSeconds() const { return handle_ ? handle_.promise().seconds : 0.0f; }

private:
    void destroy() { if (handle_) { handle_.destroy(); handle_ = {}; } }
    Handle handle_;
};

/// Identifies a started routine; 0 = none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};
