#pragma once

// One name for the coroutine support library: the standard header where the library has it, the
// experimental one where it does not (the web toolchain's libc++).
#if __has_include(<coroutine>) && !defined(CRICKET_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace platform::coro
#endif
