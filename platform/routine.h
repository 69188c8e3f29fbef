#pragma once

#include "platform/coroutine.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

// Timed routines: steps that wait some seconds of game or real time, a frame, or a condition, and then go on,
// all on the game thread. A routine is a C++20 coroutine returning `Routine`, started by a component, which
// owns it and stops it when the component goes:
//
//     Routine Celebrate() {
//         PlayCheer();
//         co_await WaitSeconds(2.0f);   // game time: stops while the game is paused
//         co_await WaitRealSeconds(1);  // real time: runs on during a pause
//         co_await NextFrame();
//         co_await WaitUntil([this] { return walkedIn; });
//         co_await Other();             // runs another routine to its end
//     }
//     StartRoutine(Celebrate());
namespace platform {

class Routine;

namespace detail {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until, Child };

struct RoutinePromise;
using RoutineHandle = coro::coroutine_handle<RoutinePromise>;

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;
    int64_t afterFrame = 0;
    std::function<bool()> predicate;
    RoutineHandle child;
};

struct RoutinePromise {
    RoutineWait wait;
    Routine get_return_object();
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
};

// Resumes the routine, or its innermost running child, if what it waits for has happened.
// Returns true when the routine has finished.
bool StepRoutine(RoutineHandle handle);

} // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    explicit Routine(detail::RoutineHandle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(detail::RoutineHandle parent) noexcept;
    void await_resume() const noexcept {}

    detail::RoutineHandle Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    detail::RoutineHandle handle_;
};

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineHandle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(detail::RoutineHandle h) noexcept;
    void await_resume() const noexcept {}
};

// A set of running routines, stepped once per frame. Components hold one; stopping or destroying it destroys
// every routine in it, even one that is stopped from inside itself.
class RoutineRunner {
public:
    using Id = uint64_t;

    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Runs the routine at once up to its first wait, as a started step would; returns 0 if it already ended.
    Id Start(Routine routine);
    void Stop(Id id);
    void StopAll();
    bool IsRunning(Id id) const;
    size_t Count() const;
    void Step();

private:
    struct Entry {
        Id id;
        detail::RoutineHandle handle;
        bool stopped = false;
    };
    void Sweep();

    std::vector<Entry> entries_;
    Id nextId_ = 1;
    int stepping_ = 0;
};

} // namespace platform
