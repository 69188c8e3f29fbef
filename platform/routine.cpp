/*
 * Runs timed coroutines by recording in each promise what the routine waits for and resuming it
 * once that has happened. An awaiter's await_suspend fills the wait record; StepRoutine later
 * tests it, resets it and resumes the coroutine. A routine that awaits another holds it as a child
 * in its own wait record, so nested routines form a chain whose outermost handle sits in a
 * RoutineRunner entry. Stopping only marks an entry; its frames are destroyed in Sweep, once
 * stepping_ shows that the runner is not executing a routine.
 */
#include "platform/routine.h"

#include "platform/time.h"

#include <algorithm>

namespace platform {
namespace detail {

Routine RoutinePromise::get_return_object() {
    return Routine(RoutineHandle::from_promise(*this));
}

namespace {

// Clocks are sums of frame times; a wait of exactly n frames must not slip a frame through rounding.
constexpr double kClockTolerance = 1e-7;

bool WaitIsOver(RoutineWait& wait) {
    const GameTime& time = Time();
    switch (wait.kind) {
    case WaitKind::None:
        return true;
    case WaitKind::GameSeconds:
        // Ten frames of 0.1 add up to 0.9999999999999999 in a double, so a wait until 1.0 would
        // take an eleventh frame without the tolerance.
        return time.time() + kClockTolerance >= wait.until;
    case WaitKind::RealSeconds:
        return time.unscaledTime() + kClockTolerance >= wait.until;
    case WaitKind::NextFrame:
        return time.frameCount() > wait.afterFrame;
    case WaitKind::Until:
        return !wait.predicate || wait.predicate();
    case WaitKind::Child:
        return !wait.child || wait.child.done();
    }
    return true;
}

} // namespace

// Works from the outside in: a running child is stepped first, and the parent goes on only when
// that child is done. One call resumes a given coroutine at most once, so a wait set during the
// resume is first tested in the next call.
bool StepRoutine(RoutineHandle handle) {
    if (!handle || handle.done()) return true;
    RoutineWait& wait = handle.promise().wait;
    if (wait.kind == WaitKind::Child && wait.child && !wait.child.done()) {
        StepRoutine(wait.child);
        // A child that ends this frame hands control straight back, as an awaited call would.
        if (!wait.child.done()) return false;
    }
    if (!WaitIsOver(wait)) return false;
    if (wait.kind == WaitKind::Child && wait.child) wait.child.destroy();
    // Cleared before resuming, because the next co_await writes its own wait into this record
    // during resume().
    wait = RoutineWait{};
    handle.resume();
    return handle.done();
}

} // namespace detail

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::await_suspend(detail::RoutineHandle parent) noexcept {
    // Release empties the awaited Routine object, so its destructor does not free a frame that the
    // parent's wait now owns.
    auto child = Release();
    auto& wait = parent.promise().wait;
    wait.kind = detail::WaitKind::Child;
    wait.child = child;
    // The child starts at once, as a plain call would.
    child.resume();
}

void WaitSeconds::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& wait = h.promise().wait;
    wait.kind = detail::WaitKind::GameSeconds;
    wait.until = Time().time() + seconds;
}

void WaitRealSeconds::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& wait = h.promise().wait;
    wait.kind = detail::WaitKind::RealSeconds;
    wait.until = Time().unscaledTime() + seconds;
}

void NextFrame::await_suspend(detail::RoutineHandle h) const noexcept {
    auto& wait = h.promise().wait;
    // With a frame count of 10, a wait begun inside the frame stores 10 and ends at 11; begun
    // outside, it stores 9 and ends when frame 10 is stepped.
    wait.kind = detail::WaitKind::NextFrame;
    // Outside a frame (a routine started before the loop runs) the next frame still carries this count.
    wait.afterFrame = Time().inFrame() ? Time().frameCount() : Time().frameCount() - 1;
}

void WaitUntil::await_suspend(detail::RoutineHandle h) noexcept {
    auto& wait = h.promise().wait;
    wait.kind = detail::WaitKind::Until;
    wait.predicate = std::move(predicate);
}

namespace {
void DestroyChain(detail::RoutineHandle handle) {
    // Children are owned by their parent's wait, so they go first.
    if (!handle) return;
    auto child = handle.promise().wait.child;
    handle.promise().wait.child = nullptr;
    DestroyChain(child);
    handle.destroy();
}
} // namespace

RoutineRunner::~RoutineRunner() {
    for (auto& entry : entries_)
        DestroyChain(entry.handle);
}

RoutineRunner::Id RoutineRunner::Start(Routine routine) {
    auto handle = routine.Release();
    if (!handle) return 0;
    const Id id = nextId_++;
    entries_.push_back({id, handle, false});
    // Raised while the body runs, so that a Stop from inside it only marks the entry instead of
    // destroying the frame being executed.
    ++stepping_;
    handle.resume();
    --stepping_;
    if (handle.done()) {
        Stop(id);
        if (stepping_ == 0) Sweep();
        return 0;
    }
    if (stepping_ == 0) Sweep();
    return id;
}

void RoutineRunner::Stop(Id id) {
    for (auto& entry : entries_)
        if (entry.id == id) entry.stopped = true;
    if (stepping_ == 0) Sweep();
}

void RoutineRunner::StopAll() {
    for (auto& entry : entries_)
        entry.stopped = true;
    if (stepping_ == 0) Sweep();
}

bool RoutineRunner::IsRunning(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && !e.stopped && !e.handle.done(); });
}

size_t RoutineRunner::Count() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineRunner::Step() {
    ++stepping_;
    // Routines started during this step wait for the next frame's step.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        // Copied out, since the routine may call Start and make entries_ reallocate. Indexes stay
        // valid because nothing is swept while stepping_ is raised.
        const auto handle = entries_[i].handle;
        if (detail::StepRoutine(handle)) entries_[i].stopped = true;
    }
    --stepping_;
    if (stepping_ == 0) Sweep();
}

void RoutineRunner::Sweep() {
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        if (!e.stopped) return false;
        DestroyChain(e.handle);
        return true;
    });
    entries_.erase(it, entries_.end());
}

} // namespace platform
